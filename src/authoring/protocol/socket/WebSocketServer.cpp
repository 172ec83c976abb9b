/*
 * Accepts WebSocket clients with Boost.Beast and passes their texts to callbacks, with the latest
 * accepted client as the one that texts are sent to. Start binds and listens on the caller's
 * thread, then a single thread runs the io_context; while it runs, the sessions and Current are
 * touched only there. Send and Stop therefore post their work to that context instead of locking.
 * A connection goes from Accept through Session::Run to OnRequest, which checks origin and token,
 * then to OnAccepted, and loops in ReadNext until a read fails.
 */
#include "authoring/protocol/socket/WebSocketServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <deque>
#include <thread>

#include "kit/Kit.h"

namespace Zemra::Zarar::Builder::Components {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

/// One client. Everything it does runs on the server's thread.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, const WebSocketServer::Options& options)
        : _stream(std::move(socket)), _options(options) {}

    // Reads the HTTP request itself, so that origin and token can be checked before the upgrade is
    // granted. The handlers each capture a shared pointer to the session; until Current takes it,
    // nothing else keeps it alive.
    void Run(std::function<void(std::shared_ptr<Session>)> accepted) {
        _accepted = std::move(accepted);
        http::async_read(_stream.next_layer(), _buffer, _request,
                         [self = shared_from_this()](beast::error_code error, size_t) { self->OnRequest(error); });
    }

    // Beast allows one write at a time. A size of 1 after the push means that no write is under
    // way; with 2 or more, the handler of the running write sends the rest in order.
    void Send(std::string text) {
        _outbox.push_back(std::move(text));
        if (_outbox.size() == 1 && _isOpen) {
            WriteNext();
        }
    }

    void Close() {
        if (!_isOpen) {
            beast::error_code ignored;
            _stream.next_layer().close(ignored);
            return;
        }
        _isOpen = false;
        _stream.async_close(websocket::close_code::going_away,
                            [self = shared_from_this()](beast::error_code) { self->Shutdown(); });
    }

private:
    void OnRequest(beast::error_code error) {
        if (error || !websocket::is_upgrade(_request)) {
            Shutdown();
            return;
        }
        // The whole text is compared, case included, so an entry needs the same scheme, host and
        // port as the header.
        const auto origin = _request.find(http::field::origin);
        if (origin != _request.end()) {
            const std::string named(origin->value());
            if (std::ranges::find(_options.AllowedOrigins, named) == _options.AllowedOrigins.end()) {
                Refuse("from the origin " + named, "This origin may not connect.");
                return;
            }
        }
        if (!PresentsToken(_request.target())) {
            Refuse("without this run's token", "This run's token is missing or wrong.");
            return;
        }
        _stream.async_accept(_request,
                             [self = shared_from_this()](beast::error_code accepted) { self->OnAccepted(accepted); });
    }

    /// Compares in a time that does not depend on where the texts differ.
    bool PresentsToken(std::string_view target) const {
        // For "/?token=abc&x=1" the first part is "token=abc" with its end at 9, which leaves the
        // 3 characters from index 6, "abc"; "x=1" is then passed over. If the name comes twice,
        // the last one counts. The value is compared as sent, without percent-decoding.
        const std::size_t query = target.find('?');
        std::string_view presented;
        for (std::string_view rest = query == std::string_view::npos ? "" : target.substr(query + 1); !rest.empty();) {
            const std::size_t end = std::min(rest.find('&'), rest.size());
            if (rest.substr(0, end).starts_with("token=")) {
                presented = rest.substr(6, end - 6);
            }
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        const std::string& expected = _options.Token;
        // A wrong length or an empty expected token starts the difference at 1, and the loop can
        // only add bits, so it never returns to 0. A differing character adds its own: 'a' against
        // 'b' gives 3.
        unsigned char difference = presented.size() == expected.size() && !expected.empty() ? 0 : 1;
        for (std::size_t i = 0; i < presented.size() && i < expected.size(); ++i) {
            difference |= static_cast<unsigned char>(presented[i] ^ expected[i]);
        }
        return difference == 0;
    }

    void Refuse(const std::string& reason, const std::string& answer) {
        if (_options.Refused) {
            _options.Refused(reason);
        }
        // Shared with the handler, because async_write keeps only a reference to the response,
        // which must live until the write is done.
        auto response = std::make_shared<http::response<http::string_body>>(http::status::forbidden, 11);
        response->set(http::field::content_type, "text/plain");
        response->body() = answer;
        response->prepare_payload();
        http::async_write(_stream.next_layer(), *response,
                          [self = shared_from_this(), response](beast::error_code, size_t) { self->Shutdown(); });
    }

    void OnAccepted(beast::error_code error) {
        if (error) {
            Shutdown();
            return;
        }
        _isOpen = true;
        _wasOpened = true;
        // Only now does the session become Current and push out the one before, so a refused or
        // unfinished handshake does not cost the present client its connection.
        _accepted(shared_from_this());
        if (_options.Opened) {
            _options.Opened();
        }
        if (!_outbox.empty()) {
            WriteNext();
        }
        ReadNext();
    }

    void ReadNext() {
        _stream.async_read(_incoming, [self = shared_from_this()](beast::error_code error, size_t) {
            if (error) {
                // A finished close handshake arrives here too, since Beast reports it to the
                // reader as an error.
                self->OnClosed();
                return;
            }
            if (self->_stream.got_text() && self->_options.TextReceived) {
                self->_options.TextReceived(beast::buffers_to_string(self->_incoming.data()));
            }
            // Beast appends to the buffer, so without this the next text would begin with the last
            // one again.
            self->_incoming.consume(self->_incoming.size());
            self->ReadNext();
        });
    }

    void WriteNext() {
        _stream.text(true);
        // The buffer only points at the front text, which therefore stays queued until the handler
        // runs. Adding to the back of a deque does not move it.
        _stream.async_write(asio::buffer(_outbox.front()),
                            [self = shared_from_this()](beast::error_code error, size_t) {
                                if (error) {
                                    self->_outbox.clear();
                                    return;
                                }
                                self->_outbox.pop_front();
                                if (!self->_outbox.empty() && self->_isOpen) {
                                    self->WriteNext();
                                }
                            });
    }

    void OnClosed() {
        _isOpen = false;
        Shutdown();
        if (_wasOpened && _options.Closed) {
            _wasOpened = false;
            _options.Closed();
        }
    }

    void Shutdown() {
        beast::error_code ignored;
        _stream.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
        _stream.next_layer().close(ignored);
    }

    websocket::stream<tcp::socket> _stream;
    const WebSocketServer::Options& _options;
    beast::flat_buffer _buffer;
    beast::flat_buffer _incoming;
    http::request<http::string_body> _request;
    std::deque<std::string> _outbox;
    std::function<void(std::shared_ptr<Session>)> _accepted;
    bool _isOpen = false;
    bool _wasOpened = false;
};

} // namespace

struct WebSocketServer::Implementation {
    explicit Implementation(Options options) : Settings(std::move(options)), Acceptor(Context) {}

    void Accept() {
        Acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
            // Stop closes the acceptor, which ends the waiting accept with an error; returning
            // without another Accept ends the chain.
            if (error) {
                return;
            }
            std::make_shared<Session>(std::move(socket), Settings)->Run([this](std::shared_ptr<Session> session) {
                // A new client takes the place of the one before.
                if (Current && Current != session) {
                    Current->Close();
                }
                Current = std::move(session);
            });
            Accept();
        });
    }

    // Members are destroyed from the last to the first, and the order matters: Current lets go of
    // its socket while Context exists, and Context drops waiting handlers, with the sessions they
    // hold, while the Settings that those refer to exist.
    Options Settings;
    asio::io_context Context;
    tcp::acceptor Acceptor;
    std::shared_ptr<Session> Current;
    std::thread Thread;
    unsigned short Port = 0;
};

WebSocketServer::WebSocketServer(Options options)
    : _implementation(std::make_unique<Implementation>(std::move(options))) {}

WebSocketServer::~WebSocketServer() {
    Stop();
}

void WebSocketServer::Start() {
    Implementation& server = *_implementation;
    beast::error_code error;
    const asio::ip::address address = asio::ip::make_address(server.Settings.Address, error);
    if (error) {
        throw ArgumentException("Cannot listen on \"{0}\": it is not an IP address ({1})", server.Settings.Address,
                                error.message());
    }
    const tcp::endpoint endpoint(address, server.Settings.Port);
    server.Acceptor.open(endpoint.protocol(), error);
    if (!error) {
        server.Acceptor.set_option(asio::socket_base::reuse_address(true), error);
        server.Acceptor.bind(endpoint, error);
    }
    // If this throws, the exception leaves Start before the thread exists, so a later Stop returns
    // at once.
    if (!error && server.Settings.Bound) {
        server.Settings.Bound();
    }
    if (!error) {
        server.Acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error == asio::error::address_in_use) {
        throw PortTakenException("Cannot listen on {0}:{1}: {2}", server.Settings.Address, server.Settings.Port,
                                 error.message());
    }
    if (error) {
        throw IOException("Cannot listen on {0}:{1}: {2}", server.Settings.Address, server.Settings.Port,
                          error.message());
    }
    // With port 0 the system picks the port, so the real one is read back from the socket.
    server.Port = server.Acceptor.local_endpoint().port();
    // The accept must be queued before the thread starts, because run returns as soon as the
    // context has no work.
    server.Accept();
    server.Thread = std::thread([&server] { server.Context.run(); });
}

unsigned short WebSocketServer::GetPort() const {
    return _implementation->Port;
}

void WebSocketServer::Send(std::string text) {
    Implementation& server = *_implementation;
    asio::post(server.Context, [&server, text = std::move(text)]() mutable {
        if (server.Current) {
            server.Current->Send(std::move(text));
        }
    });
}

// Does nothing before a successful Start or after an earlier Stop, so the destructor can follow an
// explicit call. It joins the server's thread and so must not be called from a callback on that
// thread.
void WebSocketServer::Stop() {
    Implementation& server = *_implementation;
    if (!server.Thread.joinable()) {
        return;
    }
    asio::post(server.Context, [&server] {
        beast::error_code ignored;
        server.Acceptor.close(ignored);
        if (server.Current) {
            server.Current->Close();
            server.Current = nullptr;
        }
    });
    // Give the closing handshake a moment, then end whatever is left.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Ends run even with handlers pending; otherwise an open connection could keep the join
    // waiting.
    server.Context.stop();
    server.Thread.join();
}

} // namespace Zemra::Zarar::Builder::Components
