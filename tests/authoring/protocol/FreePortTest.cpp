#include "support/Command.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <vector>

namespace {

std::vector<int> Ports(int count) {
    std::vector<int> ports;
    for (int i = 0; i < count; ++i) {
        ports.push_back(Testing::FreePort());
    }
    return ports;
}

bool Listens(int port) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool listens =
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(listener, 1) == 0;
    close(listener);
    return listens;
}

// The builder's tests choose a port before the program that they start listens on it. Between the two, no connection
// that the kernel opens for another program may take it (its local port comes from the kernel's own range), and no
// test beside it, in this run or another, may be given it too.
TEST(FreePortTest, APortGivenToATestIsHandedToNoOtherProgramUntilTheTestEnds) {
    const auto [first, last] = Testing::EphemeralPorts();
    const std::vector<int> ours = Ports(20);
    for (const int port : ours) {
        EXPECT_TRUE(port < first || port > last) << port << " lies in the kernel's range " << first << "-" << last;
        EXPECT_TRUE(Listens(port)) << port;
    }

    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        close(channel[0]);
        for (const int port : Ports(20)) {
            (void)!write(channel[1], &port, sizeof(port));
        }
        _exit(0);
    }
    close(channel[1]);
    std::set<int> all(ours.begin(), ours.end());
    EXPECT_EQ(all.size(), ours.size());
    int port = 0;
    int theirs = 0;
    while (read(channel[0], &port, sizeof(port)) == sizeof(port)) {
        ++theirs;
        EXPECT_TRUE(all.insert(port).second) << port << " was given to both processes";
    }
    close(channel[0]);
    int status = 0;
    waitpid(other, &status, 0);
    EXPECT_EQ(theirs, 20);
}

} // namespace
