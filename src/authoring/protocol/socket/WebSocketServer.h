#pragma once

#include "kit/Exception.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zemra::Zarar::Builder::Components {

/// Another socket holds the port already.
class PortTakenException : public IOException {
public:
    using IOException::IOException;
};

/// A WebSocket server that serves one client at a time: a new client closes the connection of the one before.
/// It runs on a thread of its own; the callbacks are called there.
class WebSocketServer {
public:
    struct Options {
        std::string Address = "127.0.0.1";
        /// 0 takes any free port.
        unsigned short Port = 8181;
        /// A handshake that names an origin outside this list is refused. A client that names none, which no
        /// browser page can be, needs only the token.
        std::vector<std::string> AllowedOrigins;
        /// The run's secret, which every handshake must present as the query "token=" of its address, so that only
        /// a client of the user who can read it is served. Any local process could otherwise connect.
        std::string Token;
        std::function<void(std::string)> TextReceived;
        std::function<void()> Opened;
        std::function<void()> Closed;
        /// Called with why a handshake was refused.
        std::function<void(std::string)> Refused;
        /// Called once the port is bound to this server and before it listens, so that what a client needs to be let
        /// in is in place before a client can connect. Whatever it throws fails the start.
        std::function<void()> Bound;
    };

    explicit WebSocketServer(Options options);
    ~WebSocketServer();
    WebSocketServer(const WebSocketServer&) = delete;

    /// Throws when the address cannot be bound.
    void Start();
    /// The port it listens on, once started.
    unsigned short GetPort() const;
    /// Sends on the current connection from any thread; without a connection the text is dropped.
    void Send(std::string text);
    /// Closes the current connection and stops listening.
    void Stop();

private:
    struct Implementation;
    std::unique_ptr<Implementation> _implementation;
};

} // namespace Zemra::Zarar::Builder::Components
