#pragma once

#include "net/http/HttpHeaders.h"

#include <netinet/in.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace Testing {

/// A real HTTP server on this machine, which notes what it is asked. A path without an answer gives 404.
///
///     server.On("/save", {{.Status = 500}, {.Body = "{}"}});   // the last reply repeats
///     Download(server.UrlOf("/save"));
///     EXPECT_EQ(server.RequestsTo("/save").size(), 2);
class LoopbackServer {
public:
    struct Request {
        struct Part {
            std::string Content;
            std::string FileName;
        };

        std::string Method;
        std::string Path;
        /// The path with its query, as it was sent.
        std::string Target;
        Kelvo::HttpHeaders Headers;
        std::string Body;
        /// Of a multipart form.
        std::map<std::string, Part> Parts;
    };

    struct Reply {
        int Status = 200;
        std::string Body = {};
        Kelvo::HttpHeaders Headers = {};
        /// Nothing is sent until `Release`.
        bool IsHeld = false;
        /// Nothing is sent until this says so, or until `Release`; it is asked on a thread of the server, every few
        /// milliseconds, and other requests are answered meanwhile.
        std::function<bool()> IsLet = {};
        /// The connection closes halfway through the body.
        bool IsCutOff = false;
        /// The body goes out at about this pace, in twentieths of a second; 0 sends it at once.
        int BytesPerSecond = 0;
        /// With a pace: the body falls silent for this long just before the piece that holds byte `AtByte` (0 holds
        /// back its first byte).
        struct Silence {
            std::size_t AtByte = 0;
            int Milliseconds = 0;
        };
        std::vector<Silence> Silences = {};
        /// The body goes out in pieces, with no length announced before them.
        bool IsChunked = false;
        /// The status and headers go out at once, and the body stops before this byte until `Release`: a silence
        /// that the test ends, whatever the scheduler does meanwhile.
        std::optional<std::size_t> HeldAtByte = {};
    };

    /// Runs on a thread of the server.
    using Responder = std::function<Reply(const Request&)>;

    /// What the web API answers to an access token that is too old.
    static Reply ExpiredToken() { return {.Status = 401, .Body = R"({"detail":"Access token has expired"})"}; }

    LoopbackServer();
    ~LoopbackServer();

    std::string UrlOf(std::string_view path = "/") const;
    int Port() const;

    /// These replace an earlier answer of the path.
    void On(const std::string& path, std::vector<Reply> replies);
    void Serve(const std::string& path, std::string body) { On(path, {Reply{.Body = std::move(body)}}); }
    void Respond(const std::string& path, Responder responder);
    /// Lets every held reply go, now and later.
    void Release();
    /// Stops listening once the requests being answered are done, so that nothing a responder uses is asked
    /// afterwards. It then stands for a machine where nothing listens: connections to it are refused, and its port is
    /// given to no other listener, in this run or one beside it, until the server is gone. The destructor stops a
    /// server that still runs.
    void Stop();

    std::vector<Request> RequestsTo(std::string_view path) const;

private:
    struct State;

    std::unique_ptr<State> _state;
};

/// This machine's loopback address at that port.
sockaddr_in LoopbackAddress(int port);

} // namespace Testing
