#include "kit/io/Zip.h"
#include "net/pipeline/Requesters.h"
#include "net/queue/LoadController.h"
#include "net/queue/LoadRequest.h"
#include "net/queue/LoadRequestInterceptor.h"
#include "net/queue/PreloadHelper.h"
#include "settings/Setup.h"
#include "support/NetworkTest.h"

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Components;
using testing::ElementsAre, testing::HasSubstr, testing::Optional, testing::SizeIs;
using Testing::Owner;
using Testing::WriteTempFile;

namespace {

using DownloadQueueTest = Testing::NetworkTest;

TEST_F(DownloadQueueTest, ADisposableResultIsReadOnceAndARegisteredOneIsShared) {
    const std::string url = WriteTempFile("Assets/Android/a.xml", "\xEF\xBB\xBF<A/>");
    const Ref<ILoadRequest> once = Queue.Add(url);
    EXPECT_EQ(Await(once).GetResultAsText(), "<A/>");
    EXPECT_EQ(once->GetResultAsText(), "");

    const std::string rawUrl = "file://" + Testing::TempFolder().string() + "/{RelativeAssetPath}/a.xml";
    const Ref<ILoadRequest> shared = Queue.Add(rawUrl, true, true);
    EXPECT_EQ(Await(shared).GetResultAsText(), "<A/>");
    EXPECT_EQ(Queue.Add(" " + url + " "), shared);
    EXPECT_EQ(Queue.Add(rawUrl)->GetResultAsText(), "<A/>");

    const Bytes archive = ZipWriter().Add("z", "first").Add("a", "second").ToBytes();
    EXPECT_EQ(Await(Queue.Add(WriteTempFile("a.zip", archive))).GetTextResultFromZip(), "first");
}

TEST_F(DownloadQueueTest, AnUncaughtFailureCompletesWithItsErrorAfterThreeTransfers) {
    Server.On("/a", {{.Status = 404, .Body = R"({"detail":"Gone"})"}});
    const Ref<ILoadRequest> request = Queue.Add(Server.UrlOf("/a"), false, false);
    EXPECT_THAT(Await(request).GetError(), Optional(HasSubstr("404")));
    EXPECT_THAT(Server.RequestsTo("/a"), SizeIs(3));
    EXPECT_THAT(Log.Warnings(), ElementsAre(HasSubstr("Could not access \"" + Server.UrlOf("/a") + "\"\nGone\n")));
    EXPECT_FALSE(FatalError::HasDefault());
    const std::exception_ptr failure = request->GetErrorAsException();
    EXPECT_EQ(dynamic_cast<const LoadRequestExtendedException&>(ExceptionOf(failure)).Details, "Gone");
}

TEST_F(DownloadQueueTest, OneRetryRestartsEveryCaughtFailure) {
    Testing::ExpectLogged("FATAL ERROR: HTTP/1.1 404 Not Found");
    Testing::ExpectLogged("HTTP/1.1 404 Not Found. Error: Could not access");
    int failures = 0;
    const Ref<ILoadRequest> requests[] = {Queue.Add(Server.UrlOf("/a")), Queue.Add(Server.UrlOf("/b"))};
    for (const auto& request : requests) {
        request->DownloadFailed += {Owner(), [&] { ++failures; }};
    }
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return failures == 2; }));
    EXPECT_TRUE(requests[0]->IsDownloading());
    EXPECT_THAT(AwaitErrorScreen().ErrorTitle, HasSubstr("404"));

    Server.Serve("/a", "A");
    Server.Serve("/b", "B");
    AwaitErrorScreen().OnErrorButtonClicked();
    EXPECT_EQ(Await(requests[0]).GetResultAsText(), "A");
    EXPECT_EQ(Await(requests[1]).GetResultAsText(), "B");
    EXPECT_THAT(Server.RequestsTo("/a"), SizeIs(4));
    EXPECT_FALSE(FatalError::HasDefault());
}

TEST_F(DownloadQueueTest, The258thRequestWaitsAndACancelledOneIsNeverStarted) {
    const std::string url = WriteTempFile("a", "A");
    Queue.StartMonitoringProgress();
    std::vector<Ref<ILoadRequest>> requests;
    for (int i = 0; i < 259; ++i) {
        requests.push_back(Queue.Add(url));
    }
    EXPECT_TRUE(requests[256]->IsDownloading());
    EXPECT_FALSE(requests[257]->IsDownloading());

    requests[257]->CancelAndDispose();
    EXPECT_FALSE(requests[258]->IsDownloading());
    requests[0]->CancelAndDispose();
    EXPECT_TRUE(requests[258]->IsDownloading());
    Await(requests[258]);
    EXPECT_FALSE(requests[0]->IsCompleted());
    EXPECT_FALSE(requests[257]->IsCompleted() || requests[257]->IsDownloading());
}

TEST_F(DownloadQueueTest, AFailedPipelineRequestGivesUpItsSlot) {
    const auto requester = Make<Core::DataLoading::Web::UwrTextRequester>(*Routines);
    Ref<ILoadRequest> last;
    for (int i = 0; i < 258; ++i) {
        last = Queue.Add(*requester->Request({"file:///missing", "GET"}), false);
    }
    EXPECT_FALSE(last->IsDownloading());
    EXPECT_TRUE(Await(last).HasError());
}

TEST_F(DownloadQueueTest, ProgressIsTheMeanOfTheTrackedRequests) {
    Server.On("/held", {{.IsHeld = true}});
    const std::string url = WriteTempFile("a", "A");
    Queue.StartMonitoringProgress();
    const Ref<ILoadRequest> held = Queue.Add(Server.UrlOf("/held"));
    Queue.Add(Server.UrlOf("/held"))->SetIsTracked(false);
    Await(Queue.Add(url));
    EXPECT_FLOAT_EQ(Queue.GetProgress(), 1.0f / 2);
    Await(Queue.Add(url));
    EXPECT_FLOAT_EQ(Queue.GetProgress(), 2.0f / 3);

    Queue.StopMonitoringProgress();
    float reported = 0;
    Queue.ProgressUpdated += {Owner(), [&](ILoadController&, auto arguments) { reported = arguments.Progress; }};
    Queue.Add(url);
    EXPECT_FLOAT_EQ(reported, 1.0f / 2);
}

TEST_F(DownloadQueueTest, ClearingTheKeptRequestsForgetsOnlyThoseThatEndedAndThatNothingUses) {
    Server.On("/held", {{.IsHeld = true}});
    const Ref<ILoadRequest> ended = Queue.Add(WriteTempFile("ended", "A"));
    const Ref<ILoadRequest> used = Queue.Add(WriteTempFile("used", "B"));
    const Ref<ILoadRequest> running = Queue.Add(Server.UrlOf("/held"));
    Await(ended);
    Await(used);
    used->SetIsAssetUsed(true);
    Helpers::PreloadHelper kept;
    for (const Ref<ILoadRequest>& request : {ended, used, running}) {
        kept.Add(*request);
    }

    Settings::Setup::Default().GetModel().IsDebugMode = true;
    kept.ClearCompletedRequests();
    EXPECT_FALSE(kept.TryGetLoadRequest(ended->GetUrl()));
    EXPECT_EQ(kept.TryGetLoadRequest(used->GetUrl()), used);
    EXPECT_EQ(kept.TryGetLoadRequest(running->GetUrl()), running);
    EXPECT_THAT(Log.Messages(), testing::Contains(HasSubstr("Clearing " + ended->GetUrl() + " from Preloader")));
    EXPECT_THAT(Log.Messages(), testing::Contains(HasSubstr("Preloader still has:\n" + used->GetUrl() + "\n" +
                                                            running->GetUrl() + "\n")));

    Server.Release();
    Await(running);
    used->SetIsAssetUsed(false);
    kept.ClearCompletedRequests();
    EXPECT_FALSE(kept.TryGetLoadRequest(used->GetUrl()));
    EXPECT_THAT(Log.Messages(), testing::Contains(HasSubstr("Preloader done.")));
}

TEST_F(DownloadQueueTest, AlternateUrlsAreTriedInTurn) {
    Server.Serve("/c", "C");
    const auto interceptor = Make<AlternateUrlInterceptor>(std::vector{Server.UrlOf("/b"), Server.UrlOf("/c")});
    EXPECT_EQ(Await(Queue.Add(Server.UrlOf("/a"), {}, interceptor)).GetResultAsText(), "C");
    EXPECT_THAT(Server.RequestsTo("/a"), SizeIs(1));
    EXPECT_THAT(Server.RequestsTo("/b"), SizeIs(1));
}

TEST_F(DownloadQueueTest, AnHourWithoutProgressIsATimeoutAndRetryStartsAfresh) {
    Testing::ExpectLogged("FATAL ERROR: Lost connection to server");
    Testing::ExpectLogged("Lost connection to server. Error: Could not access");
    Server.On("/a", {{.Body = "A", .IsHeld = true}});
    const Ref<ILoadRequest> request = Queue.Add(Server.UrlOf("/a"));
    constexpr double frame = 0.0625;
    double seconds = 0;
    for (; !FatalError::HasDefault() && seconds < 4000; seconds += frame) {
        Kelvo::Loop::RunFrame(frame);
    }
    EXPECT_NEAR(seconds, 3600, 1);
    EXPECT_EQ(request->GetError(), "Connection Timeout");
    EXPECT_EQ(AwaitErrorScreen().ErrorTitle, "Lost connection to server");

    Server.Release();
    AwaitErrorScreen().OnErrorButtonClicked();
    EXPECT_EQ(Await(request).GetResultAsText(), "A");
}

} // namespace
