#pragma once

namespace Kelvo::QuitSignals {

/// Takes the signals that ask a program to stop (SIGTERM, SIGINT, SIGHUP) as a request to quit, so that the loop
/// ends its frame and the program ends as it does when its window is closed. A second one ends the program at once,
/// with 128 and its number as the exit code, whatever it is waiting for. A signal that the program was started with
/// ignored, as a shell starts a job in the background, stays ignored.
void Catch();

/// The signal that asked the program to stop, or 0.
int GetCaught();

/// "SIGTERM" and the like.
const char* GetName(int signal);

} // namespace Kelvo::QuitSignals
