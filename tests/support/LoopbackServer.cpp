/*
 * A real HTTP server runs on a thread of its own and answers from a table of responders keyed by
 * path. `Answer` has `Note` record the request, choose the reply and wait while it is held, and
 * then picks how the body is sent. One mutex and one condition variable join the server's threads
 * to the test, which registers answers, releases held ones and reads the requests. A second socket
 * keeps the port taken after `Stop`, until the destructor closes it.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Testing {

struct LoopbackServer::State {
    Reply Note(const httplib::Request& received) {
        Request request{received.method, received.path, received.target, {}, received.body, {}};
        for (const auto& [name, value] : received.headers) {
            request.Headers.Set(name, value);
        }
        for (const auto& [name, part] : received.files) {
            request.Parts[name] = {part.content, part.filename};
        }

        std::unique_lock lock(Mutex);
        // Recorded before any waiting, so a test can see that a request has arrived while its
        // reply is still held.
        Requests.push_back(request);
        const auto responder = Responders.find(request.Path);
        // The responder runs with the mutex held. Calls to one path therefore cannot overlap, and
        // a responder that called `On`, `Release` or `RequestsTo` on this server would deadlock.
        const Reply reply = responder == Responders.end() ? Reply{.Status = 404} : responder->second(request);
        // Waiting lets go of the mutex, so other requests are answered meanwhile.
        Released.wait(lock, [&] { return !reply.IsHeld || IsReleased; });
        // Nothing signals a change in what `IsLet` says, so it is polled, with the mutex held
        // during each call. `Release` wakes the wait early and ends the loop.
        while (reply.IsLet && !IsReleased && !reply.IsLet()) {
            Released.wait_for(lock, std::chrono::milliseconds(5));
        }
        return reply;
    }

    void Answer(const httplib::Request& received, httplib::Response& response) {
        const Reply reply = Note(received);
        response.status = reply.Status;
        for (const auto& [name, value] : reply.Headers) {
            response.set_header(name, value);
        }
        // The ways of sending exclude one another, and the first that applies wins: a pace, then a
        // held byte, then chunks, then the cut. The cut sets aside the pace but not the other two.
        if (reply.BytesPerSecond > 0 && !reply.IsCutOff) {
            // The provider runs after this method has returned, so it shares ownership of the body
            // instead of referring to the local reply.
            const auto body = std::make_shared<std::string>(reply.Body);
            // One piece goes out every 50 ms: 1000 bytes a second gives pieces of 50 bytes. The
            // minimum of 1 keeps the body moving at paces below 20, which then come out at about
            // 20 bytes a second.
            const std::size_t step = std::max<std::size_t>(reply.BytesPerSecond / 20, 1);
            response.set_content_provider(
                body->size(), "application/octet-stream",
                [body, step, silences = reply.Silences](size_t offset, size_t, httplib::DataSink& sink) {
                    const std::size_t length = std::min(step, body->size() - offset);
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    for (const Reply::Silence& silence : silences) {
                        // The range excludes its end, so a silence falls to one piece: with pieces
                        // of 50 bytes, one at byte 50 delays the second piece and not the first.
                        if (silence.AtByte >= offset && silence.AtByte < offset + length) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(silence.Milliseconds));
                        }
                    }
                    return sink.write(body->data() + offset, length);
                });
            return;
        }
        if (reply.HeldAtByte) {
            const auto body = std::make_shared<std::string>(reply.Body);
            const std::size_t heldAt = std::min(*reply.HeldAtByte, body->size());
            response.set_content_provider(body->size(), "application/octet-stream",
                                          [this, body, heldAt](size_t offset, size_t, httplib::DataSink& sink) {
                                              // A body of 10 bytes held at 4 goes out as bytes 0
                                              // to 3, and the next call, at offset 4, waits before
                                              // it sends bytes 4 to 9. Held at 0, the first call
                                              // waits.
                                              if (offset == heldAt) {
                                                  std::unique_lock lock(Mutex);
                                                  Released.wait(lock, [&] { return IsReleased; });
                                              }
                                              const std::size_t end = offset < heldAt ? heldAt : body->size();
                                              return sink.write(body->data() + offset, end - offset);
                                          });
            return;
        }
        if (reply.IsChunked) {
            const auto body = std::make_shared<std::string>(reply.Body);
            response.set_chunked_content_provider("text/plain", [body](size_t offset, httplib::DataSink& sink) {
                // The length is not announced, so the end has to be signalled with `done`; until
                // then pieces of at most 1 MiB go out.
                if (offset >= body->size()) {
                    sink.done();
                    return true;
                }
                return sink.write(body->data() + offset,
                                  std::min<std::size_t>(std::size_t{1} << 20, body->size() - offset));
            });
            return;
        }
        if (!reply.IsCutOff) {
            response.body = reply.Body;
            return;
        }
        // The full length is announced but half is written, 5 bytes of 10, and returning false
        // makes the library drop the connection, so the client sees a truncated body.
        response.set_content_provider(reply.Body.size(), "text/plain",
                                      [reply](size_t, size_t, httplib::DataSink& sink) {
                                          sink.write(reply.Body.data(), reply.Body.size() / 2);
                                          return false;
                                      });
    }

    httplib::Server Server;
    std::thread Listener;
    int Port = 0;
    /// Bound to the port, never listening, from the start to the end of the server: connections to a stopped server
    /// are refused, and no listener beside it is given the port meanwhile.
    int Holder = -1;
    // Guards `IsReleased`, `Responders` and `Requests`. `Port` and `Holder` are set before the
    // listener thread starts and stay as they are.
    std::mutex Mutex;
    std::condition_variable Released;
    bool IsReleased = false;
    std::map<std::string, Responder> Responders;
    std::vector<Request> Requests;
};

namespace {

// Binds with no SO_REUSEADDR, so that a listener that asks for the port with that option is refused it too.
int HoldPort(int port) {
    const int holder = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    // The option has to be set before `bind` to count. If `socket` failed, this call merely fails
    // too, and the check below reports it.
    setsockopt(holder, SOL_SOCKET, SO_REUSEPORT, &on, sizeof(on));
    const sockaddr_in address = LoopbackAddress(port);
    if (holder < 0 || bind(holder, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        // Nothing owns the descriptor yet, so it is closed before the throw.
        if (holder >= 0) {
            close(holder);
        }
        throw std::runtime_error("The loopback server could not hold its port.");
    }
    return holder;
}

} // namespace

LoopbackServer::LoopbackServer() : _state(std::make_unique<State>()) {
    // A proxy of the machine must not come between a test and its server.
    setenv("no_proxy", "127.0.0.1", 1);
    httplib::Server& server = _state->Server;
    const httplib::Server::Handler answer = [this](const httplib::Request& request, httplib::Response& response) {
        _state->Answer(request, response);
    };
    // Every path goes to the same handler, so that requests to paths without an answer are noted
    // as well and get their 404 from `Note`.
    server.Get(".*", answer).Post(".*", answer).Put(".*", answer).Delete(".*", answer);
    // An idle connection would occupy one of the few threads.
    server.set_keep_alive_max_count(1);
    // The holder shares the port with the listener, and only sockets that both ask for it may share it.
    server.set_socket_options([](int socket) {
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEPORT, &on, sizeof(on));
    });
    _state->Port = server.bind_to_any_port("127.0.0.1");
    if (_state->Port < 0) {
        throw std::runtime_error("The loopback server found no port.");
    }
    // The port is known only once the listener is bound, so the holder follows it, and both are in
    // place before the listener thread starts.
    _state->Holder = HoldPort(_state->Port);
    _state->Listener = std::thread([&server] { server.listen_after_bind(); });
    // Waits until the server accepts connections, so that a `Stop` right after construction finds
    // it running.
    while (!server.is_running()) {
        std::this_thread::yield();
    }
}

LoopbackServer::~LoopbackServer() {
    Stop();
    // Closed after the listener has been joined, so the port stays taken until the end.
    close(_state->Holder);
}

void LoopbackServer::Stop() {
    // A joined thread is no longer joinable, which makes a second `Stop`, such as the
    // destructor's, do nothing.
    if (!_state->Listener.joinable()) {
        return;
    }
    // Held replies are let go first: their threads would otherwise wait on, and the join below
    // would not return.
    Release();
    _state->Server.stop();
    _state->Listener.join();
}

sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int LoopbackServer::Port() const {
    return _state->Port;
}

std::string LoopbackServer::UrlOf(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(_state->Port) + std::string(path);
}

void LoopbackServer::On(const std::string& path, std::vector<Reply> replies) {
    Respond(path, [replies = std::move(replies), next = size_t{0}](const Request&) mutable {
        // With two replies, successive requests get indices 0, 1, 1 and so on. The counter needs
        // no lock of its own, as responders run under the mutex. The list must not be empty, or
        // `at` throws.
        return replies.at(std::min(next++, replies.size() - 1));
    });
}

void LoopbackServer::Respond(const std::string& path, Responder responder) {
    const std::lock_guard lock(_state->Mutex);
    _state->Responders[path] = std::move(responder);
}

void LoopbackServer::Release() {
    const std::lock_guard lock(_state->Mutex);
    // Set under the mutex so that no waiter misses it between its check and its sleep. It is not
    // reset, so replies held later pass at once.
    _state->IsReleased = true;
    _state->Released.notify_all();
}

std::vector<LoopbackServer::Request> LoopbackServer::RequestsTo(std::string_view path) const {
    const std::lock_guard lock(_state->Mutex);
    // A copy is filtered and returned, so later requests do not change it. Paths are compared
    // without their query.
    std::vector<Request> requests = _state->Requests;
    std::erase_if(requests, [path](const Request& request) { return request.Path != path; });
    return requests;
}

} // namespace Testing
