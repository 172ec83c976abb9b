/*
 * Takes the scene engine through whole room changes: a test packs small glTF scenes into bundles,
 * lets the scenes download them from a file or a loopback server, and steps the engine until
 * views, root objects and the scene manager show the expected state. The document has to be loaded
 * first, because ServeBundle and RecordEventsOf look their scene up in it, and a scene's download
 * has to be set before the engine fetches it. Told and Events collect what callers and listeners
 * hear, in order, so that silence can be checked as well. The last test saves at successive frames
 * of a change and resumes from each save.
 */
#include "SceneViewFixture.h"

#include "core/IoCContainer.h"
#include "kit/text/Text.h"
#include "kit/time/Clock.h"
#include "net/queue/ILoadRequest.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundlePacker.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Debug.h"
#include "support/BareEngineHost.h"
#include "support/Downloads.h"
#include "support/LoopbackServer.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/scene/scenes/ExplorationScene.h"
#include "viewmodels/scene/scenes/LoaderScene.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/bindings/WexaTextBinding.h"
#include "views/player/comfort/OVRScreenFade.h"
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
    // Done in the constructor, so the mappings are there before a test loads its document. A test
    // that wants another view for a type registers it in its own body, after this.
    SceneLoadingTest() { Views::RegisterSceneViewMappings(GetRegistry()); }

    /// A bundle with one engine scene, whose root holds `children` (glTF nodes, indices from 1).
    /// The artist may tag the root, as a lab room is.
    static Bytes PackScene(const std::string& name, std::string_view children, std::string_view childIndices,
                           std::string_view rootTag = "Untagged") {
        // The folder is in lower case while the scene keeps its name: "Lab" is written to
        // bundles/lab/Lab.gltf, and the index beside it lists that file. Doubled braces in the
        // format strings come out as single ones.
        const std::string folder = "bundles/" + Text::ToLower(name);
        Testing::WriteTempFile(folder + "/index.json", Format(R"({{"scenes":["{0}.gltf"]}})", name));
        // The root is node 0 and `children` follow it in the array, so the first of them is node
        // 1. `childIndices` names just the direct children of the root; deeper nodes are reached
        // through their own parents.
        Testing::WriteTempFile(folder + "/" + name + ".gltf",
                               Format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],
            "nodes":[{{"name":"SceneRoot","children":[{1}],"extras":{{"tag":"{2}"}}}},{0}]}})",
                                      children, childIndices, rootTag));
        return Kelvo::BundlePacker::Pack((Testing::TempFolder() / folder).string());
    }

    // Takes up nodes 1 to 3, and its group refers to 2 and 3 by number. It therefore has to come
    // first in `children`, and whatever a test adds after it starts at node 4.
    static constexpr std::string_view Cameras =
        R"({"name":"Cameras","children":[2,3]},
           {"name":"MainCamera","translation":[0,1.6,0],"extras":{"components":[{"type":"Camera"}]}},
           {"name":"SceneCamera","translation":[0,2,1]})";

    /// Serves the scene's bundle from a file, as the asset loader would from the server.
    void ServeBundle(const std::string& sceneId, ByteView bundle) {
        DownloadFrom(sceneId, Testing::WriteTempFile(sceneId + ".kelvo3d", bundle));
    }

    // Replaces the scene's download function, so a later call wins over an earlier one and a test
    // can move a scene from a file to a server. The flag that the engine passes along is ignored
    // here.
    void DownloadFrom(const std::string& sceneId, const std::string& url) {
        Scene& scene = Find<Scene>(sceneId);
        scene.SetUrl(url);
        scene.OnDownloadFunction = {Testing::Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                        return Testing::DownloadQueue().Add(url, onCompleted);
                                    }};
    }

    /// Asks for the scene as a scene action does, and notes what the caller is told.
    void Ask(const std::string& sceneId) {
        GetEngine().GetScenes()->ShowScene(
            sceneId, {Testing::Owner(), [this](Ptr<Scene> scene) { Told.push_back("shown " + scene->GetId()); }},
            {Testing::Owner(),
             [this](Ptr<Scene> scene, std::exception_ptr) { Told.push_back("failed " + scene->GetId()); }});
    }

    // One entry for each callback that Ask receives, such as "shown Hall" or "failed Hall". A
    // request that was given up must leave nothing here.
    std::vector<std::string> Told;

    /// Loads the document with the asset of the loading screen's font, which every scene shown from a bundle needs.
    void LoadWithFonts(const std::string& scenes) {
        Load(scenes + std::string(FontAsset));
        LoadFonts();
    }

    // Filled by RecordEventsOf and shared by every scene recorded in a test; the entries do not
    // name the scene.
    std::vector<std::string> Events;

    // Has to be called before the scene loads, or the first events are missed. The download entry
    // also holds whether the asset counted as loaded at that very moment, which is why a good load
    // reads "downloaded True".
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
    // The bench comes after the three camera nodes and so is node 4; "1,4" hangs the camera group
    // and the bench directly under the root.
    ServeBundle("Lab", PackScene("Lab", std::string(Cameras) + R"(,{"name":"Bench"})", "1,4"));
    RecordEventsOf(Find<Scene>("Lab"));
    Initialize();

    auto& view = CastOrThrow<Views::SceneView>(Find<Scene>("Lab").GetView());
    const Ptr<GameObject> root = view.GetGameObject();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), "SceneRoot");
    // The bundle tags this root "Untagged", so the tag found here was given to it in the course of
    // loading.
    EXPECT_EQ(root->GetTag(), "SceneRoot");
    EXPECT_EQ(root->GetScene(), &Kelvo::SceneManager::GetActiveScene());
    EXPECT_TRUE(Find<Scene>("Lab").IsAssetLoaded());
    EXPECT_THAT(Events, ElementsAre("downloaded True", "loaded", "showing"));
    EXPECT_EQ(view.GetMainCamera().GetName(), "MainCamera");
    EXPECT_EQ(view.GetCamera()->GetName(), "SceneCamera");
    // The element has to be bound to the bench out of the bundle. An object made anew for it would
    // not have the loaded root as its parent.
    EXPECT_EQ(ObjectOf("Bench").GetTransform().GetParent(), &root->GetTransform());
}

/// A room that the artist tagged as the lab sends the server the device report, five seconds after it loaded and
/// before it is shown; any other room is shown at once and sends none.
TEST_F(SceneLoadingTest, ALabRoomSendsTheDeviceReportFiveSecondsAfterItLoaded) {
    const struct {
        const char* RootTag;
        bool IsReported;
    } cases[] = {{"LabRoom", true}, {"labroom", true}, {"Hallway", false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.RootTag);
        Testing::LoopbackServer server;
        UseServerForDeviceReports(server);
        LoadWithFonts(R"(<Scenes><Scene Id="Lab" AssetPath="lab"/></Scenes>)");
        ServeBundle("Lab", PackScene("Lab", Cameras, "1", row.RootTag));
        RecordEventsOf(Find<Scene>("Lab"));
        // The list belongs to the fixture and outlives a round. With the entries of the previous
        // room still in it, the wait below would end at once and the time of loading would be
        // wrong.
        Events.clear();
        GetEngine().StartInitialize();
        ASSERT_TRUE(RunUntil([&] { return !Events.empty(); }, 10));
        // The engine is stepped until the first event arrives, so this is the clock at the frame
        // in which the room had loaded. The delay is measured from here and not from the start,
        // which would add the time of the download.
        const double loadedAt = GetClock().GetMonotonicTime().GetTotalSeconds();

        ASSERT_TRUE(RunUntil([&] { return Find<Scene>("Lab").IsShowing() && Events.back() == "showing"; }, 10));
        const double shownAfter = GetClock().GetMonotonicTime().GetTotalSeconds() - loadedAt;
        // The wait may take six seconds, longer than the delay of five, so a late report from the
        // hallway would still be caught. For that row the wait runs to its end and gives false.
        EXPECT_EQ(RunUntil([&] { return !server.RequestsTo("/device").empty(); }, 6), row.IsReported);
        EXPECT_NEAR(shownAfter, row.IsReported ? 5 : 0, 0.05);
        // Ends this round's engine before the next round loads its document and sets up another
        // server.
        Stop();
    }
}

// Blender names objects uniquely in a file: the bench's "SceneCamera" beside the room's, and the jug's "Mesh" beside
// the bench's, come out of its exporter as "SceneCamera.001" and "Mesh.001", children before their parents.
TEST_F(SceneLoadingTest, ANameThatAnExporterGaveASuffixIsWarnedOfWithTheNameLookedFor) {
    Testing::WriteTempFile("bundles/lab/index.json", R"({"scenes":["Lab.gltf"]})");
    // Children stand before their parents, so the root is the last node, 8, and the scene points
    // to it. The bench (2) holds "Mesh" and "SceneCamera.001", the jug (4) holds "Mesh.001", and
    // the room's own "SceneCamera" is node 6. The components are a string of JSON inside the JSON,
    // hence the escaped quotes.
    Testing::WriteTempFile("bundles/lab/Lab.gltf", R"({
        "asset":{"generator":"Khronos glTF Blender I/O v3.4.50","version":"2.0"},
        "extensionsUsed":["KHR_lights_punctual"],
        "extensions":{"KHR_lights_punctual":{"lights":[{"color":[1,1,1],"intensity":683,"type":"directional","name":"Sun"}]}},
        "scene":0,"scenes":[{"name":"Scene","nodes":[8]}],
        "nodes":[
          {"name":"Mesh"},
          {"name":"SceneCamera.001","camera":0,"translation":[0,1.35,0.75],"rotation":[-0.2419219,0,0,0.9702957],
           "extras":{"components":"[{\"type\": \"Camera\", \"Enabled\": false}]"}},
          {"name":"Bench","children":[0,1],"translation":[0,0,-0.6],
           "extras":{"components":"[{\"type\": \"QuintorElement\", \"Type\": \"Element\"}, {\"type\": \"BoxCollider\", \"Size\": [1.6, 0.9, 0.7]}]"}},
          {"name":"Mesh.001","extras":{"components":"[{\"type\": \"BoxCollider\", \"Size\": [0.1, 0.16, 0.1]}]"}},
          {"name":"Jug","children":[3],"translation":[-0.25,0.9,-0.6],
           "extras":{"components":"[{\"type\": \"QuintorElement\", \"Type\": \"Element\"}, {\"type\": \"BoxCollider\", \"Size\": [0.1, 0.16, 0.1]}]"}},
          {"name":"MainCamera","camera":1,"translation":[0,1.6,1.8],"rotation":[-0.1736481,0,0,0.9848078],
           "extras":{"components":"[{\"type\": \"Camera\", \"Enabled\": true}]","tag":"MainCamera"}},
          {"name":"SceneCamera","camera":2,"translation":[0,1.6,1.8],"rotation":[-0.1736481,0,0,0.9848078],
           "extras":{"components":"[{\"type\": \"Camera\", \"Enabled\": false}]"}},
          {"name":"Sun","translation":[0,3,0],"extensions":{"KHR_lights_punctual":{"light":0}}},
          {"name":"SceneRoot","children":[2,4,5,6,7]}],
        "cameras":[
          {"name":"SceneCamera.001","type":"perspective","perspective":{"aspectRatio":1.7777778,"yfov":0.5130388,"zfar":30,"znear":0.05}},
          {"name":"MainCamera","type":"perspective","perspective":{"aspectRatio":1.7777778,"yfov":0.6518607,"zfar":30,"znear":0.05}},
          {"name":"SceneCamera","type":"perspective","perspective":{"aspectRatio":1.7777778,"yfov":0.6518607,"zfar":30,"znear":0.05}}]})");
    std::vector<std::string> warnings;
    // Keeps only warnings that mention the suffix, so that an unrelated warning cannot upset the
    // exact match at the end.
    Kelvo::Debug::LogMessageReceived() +=
        {Testing::Owner(), [&](const std::string& message, const std::string&, Kelvo::LogType type) {
             if (type == Kelvo::LogType::Warning && message.find(".001") != std::string::npos) {
                 warnings.push_back(message);
             }
         }};
    LoadWithFonts(R"(<Scenes><Scene Id="Lab" AssetPath="lab"><Elements>
        <Element Id="Bench" GameObjectId="Bench" IsFocusable="true"/><Element Id="Jug" GameObjectId="Jug"/>
        </Elements></Scene></Scenes>)");
    ServeBundle("Lab", Kelvo::BundlePacker::Pack((Testing::TempFolder() / "bundles/lab").string()));
    Initialize();

    // The lookup still yields a camera although the name is not found under the bench, and the
    // next check makes sure that it is not the exported one.
    const Ptr<GameObject> benchCamera = ViewOf("Bench").GetCamera();
    ASSERT_TRUE(benchCamera);
    EXPECT_NE(benchCamera, &ObjectOf("Bench").GetTransform().Find("SceneCamera.001")->GetGameObject())
        << "a camera of the player's own: no search by name finds the exported one";
    EXPECT_FALSE(ViewOf("Jug").GetMeshGameObject());
    // Each lookup is made twice more. The list below still holds one warning for each object, so a
    // repeated search must not warn again.
    for (int again = 0; again < 2; ++again) {
        ViewOf("Bench").GetCamera();
        ViewOf("Jug").GetMeshGameObject();
    }
    EXPECT_THAT(warnings,
                testing::UnorderedElementsAre(
                    "'Bench', made from Lab.gltf of the bundle lab, has no 'SceneCamera', but has 'SceneCamera.001'. "
                    "An exporter adds such a suffix when a name is taken: rename it 'SceneCamera'.",
                    "'Jug', made from Lab.gltf of the bundle lab, has no 'Mesh', but has 'Mesh.001'. An exporter adds "
                    "such a suffix when a name is taken: rename it 'Mesh'."));
}

// The scene has a root and a bench but leaves out the camera nodes, so loading gets as far as the
// search for the main camera and stops there.
TEST_F(SceneLoadingTest, ASceneWithoutAMainCameraIsReported) {
    LoadWithFonts(R"(<Scenes><Scene Id="Lab" AssetPath="lab"/></Scenes>)");
    ServeBundle("Lab", PackScene("Lab", R"({"name":"Bench"})", "1"));
    RecordEventsOf(Find<Scene>("Lab"));
    // Both messages are announced before the engine starts, since they are logged while it runs.
    Testing::ExpectLogged("[Error code: 10] No 'MainCamera' game object found in scene 'Lab'.");
    Testing::ExpectLogged("FATAL ERROR: The scene could not be shown");
    GetEngine().StartInitialize();
    RunFor(2);
    // Nobody waits for this scene to fail, so the learner is told on the error screen too.
    EXPECT_THAT(
        Log.Errors(),
        ElementsAre(HasSubstr("[Error code: 10] No 'MainCamera' game object found in scene 'Lab'."),
                    testing::AllOf(HasSubstr("FATAL ERROR: The scene could not be shown\nThe lab could not go on to "
                                             "the scene 'Lab'."),
                                   HasSubstr("[Error code: 10]"))));
    // Not even the entry for the download is there: the failure comes before listeners are told
    // that the asset is complete.
    EXPECT_THAT(Events, testing::IsEmpty());
}

TEST_F(SceneLoadingTest, SwitchingScenesUnloadsThePreviousOneBeforeTheNextLoads) {
    LoadWithFonts(R"(<Scenes><Scene Id="Lab" AssetPath="lab"/><Scene Id="Hall" AssetPath="hall"/></Scenes>)");
    ServeBundle("Lab", PackScene("Lab", Cameras, "1"));
    ServeBundle("Hall", PackScene("Hall", Cameras, "1"));
    Initialize();
    Scene& lab = Find<Scene>("Lab");
    // Held weakly, so the test does not keep the old root alive itself; it turns empty once the
    // object is gone.
    const Weak<GameObject> labRoot = CastOrThrow<Views::SceneView>(lab.GetView()).GetGameObject();
    ASSERT_TRUE(labRoot);

    GetEngine().GetScenes()->ShowScene("Hall", {});
    ASSERT_TRUE(RunUntil([&] { return GetEngine().GetScenes()->GetCurrentSceneId() == "Hall"; }, 10));
    // The engine runs on for a second after the current id has changed, so that the checks see the
    // state that lasts and not the frame of the switch.
    RunFor(1);
    EXPECT_FALSE(lab.IsAssetLoaded());
    EXPECT_FALSE(labRoot);
    EXPECT_FALSE(Kelvo::SceneManager::GetSceneByName("Lab"));
    EXPECT_TRUE(Find<Scene>("Hall").IsAssetLoaded());
    const Ptr<GameObject> hallRoot = CastOrThrow<Views::SceneView>(Find<Scene>("Hall").GetView()).GetGameObject();
    ASSERT_TRUE(hallRoot);
    // It is not enough that the hall is loaded: an inactive parent would hide its root just as
    // well.
    EXPECT_TRUE(hallRoot->IsActiveInHierarchy());
}

/// The learner may ask for another scene before the one on its way is there. The newer request wins: the older load
/// is called off where it stands, its caller hears nothing more, and what it had fetched never comes on screen.
TEST_F(SceneLoadingTest, ASceneAskedForWhileAnotherStillLoadsTakesItsPlace) {
    LoadWithFonts(R"(<Scenes><Scene Id="Lab" AssetPath="lab"/><Scene Id="Hall" AssetPath="hall"/>
        <Scene Id="Attic" AssetPath="attic"/></Scenes>)");
    ServeBundle("Lab", PackScene("Lab", Cameras, "1"));
    ServeBundle("Attic", PackScene("Attic", Cameras, "1"));
    // Kept in a variable because each round serves the same bundle from a new server.
    const Bytes hallBundle = PackScene("Hall", Cameras, "1");
    Initialize();
    Scene& hall = Find<Scene>("Hall");

    enum class Moment { WhileItsBundleDownloads, WhileItsContentLoads };
    const struct {
        Moment At;
        const char* Instead;
    } cases[] = {{Moment::WhileItsBundleDownloads, "Attic"}, {Moment::WhileItsContentLoads, "Lab"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Instead);
        Testing::LoopbackServer server;
        // A held answer is kept back until Release, which pins the first round to the download. In
        // the second the bundle arrives at once and the hall gets on to loading its content.
        server.On("/hall.kelvo3d", {{.Body = hallBundle, .IsHeld = row.At == Moment::WhileItsBundleDownloads}});
        DownloadFrom("Hall", server.UrlOf("/hall.kelvo3d"));
        Told.clear();
        Ask("Hall");
        // Waits for the moment that the row names: the request has reached the server, or the hall
        // has begun to show.
        ASSERT_TRUE(RunUntil(
            [&] {
                return row.At == Moment::WhileItsBundleDownloads ? !server.RequestsTo("/hall.kelvo3d").empty()
                                                                 : hall.IsShowing();
            },
            10));
        // Makes sure that the hall is still on its way. Had it finished already, the second
        // request would be a plain switch and the round would prove nothing.
        ASSERT_FALSE(hall.IsAssetLoaded());

        Ask(row.Instead);
        ASSERT_TRUE(RunUntil([&] { return GetEngine().GetScenes()->GetCurrentSceneId() == row.Instead; }, 10));
        // Let go only after the other scene is there, so that the hall's bundle arrives late, when
        // nobody wants it any more. The second that follows gives a wrong reaction time to appear.
        server.Release();
        RunFor(1);
        // The match is exact: neither "shown Hall" nor "failed Hall" may turn up beside the entry
        // of the newer request.
        EXPECT_THAT(Told, ElementsAre(std::string("shown ") + row.Instead));
        EXPECT_TRUE(Find<Scene>(row.Instead).IsShown());
        EXPECT_FALSE(hall.IsShowing() || hall.IsActive() || hall.IsAssetLoaded());
        EXPECT_FALSE(Kelvo::SceneManager::GetSceneByName("Hall"));
        EXPECT_FALSE(GetEngine().IsLoadingScene());
    }
}

/// Leaving the simulation takes away the scene that is on its way, although the one that it replaces still has the
/// name of the current scene; nothing is started after that.
TEST_F(SceneLoadingTest, TakingTheScenesAwayWhileOneStillLoadsLeavesNothingLoaded) {
    LoadWithFonts(R"(<Scenes><Scene Id="Lab" AssetPath="lab"/><Scene Id="Hall" AssetPath="hall"/></Scenes>)");
    ServeBundle("Lab", PackScene("Lab", Cameras, "1"));
    Initialize();
    Testing::LoopbackServer server;
    // Held, so the hall is certain to be on its way when the scenes are taken away.
    server.On("/hall.kelvo3d", {{.Body = PackScene("Hall", Cameras, "1"), .IsHeld = true}});
    DownloadFrom("Hall", server.UrlOf("/hall.kelvo3d"));
    Ask("Hall");
    ASSERT_TRUE(RunUntil([&] { return !server.RequestsTo("/hall.kelvo3d").empty(); }, 10));

    std::vector<std::string> unloaded;
    // Unloading is a coroutine and reports each scene through its callback. The one reported has
    // to be the hall, which was still coming, and not the lab, whose name is still the current
    // one.
    GetEngine().StartCoroutine(GetEngine().GetScenes()->UnloadScene(
        {Testing::Owner(), [&](Ptr<Scene> scene) { unloaded.push_back(scene->GetId()); }}));
    ASSERT_TRUE(RunUntil([&] { return !unloaded.empty(); }, 10));
    // Asked for after the unloading, and refused without a word: Told stays empty, and the lab
    // does not come back.
    Ask("Lab");
    server.Release();
    RunFor(1);
    EXPECT_THAT(unloaded, ElementsAre("Hall"));
    EXPECT_THAT(Told, testing::IsEmpty());
    for (const char* id : {"Lab", "Hall"}) {
        EXPECT_FALSE(Find<Scene>(id).IsShowing() || Find<Scene>(id).IsActive()) << id;
        EXPECT_FALSE(Kelvo::SceneManager::GetSceneByName(id)) << id;
    }
}

TEST_F(SceneLoadingTest, OnAHeadsetTheLoaderTellsItsProgressAndStaysUntilTheSceneIsThere) {
    SettingsAttributes = R"(CameraMode="OculusRift")";
    // The loader and its text have to exist under these names before the engine starts, since the
    // bindings are expected on them right after StartInitialize.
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
    // Together these two turn a progress of 0.5 into Floor(0.5*100) and so into "Loading... 50%".
    EXPECT_EQ(label->Format, "Loading... {0}%");
    EXPECT_EQ(label->Adjustment, "Floor({0}*100)");

    const auto loaderScene = Cast<ViewModels::LoaderScene>(binding->GetContext()->GetDataContext());
    ASSERT_TRUE(loaderScene);
    // A progress of 1 swaps the text and ends the following of the progress. The text "kept" is
    // then put in by hand, so that any further write, even of the same words as before, would be
    // noticed.
    loaderScene->SetLoadProgress(1);
    EXPECT_EQ(label->Format, "Almost done...");
    label->Format = "kept";
    loaderScene->SetLoadProgress(0.5f);
    EXPECT_EQ(label->Format, "kept") << "the progress is no longer followed";

    // Gathered over the frames with |=, as one frame with the loader there and the lab not yet
    // showing is enough. The wait itself ends when the lab shows and the loader is destroyed.
    bool wasThereBeforeTheScene = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            wasThereBeforeTheScene |= loader && !Find<Scene>("Lab").IsShowing();
            return Find<Scene>("Lab").IsShowing() && !loader;
        },
        10));
    EXPECT_TRUE(wasThereBeforeTheScene);
}

// The scene that the document names is preloaded first and shown; then the others are preloaded, each once. Without
// the platform's content the start does not wait for the shown scene, whose own fetch therefore comes last.
TEST_F(SceneLoadingTest, TheDefaultScenePreloadsFirstAndEveryOtherSceneOnceAfterIt) {
    // The named scene stands second in the document, so its place at the head of the list cannot
    // come from the order in the document.
    LoadWithFonts(
        R"(<Scenes CurrentSceneId="Hall"><Scene Id="Lab" AssetPath="lab"/><Scene Id="Hall" AssetPath="hall"/>)"
        R"(<Scene Id="Yard" AssetPath="yard"/></Scenes>)");
    std::vector<std::string> fetches;
    for (const char* id : {"Lab", "Hall", "Yard"}) {
        ServeBundle(id, PackScene(id, Cameras, "1"));
        Scene& scene = Find<Scene>(id);
        // Wraps the function that ServeBundle has just set, and so has to come after it. The old
        // function is captured by copy and still does the download; the wrapper only notes the
        // fetch first, as "preload" when the flag is true and as "show" otherwise.
        scene.OnDownloadFunction = {Testing::Owner(), [&fetches, id, serve = scene.OnDownloadFunction](
                                                          const std::string& url, bool allowCache, const auto& done) {
                                        fetches.push_back(Format("{0} {1}", allowCache ? "preload" : "show", id));
                                        return serve(url, allowCache, done);
                                    }};
    }
    Initialize();
    RunFor(1);
    EXPECT_EQ(GetEngine().GetScenes()->GetCurrentSceneId(), "Hall");
    // The hall is there twice, first as the preload and last as the fetch for showing it; the
    // other two are fetched once, in the order of the document.
    EXPECT_THAT(fetches, ElementsAre("preload Hall", "preload Lab", "preload Yard", "show Hall"));
}

// A headset fades its loading screen in and out, and keeps the camera of it, hidden, for the next switch.
TEST_F(SceneLoadingTest, OnAHeadsetTheLoadingScreenFadesAndItsCameraServesTheNextSwitch) {
    SettingsAttributes = R"(CameraMode="OculusRift")";
    LoadWithFonts(R"(<Scenes><Scene Id="Lab" AssetPath="lab"/><Scene Id="Hall" AssetPath="hall"/></Scenes>)");
    ServeBundle("Lab", PackScene("Lab", Cameras, "1"));
    ServeBundle("Hall", PackScene("Hall", Cameras, "1"));
    // The loading screen lies under the UI root, which outlasts every scene.
    const auto host = Make<Testing::BareEngineHost>();
    GameObject& uiRoot = GameObject::Create("UIRoot");
    uiRoot.KeepAcrossSceneLoads();
    host->GUIRoot = uiRoot;
    // The default host outlives the test, so the guard below takes it away again, also when a
    // failed ASSERT leaves the test early.
    Interfaces::IEngineHost::SetDefault(host);
    const Finally leave{[] { Interfaces::IEngineHost::SetDefault(nullptr); }};
    Initialize();

    Weak<GameObject> camera;
    // Shows a scene and tells whether the loading camera carried the fade in at least one frame on
    // the way. The fade is there only for a while, so it has to be looked for in each frame and
    // not after the switch.
    const auto switchTo = [&](const std::string& id) {
        bool hasFaded = false;
        GetEngine().GetScenes()->ShowScene(id, {});
        EXPECT_TRUE(RunUntil(
            [&] {
                if (const Ptr<GameObject> shown = GameObject::Find("SceneLoadingCamera")) {
                    // The camera of the first switch is remembered outside the lambda, so the
                    // second switch is checked against it as well.
                    EXPECT_TRUE(!camera || camera == shown) << "a second camera was made";
                    camera = shown;
                    hasFaded |= static_cast<bool>(shown->GetComponent<OVRScreenFade>());
                }
                return Find<Scene>(id).IsShowing();
            },
            10));
        // Gives the fade-out time to end, since the checks after a switch are about what remains
        // of the loading screen.
        RunFor(2);
        return hasFaded;
    };

    EXPECT_TRUE(switchTo("Hall"));
    ASSERT_TRUE(camera) << "the camera outlasts the fade-out";
    EXPECT_FALSE(camera->IsActiveSelf());
    // The fade is taken off the camera while the camera itself stays. The second switch must
    // therefore add it again, which is what its result proves.
    EXPECT_FALSE(camera->GetComponent<OVRScreenFade>());
    EXPECT_FALSE(GameObject::Find("SceneLoadingLabel"));
    EXPECT_TRUE(switchTo("Lab"));
    ASSERT_TRUE(camera);
    EXPECT_FALSE(camera->IsActiveSelf());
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

    // Counting starts after the preload, so only a load caused by the showing itself would raise
    // it above 0.
    int loads = 0;
    Kelvo::SceneManager::SceneLoaded() += {Testing::Owner(), [&] { ++loads; }};
    GetEngine().GetScenes()->ShowScene("Top", {});
    ASSERT_TRUE(RunUntil([&] { return top.IsShowing() && root && root->IsActiveInHierarchy(); }, 10));
    EXPECT_EQ(loads, 0);
    // The same object as after the preload, now active: showing must not build a second root.
    EXPECT_EQ(view.GetGameObject(), root);
    EXPECT_TRUE(Find<Scene>("Lab").IsAssetLoaded()) << "the scene below stays";
}

TEST_F(SceneLoadingTest, LeavingAnExplorationForAnotherRoomUnloadsTheRoomUnderIt) {
    GetRegistry().RegisterFor<ViewModels::ExplorationScene>().TypeOf<Views::IView>().To<Views::AlwaysOnTopSceneView>();
    LoadWithFonts(R"(<Scenes><Scene Id="Lab" AssetPath="lab"/><Scene Id="Hall" AssetPath="hall"/>
        <ExplorationScene Id="Top" AssetPath="top"/></Scenes>)");
    for (const char* id : {"Lab", "Hall", "Top"}) {
        ServeBundle(id, PackScene(id, Cameras, "1"));
    }
    Initialize();
    Scene& lab = Find<Scene>("Lab");
    const Weak<GameObject> labRoot = CastOrThrow<Views::SceneView>(lab.GetView()).GetGameObject();
    ASSERT_TRUE(labRoot);
    GetEngine().GetScenes()->ShowScene("Top", {});
    ASSERT_TRUE(RunUntil([&] { return GetEngine().GetScenes()->GetCurrentSceneId() == "Top"; }, 10));
    // The exploration lies on top of the lab, so the lab stays loaded at this point. It is the
    // next change, to an ordinary room, that has to clear it away although the lab is not the
    // current scene then.
    EXPECT_TRUE(lab.IsAssetLoaded());

    GetEngine().GetScenes()->ShowScene("Hall", {});
    ASSERT_TRUE(RunUntil([&] { return GetEngine().GetScenes()->GetCurrentSceneId() == "Hall"; }, 10));
    RunFor(1);
    EXPECT_FALSE(lab.IsActive());
    EXPECT_FALSE(lab.IsAssetLoaded());
    EXPECT_FALSE(labRoot);
    EXPECT_FALSE(Kelvo::SceneManager::GetSceneByName("Lab"));
    EXPECT_TRUE(Kelvo::SceneManager::GetSceneByName("Top")) << "an exploration stays loaded";
    const Ptr<GameObject> hallRoot = CastOrThrow<Views::SceneView>(Find<Scene>("Hall").GetView()).GetGameObject();
    ASSERT_TRUE(hallRoot);
    EXPECT_TRUE(hallRoot->IsActiveInHierarchy());
}

TEST_F(SceneLoadingTest, OnA3DDeskTheCursorCollidersOfTheSceneAreSwitchedOff) {
    SettingsAttributes = R"(CameraMode="ZSpace")";
    LoadWithFonts(R"(<Scenes><Scene Id="Lab" AssetPath="lab"/></Scenes>)");
    // The knob is node 4 and the table node 5. They carry the same collider and differ in their
    // layer, so the table shows that the layer decides and that other colliders are left alone.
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

// A save may come at any frame of a room change: while the room left still unloads, while the next one loads, and
// once it is there, also when the learner asks for yet another room on the way. Each resumes in the room the lab was
// going to, having visited each room as often as the lab that went on did: the room that it was left to come into
// counts its visit once, and a room asked for and then given up counts none. So too when that lab is saved again as it
// opens and resumed.
TEST_F(SceneLoadingTest, ALabSavedAtAnyFrameOfARoomChangeResumesWithItsVisitsCounted) {
    // Builds a trigger that shows `room` once the field `flag` is true. The test can then change
    // rooms by setting a field, and the change runs through the document's own triggers, which a
    // save has to cope with.
    const auto goTo = [](const std::string& flag, const std::string& room) {
        return R"(<Trigger><Conditions><DataCondition Target="{Binding Value, ElementId=)" + flag +
               R"(}" Value="true"/></Conditions><Actions><ShowScene SceneId=")" + room + R"("/></Actions></Trigger>)";
    };
    const std::string document =
        R"(<Fields><Field Id="ToHall" Type="bool" Value="false"/><Field Id="ToAttic" Type="bool" Value="false"/>
        <Field Id="ToLab" Type="bool" Value="false"/></Fields>
        <Scenes><Scene Id="Lab" AssetPath="lab"/><Scene Id="Hall" AssetPath="hall"/><Scene Id="Attic" AssetPath="attic"/>
        </Scenes><GUI><GUIPanel Id="Tablet"><Triggers>)" +
        goTo("ToHall", "Hall") + goTo("ToAttic", "Attic") + goTo("ToLab", "Lab") + "</Triggers></GUIPanel></GUI>";
    // Brings up a lab from the plain document or from a save, without starting it. The scenes
    // exist only after the document is loaded, so their bundles are handed over last, and anew for
    // each lab.
    const auto load = [&](const std::string& saved, bool isResume) {
        // The lab waits for its room as on the platform, which looks for the bundles that the test hands over itself.
        IsKelvoAvailable = true;
        for (const char* path : {"lab", "hall", "attic", "fonts"}) {
            Testing::ExpectLogged(Format(R"(AssetPath="{0}" is not in Assets.manifest)", path));
        }
        // A save holds the font's asset already.
        if (isResume) {
            // Announced before the save is loaded, so that the next start is taken as a resume and
            // not as a first opening.
            ResumeNextStart();
            Load(saved);
            LoadFonts();
        } else {
            LoadWithFonts(saved);
        }
        for (const char* id : {"Lab", "Hall", "Attic"}) {
            ServeBundle(id, PackScene(id, Cameras, "1"));
        }
    };
    const auto open = [&](const std::string& saved, bool isResume) {
        load(saved, isResume);
        Initialize();
    };
    // True only once the room has settled: it is the current one, it is shown and nothing loads
    // any more. The id alone is not enough, as it may name a room before or after it is on screen.
    const auto isIn = [this](const std::string& room) {
        const Ptr<Scene> current = GetEngine().GetScenes()->GetCurrentScene();
        return current && current->GetId() == room && current->IsShown() && !GetEngine().IsLoadingScene();
    };
    const auto visits = [this] {
        return Format("Lab {0}, Hall {1}, Attic {2}", Find<Scene>("Lab").GetVisit(), Find<Scene>("Hall").GetVisit(),
                      Find<Scene>("Attic").GetVisit());
    };
    const struct {
        const char* Name;
        /// The flag raised first, and one raised a frame later while the room left still unloads, if any, before the
        /// first save.
        const char* First;
        const char* Then;
        const char* Room;
        const char* Visits;
    } changes[] = {
        {"to the hall", "ToHall", nullptr, "Hall", "Lab 1, Hall 1, Attic 0"},
        {"to the hall, then the attic on the way", "ToHall", "ToAttic", "Attic", "Lab 1, Hall 0, Attic 1"},
        {"to the hall, then back to the lab on the way", "ToHall", "ToLab", "Lab", "Lab 2, Hall 0, Attic 0"},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.Name);
        open(document, false);
        Find<ViewModels::Field>(change.First).SetValue(true);
        if (change.Then) {
            // One frame lets the first trigger start its change. The check after it makes sure
            // that the second flag is raised while the lab is still loaded, as the row demands.
            Step();
            ASSERT_TRUE(Find<Scene>("Lab").IsAssetLoaded());
            Find<ViewModels::Field>(change.Then).SetValue(true);
        }
        std::vector<std::string> saves;
        int unloadingFrames = 0;
        // The first two frames are saved whatever isIn says: in the row that ends in the lab, the
        // lab may still count as settled before the change has begun, and the loop would stop
        // without a save. The limit of 200 frames keeps a change that never ends from hanging the
        // test.
        for (int frame = 0; !(frame > 1 && isIn(change.Room)) && frame < 200; ++frame) {
            saves.push_back(Save());
            // Counted so that the test can prove that it saved during the unloading; if that took
            // no frame, the hardest case would go untested without notice.
            unloadingFrames += Find<Scene>("Lab").IsAssetLoaded() ? 1 : 0;
            Step();
        }
        // The loop ends before it saves the settled room, so that state is added here.
        saves.push_back(Save());
        ASSERT_TRUE(isIn(change.Room));
        ASSERT_GT(unloadingFrames, 0) << "no save was taken while the room left still unloaded";
        // Taken from the lab that went on playing. The resumed labs are compared with this and not
        // only with the table.
        const std::string played = visits();
        EXPECT_EQ(played, change.Visits);

        for (std::size_t frame = 0; frame < saves.size(); ++frame) {
            SCOPED_TRACE(Format("saved {0} frames into the change", frame));
            // Resumed, and resumed again from a save taken as that lab opened.
            const std::string& saved = saves[frame];
            load(saved, true);
            // Started by hand and stepped once instead of using open, which would run to the end.
            // The lab has to be still opening when the second save is taken, and the check below
            // makes sure of it.
            GetEngine().StartInitialize();
            Step();
            ASSERT_FALSE(GetEngine().IsInitialized());
            const std::string again = Save();
            // Each of the two saves gets a lab of its own. The loop goes over pointers so that the
            // message can tell by address which save failed, even if both hold the same text.
            for (const std::string* resumed : {&saved, &again}) {
                open(*resumed, true);
                ASSERT_TRUE(RunUntil([&] { return isIn(change.Room); }, 10))
                    << "the lab opened in " << GetEngine().GetScenes()->GetCurrentSceneId();
                EXPECT_EQ(visits(), played) << (resumed == &again ? "saved again as it opened" : "");
            }
        }
    }
}
