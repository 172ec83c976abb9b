#pragma once

#include <csignal>
#include <initializer_list>

namespace Kelvo::QuitSignals {

/// Takes the signals that ask a program to stop (SIGTERM, SIGINT, SIGHUP) as a request to quit, so that the loop
/// ends its frame and the program ends as it does when its window is closed. A second one ends the program at once,
/// with 128 and its number as the exit code, whatever it is waiting for. A signal that the program was started with
/// ignored, as a shell starts a job in the background, stays ignored. The program catches them as its first step, so
/// that a signal that comes while it sets itself up asks it to quit as one that comes while it plays: one that came
/// before any handler of its own was there ended it by the default action, with nothing said.
void Catch(std::initializer_list<int> signals = {SIGTERM, SIGINT, SIGHUP});

/// Takes these signals, from now on, as the request that closing the window makes rather than a stop that cut the
/// run short: a window on a desktop is asked to close by them.
void TakeAsAClose(std::initializer_list<int> signals);

/// Whether `signal` is taken as the request that closing the window makes.
bool IsAClose(int signal);

/// Has the handlers that another library installed for these signals go on with the call that a signal interrupts,
/// as a write of a log line that waits for output that nobody reads yet: it failed, and the line was lost to a request
/// that only asked the program to stop. What the handlers do is theirs.
void RestartInterruptedCalls();

/// The signal that asked the program to stop, or 0.
int GetCaught();

/// "SIGTERM" and the like.
const char* GetName(int signal);

} // namespace Kelvo::QuitSignals
