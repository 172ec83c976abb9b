/*
 * Checks the order in which AssetLoader starts its downloads: dependencies first, then the other
 * bundles from the largest down, and media shown only later in a separate background pass. A
 * loader that merely notes file names stands in for the real downloads, and the tests mark assets
 * as ready themselves to move the loading on. The path is manifest, collector, loader, and then
 * steps of the engine in which the loader's routine runs. The second test compares the resulting
 * order with the list that ListBundlesOfTheStart gives beforehand.
 */
#include "content/assets/AssetLoader.h"

#include "content/assets/AssetBundleManifestHelper.h"
#include "content/assets/AssetCollector.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/progression/library/Asset.h"

namespace {

using namespace Zemra::Zarar;
using testing::ElementsAre;

/// Notes what it would fetch, and fetches nothing: the test says when a bundle is ready.
class RecordingAssetLoader : public Services::AssetLoader {
    PLAIN_OBJECT(RecordingAssetLoader, Services::AssetLoader)

public:
    Ref<ILoadRequest> DownloadFileAsync(const std::string& path, bool /*catchError*/, bool /*allowCache*/,
                                        const Interfaces::LoadRequestEventHandler& /*eventHandler*/) override {
        // Keeps what follows the last slash, so the tests compare short names; a path without a
        // slash stays whole.
        Requested.push_back(path.substr(path.rfind('/') + 1));
        // There is no request to hand back. Progress comes only from SetIsReady calls in the
        // tests.
        return nullptr;
    }

    std::vector<std::string> Requested;
};

// The sizes decide the expected order. Big with 300 goes before small with 100, while lib with 50
// still goes first as a dependency. Late is the largest at 900, so it would lead the assets if it
// were not left to the background pass.
constexpr const char* Manifest =
    R"(<Assets xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><Assets>)"
    R"(<Asset xsi:type="AssetManifestExtended" Name="Props/small.kelvo3d" Path="small.kelvo3d" Size="100"/>)"
    R"(<Asset xsi:type="AssetManifestExtended" Name="Props/big.kelvo3d" Path="big.kelvo3d" Size="300">)"
    R"(<Dependencies><Dependency Name="Props/lib.kelvo3d"/></Dependencies></Asset>)"
    R"(<Asset xsi:type="AssetManifestExtended" Name="Props/lib.kelvo3d" Path="lib.kelvo3d" Size="50"/>)"
    R"(<Asset Name="Props/clip.kelvo3d" Path="clip.kelvo3d"/>)"
    R"(<Asset xsi:type="AssetManifestExtended" Name="Props/late.kelvo3d" Path="late.kelvo3d" Size="900"/>)"
    R"(<Asset xsi:type="AssetManifestExtended" Name="Rooms/room.kelvo3d" Path="room.kelvo3d" Size="10"/>)"
    R"(<Asset xsi:type="AssetManifestExtended" Name="Rooms/hall.kelvo3d" Path="hall.kelvo3d" Size="20"/>)"
    R"(</Assets></Assets>)";

// Cuts addresses exactly as the recording loader does, so that both lists can be compared.
std::vector<std::string> FileNamesOf(const std::vector<std::string>& urls) {
    std::vector<std::string> names;
    for (const std::string& url : urls) {
        names.push_back(url.substr(url.rfind('/') + 1));
    }
    return names;
}

using AssetLoaderTest = Testing::EngineFixture;

// The start action names its media as "CLIP" while the asset's path is "Props/Clip": the match
// ignores case and folder, and makes Movie a late asset.
TEST_F(AssetLoaderTest, DependenciesFirstThenTheLargestAndLateMediaAfterTheStart) {
    Engine& engine =
        StartScene("", R"(<Assets><Asset Id="Small" AssetPath="Props/small"/>)"
                       R"(<Asset Id="Big" AssetPath="Props/big"/><Asset Id="Movie" AssetPath="Props/Clip"/>)"
                       R"(</Assets><Quests><Quest Id="Q"><Missions><Mission Id="M"><Tasks><Task Id="T">)"
                       R"(<StartActions><ShowMedia Source="CLIP"/></StartActions>)"
                       R"(</Task></Tasks></Mission></Missions></Quest></Quests>)");
    const auto manifest = Make<Helpers::AssetBundleManifestHelper>();
    manifest->InitManifest("file:///bundles/Android", Manifest, Core::DataLoading::BundlingStrategy::Original);
    const auto collector = Make<Services::AssetCollector>(manifest);
    // The collector must have read the model before the loader is made from it.
    collector->Collect(*engine.GetModel(), "en_US");
    const auto loader = Make<RecordingAssetLoader>(
        engine.GetLoadController(), *collector,
        Services::AssetLoader::RoutineStarter(&engine, &IEngine::StartCoroutine), nullptr, nullptr);
    const Task<> handedOver = loader->LoadAssetsAsync(engine);
    Step();
    // The task completes once the loading is under way, not when it is done: at this point only
    // lib has been requested and nothing is ready.
    ASSERT_TRUE(handedOver.IsCompleted());
    handedOver.GetResult();
    EXPECT_THAT(loader->Requested, ElementsAre("lib.kelvo3d"));
    EXPECT_FALSE(loader->AreAllAssetsLoaded());

    // The dependencies appear among the engine's own assets, marked as such. While lib is not
    // ready, the loader requests neither big nor small.
    for (const auto asset : *engine.GetAssets()) {
        if (asset->IsDependency()) {
            asset->SetIsReady(true);
        }
    }
    Step(1);
    EXPECT_THAT(loader->Requested, ElementsAre("lib.kelvo3d", "big.kelvo3d", "small.kelvo3d"));
    for (const auto asset : *engine.GetAssets()) {
        // Everything but the clip becomes ready. The check that follows must still report all as
        // loaded, because late media do not hold up the start.
        asset->SetIsReady(asset->GetAssetPath() != "Props/Clip");
    }
    EXPECT_TRUE(loader->AreAllAssetsLoaded());
    // Only this call requests the clip, which is appended after the three earlier requests.
    loader->LoadBackgroundAssets();
    EXPECT_THAT(loader->Requested, ElementsAre("lib.kelvo3d", "big.kelvo3d", "small.kelvo3d", "clip.kelvo3d"));
}

// The bundles read ahead while the engine makes its view models are those that the loader then starts, in its order,
// after the first scene's: what the start waits for, and nothing that waits for the background pass.
TEST_F(AssetLoaderTest, TheBundlesReadAheadAreThoseTheStartLoadsInTheOrderItStartsThem) {
    Engine& engine = Start(
        R"(<Scenes><Scene Id="Room" AssetPath="Rooms/room"/><Scene Id="Hall" AssetPath="Rooms/hall">)"
        R"(<StateGroups><StateGroup Id="Lights"><States><State Id="On" IsDefault="true"><Triggers>)"
        R"(<NotificationTrigger Notification="PhaseCompleted" Parameter="go"><Actions><ShowMedia Source="Props/Late"/>)"
        R"(</Actions></NotificationTrigger></Triggers></State></States></StateGroup></StateGroups></Scene></Scenes>)"
        R"(<Assets><Asset Id="Small" AssetPath="Props/small"/><Asset Id="Late" AssetPath="Props/late"/>)"
        R"(<Asset Id="Big" AssetPath="Props/big"/><Asset Id="Movie" AssetPath="Props/Clip"/>)"
        R"(<Asset Id="Unlisted" AssetPath="Props/missing"/>)"
        R"(</Assets><Quests><Quest Id="Q"><Missions><Mission Id="M"><Tasks><Task Id="T">)"
        R"(<StartActions><ShowMedia Source="CLIP"/></StartActions>)"
        R"(</Task></Tasks></Mission></Missions></Quest></Quests>)");
    const auto manifest = Make<Helpers::AssetBundleManifestHelper>();
    manifest->InitManifest("file:///bundles/Android", Manifest, Core::DataLoading::BundlingStrategy::Original);
    // Made from the model and the manifest alone, before any collector or loader exists. The
    // result holds full addresses, with the bundle of the first scene, Room, in front; the second
    // scene, Hall, is not in it.
    const std::vector<std::string> ahead = Services::ListBundlesOfTheStart(*engine.GetModel(), "en_US", manifest);
    EXPECT_EQ(ahead.front(), "file:///bundles/Android/room.kelvo3d");

    const auto collector = Make<Services::AssetCollector>(manifest);
    collector->Collect(*engine.GetModel(), "en_US");
    const auto loader = Make<RecordingAssetLoader>(
        engine.GetLoadController(), *collector,
        Services::AssetLoader::RoutineStarter(&engine, &IEngine::StartCoroutine), nullptr, nullptr);
    // Must be announced before loading begins, since the asset without a manifest entry is
    // reported in the log while the rest carries on.
    Testing::ExpectLogged("the bundle of AssetPath=\"Props/missing\" is not in Assets.manifest");
    const Task<> handedOver = loader->LoadAssetsAsync(engine);
    Step();
    handedOver.GetResult();
    for (const auto asset : *engine.GetAssets()) {
        // Readies the dependencies and explicitly nothing else, which lets the loader go on to big
        // and small in the next step.
        asset->SetIsReady(asset->IsDependency());
    }
    Step(1);
    // The loader does not request the scene's bundle itself, so the test puts it in front by hand.
    // Neither late nor clip may follow: one is shown by a trigger in Hall, the other by a task's
    // start action.
    std::vector<std::string> started = {"room.kelvo3d"};
    started.insert(started.end(), loader->Requested.begin(), loader->Requested.end());
    EXPECT_THAT(started, ElementsAre("room.kelvo3d", "lib.kelvo3d", "big.kelvo3d", "small.kelvo3d"));
    EXPECT_EQ(FileNamesOf(ahead), started);
}

} // namespace
