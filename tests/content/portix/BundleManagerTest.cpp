#include "content/portix/AssetDownloader.h"
#include "content/portix/ManagerAssetBundle.h"
#include "kit/io/File.h"
#include "net/bundles/BundleCache.h"
#include "platform/system/Application.h"
#include "support/NetworkTest.h"

namespace {

using namespace Zemra::Zarar::Components::Portix;

using BundleManagerTest = Testing::NetworkTest;

TEST_F(BundleManagerTest, AFailedFetchLeavesTheManagerReadyForTheNextBundle) {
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
