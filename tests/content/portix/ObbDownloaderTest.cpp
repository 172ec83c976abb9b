/*
 * Runs the two archive downloads of a simulation against a loopback server and checks what ends up
 * in its folder under the persistent data path. The fixture points both URL prefixes of the
 * settings at that server; a test registers the server's answers, starts a download and lets
 * AwaitNetwork drive it until its task is completed. It then looks at the outcome of the task and
 * at the files. Beside a pair of good archives, the cases take an error status, a token cancelled
 * in advance, an archive that unpacks too far, and a server that is silent or slow.
 */
#include "content/portix/Context.h"
#include "content/portix/ObbDownloader.h"
#include "foundation/files/FileIoHelper.h"
#include "kit/async/Cancellation.h"
#include "kit/io/File.h"
#include "kit/io/Zip.h"
#include "net/pipeline/Requesters.h"
#include "net/pipeline/Senders.h"
#include "net/pipeline/WebProgress.h"
#include "platform/system/Application.h"
#include "settings/SetupModel.h"
#include "support/NetworkTest.h"

namespace {

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Components::Portix;
namespace Web = Core::DataLoading::Web;

/// The two archives of a simulation, fetched from a loopback server into its folder.
class ObbDownloaderTest : public Testing::NetworkTest {
protected:
    ObbDownloaderTest() {
        // The first prefix ends without a slash and the second with one, while the tests serve
        // /content/abc/Simulations.obb and /content/abc/assets/Android.obb, so the downloader has
        // to join both forms to a file name.
        Settings->SimulationUrlPrefix = Server.UrlOf("/content/abc");
        Settings->AssetUrlPrefix = Server.UrlOf("/content/abc/assets/");
    }

    std::string Folder() const { return Kelvo::Application::GetPersistentDataPath() + "/abc/"; }

    Task<> Fetch(bool isContent) {
        // The source is local to this call and no test can reach it, so a task from here ends by
        // success or by failure and not by a cancellation. A test of cancelling makes its own
        // source and calls the downloader directly.
        const Ref<CancellationTokenSource> source = Make<CancellationTokenSource>();
        return isContent ? Downloader->DownloadSimulationsObb(Simulation, *Settings, *Progress, source->GetToken())
                         : Downloader->DownloadAndroidObb(Simulation, *Settings, *Progress, source->GetToken());
    }

    // These members are initialised before the body of the constructor runs, which is why it can
    // already write into Settings.
    Ref<ObbDownloader> Downloader = Make<ObbDownloader>(
        Routines, &Helpers::FileIoHelper::Default(),
        Make<Web::UwrRequester<Web::ByteArray>>(*Make<Web::UwrRequestSender<Web::ByteArray>>(*Routines)));
    Ref<Settings::SetupModel> Settings = Make<Settings::SetupModel>();
    Ref<Web::WebProgressAggregate> Progress = Make<Web::WebProgressAggregate>();
    Context Simulation{"Engine_ABC_Lab.xml", "file://" + Kelvo::Application::GetPersistentDataPath()};
};

TEST_F(ObbDownloaderTest, TheContentIsExtractedOverTheFolderAndTheAssetsBesideItInAssets) {
    // One file that the archive also holds and one that it lacks: together they tell overwriting
    // single files from emptying the folder first.
    File::Write(Folder() + "Localizations/readme.txt", "old texts");
    File::Write(Folder() + "autosave.xml", "<Engine/>");
    Server.Serve("/content/abc/Simulations.obb", ZipWriter().Add("Localizations/readme.txt", "new texts").ToBytes());
    Server.Serve("/content/abc/assets/Android.obb", ZipWriter().Add("Android/Assets.manifest", "<Assets/>").ToBytes());

    // The size is awaited before either download starts, so the positive total comes from this
    // request alone.
    Await(Downloader->AccountForSimulationObbDownloadSize(*Settings, *Progress));
    EXPECT_GT(Progress->GetTotalSize(), 0);
    // Both downloads are started before either is waited for, so they run side by side and report
    // to the same Progress.
    const Task<> content = Fetch(true);
    const Task<> assets = Fetch(false);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return content.IsCompleted() && assets.IsCompleted(); }));
    // A failed download throws its error here, ahead of the file checks.
    content.GetResult();
    assets.GetResult();
    EXPECT_EQ(File::ReadAllText(Folder() + "Localizations/readme.txt"), "new texts");
    EXPECT_EQ(File::ReadAllText(Folder() + "autosave.xml"), "<Engine/>");
    EXPECT_EQ(File::ReadAllText(Folder() + "Assets/Android/Assets.manifest"), "<Assets/>");
}

TEST_F(ObbDownloaderTest, AnArchiveAnsweredWithAnErrorFailsInsteadOfBeingExtracted) {
    // The body begins with PK, as a zip file does, but the status is 404.
    Server.On("/content/abc/Simulations.obb", {{.Status = 404, .Body = "PK not here"}});
    const Task<> content = Fetch(true);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return content.IsCompleted(); }));
    EXPECT_TRUE(content.IsFaulted());
    EXPECT_FALSE(File::Exists(Folder() + "Localizations/readme.txt"));

    const Ref<CancellationTokenSource> cancelled = Make<CancellationTokenSource>();
    cancelled->Cancel();
    const Task<> never = Downloader->DownloadSimulationsObb(Simulation, *Settings, *Progress, cancelled->GetToken());
    EXPECT_TRUE(never.IsCanceled() || never.IsFaulted());
    // The one request is that of the failed download above, so a token cancelled beforehand keeps
    // the second from asking at all.
    EXPECT_THAT(Server.RequestsTo("/content/abc/Simulations.obb"), testing::SizeIs(1));
}

/// A small download may not unfold into more than the disk holds: it is refused before anything is written.
TEST_F(ObbDownloaderTest, AnArchiveThatUnpacksFarBeyondItsSizeIsRefusedBeforeItIsWritten) {
    // The unpacked size is 128 * 1048576 = 134217728 bytes of zeros plus the 9 of "new texts",
    // which gives the 134217737 in the message. As the packed file is under 1 MiB, it unfolds more
    // than 128 times, beyond the 100 that the message names.
    const Bytes bomb = ZipWriter()
                           .Add("Localizations/readme.txt", "new texts")
                           .Add("filler.bin", Bytes(std::size_t{128} << 20, '\0'))
                           .ToBytes();
    ASSERT_LT(bomb.size(), std::size_t{1} << 20);
    Server.Serve("/content/abc/Simulations.obb", bomb);
    const Task<> content = Fetch(true);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return content.IsCompleted(); }));
    EXPECT_THAT(Testing::FailureOf([&] { content.GetResult(); }),
                testing::AllOf(testing::HasSubstr("134217737 bytes"), testing::HasSubstr("100 times")));
    // The small entry comes first in the archive and is missing too, so the refusal precedes the
    // first write.
    EXPECT_FALSE(File::Exists(Folder() + "Localizations/readme.txt"));
    EXPECT_FALSE(File::Exists(Folder() + "filler.bin"));
}

/// A server that stops answering, or a connection that dies on the way, ends the download in an error that the
/// learner sees, where it once held the download, and the progress bar, for ever. A slow server that goes on
/// sending is waited for.
TEST_F(ObbDownloaderTest, AnArchiveWhoseServerFallsSilentFailsAndASlowOneIsWaitedFor) {
    Testing::ExpectLogged("ended up with an error");
    // Lives until the test returns, so it covers the slow download as well as the silent one.
    const Testing::ShortStallLimit shortStallLimit;
    const Bytes archive = ZipWriter().Add("Localizations/readme.txt", std::string(600, 'x')).ToBytes();

    // The size request and the download both go to this held answer, and both have to end.
    Server.On("/content/abc/Simulations.obb", {{.Body = archive, .IsHeld = true}});
    const Task<> size = Downloader->AccountForSimulationObbDownloadSize(*Settings, *Progress);
    const Task<> silent = Fetch(true);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return size.IsCompleted() && silent.IsCompleted(); }));
    EXPECT_TRUE(size.IsFaulted());
    EXPECT_THAT(Testing::FailureOf([&] { silent.GetResult(); }), testing::HasSubstr("could not be downloaded"));
    EXPECT_FALSE(File::Exists(Folder() + "Localizations/readme.txt"));

    // About five seconds for the whole archive.
    Server.On("/content/abc/Simulations.obb",
              {{.Body = archive, .BytesPerSecond = static_cast<int>(archive.size() / 5)}});
    // The integer division rounds the rate down, so the transfer takes five seconds or slightly
    // more: 203 bytes would go at 40 a second.
    const Task<> slow = Fetch(true);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return slow.IsCompleted(); }));
    slow.GetResult();
    EXPECT_EQ(File::ReadAllText(Folder() + "Localizations/readme.txt"), std::string(600, 'x'));
}

} // namespace
