#include "support/Command.h"

#include "kit/text/Text.h"
#include "support/LogRule.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace Testing {

namespace {

// Whether the program that a command starts with is there to run: a path to it, or a name on the search path.
bool IsOnThisMachine(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return access(program.c_str(), X_OK) == 0;
    }
    const char* path = std::getenv("PATH");
    for (const std::string& folder : Kit::Text::Split(path ? path : "", ':')) {
        if (!folder.empty() && access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

CommandOutcome RunCommand(const std::vector<std::string>& arguments, int seconds) {
    CommandOutcome outcome;
    if (arguments.empty() || !IsOnThisMachine(arguments.front())) {
        outcome.ExitCode = 127;
        outcome.Output = "This test runs " + (arguments.empty() ? std::string("nothing") : arguments.front()) +
                         ", which is not on this machine: scripts/install-deps installs what the tests need.\n";
        ADD_FAILURE() << outcome.Output;
        return outcome;
    }
    // The scripts that a test runs end their own waits by this deadline, less what they keep for closing what they
    // started, so that the step that ran out of time says so before the command is stopped. A command that does not
    // end on the signal is killed soon after.
    const auto deadline = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch() + std::chrono::seconds(seconds))
                              .count();
    std::string command =
        "QUINTOR_COMMAND_DEADLINE=" + std::to_string(deadline) + " timeout -k 10 " + std::to_string(seconds);
    for (const std::string& argument : arguments) {
        command += " '" + Kit::Text::Replace(argument, "'", "'\\''") + "'";
    }
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return outcome;
    }
    std::array<char, 4096> buffer{};
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        outcome.Output.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    outcome.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    LogRule::JudgeOutput(outcome.Output);
    return outcome;
}

std::pair<int, int> EphemeralPorts() {
    std::pair<int, int> range{32768, 60999};
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> range.first >> range.second;
    return range;
}

namespace {

// Ports handed out lie below the kernel's own range, or above it where too little lies below.
constexpr int LowestPort = 10000;
constexpr int FewestPorts = 1000;

bool NothingListensOn(int port) {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bound = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(probe);
    return bound;
}

// The lock is released with the process, however it ends; until then no other caller of this function takes it.
bool Claim(const std::filesystem::path& folder, int port) {
    const int lock = open((folder / std::to_string(port)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock < 0) {
        return false;
    }
    if (flock(lock, LOCK_EX | LOCK_NB) != 0 || !NothingListensOn(port)) {
        close(lock);
        return false;
    }
    return true;
}

} // namespace

int FreePort() {
    const auto [first, last] = EphemeralPorts();
    const bool below = first - LowestPort >= FewestPorts;
    const int start = below ? LowestPort : last + 1;
    const int count = below ? first - LowestPort : 65536 - start;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quintor-test-ports";
    std::filesystem::create_directories(folder);
    chmod(folder.c_str(), 0777);
    for (int port = start; port < start + count; ++port) {
        if (Claim(folder, port)) {
            return port;
        }
    }
    throw std::runtime_error("No loopback port is free outside the kernel's range for outgoing connections");
}

} // namespace Testing
