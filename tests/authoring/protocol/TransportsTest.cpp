/*
 * Sends builder calls through two transports, a page that hands texts over directly and a
 * WebSocket server, and checks the order and content of the answers. A service with one call that
 * waits and one that returns at once makes the order visible. The texts are queued and handled as
 * frames run, so the tests must step frames before they look. For the socket, a client thread
 * sends and receives while the test's thread runs the frames, and only the finished answers are
 * compared.
 */
#include "authoring/protocol/Transports.h"

#include "authoring/protocol/CommunicationManager.h"
#include "kit/json/Json.h"
#include "platform/scene/GameObject.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Builder::Components;
using namespace Zemra::Zarar::Builder::Managers;
using namespace Zemra::Zarar::Builder::Managers::Communication;
using testing::ElementsAre;

namespace {

class GateCommunicationService : public Object,
                                 public virtual Zemra::Zarar::Builder::Interfaces::ICommunicationService {
    PLAIN_OBJECT(GateCommunicationService, Object)

public:
    void Init() {}

    // The answer to this call is held back until a test completes Gate, so a test decides when the
    // call ends.
    Task<> Wait() { co_await Gate.GetTask(); }
    void Now() {}

    TaskSource<> Gate;
};

/// A WebSocket client of the fewest lines: the opening handshake, masked text frames out, plain frames in. It
/// touches no object, so that it can run on a thread of its own.
class SocketClient {
public:
    /// Presents the token in its address, and the origin when there is one.
    SocketClient(unsigned short port, const std::string& token, const std::string& origin = "") {
        _socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const timeval timeout{.tv_sec = 10, .tv_usec = 0};
        // A receive gives up after ten seconds of silence, so a server that never answers fails
        // the test instead of hanging it.
        setsockopt(_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        // Without a connection the response stays empty and IsOpen is false. The check that the
        // server has stopped relies on this.
        if (connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            return;
        }
        std::string request = "GET /?token=" + token +
                              " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
        if (!origin.empty()) {
            request += "Origin: " + origin + "\r\n";
        }
        Write(request + "\r\n");
        // Reads one byte at a time up to the blank line that ends the headers. A larger read could
        // swallow the start of the first frame, which Receive would then miss.
        while (!_response.ends_with("\r\n\r\n")) {
            char next = 0;
            if (recv(_socket, &next, 1, 0) != 1) {
                break;
            }
            _response += next;
        }
    }
    ~SocketClient() { close(_socket); }
    // A copy would close the same descriptor a second time.
    SocketClient(const SocketClient&) = delete;

    // Status 101 is the one by which a server accepts the upgrade; a refusal has another status,
    // which GetResponse shows.
    bool IsOpen() const { return _response.starts_with("HTTP/1.1 101"); }
    const std::string& GetResponse() const { return _response; }

    void Send(const std::string& text) {
        // 0x81 marks a final frame (0x80) that holds text (1).
        std::string frame{'\x81'};
        // The top bit says that the frame is masked, as a client's must be, and the other seven
        // hold a length below 126. Call("0", "Now") is 76 bytes long and gives 0xcc.
        if (text.size() < 126) {
            frame += static_cast<char>(0x80 | text.size());
        } else {
            // The value 126 announces a two-byte length, high byte first: 300 is sent as 0x01
            // 0x2c. A text must therefore stay below 65536 bytes.
            frame += static_cast<char>(0x80 | 126);
            frame += static_cast<char>(text.size() >> 8);
            frame += static_cast<char>(text.size() & 0xff);
        }
        const std::array<char, 4> mask{'\x12', '\x34', '\x56', '\x78'};
        frame.append(mask.begin(), mask.end());
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The four mask bytes repeat along the text: a leading '{' (0x7b) goes out as 0x7b ^
            // 0x12 = 0x69, and byte 4 uses the first mask byte again.
            frame += static_cast<char>(text[i] ^ mask[i % 4]);
        }
        Write(frame);
    }

    /// The next text, or none once the server closes or says nothing for a while.
    std::optional<std::string> Receive() {
        std::string header = Read(2);
        // Fewer than two bytes mean that the connection ended or fell silent. The low four bits of
        // the first byte are the opcode, and 8 is a close.
        if (header.size() < 2 || (header[0] & 0x0f) == 8) {
            return std::nullopt;
        }
        std::size_t length = static_cast<unsigned char>(header[1]) & 0x7f;
        if (length == 126) {
            const std::string extended = Read(2);
            // The casts matter where char is signed: a byte such as 0xc8 would otherwise turn
            // negative and spoil the sum. 0x01 and 0x2c give 256 + 44 = 300.
            length = (static_cast<unsigned char>(extended[0]) << 8) | static_cast<unsigned char>(extended[1]);
        } else if (length == 127) {
            const std::string extended = Read(8);
            length = 0;
            for (const char byte : extended) {
                length = (length << 8) | static_cast<unsigned char>(byte);
            }
        }
        return Read(length);
    }

private:
    void Write(const std::string& bytes) const {
        for (std::size_t sent = 0; sent < bytes.size();) {
            // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a
            // send to a closed connection return an error instead of raising SIGPIPE, which would
            // end the test process.
            const ssize_t count = send(_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(count);
        }
    }

    std::string Read(std::size_t count) const {
        std::string bytes(count, '\0');
        for (std::size_t read = 0; read < count;) {
            const ssize_t got = recv(_socket, bytes.data() + read, count - read, 0);
            // Zero is a closed connection and a negative count an error or the timeout. The caller
            // gets what arrived so far and must check its length.
            if (got <= 0) {
                return bytes.substr(0, read);
            }
            read += static_cast<std::size_t>(got);
        }
        return bytes;
    }

    int _socket = -1;
    std::string _response;
};

class TransportsTest : public Testing::SceneTest {
protected:
    TransportsTest() {
        RemoteServiceTable::Default()
            .Add<GateCommunicationService>("Gate")
            .Method("Wait", &GateCommunicationService::Wait)
            .Method("Now", &GateCommunicationService::Now);
        // Keeps only the call ids, in the order in which the answers leave, which is what the
        // queue tests compare.
        CommunicationManager::GetInstance().OutputMessage +=
            {Testing::Owner(),
             [this](std::string text) { Sent.push_back(ParseJson(text)["CallId"].get<std::string>()); }};
    }

    static std::string Call(const std::string& callId, const std::string& method) {
        return R"({"Type":"execute-method","CallId":")" + callId + R"(","ClassName":"Gate","MethodName":")" + method +
               "\"}";
    }

    // The factory caches its services, so this is the instance that the calls run on, and
    // completing its Gate releases a call that waits there.
    GateCommunicationService& Gate() {
        return CastOrThrow<GateCommunicationService>(
            CommunicationManager::GetInstance().GetServiceFactory().GetService("Gate", {}));
    }

    std::vector<std::string> Sent;
};

TEST_F(TransportsTest, ATextQueuedBehindAWaitingCallStartsOnTheNextFrame) {
    BuilderJavaScriptDispatcher& page = BuilderJavaScriptDispatcher::Create(&Kelvo::GameObject::Create("Root"));
    page.HandleMessageFromUi(Call("1", "Wait"));
    page.HandleMessageFromUi(Call("2", "Now"));
    // The first frame starts call 1, which waits. Call 2 starts on the second frame although call
    // 1 is still open, so a waiting call delays the queue by one frame and does not block it.
    RunFrames(1);
    EXPECT_TRUE(Sent.empty());
    RunFrames(1);
    EXPECT_THAT(Sent, ElementsAre("2"));
    // Completing the gate finishes call 1 at once, without another frame, so its answer follows
    // that of call 2.
    Gate().Gate.SetResult();
    EXPECT_THAT(Sent, ElementsAre("2", "1"));
}

TEST_F(TransportsTest, AMalformedTextIsLoggedAndTheTextsBehindItAreStillHandled) {
    Testing::ExpectLogged(
        "Unhandled error while handling a builder message. FormatException: The text is not valid JSON");
    Testing::LogCapture log;
    BuilderJavaScriptDispatcher& page = BuilderJavaScriptDispatcher::Create(&Kelvo::GameObject::Create("Root"));
    page.HandleMessageFromUi("{not json");
    page.HandleMessageFromUi(Call("2", "Now"));
    // One frame goes to the malformed text and one to the call behind it.
    RunFrames(2);
    EXPECT_THAT(Sent, ElementsAre("2"));
    EXPECT_EQ(1u, log.Errors().size());
}

TEST_F(TransportsTest, TheSocketAnswersCallsThatAClientThreadSendsAndLetsTheClientGo) {
    // Port 0 lets the system choose a free port, so the number in use is read back from the server
    // after the first frame.
    WebSocketJavaScriptDispatcher& socket =
        WebSocketJavaScriptDispatcher::Create(&Kelvo::GameObject::Create("Root"), {.Address = "127.0.0.1", .Port = 0});
    RunFrames(1);
    const unsigned short port = socket.GetIntermediator().GetPort();
    ASSERT_NE(0, port);
    const std::string token = socket.GetIntermediator().GetToken();

    constexpr int CallCount = 20;
    // The flag is read while the client thread runs and so must be atomic. The answers need no
    // lock, because the test's thread reads them only after the join.
    std::atomic<bool> isDone = false;
    std::vector<std::string> answers;
    std::thread tool([&] {
        {
            // The client lives in an inner block so that its connection is closed before isDone
            // tells the test that the thread is through.
            SocketClient client(port, token);
            if (client.IsOpen()) {
                for (int i = 0; i < CallCount; ++i) {
                    client.Send(Call(std::to_string(i), "Now"));
                }
                for (int i = 0; i < CallCount; ++i) {
                    if (const std::optional<std::string> answer = client.Receive()) {
                        answers.push_back(*answer);
                    }
                }
            }
        }
        isDone = true;
    });
    // The calls need frames to be answered, so the test's thread keeps running them while the
    // client waits. The limit of 1000 frames ends the loop if the answers never come, and the
    // client then gives up by its receive timeout.
    for (int frame = 0; frame < 1000 && !isDone; ++frame) {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    tool.join();
    ASSERT_EQ(static_cast<std::size_t>(CallCount), answers.size());
    // The calls are numbered 0 to 19, so the first and last answers show that the order was kept.
    EXPECT_EQ(R"({"Type":"callback","CallId":"0"})", answers.front());
    EXPECT_EQ(R"({"Type":"callback","CallId":"19"})", answers.back());

    // Once the client has gone, a new one is served; a page of an unlisted origin is refused, and so is a client
    // without the token or with another, which any local program could be.
    EXPECT_FALSE(SocketClient(port, token, "https://elsewhere.example").IsOpen());
    // The cases include no token, the real one without its first character and the real one with a
    // character added, so a match on part of the token would not be enough to get in.
    for (const std::string& wrong : {std::string(), token.substr(1), token + "0", std::string(token.size(), '0')}) {
        const SocketClient stranger(port, wrong);
        EXPECT_THAT(stranger.GetResponse(), testing::StartsWith("HTTP/1.1 403")) << wrong;
    }
    // No frame runs while this client connects on the test's own thread, so the handshake must be
    // answered outside the frame loop.
    SocketClient next(port, token);
    EXPECT_TRUE(next.IsOpen()) << next.GetResponse();
    socket.GetGameObject().Destroy();
    // The frame lets the destruction take effect before the last client tries the port.
    RunFrames(1);
    EXPECT_FALSE(SocketClient(port, token).IsOpen()) << "the server stops with its component";
}

TEST_F(TransportsTest, ADispatcherNeedsAParent) {
    EXPECT_EQ("ArgumentException: BuilderJavaScriptDispatcher.Create: parent should not be null",
              Testing::FailureOf([] { BuilderJavaScriptDispatcher::Create(nullptr); }));
    EXPECT_EQ("ArgumentException: WebSocketJavaScriptDispatcher.Create: parent should not be null",
              Testing::FailureOf([] { WebSocketJavaScriptDispatcher::Create(nullptr); }));
}

} // namespace
