#include "support/Command.h"

#include "kit/text/Text.h"
#include "support/LogRule.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>

namespace Testing {

CommandOutcome RunCommand(const std::vector<std::string>& arguments, int seconds) {
    std::string command = "timeout " + std::to_string(seconds);
    for (const std::string& argument : arguments) {
        command += " '" + Kit::Text::Replace(argument, "'", "'\\''") + "'";
    }
    command += " 2>&1";
    CommandOutcome outcome;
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

int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

} // namespace Testing
