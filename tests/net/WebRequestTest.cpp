#include "net/http/WebRequest.h"

#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "kit/time/Clock.h"
#include "support/NetworkTest.h"

using namespace Kelvo;
using namespace std::chrono_literals;
using testing::HasSubstr, testing::IsEmpty, testing::SizeIs, testing::StrCaseEq;

namespace {

class WebRequestTest : public Testing::NetworkTest {
protected:
    static Ref<WebRequest> Finish(const Ref<WebRequest>& request) {
        request->Send();
        EXPECT_TRUE(Testing::AwaitNetwork([&] { return request->IsDone(); }));
        return request;
    }
};

TEST_F(WebRequestTest, SendsMethodHeadersAndBodyAndReadsTheResponse) {
    Server.On("/a b", {{.Body = "\xEF\xBB\xBFhello", .Headers = {{"ETag", "v1"}}}});
    for (const char* method : {"POST", "put", "DELETE", "GET"}) {
        const auto request = Make<WebRequest>(Server.UrlOf("/a b"), method);
        request->Headers = {{"X-Lab", "7"}};
        request->Body = "body";
        Finish(request);

        const auto seen = Server.RequestsTo("/a b").back();
        EXPECT_THAT(seen.Method, StrCaseEq(method));
        EXPECT_EQ(seen.Headers.Get("X-Lab"), "7");
        EXPECT_EQ(seen.Headers.Get("Content-Length"), "4");
        EXPECT_EQ(request->GetText(), "hello");
        EXPECT_EQ(request->GetResponseHeaders().Get("STATUS"), "HTTP/1.1 200 OK");
        EXPECT_EQ(request->GetResponseHeaders().Get("ETAG"), "v1");
    }
}

TEST_F(WebRequestTest, AnErrorStatusGivesAnErrorTextAndKeepsTheBody) {
    Server.On("/old", {{.Status = 302, .Headers = {{"Location", "/new"}}}});
    Server.On("/new", {{.Status = 401, .Body = "why"}});
    const auto request = Finish(Make<WebRequest>(Server.UrlOf("/old")));
    EXPECT_EQ(request->GetResponseCode(), 401);
    EXPECT_THAT(request->GetError(), HasSubstr("401"));
    EXPECT_EQ(request->GetData(), "why");
}

TEST_F(WebRequestTest, FailuresEndInAnErrorText) {
    const std::string localFile = Testing::WriteTempFile("private.txt", "private");
    Server.On("/cut", {{.Body = "0123456789", .IsCutOff = true}});
    Server.On("/leak", {{.Status = 302, .Headers = {{"Location", localFile}}}});
    for (const std::string& url : {Server.UrlOf("/cut"), Server.UrlOf("/leak"), localFile + ".missing",
                                   std::string("relative/a.xml"), std::string("gopher://127.0.0.1/")}) {
        const auto request = Finish(Make<WebRequest>(url));
        EXPECT_NE(request->GetError(), "") << url;
        EXPECT_NE(request->GetData(), "private");
    }

    const auto injected = Make<WebRequest>(Server.UrlOf("/injected"));
    injected->Headers = {{"Authorization", "a\r\nX-Admin: 1"}};
    EXPECT_NE(Finish(injected)->GetError(), "");
    EXPECT_THAT(Server.RequestsTo("/injected"), IsEmpty());

    Server.On("/slow", {{.IsHeld = true}});
    const auto limited = Make<WebRequest>(Server.UrlOf("/slow"));
    limited->Timeout = 1;
    EXPECT_THAT(Finish(limited)->GetError(), HasSubstr("Timeout"));
    EXPECT_EQ(limited->GetResponseCode(), 0);
}

/// A request went out when it was handed to the network, whatever became of it there; one that failed before, on this
/// computer, did not: a caller tells a server that could not be reached from a request that could not be sent.
TEST_F(WebRequestTest, ARequestHasGoneOutOnceItWasHandedToTheNetwork) {
    const std::string localFile = Testing::WriteTempFile("here.txt", "here");
    Server.On("/cut", {{.Body = "0123456789", .IsCutOff = true}});
    Server.On("/refused", {{.Status = 403, .Body = "no"}});
    const struct {
        std::string Url;
        bool HasGoneOut;
        std::string Header = {};
    } cases[] = {
        {Server.UrlOf("/cut"), true},
        {Server.UrlOf("/refused"), true},
        // Nothing listens there.
        {"http://127.0.0.1:9/", true},
        {localFile, false},
        {localFile + ".missing", false},
        {"relative/a.xml", false},
        {Server.UrlOf("/injected"), false, "a\r\nX-Admin: 1"},
    };
    for (const auto& [url, hasGoneOut, header] : cases) {
        const auto request = Make<WebRequest>(url);
        if (!header.empty()) {
            request->Headers = {{"Authorization", header}};
        }
        EXPECT_FALSE(request->HasGoneOut()) << url;
        Finish(request);
        EXPECT_EQ(request->HasGoneOut(), hasGoneOut) << url << ": " << request->GetError();
    }
}

/// Waits in real time, with the stall watch's clock standing still, until `condition` holds.
bool AwaitWithClockStill(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        if (!WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(5)) ||
            std::chrono::steady_clock::now() > deadline) {
            return condition();
        }
    }
    return true;
}

/// A transfer that stops moving for its stall time ends with an error; one that goes on slowly but steadily is left to
/// finish, and so is one whose silence the program itself did not watch: a frame that ran long, a busy computer or a
/// laptop woken from sleep, after which what the server sent may not even have arrived yet. The watch reads a clock
/// that each row moves, and the server holds its bytes until the row lets them go, so that neither the scheduler nor
/// the load of the machine decides which order a row plays.
TEST_F(WebRequestTest, ATransferThatStallsEndsAtItsStallTime) {
    using Ms = std::chrono::milliseconds;
    struct Step {
        /// The clock moves by this in a pass over the transfers, or, with `IsUnwatched`, while no pass is made.
        Ms Advance;
        int Times = 1;
        bool IsUnwatched = false;
        /// Before the step: the server lets its held bytes go and the test waits until they have been read.
        bool ReleasesFirst = false;
    };
    const struct Case {
        std::string Name;
        std::optional<std::size_t> HeldAtByte;
        std::vector<Step> Steps;
        /// After the last step, before anything held is released.
        bool IsStalled;
    } cases[] = {
        {"silent before the body, watched", 0, {{Ms(100), 9}}, false},
        {"silent before the body, watched for its stall time", 0, {{Ms(100), 10}}, true},
        {"silent after the first piece, watched for its stall time", 20, {{Ms(100), 10}}, true},
        {"silent after the first piece, watched", 20, {{Ms(100), 9}}, false},
        {"the watcher late before the first byte", 0, {{Ms(100)}, {Ms(1500), 1, true}, {Ms(100), 6}}, false},
        {"the watcher late after the first piece", 20, {{Ms(1500), 1, true}, {Ms(100), 7}}, false},
        {"the watcher late, then a real silence", 20, {{Ms(1500), 1, true}, {Ms(100), 9}}, true},
        {"the watcher late with the bytes waiting", 0, {{Ms(1500), 1, true, true}, {Ms(100)}}, false},
    };
    for (const Case& c : cases) {
        Kit::ManualClock clock(Kit::DateTime(2026, 1, 1));
        Testing::LoopbackServer server;
        server.On("/held", {{.Body = std::string(600, 'x'), .HeldAtByte = c.HeldAtByte}});
        const auto request = Make<WebRequest>(server.UrlOf("/held"));
        request->StallTimeout = 1;
        request->Send();
        const std::size_t firstPiece = c.HeldAtByte.value_or(0);
        ASSERT_TRUE(AwaitWithClockStill([&] {
            return request->GetResponseCode() != 0 && request->GetText().size() >= firstPiece;
        })) << c.Name;
        for (const Step& step : c.Steps) {
            if (step.ReleasesFirst) {
                server.Release();
                if (step.IsUnwatched) {
                    // The bytes arrive while the program is away, and wait in its socket to be read; should the server
                    // be later still, the row plays the order above it, which must pass as well.
                    std::this_thread::sleep_for(2s);
                } else {
                    AwaitWithClockStill([&] { return request->IsDone() || request->GetText().size() == 600; });
                }
            }
            for (int i = 0; i < step.Times; ++i) {
                clock.Advance(TimeSpan::FromMilliseconds(static_cast<double>(step.Advance.count())));
                if (!step.IsUnwatched) {
                    WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(0));
                }
            }
        }
        WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(0));
        if (c.IsStalled) {
            EXPECT_TRUE(request->IsDone()) << c.Name;
            EXPECT_THAT(request->GetError(), HasSubstr("not a byte moved for 1 s")) << c.Name;
            continue;
        }
        EXPECT_FALSE(request->IsDone() && !request->GetError().empty()) << c.Name << ": " << request->GetError();
        server.Release();
        EXPECT_TRUE(AwaitWithClockStill([&] { return request->IsDone(); })) << c.Name;
        EXPECT_EQ(request->GetError(), "") << c.Name;
        EXPECT_EQ(request->GetText().size(), 600U) << c.Name;
    }

    // 600 bytes at 400 a second, 20 of them each 50 ms of the watch's clock, which moves only once a piece has come:
    // the transfer lasts longer than its stall time and is left to finish.
    Kit::ManualClock clock(Kit::DateTime(2026, 1, 1));
    Server.On("/steady", {{.Body = std::string(600, 'x'), .BytesPerSecond = 400}});
    const auto steady = Make<WebRequest>(Server.UrlOf("/steady"));
    steady->StallTimeout = 1;
    steady->Send();
    for (std::size_t bytes = 0; !steady->IsDone();) {
        ASSERT_TRUE(AwaitWithClockStill([&] { return steady->IsDone() || steady->GetText().size() > bytes; }));
        bytes = steady->GetText().size();
        clock.Advance(TimeSpan::FromMilliseconds(50));
        WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(0));
    }
    EXPECT_EQ(steady->GetError(), "");
    EXPECT_EQ(steady->GetText().size(), 600U);
}

/// The same for every moment of a clock's second at which a transfer begins, whether its first byte comes late or it
/// falls silent halfway: it fails once not a byte has moved for its stall time, at the first look after, and never
/// before. The watch's clock moves only in the passes that a row makes over the transfers, and the server keeps back
/// its reply and its body until the row lets them go, so that neither the scheduler nor the load of the machine
/// decides what a row shows.
TEST_F(WebRequestTest, ATransferFailsOnlyOnceNotAByteHasMovedForItsStallTime) {
    using Ms = std::chrono::milliseconds;
    const struct Case {
        int StallSeconds;
        /// The body falls silent halfway, after the whole reply was kept back for half the stall time; otherwise it
        /// falls silent before its first byte, just after the headers.
        bool IsHalfway;
        Ms Silence;
        bool Fails;
    } cases[] = {
        {1, false, Ms(0), false},    {1, false, Ms(600), false}, {1, true, Ms(600), false}, {1, true, Ms(1600), true},
        {2, false, Ms(1400), false}, {2, true, Ms(1400), false}, {2, true, Ms(2800), true}, {1, false, Ms(1600), true},
    };
    constexpr Ms step(50);
    constexpr std::size_t length = 200;
    for (const double phase : {0.1, 0.4, 0.7, 0.95}) {
        for (const Case& c : cases) {
            const std::string name = std::to_string(c.StallSeconds) + " s stall, silent " +
                                     (c.IsHalfway ? "halfway" : "before the first byte") + " for " +
                                     std::to_string(c.Silence.count()) + " ms, begun at " + std::to_string(phase) +
                                     " s";
            Kit::ManualClock clock(Kit::DateTime(2026, 1, 1));
            clock.Advance(TimeSpan::FromSeconds(phase));
            const auto watch = [&clock, step] {
                clock.Advance(TimeSpan::FromMilliseconds(static_cast<double>(step.count())));
                WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(0));
            };
            Testing::LoopbackServer server;
            const auto isLet = std::make_shared<std::atomic<bool>>(!c.IsHalfway);
            const std::size_t heldAt = c.IsHalfway ? length / 2 : 0;
            server.On(
                "/held",
                {{.Body = std::string(length, 'x'), .IsLet = [isLet] { return isLet->load(); }, .HeldAtByte = heldAt}});
            const auto request = Make<WebRequest>(server.UrlOf("/held"));
            request->StallTimeout = c.StallSeconds;
            request->Send();
            if (c.IsHalfway) {
                // A silence before the reply that is shorter than the stall time, so that a watch that counted from
                // the request and not from the last byte would fail the rows that must not fail.
                ASSERT_TRUE(AwaitWithClockStill([&] { return !server.RequestsTo("/held").empty(); })) << name;
                for (Ms kept(0); kept < Ms(c.StallSeconds * 1000 / 2); kept += step) {
                    watch();
                }
                isLet->store(true);
            }
            ASSERT_TRUE(AwaitWithClockStill([&] {
                return request->IsDone() || (request->GetResponseCode() != 0 && request->GetText().size() >= heldAt);
            })) << name;
            ASSERT_FALSE(request->IsDone()) << name << ": " << request->GetError();

            std::optional<Ms> endedAfter;
            for (Ms silent(0); silent < c.Silence && !endedAfter;) {
                watch();
                silent += step;
                if (request->IsDone()) {
                    endedAfter = silent;
                }
            }
            if (c.Fails) {
                EXPECT_EQ(endedAfter, std::optional(Ms(c.StallSeconds * 1000))) << name;
                EXPECT_THAT(request->GetError(),
                            HasSubstr("not a byte moved for " + std::to_string(c.StallSeconds) + " s"))
                    << name;
                continue;
            }
            EXPECT_FALSE(endedAfter) << name << ": " << request->GetError();
            server.Release();
            EXPECT_TRUE(AwaitWithClockStill([&] { return request->IsDone(); })) << name;
            EXPECT_EQ(request->GetError(), "") << name;
            EXPECT_EQ(request->GetText().size(), length) << name;
        }
    }
}

/// The pass over the transfers that opens a connection also sends its request, so that a frame that takes longer than
/// a server waits for a request loses nothing. The loopback server, like many, hangs up on a connection that has sent
/// no request within 5 s; a request sent a frame later than its connection was opened got "Server returned nothing"
/// behind a frame of 6 s, which a loaded machine gives.
TEST_F(WebRequestTest, ARequestIsSentInThePassThatOpensItsConnectionWhateverFollows) {
    Server.Serve("/a", "answer");
    const std::function<void()> firstPasses[] = {
        [] { Testing::SceneTest::RunFrames(1); },
        [] { WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(0)); },
    };
    for (std::size_t i = 0; i < std::size(firstPasses); ++i) {
        const std::size_t before = Server.RequestsTo("/a").size();
        const auto request = Make<WebRequest>(Server.UrlOf("/a"));
        request->Send();
        firstPasses[i]();
        // The server notes a request the moment it has read it.
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        while (Server.RequestsTo("/a").size() == before && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_EQ(Server.RequestsTo("/a").size(), before + 1) << "first pass " << i << " sent no request";
        std::this_thread::sleep_for(6s);
        EXPECT_TRUE(Testing::AwaitNetwork([&] { return request->IsDone(); }));
        EXPECT_EQ(request->GetError(), "") << "first pass " << i;
        EXPECT_EQ(request->GetText(), "answer") << "first pass " << i;
    }
}

/// A frame that lasts longer than a request's stall time is the program's pause, not the server's: whether it comes
/// before the request has left or while its answer comes, the answer is read and the request succeeds. A loaded
/// machine gives such frames; a region query once failed as "not a byte moved for 2 s" behind one.
TEST_F(WebRequestTest, AFrameLongerThanTheStallTimeIsNotTakenForASilentServer) {
    Server.Serve("/a", "answer");
    const std::function<void()> beforeTheLongFrame[] = {
        [] {},
        [] { Testing::SceneTest::RunFrames(1); },
        [] { WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(0)); },
    };
    for (std::size_t i = 0; i < std::size(beforeTheLongFrame); ++i) {
        const auto request = Make<WebRequest>(Server.UrlOf("/a"));
        request->StallTimeout = 1;
        request->Send();
        beforeTheLongFrame[i]();
        std::this_thread::sleep_for(2500ms);
        EXPECT_TRUE(Testing::AwaitNetwork([&] { return request->IsDone(); }));
        EXPECT_EQ(request->GetError(), "") << "long frame after " << i;
        EXPECT_EQ(request->GetText(), "answer") << "long frame after " << i;
    }
}

/// The client speaks HTTP and HTTPS alone: any other scheme is refused before it connects, whether asked for or
/// redirected to.
TEST_F(WebRequestTest, OnlyHttpAndHttpsAreSpoken) {
    const std::string port = Text::Split(Server.UrlOf(), ':').back();
    Server.On("/to-ftp", {{.Status = 302, .Headers = {{"Location", "ftp://127.0.0.1:" + port}}}});
    for (const std::string& url : {"ftp://127.0.0.1:" + port, "dict://127.0.0.1:" + port, Server.UrlOf("/to-ftp")}) {
        const auto request = Make<WebRequest>(url);
        request->Timeout = 5;
        EXPECT_THAT(Finish(request)->GetError(), HasSubstr("rotocol")) << url;
    }
}

bool IsTransferLibraryLoaded() {
    return Text::Contains(File::ReadAllText("/proc/self/maps"), "libcurl");
}

/// A lab played from its own folder sends nothing over the network, and so never loads the transfer library.
TEST_F(WebRequestTest, LocalFilesAreReadWithoutLoadingTheTransferLibrary) {
    const std::string file = Testing::WriteTempFile("local.txt", "local");
    Server.On("/remote", {{.Body = "remote"}});
    // A fresh process, in which no other test has sent anything.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto readBoth = [&] {
        const auto local = Make<WebRequest>(file);
        bool isAnnounced = false;
        local->Completed += {local, [&] { isAnnounced = true; }};
        Finish(local);
        RunFrames();
        if (local->GetText() != "local" || !isAnnounced || IsTransferLibraryLoaded()) {
            std::exit(1);
        }
        const auto remote = Finish(Make<WebRequest>(Server.UrlOf("/remote")));
        std::exit(remote->GetText() == "remote" && IsTransferLibraryLoaded() ? 0 : 2);
    };
    EXPECT_EXIT(readBoth(), testing::ExitedWithCode(0), "");
}

TEST_F(WebRequestTest, FileUrlsAreReadAsTheyAreWritten) {
    EXPECT_EQ(Finish(Make<WebRequest>(Testing::WriteTempFile("100%20 #1?.txt", "x")))->GetData(), "x");
    EXPECT_EQ(WebRequest::ToLocalPath("file:///home/a"), "/home/a");
    EXPECT_EQ(WebRequest::ToLocalPath("FILE:///C:/a"), "C:/a");
}

TEST_F(WebRequestTest, ADownloadIntoAFileReplacesItOnlyWhenWhole) {
    const std::string path = WebRequest::ToLocalPath(Testing::WriteTempFile("files/a.bin", "old"));
    Server.On("/a", {{.Body = "0123456789", .IsCutOff = true}, {.Status = 500, .Body = "oops"}, {.Body = "new"}});
    for (const char* expected : {"old", "old", "new"}) {
        const auto request = Make<WebRequest>(Server.UrlOf("/a"));
        request->DestinationPath = path;
        Finish(request);
        EXPECT_EQ(File::ReadAllBytes(path), expected);
        EXPECT_THAT(Directory::GetFiles(Testing::TempFolder().string() + "/files"), SizeIs(1));
    }
}

} // namespace
