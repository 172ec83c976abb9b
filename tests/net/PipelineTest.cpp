/*
 * Drives the download pipeline from a request's description to its response against a loopback
 * server whose replies each test scripts, and then reads back the result, the events, the log and
 * the requests that the server saw. The requesters and builders start a send on the test's routine
 * manager, and a test moves it on by awaiting it or by running frames. The later tests go one
 * layer at a time through the response cache, the tracker of running requests, retries and the
 * choice of a manifest's layout. Much of what is checked is a count of requests, so a path's
 * script and its number of attempts have to be changed together.
 */
#include "foundation/files/WWWLoaderHelper.h"
#include "kit/AggregateException.h"
#include "kit/io/File.h"
#include "net/bundles/AssetBundleManifestDownloaderChain.h"
#include "net/pipeline/HttpRequestProduct.h"
#include "net/pipeline/RequestRegistries.h"
#include "net/pipeline/Requesters.h"
#include "settings/SetupModel.h"
#include "support/NetworkTest.h"

#include <thread>

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Core::DataLoading;
using namespace Zemra::Zarar::Core::DataLoading::Web;
using testing::AllOf, testing::ElementsAre, testing::FieldsAre, testing::HasSubstr, testing::Optional, testing::SizeIs;
using Testing::FailureOf;
using Testing::Owner;

namespace {

class PipelineTest : public Testing::NetworkTest {
protected:
    HttpData Get(std::string_view path) const { return {Server.UrlOf(path), "GET"}; }

    // Appends one word per event, so a test can check the order of events as well as their number.
    // Events is not emptied between requests, and the handlers have to be attached before the
    // frames in which the events are raised.
    void Record(ILoadRequest& request) {
        request.DownloadRestarted += {Owner(), [this] { Events.emplace_back("restarted"); }};
        request.DownloadCompleted += {Owner(), [this] { Events.emplace_back("completed"); }};
        request.DownloadFailed += {Owner(), [this] { Events.emplace_back("failed"); }};
        request.DownloadCancelled += {Owner(), [this] { Events.emplace_back("cancelled"); }};
    }

    // Routines is dereferenced while the fixture is being constructed, so it has to exist by then;
    // a manager made in SetUp would come too late.
    Ref<UwrTextRequester> Texts = Make<UwrTextRequester>(*Routines);
    std::vector<std::string> Events;
};

TEST_F(PipelineTest, ADescriptionRefusesAnEmptyUrlAndAnUnknownMethod) {
    // Both arguments are wrong here, and the message shows that the URL is checked before the
    // method.
    EXPECT_THAT(FailureOf([] { HttpData("", "PATCH"); }), HasSubstr("The given HTTP URL was empty or null."));
    EXPECT_THAT(FailureOf([] { HttpData("u", "PATCH"); }), HasSubstr("method [PATCH] is not a valid"));
    EXPECT_NO_THROW(HttpData("u", "create"));
}

TEST_F(PipelineTest, ABodyGivenAsTextOrBytesIsSentAsItsBytes) {
    // An empty body differs from none: HasBodyData is false for it, yet it coerces to empty bytes,
    // whereas the description below, given no body, coerces to nullopt.
    HttpData empty("u", "POST", Bytes());
    EXPECT_FALSE(empty.HasBodyData());
    EXPECT_THAT(empty.CoerceBodyDataAsBytes(), Optional(Bytes()));
    EXPECT_EQ(HttpData("u", "POST").CoerceBodyDataAsString(), std::nullopt);

    Server.Serve("/post", "ok");
    HttpData text(Server.UrlOf("/post"), "POST");
    // The two non-ASCII letters take two bytes each in UTF-8, so these seven characters are nine
    // bytes; a length counted in characters would cut the body short.
    text.BodyDataAsString = "größe=1";
    EXPECT_TRUE(text.HasBodyData());
    EXPECT_EQ(text.CoerceBodyDataAsBytes(), Bytes("größe=1"));
    const HttpData bytes(Server.UrlOf("/post"), "PUT", Bytes("b=2"));
    EXPECT_EQ(bytes.CoerceBodyDataAsString(), "b=2");
    // Awaited one after the other, so that requests[0] is certain to be the POST and requests[1]
    // the PUT.
    Await(Texts->RequestTask(text));
    Await(Texts->RequestTask(bytes));
    const auto requests = Server.RequestsTo("/post");
    ASSERT_THAT(requests, SizeIs(2));
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Body, "größe=1");
    EXPECT_EQ(requests[1].Method, "PUT");
    EXPECT_EQ(requests[1].Body, "b=2");
}

TEST_F(PipelineTest, ServerErrorsAreRetriedAndReportedAsRestarts) {
    // One reply is used up per attempt: the two 500s cause the two restarts, and the third attempt
    // completes with "A".
    Server.On("/a", {{.Status = 500}, {.Status = 500}, {.Body = "A"}});
    const Ref<ILoadRequest> request = Texts->Request(Get("/a"));
    Record(*request);
    EXPECT_EQ(Await(Queue.Add(*request, false)).GetResultAsText(), "A");
    EXPECT_THAT(Events, ElementsAre("restarted", "restarted", "completed"));
    EXPECT_THAT(Server.RequestsTo("/a"), SizeIs(3));
    EXPECT_EQ(request->GetProgress(), 1);
    // A result can be read only as the type it was requested for: asking a finished text request
    // for bytes throws instead of converting.
    EXPECT_THAT(FailureOf([&] { request->GetResultAsBytes(); }),
                HasSubstr("[GetResultAsBytes] method can only be used with requests for [ByteArray], but was used "
                          "with a request for [String]"));
}

TEST_F(PipelineTest, AFailureIsAResponseThatEnsureSuccessfulThrows) {
    Server.On("/busy", {{.Status = 503}});
    // Code 0 stands for a failure without an HTTP status, as for a file that does not exist. None
    // of the three makes the await throw; the exception comes from EnsureSuccessful.
    const std::pair<HttpData, int> cases[] = {
        {Get("/busy"), 503}, {Get("/gone"), 404}, {{"file:///missing", "GET"}, 0}};
    for (const auto& [data, code] : cases) {
        const HttpResponse<std::string> response = Await(Texts->RequestTask(data));
        EXPECT_EQ(response.Code, code);
        EXPECT_THAT(FailureOf([&] { response.EnsureSuccessful("No lab"); }),
                    AllOf(HasSubstr("No lab"), HasSubstr("UWR URL [" + data.Url + "] ended up with an error")));
    }
    // The 503 is tried three times, with the single scripted reply answering every attempt, while
    // the 404 is taken as final after one.
    EXPECT_THAT(Server.RequestsTo("/busy"), SizeIs(3));
    EXPECT_THAT(Server.RequestsTo("/gone"), SizeIs(1));
}

TEST_F(PipelineTest, AFailureOfTheSendingItselfSetsTheDownloadsError) {
    // Has to stand before the request runs, since the message is logged during the sending.
    Testing::ExpectLogged("A download into a file needs a destination.");
    const Ref<ILoadRequest> request = Make<UwrFileRequester>(*Routines)->Request(Get("/a"), "");
    Record(*request);
    EXPECT_THAT(Await(Queue.Add(*request, false)).GetError(), Optional(HasSubstr("needs a destination")));
    // An error that never became a response goes through the same retries: two restarts, and the
    // failure is reported once, after the third attempt.
    EXPECT_THAT(Events, ElementsAre("restarted", "restarted", "failed"));
}

TEST_F(PipelineTest, CancellingEndsARequestWithoutARetry) {
    // The reply is held back, so the request cannot finish by itself before the cancellation
    // reaches it.
    Server.On("/a", {{.IsHeld = true}});
    const auto cancellation = Make<CancellationTokenSource>();
    const auto task = Texts->RequestTask(Get("/a"), nullptr, cancellation->GetToken());
    cancellation->Cancel();
    EXPECT_THROW(Await(task), OperationCanceledException);

    const Ref<ILoadRequest> request = Queue.Add(*Texts->Request(Get("/a")), false);
    Record(*request);
    request->CancelAndDispose();
    // Leaves frames in which a mistaken restart or failure would show up; without them the check
    // of Events could pass too early.
    RunFrames(3);
    EXPECT_THAT(Events, ElementsAre("cancelled"));
    EXPECT_TRUE(request->IsCompleted() && !request->HasError());
}

TEST_F(PipelineTest, FilesAndBytesReportIntoOneProgress) {
    Server.Serve("/a", std::string(300'000, 'a'));
    const auto total = Make<WebProgressAggregate>();
    // Twice the 600,000 bytes that the two downloads bring, so the expected 0.5 shows that the
    // fraction is taken of the size set here and not of the sum of the parts.
    total->SetTotalSize(1'200'000);
    const auto first = Make<WebProgress>();
    const auto second = Make<WebProgress>();
    total->AddSubProgress(*first);
    total->AddSubProgress(*second);

    const std::string path = Testing::TempFolder() / "new/a.bin";
    // Both downloads are started before either is awaited, so they report into the aggregate side
    // by side.
    const auto file = Make<UwrFileRequester>(*Routines)->RequestTask(Get("/a"), path, first);
    const auto bytes = Make<UwrBufferRequester>(*Routines)->RequestTask(Get("/a"), second);
    EXPECT_EQ(File::GetSize(Await(file).Value.Path), 300'000);
    EXPECT_THAT(Await(bytes).Value.Data, SizeIs(300'000));
    EXPECT_EQ(total->GetData(), (ProgressData{0.5f, 600'000}));
}

TEST_F(PipelineTest, TheCacheKeepsTheFirstResponseUnlessOverwritten) {
    Server.On("/a", {{.Body = "1"}, {.Body = "2"}, {.Body = "3"}});
    const auto builder = Make<UwrTextRequestBuilder>(*Routines);
    // With nothing cached, a chain that has no other source gives a null task, not a failed one.
    EXPECT_FALSE(builder->Begin(Get("/a"))->FromCache().AsTask());
    using enum CacheWrite;
    // The server answers "1", "2", "3" in turn. Round one stores "1"; round two fetches "2", but
    // Write leaves the stored "1"; round three fetches "3", and Overwrite replaces it.
    for (const auto& [handling, cached] : {std::pair{Write, "1"}, {Write, "1"}, {Overwrite, "3"}}) {
        Await(builder->Begin(Get("/a"))->FromNew().SaveToCache(handling).AsTask());
        // The result is read without an await, which works because a cached response is complete
        // at once. A lookup that went to the server would also use up a reply and shift the rounds
        // after it.
        EXPECT_EQ(builder->Begin(Get("/a"))->FromCache().Or().FromNew().AsLoadRequest()->GetResultAsText(), cached);
    }
}

TEST_F(PipelineTest, TheTrackerKnowsARequestUntilItsTaskEnds) {
    using Response = HttpResponse<std::string>;
    const auto tracker = Make<Internal::RequestLifetimeTracker<std::string>>();
    const auto progress = Make<WebProgress>();
    const TaskSource<Response> first, second, failing, cancelled, ended;
    ended.SetResult(Response::FromSuccess("done", 200, std::nullopt));
    // A task that has already ended leaves its URL known but with no running request: Get gives an
    // empty list, and nullopt is kept for a URL never added. The lookup of "U" shows that case
    // matters.
    tracker->Add("u", {}, ended.GetTask(), nullptr);
    EXPECT_FALSE(tracker->GetFirst("u", {}));
    EXPECT_THAT(tracker->Get("u", {}), Optional(SizeIs(0)));
    EXPECT_EQ(tracker->Get("U", {}), std::nullopt);

    tracker->Add("u", {}, first.GetTask(), nullptr);
    tracker->Add("u", {}, second.GetTask(), progress);
    EXPECT_TRUE(tracker->GetFirst("u", {}) == first.GetTask());
    EXPECT_TRUE(tracker->GetProgress(second.GetTask()) == progress);
    first.SetResult(Response::FromSuccess("1", 200, std::nullopt));
    // The ended task is looked for only after a frame, which gives the tracker its chance to drop
    // it; the second task then moves up to be the first.
    RunFrames();
    EXPECT_TRUE(tracker->GetFirst("u", {}) == second.GetTask());
    // Removing a task that is still running also forgets its progress. The result tells whether
    // something was removed, so an unknown URL gives false.
    EXPECT_TRUE(tracker->Remove("u", {}, second.GetTask()));
    EXPECT_FALSE(tracker->GetProgress(second.GetTask()));
    EXPECT_FALSE(tracker->Remove("never", {}, second.GetTask()));

    tracker->Add("f", {}, failing.GetTask(), nullptr);
    tracker->Add("c", {}, cancelled.GetTask(), nullptr);
    failing.SetException(std::make_exception_ptr(IOException("disk")));
    cancelled.SetCanceled();
    RunFrames();
    // Exactly one warning: the failed task is reported, the cancelled one is dropped silently.
    EXPECT_THAT(Log.Warnings(), ElementsAre("Task for downloading [f] was removed from RequestLifetimeTracker due to "
                                            "exception [IOException: disk]"));
    EXPECT_THAT(tracker->Get("f", {}), Optional(SizeIs(0)));
    EXPECT_THAT(tracker->Get("c", {}), Optional(SizeIs(0)));
    EXPECT_THAT(FailureOf([&] { tracker->Add("", {}, first.GetTask(), nullptr); }),
                HasSubstr("The string argument [url] cannot be empty."));
    EXPECT_THROW(tracker->Get("", {}), ArgumentException);
}

TEST_F(PipelineTest, TheRegistriesRefuseAnotherThreadAtOnce) {
    const auto cache = Make<Internal::RequestCache<std::string>>();
    const auto tracker = Make<Internal::RequestLifetimeTracker<std::string>>();
    const auto response = HttpResponse<std::string>::FromSuccess("A", 200, std::nullopt);
    EXPECT_TRUE(cache->TryAdd("u", {}, response));
    std::string cacheFailure, trackerFailure;
    // FailureOf catches inside the thread, because an exception that leaves a thread's function
    // ends the process. The join comes before the strings are read, so the two threads never touch
    // them at once.
    std::thread([&] {
        cacheFailure = FailureOf([&] { cache->Overwrite("u", {}, {}); });
        trackerFailure = FailureOf([&] { tracker->Get("u", {}); });
    }).join();
    EXPECT_EQ(cacheFailure, "InvalidOperationException: The request cache is used from the main thread only.");
    EXPECT_EQ(trackerFailure,
              "InvalidOperationException: The request lifetime tracker is used from the main thread only.");
    // The refused Overwrite must have changed nothing: the response added on the main thread is
    // still there.
    EXPECT_THAT(cache->Get("u", {}), Optional(response));
}

TEST_F(PipelineTest, ARequestIsTriedAgainOnlyWhenRetriesAreAsked) {
    const auto builder = Make<UwrTextRequestBuilder>(*Routines);
    // Retry(n) allows n attempts beyond the first: 0 gives one request and 2 gives three, but a
    // 404 is not repeated even with two retries left.
    for (const auto& [times, status, attempts] : {std::tuple{0, 500, 1}, {2, 500, 3}, {2, 404, 1}}) {
        // A path of its own for each row, such as /retry2-500, keeps the rows' request counts
        // apart.
        const std::string path = Format("/retry{0}-{1}", times, status);
        Server.On(path, {{.Status = status}});
        EXPECT_EQ(Await(builder->Begin(Get(path))->FromNew().Retry(times).AsTask()).Code, status);
        EXPECT_THAT(Server.RequestsTo(path), SizeIs(attempts)) << path;
    }
    EXPECT_THAT(
        FailureOf([] {
            Make<Internal::HttpRequestProduct<std::string>>(std::shared_ptr<Internal::ProductOptions<std::string>>());
        }),
        HasSubstr("Parameter name: options"));
}

TEST_F(PipelineTest, ASendDroppedWithItsRoutineManagerIsNotJoined) {
    Server.Serve("/a", "A");
    // The routine manager is a temporary, dropped at the end of this statement with its send
    // unfinished.
    Make<UwrTextRequester>(*Make<Core::CoroutineManager>(true))->RequestTask(Get("/a"));
    RunFrames();
    const auto builder = Make<UwrTextRequestBuilder>(*Routines);
    // Joining the dropped send would mean waiting for a task that no manager moves on, so
    // FromConcurrent has to find nothing and leave the work to FromNew.
    EXPECT_EQ(Await(builder->Begin(Get("/a"))->FromConcurrent().Or().FromNew().AsTask()).Value, "A");
}

TEST_F(PipelineTest, TheManifestChainFallsBackFromHashedStorageToTheOriginalLayout) {
    const auto chain = Make<AssetBundleManifestDownloaderChain>(Helpers::WWWLoaderHelper::Default(), Texts);
    const auto download = [&] {
        // One prefix ends in a slash and the other does not; the paths served below show that both
        // are joined with exactly one.
        return Await(chain->DownloadManifest(Server.UrlOf("/as"), Server.UrlOf("/sim/"), "B"));
    };
    try {
        download();
        ADD_FAILURE();
    } catch (const AggregateException& failure) {
        EXPECT_EQ(failure.GetMessage(), "No asset bundle manifest strategy could be successfully downloaded");
        ASSERT_THAT(failure.GetInnerExceptions(), SizeIs(2));
        // The inner exceptions stand in the order of the attempts, so the hashed layout comes
        // first.
        EXPECT_THAT(ExceptionOf(failure.GetInnerExceptions()[0]).what(), HasSubstr("ConnectedAssets"));
    }
    Server.Serve("/as/Android/B/Assets.manifest", "original");
    EXPECT_THAT(download(), FieldsAre(BundlingStrategy::Original, "original"));
    Server.Serve("/sim/ConnectedAssets/Android/Assets.manifest", "hashed");
    EXPECT_THAT(download(), FieldsAre(BundlingStrategy::HashedStorage, "hashed"));
    // Two requests from three downloads: the failed one and the fallback. The third found the
    // hashed manifest and never asked for the original.
    EXPECT_THAT(Server.RequestsTo("/as/Android/B/Assets.manifest"), SizeIs(2));
}

/// A lab keeps its bundles in one layout, so the manifest of the layout tried first is often simply not there: that
/// is no fault to warn of. A manifest that is there but is refused, or one missing from the last layout, still is.
TEST_F(PipelineTest, TheManifestChainWarnsOfNoManifestThatIsMerelyAbsentFromALayoutItTriesFirst) {
    const auto chain = Make<AssetBundleManifestDownloaderChain>(Helpers::WWWLoaderHelper::Default(), Texts);
    const auto download = [&] {
        return Await(chain->DownloadManifest(Server.UrlOf("/as"), Server.UrlOf("/sim/"), "B"));
    };
    // Returns the warnings that name the path and then clears the whole log, those that did not
    // match included, so a call covers just the downloads since the one before it.
    const auto warnings = [&](std::string_view path) {
        std::vector<std::string> found;
        for (const std::string& warning : Log.Warnings()) {
            if (warning.find(path) != std::string::npos) {
                found.push_back(warning);
            }
        }
        Log.Clear();
        return found;
    };
    Server.Serve("/as/Android/B/Assets.manifest", "original");
    EXPECT_THAT(download(), FieldsAre(BundlingStrategy::Original, "original"));
    EXPECT_THAT(warnings("ConnectedAssets"), SizeIs(0));

    // A 403 says that the manifest was refused, not that it is absent, so it is warned of although
    // the fallback succeeds.
    Server.On("/sim/ConnectedAssets/Android/Assets.manifest", {{.Status = 403}});
    EXPECT_THAT(download(), FieldsAre(BundlingStrategy::Original, "original"));
    EXPECT_THAT(warnings("ConnectedAssets"), ElementsAre(HasSubstr("Response code [403]")));

    Server.On("/as/Android/B/Assets.manifest", {{.Status = 404}});
    EXPECT_THROW(download(), AggregateException);
    EXPECT_THAT(warnings("/as/Android/B/Assets.manifest"), ElementsAre(HasSubstr("Response code [404]")));
}

/// A lab in a local folder has its manifest read at once, before the download delivers it a step later, so that its
/// bundles can be read meanwhile: it is the manifest that the download delivers, in the layout the download takes.
/// A layout that the download would ask a server for gives none, as does a folder without either manifest.
TEST_F(PipelineTest, ALocalManifestIsReadAtOnceAsItsDownloadDeliversIt) {
    const auto chain = Make<AssetBundleManifestDownloaderChain>(Helpers::WWWLoaderHelper::Default(), Texts);
    const std::filesystem::path folder = Testing::TempFolder() / "lab";
    const std::filesystem::path hashed = folder / "sim" / "ConnectedAssets" / "Android" / "Assets.manifest";
    const std::filesystem::path original = folder / "as" / "Android" / "B" / "Assets.manifest";
    Settings::SetupModel settings;
    settings.AssetUrlPrefix = "file://" + (folder / "as").string();
    settings.SimulationUrlPrefix = "file://" + (folder / "sim").string() + "/";
    settings.AssetFolder = "B";
    const auto local = [&] { return chain->ReadLocalManifest(settings); };
    const auto downloaded = [&] { return Await(chain->DownloadManifest(settings)); };

    EXPECT_EQ(local(), std::nullopt) << "no manifest";
    std::filesystem::create_directories(original.parent_path());
    // The byte order mark in front must be dropped and the two-byte letter kept. The escape \xBF
    // ends at the "o" because that is no hex digit; a text beginning with a to f would be
    // swallowed by it.
    File::Write(original.string(), "\xEF\xBB\xBForiginal \xC3\xA9");
    EXPECT_THAT(local(), Optional(FieldsAre(BundlingStrategy::Original, "original \xC3\xA9")));
    EXPECT_THAT(local(), Optional(FieldsAre(downloaded().Strategy, downloaded().Text)));
    std::filesystem::create_directories(hashed.parent_path());
    File::Write(hashed.string(), "hashed");
    // Both manifests exist now, and the hashed one wins, as it does in a download.
    EXPECT_THAT(local(), Optional(FieldsAre(BundlingStrategy::HashedStorage, "hashed")));
    EXPECT_THAT(local(), Optional(FieldsAre(downloaded().Strategy, downloaded().Text)));

    // Tried first on a server, the hashed layout leaves the choice to the download; the other way round, the local
    // hashed manifest is the one taken.
    const std::string folderUrl = settings.SimulationUrlPrefix;
    settings.SimulationUrlPrefix = Server.UrlOf("/sim/");
    EXPECT_EQ(local(), std::nullopt);
    settings.SimulationUrlPrefix = folderUrl;
    settings.AssetUrlPrefix = Server.UrlOf("/as");
    EXPECT_THAT(local(), Optional(FieldsAre(BundlingStrategy::HashedStorage, "hashed")));
    // The first layout is still local but now lacks its manifest, and the next one is on a server,
    // so there is nothing to read at once.
    std::filesystem::remove(hashed);
    EXPECT_EQ(local(), std::nullopt);
    EXPECT_THAT(Server.RequestsTo("/as/Android/B/Assets.manifest"), SizeIs(0)) << "nothing asked of a server";
}

} // namespace
