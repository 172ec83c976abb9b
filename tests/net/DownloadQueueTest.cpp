/*
 * Exercises the download queue from the side of its callers: a test writes a temporary file or
 * scripts the test server, adds the address to Queue and awaits the request, then checks its text,
 * its error, the log or the number of transfers that reached the server. The order counts: an
 * answer has to be scripted before the request or the retry that should meet it, and a held answer
 * stays open until Server.Release. A failure either ends the request with its error or raises the
 * shared FatalError screen, whose button starts the failed requests again.
 */
#include "foundation/files/WWWLoaderHelper.h"
#include "kit/io/File.h"
#include "kit/io/Zip.h"
#include "net/http/WebRequest.h"
#include "net/pipeline/Requesters.h"
#include "net/queue/FileLimits.h"
#include "net/queue/LoadController.h"
#include "net/queue/LoadRequest.h"
#include "net/queue/LoadRequestInterceptor.h"
#include "net/queue/PreloadHelper.h"
#include "settings/Setup.h"
#include "support/NetworkTest.h"

#include <sys/resource.h>

#include <filesystem>

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Components;
using Kelvo::WebRequest;
using testing::AllOf, testing::ElementsAre, testing::HasSubstr, testing::Not, testing::Optional, testing::SizeIs;
using Testing::Owner;
using Testing::WriteTempFile;

namespace {

using DownloadQueueTest = Testing::NetworkTest;

// A request added with the default arguments hands out its text once, and a second read is empty.
// One added with both flags set keeps its text, and a later add of the same address returns that
// same request.
TEST_F(DownloadQueueTest, ADisposableResultIsReadOnceAndARegisteredOneIsShared) {
    // The three leading bytes are the UTF-8 byte order mark, which the text result must not hold.
    const std::string url = WriteTempFile("Assets/Android/a.xml", "\xEF\xBB\xBF<A/>");
    const Ref<ILoadRequest> once = Queue.Add(url);
    EXPECT_EQ(Await(once).GetResultAsText(), "<A/>");
    EXPECT_EQ(once->GetResultAsText(), "");

    // The placeholder stands where the plain address has Assets/Android, so this address resolves
    // to the file written above. That is why the adds below find the kept request by either
    // spelling.
    const std::string rawUrl = "file://" + Testing::TempFolder().string() + "/{RelativeAssetPath}/a.xml";
    const Ref<ILoadRequest> shared = Queue.Add(rawUrl, true, true);
    EXPECT_EQ(Await(shared).GetResultAsText(), "<A/>");
    EXPECT_EQ(Queue.Add(" " + url + " "), shared);
    EXPECT_EQ(Queue.Add(rawUrl)->GetResultAsText(), "<A/>");

    // Entry z comes first in the archive and a second, so the expected text shows that the order
    // in the archive decides, not the order of the names.
    const Bytes archive = ZipWriter().Add("z", "first").Add("a", "second").ToBytes();
    EXPECT_EQ(Await(Queue.Add(WriteTempFile("a.zip", archive))).GetTextResultFromZip(), "first");
}

/// The largest resident memory that the process has had, in bytes.
std::int64_t PeakMemory() {
    // Linux gives ru_maxrss in units of 1024 bytes, hence the factor. The figure is a high-water
    // mark that does not fall when memory is freed, so a caller has to compare two readings.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return std::int64_t{usage.ru_maxrss} * 1024;
}

/// A lab reads each of its documents, translations and pictures whole: one beyond the limit of its kind, however
/// its name is spelt, is refused from its size alone, with its path, the limit and what to do, and none of it is
/// read. The files are a gigabyte each but hold no data on the disk, and reading any of them would show in the
/// peak memory of the process.
TEST_F(DownloadQueueTest, AFileBeyondTheLimitOfItsKindIsRefusedUnread) {
    constexpr std::int64_t Gigabyte = std::int64_t{1} << 30;
    const std::string translation = std::to_string(FileLimits::MostTranslationBytes);
    const std::string document = std::to_string(FileLimits::MostDocumentBytes);
    const std::string picture = std::to_string(FileLimits::MostPictureBytes);
    // Each row pairs a name with the limit and the advice of its kind. The rows vary the folder
    // and the case of the extension; a name without an extension under Fragments still counts as a
    // document.
    const struct {
        const char* Name;
        std::string Limit;
        const char* Advice;
    } files[] = {
        {"Engine_Lab.xml", document, "split it into fragments"},
        {"autosave.xml", document, "split it into fragments"},
        {"Fragments/Bench.xml", document, "split it into fragments"},
        {"Fragments/Bench.fragment", document, "split it into fragments"},
        {"Fragments/NoExtension", document, "split it into fragments"},
        {"QuizBlocks/Quiz.XML", document, "split it into fragments"},
        {"PlayHistory/1_PlayHistory.xml", document, "split it into fragments"},
        {"saves/save_1_2.xml", document, "split it into fragments"},
        {"Localizations/Engine_Lab_de_DE.txt", translation, "split it into the common file"},
        {"PlatformPhrases/de.TXT", translation, "split it into the common file"},
        {"Pictures/Flask.png", picture, "save it smaller"},
        {"Pictures/Flask.de_DE.JPG", picture, "save it smaller"},
        {"Pictures/Flask.jpeg", picture, "save it smaller"},
        {"Pictures/Flask.bmp", picture, "save it smaller"},
    };
    // Taken before the first file, so that the growth measured below covers the whole loop.
    const std::int64_t peakBefore = PeakMemory();
    for (const auto& [name, limit, advice] : files) {
        SCOPED_TRACE(name);
        const std::string url = WriteTempFile(name, "");
        // Growing an empty file leaves a hole that reads as zeros, which is how a gigabyte can be
        // had without writing it.
        std::filesystem::resize_file(WebRequest::ToLocalPath(url), Gigabyte);
        // A request without an error gives "none", which fails the match below with a readable
        // text.
        const std::string error = Await(Queue.Add(url, false, false)).GetError().value_or("none");
        EXPECT_THAT(error, AllOf(HasSubstr(WebRequest::ToLocalPath(url)), HasSubstr(std::to_string(Gigabyte)),
                                 HasSubstr("more than the " + limit), HasSubstr(advice)));
    }
    // A quarter of a gigabyte leaves room for ordinary allocations, while a single file read whole
    // would take about four times that.
    EXPECT_LT(PeakMemory() - peakBefore, Gigabyte / 4);
    // A file at its limit is read.
    const std::string atLimit = WriteTempFile("Localizations/Engine_Lab_fr_FR.txt", "");
    std::filesystem::resize_file(WebRequest::ToLocalPath(atLimit), FileLimits::MostTranslationBytes);
    EXPECT_EQ(Await(Queue.Add(atLimit, false, false)).GetError(), std::nullopt);
}

/// A server's answer is refused from the length that it announces, before its body is taken, or where it announces
/// none, as soon as the bytes that it has sent go beyond the limit.
TEST_F(DownloadQueueTest, ADownloadBeyondTheLimitOfItsKindIsRefusedFromItsLength) {
    // One byte over the limit is the smallest size that must be refused. Dropping one character
    // further down gives a body of exactly the limit, which must pass.
    const std::string beyond(static_cast<std::size_t>(FileLimits::MostTranslationBytes) + 1, 'x');
    Server.Serve("/Engine_Lab_de_DE.txt", beyond);
    // A chunked answer carries no length in its header, so here the refusal has to come from
    // counting what arrives.
    Server.On("/Chunked_de_DE.txt", {{.Body = beyond, .IsChunked = true}});
    // The query in the second address must not hide the kind of the file: the error still has to
    // speak of a translation file.
    for (const char* address : {"/Engine_Lab_de_DE.txt", "/Engine_Lab_de_DE.txt?version=2", "/Chunked_de_DE.txt"}) {
        SCOPED_TRACE(address);
        const std::string error = Await(Queue.Add(Server.UrlOf(address), false, false)).GetError().value_or("none");
        EXPECT_THAT(error, AllOf(HasSubstr(address), HasSubstr("translation file"),
                                 HasSubstr("more than the " + std::to_string(FileLimits::MostTranslationBytes))));
    }
    Server.Serve("/Engine_Lab_fr_FR.txt", beyond.substr(1));
    Server.On("/Chunked_fr_FR.txt", {{.Body = beyond.substr(1), .IsChunked = true}});
    for (const char* address : {"/Engine_Lab_fr_FR.txt", "/Chunked_fr_FR.txt"}) {
        EXPECT_EQ(Await(Queue.Add(Server.UrlOf(address), false, false)).GetError(), std::nullopt) << address;
    }
}

/// An address is checked where the lab names it and read when its turn in the queue comes. A link put in the place of
/// the file, or of a folder on its way, in between leads the reader nowhere out of the lab's folder: the file that
/// it opens is the one that was checked, or none.
TEST_F(DownloadQueueTest, ALinkSwappedInAfterTheCheckIsNotFollowed) {
    const std::filesystem::path lab = Testing::TempFolder() / "lab";
    const std::filesystem::path outside = Testing::TempFolder() / "outside";
    // The copies outside the lab carry a text of their own, so that a read that strays shows in
    // the result. The second one lies under Localizations because the last case swaps that whole
    // folder.
    File::Write((outside / "Engine_Lab_de_DE.txt").string(), "Secret=Geheim");
    File::Write((outside / "Localizations/Engine_Lab_de_DE.txt").string(), "Secret=Geheim");
    File::Write((lab / "Shared/Engine_Lab_de_DE.txt").string(), "Cup=Becher");
    Helpers::ContentLocationSettings settings;
    settings.IsLoaded = true;
    settings.SimulationUrlPrefix = "file://" + lab.string() + "/";
    // The source holds its own copy of the settings, so it stays valid after the local variable is
    // gone.
    Helpers::WWWLoaderHelper::SetSettingsSource([settings] { return settings; });
    Helpers::WWWLoaderHelper& loader = Helpers::WWWLoaderHelper::Default();
    /// Puts a link at `place` to `target`, in one step, over whatever lay there.
    const auto swap = [](const std::filesystem::path& place, const std::filesystem::path& target) {
        // create_symlink fails on a name that exists, so the link is made under a spare name
        // beside the place and then renamed over it.
        const std::filesystem::path made = place.string() + ".new";
        std::filesystem::create_symlink(target, made);
        std::filesystem::rename(made, place);
    };
    const std::filesystem::path file = lab / "Localizations/Engine_Lab_de_DE.txt";
    const auto plainFile = [&] { File::Write(file.string(), "Cup=Becher"); };
    // A link that stays within the lab is allowed: the read before the swap has to follow it into
    // Shared.
    const auto innerLink = [&] { std::filesystem::create_symlink(lab / "Shared/Engine_Lab_de_DE.txt", file); };
    const struct {
        const char* Name;
        std::function<void()> Before;
        std::function<void()> Swap;
    } swaps[] = {
        {"a file replaced by a link", plainFile, [&] { swap(file, outside / "Engine_Lab_de_DE.txt"); }},
        {"a link within turned outwards", innerLink, [&] { swap(file, outside / "Engine_Lab_de_DE.txt"); }},
        {"its folder replaced by a link", plainFile,
         [&] {
             // A rename cannot put a link over a directory, so the folder is removed first and the
             // link made in its place.
             std::filesystem::remove_all(lab / "Localizations");
             std::filesystem::create_directory_symlink(outside / "Localizations", lab / "Localizations");
         }},
    };
    for (const auto& [name, before, swapIn] : swaps) {
        SCOPED_TRACE(name);
        // Clears what the previous case left. remove_all deletes a link itself and not its target,
        // so the files outside are still there for the next case.
        std::filesystem::remove_all(lab / "Localizations");
        std::filesystem::create_directories(lab / "Localizations");
        before();
        // The address is made once, while the path is still good, and used again after the swap.
        // Making it anew would move the check behind the swap, and the gap between check and read
        // would go untested.
        const std::string address = loader.GeneratePath("Localizations/Engine_Lab_de_DE.txt");
        // This read shows that the address works, so the refusal that follows is due to the swap
        // alone.
        EXPECT_EQ(Await(Queue.Add(address, false, false)).GetResultAsText(), "Cup=Becher");
        swapIn();
        const Ref<ILoadRequest> read = Queue.Add(address, false, false);
        EXPECT_THAT(Await(read).GetError().value_or("none"), HasSubstr("a link was put on its way meanwhile"));
        EXPECT_THAT(read->GetResultAsText(), Not(HasSubstr("Geheim")));
    }
}

// With both flags false, a failure ends the request with its error and raises no error screen.
TEST_F(DownloadQueueTest, AnUncaughtFailureCompletesWithItsErrorAfterThreeTransfers) {
    Server.On("/a", {{.Status = 404, .Body = R"({"detail":"Gone"})"}});
    const Ref<ILoadRequest> request = Queue.Add(Server.UrlOf("/a"), false, false);
    EXPECT_THAT(Await(request).GetError(), Optional(HasSubstr("404")));
    // The first transfer is counted too: one attempt and two repeats.
    EXPECT_THAT(Server.RequestsTo("/a"), SizeIs(3));
    // Three failed transfers give a single warning, and its second line is the detail taken from
    // the JSON body.
    EXPECT_THAT(Log.Warnings(), ElementsAre(HasSubstr("Could not access \"" + Server.UrlOf("/a") + "\"\nGone\n")));
    EXPECT_FALSE(FatalError::HasDefault());
    const std::exception_ptr failure = request->GetErrorAsException();
    EXPECT_EQ(dynamic_cast<const LoadRequestExtendedException&>(ExceptionOf(failure)).Details, "Gone");
}

// Neither path is served at first, so both requests get a 404. They were added with the default
// arguments, so their failures go to the error screen, and one click there has to restart the two
// of them.
TEST_F(DownloadQueueTest, OneRetryRestartsEveryCaughtFailure) {
    Testing::ExpectLogged("FATAL ERROR: HTTP/1.1 404 Not Found");
    Testing::ExpectLogged("HTTP/1.1 404 Not Found. Error: Could not access");
    int failures = 0;
    const Ref<ILoadRequest> requests[] = {Queue.Add(Server.UrlOf("/a")), Queue.Add(Server.UrlOf("/b"))};
    for (const auto& request : requests) {
        request->DownloadFailed += {Owner(), [&] { ++failures; }};
    }
    // Both have to fail before the server gets its answers; otherwise a late repeat of /b could
    // succeed without the click.
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return failures == 2; }));
    // A request that waits for Retry still counts as downloading, so its owner sees no end yet.
    EXPECT_TRUE(requests[0]->IsDownloading());
    EXPECT_THAT(AwaitErrorScreen().ErrorTitle, HasSubstr("404"));

    Server.Serve("/a", "A");
    Server.Serve("/b", "B");
    AwaitErrorScreen().OnErrorButtonClicked();
    EXPECT_EQ(Await(requests[0]).GetResultAsText(), "A");
    EXPECT_EQ(Await(requests[1]).GetResultAsText(), "B");
    // Three transfers before the click and one after it.
    EXPECT_THAT(Server.RequestsTo("/a"), SizeIs(4));
    EXPECT_FALSE(FatalError::HasDefault());
}

// 257 requests may run at once, so of the 259 added here those at 0 to 256 run and those at 257
// and 258 wait. Nothing is awaited until the slots have been checked, so no request ends by itself
// in between.
TEST_F(DownloadQueueTest, The258thRequestWaitsAndACancelledOneIsNeverStarted) {
    const std::string url = WriteTempFile("a", "A");
    Queue.StartMonitoringProgress();
    std::vector<Ref<ILoadRequest>> requests;
    for (int i = 0; i < 259; ++i) {
        requests.push_back(Queue.Add(url));
    }
    EXPECT_TRUE(requests[256]->IsDownloading());
    EXPECT_FALSE(requests[257]->IsDownloading());

    // Cancelling a waiting request frees no slot, so the one behind it goes on waiting. Cancelling
    // a running one does free a slot, which passes over the cancelled 257 and goes to 258.
    requests[257]->CancelAndDispose();
    EXPECT_FALSE(requests[258]->IsDownloading());
    requests[0]->CancelAndDispose();
    EXPECT_TRUE(requests[258]->IsDownloading());
    Await(requests[258]);
    // A cancelled request does not count as completed, whether it had started or not.
    EXPECT_FALSE(requests[0]->IsCompleted());
    EXPECT_FALSE(requests[257]->IsCompleted() || requests[257]->IsDownloading());
}

// The 258th request is one more than may run at once. It can reach its own error only if an
// earlier failure hands on its slot; a leaked slot would leave it waiting.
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
    // Untracked, so it must stay out of the mean: counted, it would make the first figure 1/3
    // instead of 1/2.
    Queue.Add(Server.UrlOf("/held"))->SetIsTracked(false);
    Await(Queue.Add(url));
    EXPECT_FLOAT_EQ(Queue.GetProgress(), 1.0f / 2);
    Await(Queue.Add(url));
    EXPECT_FLOAT_EQ(Queue.GetProgress(), 2.0f / 3);

    // Adding a request reports progress even after monitoring has stopped. The tracked ones now
    // stand at 0 for the held, 1 and 1 for the two that ended and 0 for the new one, which gives
    // 2/4.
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
    // One request has ended and is free, one has ended but is in use and one still runs, so the
    // first clearing may drop just the first of them.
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

    // Removes both reasons to keep a request: the held one ends and the used one is let go. The
    // second clearing then leaves the helper empty, which it logs as done.
    Server.Release();
    Await(running);
    used->SetIsAssetUsed(false);
    kept.ClearCompletedRequests();
    EXPECT_FALSE(kept.TryGetLoadRequest(used->GetUrl()));
    EXPECT_THAT(Log.Messages(), testing::Contains(HasSubstr("Preloader done.")));
}

// Neither /a nor /b is served, so the interceptor has to move on twice. Each address gets a single
// transfer here, not the three that a plain request makes before it gives up.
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
    // A sixteenth of a second is exact in binary, so the sum of the frames gathers no rounding
    // error. An hour takes 57,600 of them.
    constexpr double frame = 0.0625;
    double seconds = 0;
    // The bound of 4000 seconds ends the loop when no timeout comes, and the check below then
    // fails instead of hanging.
    for (; !FatalError::HasDefault() && seconds < 4000; seconds += frame) {
        Kelvo::Loop::RunFrame(frame);
    }
    EXPECT_NEAR(seconds, 3600, 1);
    EXPECT_EQ(request->GetError(), "Connection Timeout");
    EXPECT_EQ(AwaitErrorScreen().ErrorTitle, "Lost connection to server");

    // The answer is released before the click, so that the new transfer can finish.
    Server.Release();
    AwaitErrorScreen().OnErrorButtonClicked();
    EXPECT_EQ(Await(request).GetResultAsText(), "A");
}

} // namespace
