#include "support/LoopbackServer.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

/// A program beside the test that asks for this very port, with one of the options that servers set to rebind at
/// once. It listens on the port if it got it, and -1 if it did not.
int Stranger(int port, int option) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (option != 0) {
        setsockopt(listener, SOL_SOCKET, option, &on, sizeof(on));
    }
    const sockaddr_in address = Testing::LoopbackAddress(port);
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || listen(listener, 8) != 0) {
        close(listener);
        return -1;
    }
    return listener;
}

/// 0 when a connection was made, or why it was not.
int Connect(int port) {
    const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = Testing::LoopbackAddress(port);
    const int error = connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 ? 0 : errno;
    close(client);
    return error;
}

} // namespace

// A stopped server stands for a machine where nothing listens. Tests run side by side, and any of them may ask for a
// port: one that took the port of a stopped server would answer its requests, and the test would see a stranger's
// reply where it expected a refusal. So the port stays the server's, refusing, until the server is gone, whatever
// asks for it and however many connections the server answered before.
TEST(LoopbackServerTest, AStoppedServerRefusesConnectionsAndLendsItsPortToNobodyUntilItIsGone) {
    const struct {
        const char* Name;
        int Option;
    } strangers[] = {{"a plain bind", 0}, {"SO_REUSEADDR", SO_REUSEADDR}};
    for (const int answered : {0, 1, 5}) {
        for (const auto& [name, option] : strangers) {
            SCOPED_TRACE(std::string(name) + ", after " + std::to_string(answered) + " connections");
            Testing::LoopbackServer server;
            const int port = server.Port();
            for (int i = 0; i < answered; ++i) {
                ASSERT_EQ(Connect(port), 0);
            }
            EXPECT_EQ(Stranger(port, option), -1) << "a stranger took the port of a running server";
            server.Stop();

            const int stranger = Stranger(port, option);
            EXPECT_EQ(stranger, -1) << "a stranger took the port of a stopped server";
            if (stranger >= 0) {
                close(stranger);
            }
            EXPECT_EQ(Connect(port), ECONNREFUSED) << std::strerror(Connect(port));
            server.Stop();
            EXPECT_EQ(Connect(port), ECONNREFUSED);
        }
    }
}

// The port is held for the server's sake only: once it is gone, the port is free again.
TEST(LoopbackServerTest, APortIsFreeOnceItsServerIsGone) {
    int port = 0;
    {
        Testing::LoopbackServer server;
        port = server.Port();
        server.Stop();
    }
    const int next = Stranger(port, SO_REUSEADDR);
    EXPECT_GE(next, 0);
    if (next >= 0) {
        close(next);
    }
}
