#include "SceneViewFixture.h"

#include "core/IoCContainer.h"
#include "kit/text/Text.h"
#include "net/queue/ILoadRequest.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundlePacker.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"
#include "support/Downloads.h"
#include "viewmodels/scene/scenes/ExplorationScene.h"
#include "viewmodels/scene/scenes/LoaderScene.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/bindings/WexaTextBinding.h"
#include "views/scene/base/SceneViewTypes.h"
#include "views/scene/components/ElementComponents.h"
#include "views/scene/scenes/LoaderSceneViews.h"
#include "views/scene/scenes/SceneView.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::GameObject;
using testing::ElementsAre;
using testing::HasSubstr;
using ViewModels::Scene;

/// Scenes come from bundles of glTF scenes, downloaded from the test's folder.
class SceneLoadingTest : public Testing::SceneViewFixture {
protected:
    SceneLoadingTest() { Views::RegisterSceneViewMappings(GetRegistry()); }

    /// A bundle with one engine scene, whose root holds `children` (glTF nodes, indices from 1).
    static Bytes PackScene(const std::string& name, std::string_view children, std::string_view childIndices) {
        const std::string folder = "bundles/" + Text::ToLower(name);
        Testing::WriteTempFile(folder + "/index.json", Format(R"({{"scenes":["{0}.gltf"]}})", name));
        Testing::WriteTempFile(folder + "/" + name + ".gltf",
                               Format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],
            "nodes":[{{"name":"SceneRoot","children":[{1}]}},{0}]}})",
                                      children, childIndices));
        return Kelvo::BundlePacker::Pack((Testing::TempFolder() / folder).string());
    }

    static constexpr std::string_view Cameras =
        R"({"name":"Cameras","children":[2,3]},
           {"name":"MainCamera","translation":[0,1.6,0],"extras":{"components":[{"type":"Camera"}]}},
           {"name":"SceneCamera","translation":[0,2,1]})";

    /// Serves the scene's bundle from a file, as the asset loader would from the server.
    void ServeBundle(const std::string& sceneId, ByteView bundle) {
        Scene& scene = Find<Scene>(sceneId);
        scene.SetUrl(Testing::WriteTempFile(sceneId + ".kelvo3d", bundle));
        scene.OnDownloadFunction = {Testing::Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                        return Testing::DownloadQueue().Add(url, onCompleted);
                                    }};
    }

    /// Loads the document with the asset of the loading screen's font, which every scene shown from a bundle needs.
    void LoadWithFonts(const std::string& scenes) {
        Load(scenes + std::string(FontAsset));
        LoadFonts();
    }

    std::vector<std::string> Events;

    void RecordEventsOf(Scene& scene) {
        scene.OnSceneAssetDownloadCompleted += {Testing::Owner(), [this](Scene& shown) {
                                                    Events.push_back(Format("downloaded {0}", shown.IsAssetLoaded()));
                                                }};
        scene.OnSceneLoadCompleted += {Testing::Owner(), [this] { Events.push_back("loaded"); }};
        scene.OnSceneStartsShowing += {Testing::Owner(), [this](Scene&) { Events.push_back("showing"); }};
    }
};

TEST_F(SceneLoadingTest, LoadsTheBundlesSceneAndTakesItsRootAndCameras) {
    LoadWithFonts(
        R"(<Scenes><Scene Id="Lab" AssetPath="lab"><Elements><Element Id="Bench" GameObjectId="Bench"/></Elements>
        </Scene></Scenes>)");
    ServeBundle("Lab", PackScene("Lab", std::string(Cameras) + R"(,{"name":"Bench"})", "1,4"));
    RecordEventsOf(Find<Scene>("Lab"));
    Initialize();

    auto& view = CastOrThrow<Views::SceneView>(Find<Scene>("Lab").GetView());
    const Ptr<GameObject> root = view.GetGameObject();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), "SceneRoot");
    EXPECT_EQ(root->GetTag(), "SceneRoot");
    EXPECT_EQ(root->GetScene(), &Kelvo::SceneManager::GetActiveScene());
    EXPECT_TRUE(Find<Scene>("Lab").IsAssetLoaded());
    EXPECT_THAT(Events, ElementsAre("downloaded True", "loaded", "showing"));
    EXPECT_EQ(view.GetMainCamera().GetName(), "MainCamera");
    EXPECT_EQ(view.GetCamera()->GetName(), "SceneCamera");
    EXPECT_EQ(ObjectOf("Bench").GetTransform().GetParent(), &root->GetTransform());
}

TEST_F(SceneLoadingTest, ASceneWithoutAMainCameraIsReported) {
    LoadWithFonts(R"(<Scenes><Scene Id="Lab" AssetPath="lab"/></Scenes>)");
    ServeBundle("Lab", PackScene("Lab", R"({"name":"Bench"})", "1"));
    RecordEventsOf(Find<Scene>("Lab"));
    Testing::ExpectLogged("[Error code: 10] No 'MainCamera' game object found in scene 'Lab'.");
    GetEngine().StartInitialize();
    RunFor(2);
    EXPECT_THAT(Log.Errors(), ElementsAre(HasSubstr("[Error code: 10] No 'MainCamera' game object found in scene "
                                                    "'Lab'.")));
    EXPECT_THAT(Events, testing::IsEmpty());
}

TEST_F(SceneLoadingTest, SwitchingScenesUnloadsThePreviousOneBeforeTheNextLoads) {
    LoadWithFonts(R"(<Scenes><Scene Id="Lab" AssetPath="lab"/><Scene Id="Hall" AssetPath="hall"/></Scenes>)");
    ServeBundle("Lab", PackScene("Lab", Cameras, "1"));
    ServeBundle("Hall", PackScene("Hall", Cameras, "1"));
    Initialize();
    Scene& lab = Find<Scene>("Lab");
    const Weak<GameObject> labRoot = CastOrThrow<Views::SceneView>(lab.GetView()).GetGameObject();
    ASSERT_TRUE(labRoot);

    GetEngine().GetScenes()->ShowScene("Hall", {});
    ASSERT_TRUE(RunUntil([&] { return GetEngine().GetScenes()->GetCurrentSceneId() == "Hall"; }, 10));
    RunFor(1);
    EXPECT_FALSE(lab.IsAssetLoaded());
    EXPECT_FALSE(labRoot);
    EXPECT_FALSE(Kelvo::SceneManager::GetSceneByName("Lab"));
    EXPECT_TRUE(Find<Scene>("Hall").IsAssetLoaded());
    const Ptr<GameObject> hallRoot = CastOrThrow<Views::SceneView>(Find<Scene>("Hall").GetView()).GetGameObject();
    ASSERT_TRUE(hallRoot);
    EXPECT_TRUE(hallRoot->IsActiveInHierarchy());
}

TEST_F(SceneLoadingTest, OnAHeadsetTheLoaderTellsItsProgressAndStaysUntilTheSceneIsThere) {
    SettingsAttributes = R"(CameraMode="OculusRift")";
    const Weak<GameObject> loader = GameObject::Create("LoaderSceneRoot");
    GameObject& text = GameObject::Create("LoadingText", loader->GetTransform());
    LoadWithFonts(R"(<Scenes><Scene Id="Lab" AssetPath="lab"/></Scenes>)");
    ServeBundle("Lab", PackScene("Lab", Cameras, "1"));
    GetEngine().StartInitialize();
    const auto binding = loader->GetComponent<Components::GameObjectActiveBinding>();
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->Path, "IsVisible");
    EXPECT_TRUE(binding->UseFadeOut);
    const auto label = text.GetComponent<Helpers::Ploma::WexaTextBinding>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Path, "LoadProgress");
    EXPECT_EQ(label->Format, "Loading... {0}%");
    EXPECT_EQ(label->Adjustment, "Floor({0}*100)");

    const auto loaderScene = Cast<ViewModels::LoaderScene>(binding->GetContext()->GetDataContext());
    ASSERT_TRUE(loaderScene);
    loaderScene->SetLoadProgress(1);
    EXPECT_EQ(label->Format, "Almost done...");
    label->Format = "kept";
    loaderScene->SetLoadProgress(0.5f);
    EXPECT_EQ(label->Format, "kept") << "the progress is no longer followed";

    bool wasThereBeforeTheScene = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            wasThereBeforeTheScene |= loader && !Find<Scene>("Lab").IsShowing();
            return Find<Scene>("Lab").IsShowing() && !loader;
        },
        10));
    EXPECT_TRUE(wasThereBeforeTheScene);
}

TEST_F(SceneLoadingTest, AnAlwaysOnTopSceneLoadsInTheBackgroundAndShowsWithoutASecondLoad) {
    // Content authors exploration scenes, whose view builds on this one; here the plain one stands in.
    GetRegistry().RegisterFor<ViewModels::ExplorationScene>().TypeOf<Views::IView>().To<Views::AlwaysOnTopSceneView>();
    LoadWithFonts(R"(<Scenes><Scene Id="Lab" AssetPath="lab"/><ExplorationScene Id="Top" AssetPath="top"/></Scenes>)");
    ServeBundle("Lab", PackScene("Lab", Cameras, "1"));
    ServeBundle("Top", PackScene("Top", Cameras, "1"));
    Initialize();
    Scene& top = Find<Scene>("Top");
    ASSERT_TRUE(Is<ViewModels::AlwaysOnTopScene>(top));
    top.PreloadAsset();
    auto& view = CastOrThrow<Views::SceneView>(top.GetView());
    ASSERT_TRUE(RunUntil([&] { return view.GetGameObject() != nullptr; }, 5));
    const Weak<GameObject> root = view.GetGameObject();
    EXPECT_FALSE(root->IsActiveSelf()) << "loaded, and kept out of sight";
    EXPECT_TRUE(Kelvo::SceneManager::GetSceneByName("Top"));

    int loads = 0;
    Kelvo::SceneManager::SceneLoaded() += {Testing::Owner(), [&] { ++loads; }};
    GetEngine().GetScenes()->ShowScene("Top", {});
    ASSERT_TRUE(RunUntil([&] { return top.IsShowing() && root && root->IsActiveInHierarchy(); }, 10));
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(view.GetGameObject(), root);
    EXPECT_TRUE(Find<Scene>("Lab").IsAssetLoaded()) << "the scene below stays";
}

TEST_F(SceneLoadingTest, OnA3DDeskTheCursorCollidersOfTheSceneAreSwitchedOff) {
    SettingsAttributes = R"(CameraMode="ZSpace")";
    LoadWithFonts(R"(<Scenes><Scene Id="Lab" AssetPath="lab"/></Scenes>)");
    ServeBundle("Lab", PackScene("Lab", std::string(Cameras) + R"(,
        {"name":"Knob","extras":{"layer":"3DCursorCollider","components":[{"type":"BoxCollider"}]}},
        {"name":"Table","extras":{"components":[{"type":"BoxCollider"}]}})",
                                 "1,4,5"));
    Initialize();
    Kelvo::Transform& root = *CastOrThrow<Views::SceneView>(Find<Scene>("Lab").GetView()).GetTransform();
    EXPECT_FALSE(root.Find("Knob")->GetGameObject().GetComponent<Kelvo::Collider>()->IsEnabled());
    EXPECT_TRUE(root.Find("Table")->GetGameObject().GetComponent<Kelvo::Collider>()->IsEnabled());
}

} // namespace
