#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Testing {

/// How a program that a test ran ended, and all that it printed, its errors included.
struct CommandOutcome {
    /// -1 when it did not exit by itself.
    int ExitCode = -1;
    std::string Output;
};

/// Runs a program with these arguments, each passed as it is, and waits for its end; one that hangs is stopped after
/// `seconds`. What it logs is held to the running test's rule on logs, as if the test had logged it. A program that is
/// not on this machine fails the test at once, naming it. The command finds its deadline, in seconds since the epoch,
/// in QUINTOR_COMMAND_DEADLINE, so that the waits of a script end before it is stopped and tell which step ran out.
CommandOutcome RunCommand(const std::vector<std::string>& arguments, int seconds = 120);

/// A loopback port that nothing listens on now, for a program that the test starts to listen on. Until this process
/// ends no other caller is given it, in this run or in another beside it, and the kernel gives it to no connection or
/// listener of its own choosing: it lies outside the kernel's range for those, which `EphemeralPorts` reads.
int FreePort();

/// The first and last port of the range from which the kernel chooses local ports.
std::pair<int, int> EphemeralPorts();

} // namespace Testing
