#include "platform/system/QuitSignals.h"

#include <atomic>
#include <csignal>

namespace Kelvo::QuitSignals {
namespace {

// The kernel hands a signal to any thread that does not block it, and the main loop reads it: a lock-free atomic is
// both safe in a handler and seen by another thread, where a volatile flag is so only for the thread it interrupts.
std::atomic<int> Caught = 0;
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void Remember(int signal) {
    int none = 0;
    Caught.compare_exchange_strong(none, signal);
}

} // namespace

void Catch() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction previous = {};
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN && signal != SIGTERM) {
            continue;
        }
        struct sigaction action = {};
        action.sa_handler = Remember;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

int GetCaught() {
    return Caught.load();
}

const char* GetName(int signal) {
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

} // namespace Kelvo::QuitSignals
