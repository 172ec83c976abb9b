#include "app/Modules.h"
#include "content/portix/AssetDownloader.h"
#include "core/IoCContainer.h"
#include "engine/startup/GameEngineReloader.h"
#include "engine/startup/Ministrapper.h"
#include "net/bundles/BundleCache.h"
#include "net/queue/ILoadController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/SceneTest.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::GameObject;
using Kelvo::SceneManager::LoadSceneAsync;

class MinistrapperTest : public Testing::SceneTest {
protected:
    MinistrapperTest() {
        Modules::RegisterTypes();
        for (const char* name : {"PortixZurozu", "MainSceneZurozu"}) {
            Kelvo::SceneManager::RegisterScene(name, {Testing::Owner(), [](Kelvo::Scene&) {}});
        }
        GameObject::Create("Ministrapper").AddComponent<Ministrapper>();
    }

    static void Load(const char* scene) {
        LoadSceneAsync(scene);
        RunFrames(2);
    }
};

TEST_F(MinistrapperTest, StepsItsRoutinesOnlyUntilAnEngineTakesOverOrALauncherLoads) {
    ASSERT_TRUE(Ministrapper::IsInitialized());
    EXPECT_TRUE(Ministrapper::GetUpdateCoroutineManager());
    EXPECT_TRUE(GameEngineReloader::RemoveFromDoNotDestroyList(Ministrapper::GetDefault()->GetGameObject()));
    EXPECT_TRUE(GameEngineReloader::AddToDoNotDestroyList(Ministrapper::GetDefault()->GetGameObject()));
    EXPECT_FALSE(GameEngineReloader::AddToDoNotDestroyList(Ministrapper::GetDefault()->GetGameObject()));

    Ministrapper::SetUpdateCoroutineManager(false);
    Load("MainSceneZurozu");
    EXPECT_FALSE(Ministrapper::GetUpdateCoroutineManager());
    Load("PortixZurozu");
    EXPECT_TRUE(Ministrapper::GetUpdateCoroutineManager());
    EXPECT_TRUE(Ministrapper::GetDefault());
}

TEST_F(MinistrapperTest, MakesTheLauncherBundleCacheTheOneDownloadsWriteTo) {
    ASSERT_TRUE(Ministrapper::IsInitialized());
    EXPECT_TRUE(Components::Portix::PortixUwrCache::IsInitialized());
    const Kelvo::BundleCache* cache = Kelvo::BundleCache::GetCurrent();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->GetPath(), Components::Portix::PortixUwrCache::GetCacheFolder());
    EXPECT_EQ(cache->GetExpirationDelay(), Components::Portix::PortixUwrCache::expirationDelay);
}

TEST_F(MinistrapperTest, AReloadLeavesTheRegistryItsFirstQueueAndTheNextSceneANewOne) {
    const Ref<Interfaces::ILoadController> first = Ministrapper::GetLoadController();
    EXPECT_EQ(Ministrapper::GetIoCContainer()->GetInstance<Interfaces::ILoadController>(), first);
    Load("MainSceneZurozu");
    EXPECT_EQ(Ministrapper::GetLoadController(), first);

    Ministrapper::SetLoadController(nullptr);
    Load("PortixZurozu");
    const Ptr<Interfaces::ILoadController> second = Ministrapper::GetLoadController();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(Ministrapper::GetIoCContainer()->GetInstance<Interfaces::ILoadController>(), first);
    EXPECT_TRUE(second->GetStartCoroutine());
}

} // namespace
