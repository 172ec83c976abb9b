#include "platform/system/QuitSignals.h"

#include <csignal>

namespace Kelvo::QuitSignals {
namespace {

volatile std::sig_atomic_t Caught = 0;

extern "C" void Remember(int signal) {
    if (Caught == 0) {
        Caught = signal;
    }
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
    return Caught;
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
