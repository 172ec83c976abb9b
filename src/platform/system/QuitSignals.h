#pragma once

#include <csignal>
#include <initializer_list>

namespace Kelvo::QuitSignals {

/// Takes the signals that ask a program to stop (SIGTERM, SIGINT, SIGHUP) as a request to quit, so that the loop
/// ends its frame and the program ends as it does when its window is closed. A second one ends the program at once,
/// with 128 and its number as the exit code, whatever it is waiting for. A signal that the program was started with
/// ignored, as a shell starts a job in the background, stays ignored. A program whose window library takes some of
/// them as the request that closing the window makes catches only the others.
void Catch(std::initializer_list<int> signals = {SIGTERM, SIGINT, SIGHUP});

/// Has the handlers that another library installed for these signals go on with the call that a signal interrupts,
/// as a write of a log line that waits for output that nobody reads yet: it failed, and the line was lost to a request
/// that only asked the program to stop. What the handlers do is theirs.
void RestartInterruptedCalls();

/// The signal that asked the program to stop, or 0.
int GetCaught();

/// "SIGTERM" and the like.
const char* GetName(int signal);

} // namespace Kelvo::QuitSignals
