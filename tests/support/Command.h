#pragma once

#include <string>
#include <vector>

namespace Testing {

/// How a program that a test ran ended, and all that it printed, its errors included.
struct CommandOutcome {
    /// -1 when it did not exit by itself.
    int ExitCode = -1;
    std::string Output;
};

/// Runs a program with these arguments, each passed as it is, and waits for its end; one that hangs is stopped after
/// `seconds`. What it logs is held to the running test's rule on logs, as if the test had logged it.
CommandOutcome RunCommand(const std::vector<std::string>& arguments, int seconds = 120);

/// A loopback port that nothing listens on now, so that programs run side by side do not meet.
int FreePort();

} // namespace Testing
