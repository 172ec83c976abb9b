#include "content/portix/AssetDownloader.h"
#include "content/portix/ManagerAssetBundle.h"
#include "kit/io/File.h"
#include "net/bundles/BundleCache.h"
#include "platform/system/Application.h"
#include "support/NetworkTest.h"

namespace {

using namespace Zemra::Zarar::Components::Portix;

using BundleManagerTest = Testing::NetworkTest;

TEST_F(BundleManagerTest, TheCacheIsMadeWithASevenDayDelayAndAnExistingOneKeepsItsOwn) {
    PortixUwrCache::Initialize();
    const std::string folder = PortixUwrCache::GetCacheFolder();
    EXPECT_TRUE(folder.ends_with("/Simulations/Assets/UwrCache"));
    ASSERT_NE(Kelvo::BundleCache::GetCurrent(), nullptr);
    EXPECT_EQ(Kelvo::BundleCache::GetCurrent()->GetPath(), folder);
    EXPECT_EQ(Kelvo::BundleCache::GetCurrent()->GetExpirationDelay(), 604800);
    EXPECT_TRUE(Log.Contains("Initialized UWRCache at [" + folder + "]"));

    Kelvo::BundleCache::Add(folder, 60);
    PortixUwrCache::Initialize();
    EXPECT_EQ(Kelvo::BundleCache::GetCurrent()->GetExpirationDelay(), 60);
}

TEST_F(BundleManagerTest, ACacheThatCannotBeMadeIsLoggedAndStartUpGoesOn) {
    Testing::ExpectLogged("Failed to initialize UWRCache at: ");
    const std::string folder = PortixUwrCache::GetCacheFolder();
    File::WriteAtomically(folder, "a file where the folder belongs");
    PortixUwrCache::Initialize();
    EXPECT_TRUE(PortixUwrCache::IsInitialized());
    EXPECT_EQ(Kelvo::BundleCache::GetCurrent(), nullptr);
    EXPECT_TRUE(Log.Contains("Failed to initialize UWRCache at: " + folder));
}

TEST_F(BundleManagerTest, AFailedFetchLeavesTheManagerReadyForTheNextBundle) {
    Testing::ExpectLogged("missing.kelvo3d could not be fetched: HTTP/1.1 404 Not Found");
    Testing::ExpectLogged("other.kelvo3d could not be fetched: HTTP/1.1 404 Not Found");
    PortixUwrCache::Initialize();
    EXPECT_TRUE(PortixUwrCache::IsInitialized());
    EXPECT_TRUE(File::Exists(PortixUwrCache::GetCacheFolder()) || Directory::Exists(PortixUwrCache::GetCacheFolder()));

    ManagerAssetBundle& manager = Kelvo::GameObject::Create("Bundles").AddComponent<ManagerAssetBundle>();
    manager.QBundleForDownload(Server.UrlOf("/missing.kelvo3d"), "", 3);
    EXPECT_TRUE(manager.IsRunning());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !manager.IsRunning(); }));
    EXPECT_FALSE(manager.IsDownloadFinished);
    TakeErrors();

    manager.QBundleForDownload(Server.UrlOf("/other.kelvo3d"), "", 1);
    EXPECT_TRUE(manager.IsRunning());
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !manager.IsRunning(); }));
    EXPECT_EQ(Server.RequestsTo("/other.kelvo3d").size(), 1u);
    TakeErrors();
}

/// A fetch ends on a frame after the one that queued it, however soon its answer is there: a missing local file,
/// whose failure is known within the call, leaves the manager running when the call returns, as a server's 404 does,
/// where it ended the routine within the call (and a loopback 404 quicker than the call did so now and then).
TEST_F(BundleManagerTest, AFetchWhoseAnswerIsThereAtOnceEndsOnALaterFrame) {
    Testing::ExpectLogged("absent.kelvo3d could not be fetched");
    PortixUwrCache::Initialize();
    const std::string absent = "file://" + (Testing::TempFolder() / "absent.kelvo3d").string();
    ManagerAssetBundle& manager = Kelvo::GameObject::Create("Bundles").AddComponent<ManagerAssetBundle>();
    for (int round = 0; round < 2; ++round) {
        manager.QBundleForDownload(absent, "", 1 + round);
        EXPECT_TRUE(manager.IsRunning()) << "round " << round;
        ASSERT_TRUE(Testing::AwaitNetwork([&] { return !manager.IsRunning(); }));
        EXPECT_FALSE(manager.IsDownloadFinished);
        TakeErrors();
    }
}

/// A bundle whose server takes the request and never answers fails its fetch, where it once held the download,
/// and every bundle queued after it, for ever.
TEST_F(BundleManagerTest, ABundleWhoseServerFallsSilentFailsItsFetch) {
    Testing::ExpectLogged("held.kelvo3d could not be fetched");
    const Testing::ShortStallLimit shortStallLimit;
    PortixUwrCache::Initialize();
    Server.On("/held.kelvo3d", {{.Body = "not a bundle", .IsHeld = true}});

    ManagerAssetBundle& manager = Kelvo::GameObject::Create("Bundles").AddComponent<ManagerAssetBundle>();
    manager.QBundleForDownload(Server.UrlOf("/held.kelvo3d"), "", 1);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return !manager.IsRunning(); }));
    EXPECT_FALSE(manager.IsDownloadFinished);
    TakeErrors();
}

TEST_F(BundleManagerTest, UnloadingAnUnknownKeyOrWithoutAnAddressChangesNothing) {
    EXPECT_EQ(AssetBundleInfo::BundleName(4, "https://x/a.kelvo3d"), "4 : https://x/a.kelvo3d");
    ManagerAssetBundle& manager = Kelvo::GameObject::Create("Bundles").AddComponent<ManagerAssetBundle>();
    manager.UnloadBundle(1, "https://x/a.kelvo3d");
    manager.UnloadBundleCompressedContents(1, "https://x/a.kelvo3d");
    EXPECT_TRUE(manager.AssetBundleDict.IsEmpty());

    const Ref<UnloadAssetBundle> action = Make<UnloadAssetBundle>();
    action->OnUpdate();
    EXPECT_FALSE(action->IsActive());
}

} // namespace
