#include "platform/system/QuitSignals.h"

#include <atomic>
#include <csignal>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace Kelvo::QuitSignals {
namespace {

// The kernel hands a signal to any thread that does not block it, and the main loop reads it: a lock-free atomic is
// both safe in a handler and seen by another thread, where a volatile flag is so only for the thread it interrupts.
std::atomic<int> Caught = 0;
static_assert(std::atomic<int>::is_always_lock_free);
/// The signals taken as a close, one bit for each.
std::atomic<unsigned> Closes = 0;

/// Writes the text to the error output only if that cannot block: a program whose output nobody reads must still
/// end. Only what a signal handler may call.
void TellWithoutWaiting(const char* text) {
    pollfd output = {.fd = STDERR_FILENO, .events = POLLOUT, .revents = 0};
    if (poll(&output, 1, 0) == 1 && (output.revents & POLLOUT) != 0) {
        const ssize_t written = write(STDERR_FILENO, text, std::strlen(text));
        static_cast<void>(written);
    }
}

/// A second request to stop is the answer of a user whom the first left waiting, on a frame, a step of the quit or
/// output that nobody reads: the program ends there, with the code that tells which signal stopped it.
[[noreturn]] void EndAtOnce(int signal) {
    TellWithoutWaiting("The run was ended at once by a second ");
    TellWithoutWaiting(GetName(signal));
    TellWithoutWaiting(".\n");
    _exit(128 + signal);
}

extern "C" void Remember(int signal) {
    int none = 0;
    if (!Caught.compare_exchange_strong(none, signal)) {
        EndAtOnce(signal);
    }
}

} // namespace

void Catch(std::initializer_list<int> signals) {
    for (const int signal : signals) {
        struct sigaction previous = {};
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN && signal != SIGTERM) {
            continue;
        }
        struct sigaction action = {};
        action.sa_handler = Remember;
        // A write that waits for output that nobody reads yet goes on waiting rather than fail: the line it was
        // writing would be lost to a request that only asked the program to stop.
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

void RestartInterruptedCalls() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction installed = {};
        sigaction(signal, nullptr, &installed);
        const bool isHandled = (installed.sa_flags & SA_SIGINFO) != 0 ||
                               (installed.sa_handler != SIG_DFL && installed.sa_handler != SIG_IGN);
        if (isHandled && (installed.sa_flags & SA_RESTART) == 0) {
            installed.sa_flags |= SA_RESTART;
            sigaction(signal, &installed, nullptr);
        }
    }
}

void TakeAsAClose(std::initializer_list<int> signals) {
    for (const int signal : signals) {
        Closes |= 1U << signal;
    }
}

bool IsAClose(int signal) {
    return signal > 0 && signal < 32 && (Closes.load() & (1U << signal)) != 0;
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
