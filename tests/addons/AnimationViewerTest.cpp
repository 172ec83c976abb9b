/*
 * Works the animation viewer's controls and checks what it loads, shows and logs. Most tests first
 * give the loopback server its lists and bundles, then call Open, which builds the viewer's scene
 * and lets the lists arrive, and then choose an entry, press Load and run the network until the
 * result shows. Scenes end up in the scene controller, templates in the prefab controller and
 * backgrounds under a root of their own. One test wires the camera and input controllers by hand,
 * and the picture tests at the end build the viewer without a server.
 */
#include "addons/animviewer/MainGUI.h"
#include "addons/animviewer/ViewerScene.h"
#include "app/Modules.h"
#include "kit/io/File.h"
#include "kit/io/Zip.h"
#include "platform/assets/BundleIndex.h"
#include "platform/assets/BundlePacker.h"
#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Light.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "platform/widgets/text/ScreenText.h"
#include "support/Downloads.h"
#include "support/DrawingTest.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/SceneTest.h"

#include <gmock/gmock.h>

namespace {

using namespace WebGLAnimViewer;
using Kelvo::GameObject;
using testing::ElementsAre;

/// The viewer's own scene, fed by a real server that holds the two lists and the bundles.
class AnimationViewer : public Testing::SceneTest {
protected:
    AnimationViewer() {
        Zemra::Zarar::Modules::RegisterTypes();
        // Server is a member and so is already built when this body runs, which gives it an
        // address to hand out here. The viewer must know the address before Open builds its scene.
        Kelvo::Application::SetAbsoluteUrl(Server.UrlOf(""));
        // Keeps the address without a slash at its end, whichever form UrlOf gives.
        if (Kelvo::Application::GetAbsoluteUrl().ends_with('/')) {
            Kelvo::Application::SetAbsoluteUrl(Server.UrlOf("").substr(0, Server.UrlOf("").size() - 1));
        }
    }

    /// A bundle whose one scene holds `nodes`, the first of them its root.
    static std::string PackScene(const std::string& name, std::string_view nodes) {
        // One name serves the folder, the file and the scene: "Hall" gives bundles/Hall/Hall.gltf
        // and a scene called Hall. Children in `nodes` are given by index, counted from the root
        // as 0.
        const std::string folder = "bundles/" + name;
        Testing::WriteTempFile(folder + "/index.json", Format(R"({{"scenes":["{0}.gltf"]}})", name));
        Testing::WriteTempFile(folder + "/" + name + ".gltf",
                               Format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],
                                          "nodes":[{0}]}})",
                                      nodes));
        const Bytes packed = Kelvo::BundlePacker::Pack((Testing::TempFolder() / folder).string());
        // Built from a pair of iterators, so that zero bytes in the archive do not cut the string
        // short.
        return {packed.begin(), packed.end()};
    }

    /// An animation that shows a message each time it is resumed, and waits for one more event.
    static std::string PackAnimation() {
        // The root's name counts: with AnimRoot the animation panel opens, while PackLab's
        // SceneRoot is the root of an interactive scene. Only Waiting answers "resume"; Talking
        // goes back to Waiting on "Shake".
        return PackScene("Titration", R"({"name":"AnimRoot","children":[1]},
            {"name":"Flask","extras":{"components":[
                {"type":"AnimEventToolkit"},
                {"type":"StateMachine","States":[
                    {"Name":"Waiting","Transitions":[{"Event":"resume","To":"Talking"},{"Event":"Shake","To":"Waiting"}]},
                    {"Name":"Talking","Transitions":[{"Event":"Shake","To":"Waiting"}],"Actions":[
                        {"type":"SendMessage","Method":"ShowMessage","Argument":{"Value":"Swirl gently"}}]}]}]}})");
    }

    /// A bundle without a scene, whose one template holds its own camera.
    static std::string PackTemplate() {
        // The index lists the file under "assets" and not "scenes", which is why it ends up in the
        // prefab controller. The camera is a child of Beaker and so moves along with it.
        Testing::WriteTempFile("bundles/beaker/index.json", R"({"assets":["Beaker.gltf"]})");
        Testing::WriteTempFile("bundles/beaker/Beaker.gltf", R"({"asset":{"version":"2.0"},"scene":0,
            "scenes":[{"nodes":[0]}],"nodes":[{"name":"Beaker","children":[1]},
            {"name":"SceneCamera","translation":[0,0.2,-1],"extras":{"components":[{"type":"Camera"}]}}]})");
        const Bytes packed = Kelvo::BundlePacker::Pack((Testing::TempFolder() / "bundles/beaker").string());
        return {packed.begin(), packed.end()};
    }

    static std::string PackLab() {
        // Both cameras have the same name on purpose, so that the viewer has to number them to
        // tell them apart in its list.
        return PackScene("Lab", R"({"name":"SceneRoot","children":[1,2]},
            {"name":"Cam","extras":{"components":[{"type":"Camera"}]}},
            {"name":"Cam","extras":{"components":[{"type":"Camera"}]}})");
    }

    /// Lets the answers that are under way arrive.
    static void Settle() {
        // The condition does not look at the network at all: it turns true on its 51st call, which
        // leaves 50 rounds for answers and for the work that follows them.
        int frames = 0;
        Testing::AwaitNetwork([&] { return ++frames > 50; });
    }

    // The server's answers must be set before this call, since the lists are fetched as soon as
    // the scene runs. It checks with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    MainGUI& Open() {
        MainGUI& gui = BuildViewerScene();
        EXPECT_TRUE(
            Testing::AwaitNetwork([&] { return !Server.RequestsTo("/Assets/Required/AssetList.txt").empty(); }));
        // A request seen by the server is not yet an answer taken in by the viewer, so the lists
        // get time to arrive.
        Settle();
        return gui;
    }

    Testing::LoopbackServer Server;
};

TEST_F(AnimationViewer, ListsDownloadsAndPlaysAnAnimationAndShowsItsMessagesUntilTheNextResume) {
    Server.Serve("/Assets/AssetList.txt", "Titration\n  \nLab.kelvo3d\r\n");
    Server.Serve("/Assets/Required/AssetList.txt", "");
    Server.Serve("/Assets/Titration.kelvo3d", PackAnimation());
    MainGUI& gui = Open();
    // The line of blanks gives no entry, while the carriage return stays on the second one: these
    // are the paths as the list spells them.
    EXPECT_THAT(gui.GetAssetRealPathList(), ElementsAre("Titration", "Lab.kelvo3d\r"));
    EXPECT_TRUE(Server.RequestsTo("/Assets/Required/.kelvo3d").empty()) << "an empty background list asks for nothing";
    EXPECT_TRUE(gui.BackgroundSceneDropDown->IsInteractable);
    EXPECT_FALSE(gui.AnimationPanel->IsActiveSelf());

    gui.AssetListDropdown->SetValue(0);
    gui.LoadButton->Click();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return gui.GetSceneController().IsLoaded(); }));
    EXPECT_TRUE(gui.AnimationPanel->IsActiveSelf());
    EXPECT_FALSE(gui.ScenePanel->IsActiveSelf());
    EXPECT_FALSE(gui.GetMainCamera()->IsEnabled());
    // "Shake" stands on two transitions of the state machine but is listed once.
    EXPECT_THAT(gui.EventListDropdown->GetOptions(), ElementsAre("resume", "Shake"));

    gui.ResumeButton->Click();
    // The message comes from an action of the state that the event leads to, so frames have to run
    // before it shows.
    RunFrames(2);
    EXPECT_TRUE(gui.MessagePanel->IsActiveSelf());
    EXPECT_EQ(gui.MessageLabel->Text, "Swirl gently");
    RunSeconds(3);
    EXPECT_TRUE(gui.MessagePanel->IsActiveSelf()) << "a message stays until the next resume";

    gui.TimeSlider->SetValue(0.25f);
    EXPECT_EQ(gui.TimeSliderValueLabel->Text, "0.25");
    EXPECT_FLOAT_EQ(Kelvo::Time::GetTimeScale(), 0.25f);

    // Option 0 is "resume", as the list above has it.
    gui.EventListDropdown->SetValue(0);
    gui.SendButton->Click();
    // Checked before another frame runs. The machine still stands in Talking, which has no
    // transition for "resume", so this event does not bring the message back.
    EXPECT_FALSE(gui.MessagePanel->IsActiveSelf()) << "sending resume hides the message first";

    // The time scale, 0.25 until now, is 1 again at once, but the scene has to be waited for a
    // second time.
    gui.RestartButton->Click();
    EXPECT_FLOAT_EQ(Kelvo::Time::GetTimeScale(), 1);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return gui.GetSceneController().IsLoaded(); }));
    EXPECT_EQ(gui.GetSceneController().GetLoadedSceneName(), "Titration");
}

// An open list lies over the controls below it: the assets' first entry over "Load" and their third over the
// background's list, whose second entry lies over the time scale.
// A click on an entry chooses that entry alone: what lies under the list neither shows nor takes the pointer.
TEST_F(AnimationViewer, AnOpenListCoversTheControlsBelowItAndTakesTheirClicks) {
    Server.Serve("/Assets/AssetList.txt", "Titration\nLab\nBeaker\n");
    Server.Serve("/Assets/Required/AssetList.txt", "Room\nHall\n");
    // Hall gets no bundle: choosing it below only has to change the selected text. Room needs one
    // because the first background is fetched without being chosen.
    Server.Serve("/Assets/Required/Room.kelvo3d", PackScene("Room", R"({"name":"SceneRoot"})"));
    MainGUI& gui = Open();
    // The background's list is locked while Room is being fetched, and a locked list could not be
    // opened by the clicks below.
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return gui.BackgroundSceneDropDown->IsInteractable; }));
    int loads = 0;
    gui.LoadButton->Clicked += {Testing::Owner(), [&] { ++loads; }};
    // Clicks the control itself for row 0 and the nth entry of its open list for row n, each entry
    // being as high as the control.
    const auto clickAt = [&](const Kelvo::Rect& area, int row) {
        const Kelvo::Vector2 centre = area.Center() + Kelvo::Vector2{0, area.height * static_cast<float>(row)};
        // Areas count y from the top of the screen and the mouse from the bottom: on a screen 400
        // high, a centre at y 50 is clicked at 350.
        Kelvo::InputFeed::MoveMouse({centre.x, static_cast<float>(Kelvo::Screen::GetHeight()) - centre.y});
        // Press and release get a frame each, so that the widgets see the button go down and come
        // up.
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFrames(1);
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunFrames(1);
    };
    const Kelvo::Rect list = gui.AssetListDropdown->Area;
    const Kelvo::Rect load = gui.LoadButton->Area;
    // Load's centre moved up by one row falls inside the closed list, so Load lies where the first
    // entry opens. If the layout changed, the clicks below would no longer test any overlap.
    ASSERT_TRUE(list.Contains(load.Center() - Kelvo::Vector2{0, list.height})) << "the first entry lies over Load";

    // The first click opens the list, and the second chooses an entry and closes it again.
    clickAt(list, 0);
    clickAt(list, 1);
    EXPECT_EQ(gui.AssetListDropdown->GetSelectedText(), "Titration");
    EXPECT_EQ(loads, 0) << "the click chose an entry and did not press Load";

    clickAt(list, 0);
    clickAt(list, 3);
    EXPECT_EQ(gui.AssetListDropdown->GetSelectedText(), "Beaker");
    EXPECT_FALSE(gui.BackgroundSceneDropDown->IsOpen()) << "the third entry lies over the background's list";
    // Shows that Load does answer to such a click, so the count of 0 above was due to the open
    // list.
    clickAt(load, 0);
    EXPECT_EQ(loads, 1) << "with the list closed, Load is pressed";
    const Kelvo::Rect background = gui.BackgroundSceneDropDown->Area;
    clickAt(background, 0);
    clickAt(background, 2);
    EXPECT_EQ(gui.BackgroundSceneDropDown->GetSelectedText(), "Hall");
    EXPECT_FLOAT_EQ(gui.TimeSlider->GetValue(), 1) << "its second entry lies over the time scale";
    TakeWarnings();
}

TEST_F(AnimationViewer, InteractiveSceneShowsItsCamerasAndAutoResumesEveryTwoSeconds) {
    Server.Serve("/Assets/AssetList.txt", "Lab\n");
    Server.Serve("/Assets/Required/AssetList.txt", "");
    Server.Serve("/Assets/Lab.kelvo3d", PackLab());
    MainGUI& gui = Open();
    gui.AssetListDropdown->SetValue(0);
    gui.LoadButton->Click();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return gui.GetSceneController().IsLoaded(); }));
    // The options carry the camera's index after its name, the same index that GetSceneCamera
    // takes.
    EXPECT_THAT(gui.CameraListDropdown->GetOptions(), ElementsAre("Cam_0", "Cam_1"));
    EXPECT_EQ(gui.GetActiveCamera(), gui.GetSceneController().GetSceneCamera(0));
    EXPECT_TRUE(gui.GetActiveCamera()->IsEnabled());
    EXPECT_FALSE(gui.GetSceneController().GetSceneCamera(1)->IsEnabled());

    gui.CameraListDropdown->SetValue(1);
    EXPECT_EQ(gui.GetActiveCamera(), gui.GetSceneController().GetSceneCamera(1));
    // Choosing a camera switches the one before it off, so that two never draw at once.
    EXPECT_FALSE(gui.GetSceneController().GetSceneCamera(0)->IsEnabled());

    int resumes = 0;
    gui.GetSceneController().OnResume += {Testing::Owner(), [&] { ++resumes; }};
    gui.AutoResumeToggle->SetIsOn(true);
    // Resumes fall at 2 and 4 seconds, and the extra 0.1 lets the second one arrive whatever the
    // frame steps are. A count of 2 also shows that switching the toggle on does not resume at
    // once.
    RunSeconds(4.1);
    EXPECT_EQ(resumes, 2);
}

TEST_F(AnimationViewer, BackgroundsComeFromTheRequiredFolderAndReplaceEachOther) {
    Server.Serve("/Assets/AssetList.txt", "");
    // One entry has a folder and no ending, the other an ending and no folder. Both are shown by
    // their bare names, and "Backgrounds/Hall" is fetched as Required/Hall.kelvo3d, without its
    // folder.
    Server.Serve("/Assets/Required/AssetList.txt", "Backgrounds/Hall\nRoom.kelvo3d\n");
    Server.Serve("/Assets/Required/Hall.kelvo3d", PackScene("Hall", R"({"name":"SceneRoot","children":[1]},
        {"name":"HallCamera","extras":{"components":[{"type":"Camera"}]}})"));
    Server.Serve("/Assets/Required/Room.kelvo3d", PackScene("Room", R"({"name":"SceneRoot"})"));
    MainGUI& gui = Open();
    EXPECT_THAT(gui.BackgroundSceneDropDown->GetOptions(), ElementsAre("Hall", "Room"));
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return gui.GetBackgroundRoot() != nullptr; })) << "fetched unasked";
    EXPECT_EQ(gui.GetCurrentBackgroundScene(), "Hall");
    // The added ending tells this root from the SceneRoot that an interactive scene brings along.
    EXPECT_EQ(gui.GetBackgroundRoot()->GetName(), "SceneRoot_Background");
    // A background's own camera is switched off, so that it does not draw over the viewer's
    // picture.
    EXPECT_FALSE(GameObject::Find("HallCamera")->GetComponent<Kelvo::Camera>()->IsEnabled());
    EXPECT_TRUE(gui.BackgroundSceneDropDown->IsInteractable);

    gui.BackgroundSceneDropDown->SetValue(1);
    // Locked from the choice until the new background is in, so no second change can start in
    // between.
    EXPECT_FALSE(gui.BackgroundSceneDropDown->IsInteractable);
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return gui.GetCurrentBackgroundScene() == "Room"; }));
    // The new name is set before the old scene is gone, so the unloading gets time to finish.
    Settle();
    EXPECT_FALSE(Kelvo::SceneManager::GetSceneByName("Hall")) << "the first background is unloaded";
    EXPECT_TRUE(gui.BackgroundSceneDropDown->IsInteractable);
}

TEST_F(AnimationViewer, TemplateIsPlacedBeforeItsOwnCameraAndMovesWithTheKeys) {
    Server.Serve("/Assets/AssetList.txt", "Beaker\n");
    Server.Serve("/Assets/Required/AssetList.txt", "");
    Server.Serve("/Assets/Beaker.kelvo3d", PackTemplate());
    MainGUI& gui = Open();
    gui.AssetListDropdown->SetValue(0);
    gui.LoadButton->Click();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return gui.GetPrefabController().IsLoaded(); }));
    Settle();
    EXPECT_EQ(gui.GetActiveCamera()->GetName(), "SceneCamera");
    EXPECT_FALSE(gui.GetMainCamera()->IsEnabled());
    EXPECT_TRUE(gui.TemplatePanel->IsActiveSelf());
    EXPECT_FALSE(gui.AnimationPanel->IsActiveSelf());
    // The camera orbits the template itself and not a fixed point, so it keeps its aim when the
    // template is moved.
    EXPECT_EQ(gui.GetCameraController().OrbitTarget.Get(), &gui.GetPrefabController().GetPrefab()->GetTransform());

    // The key is down for two frames, yet the template ends up a single unit away.
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::W, true);
    RunFrames(2);
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::W, false);
    RunFrames(2);
    EXPECT_THAT(gui.GetPrefabController().GetPrefab()->GetTransform().GetLocalPosition(), Testing::IsNear({0, 0, -1}));
}

/// A bundle of one cube of `size` metres, the unit standing on its root node as some exporters put it.
std::string PackCube(const std::string& name, float size) {
    // Unlike the other packers this one writes no index.json; the bundle still loads as a
    // template. The size is used as scale and as offset: 20 gives a cube with edges of 20 whose
    // centre lies at x = 20.
    const std::string folder = "bundles/" + name;
    Testing::WriteTempFile(folder + "/" + name + ".gltf",
                           Format(R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],
        "nodes":[{{"name":"{0}","scale":[{1},{1},{1}],"translation":[{1},0,0],"children":[1]}},
                 {{"name":"Body","extras":{{"components":[{{"type":"MeshFilter","Mesh":"builtin:Cube"}},
                                                       {{"type":"MeshRenderer"}}]}}}}]}})",
                                  name, size));
    const Bytes packed = Kelvo::BundlePacker::Pack((Testing::TempFolder() / folder).string());
    return {packed.begin(), packed.end()};
}

TEST_F(AnimationViewer, ATemplateIsFramedAndStepsByItsSizeAndLitWithoutABackground) {
    Server.Serve("/Assets/AssetList.txt", "Grain\nHall\n");
    Server.Serve("/Assets/Required/AssetList.txt", "");
    Server.Serve("/Assets/Grain.kelvo3d", PackCube("Grain", 0.002f));
    Server.Serve("/Assets/Hall.kelvo3d", PackCube("Hall", 20));
    MainGUI& gui = Open();
    // The same viewer loads both in turn, so whatever the tiny cube left set must be replaced for
    // the big one.
    for (const auto& [option, size] : {std::pair{0, 0.002f}, std::pair{1, 20.0f}}) {
        gui.AssetListDropdown->SetValue(option);
        gui.LoadButton->Click();
        // IsLoaded may still speak of the cube before, so the scale of the model's root tells
        // whether the one asked for has arrived.
        ASSERT_TRUE(Testing::AwaitNetwork([&] {
            return gui.GetPrefabController().IsLoaded() &&
                   gui.GetPrefabController().GetPrefab()->GetTransform().GetChild(0).GetLocalScale().x == size;
        }));
        Settle();
        const Kelvo::Camera& camera = *gui.GetActiveCamera();
        // Neither cube brings a camera, so the viewer's own stays the active one.
        EXPECT_EQ(&camera, gui.GetMainCamera().Get());
        // The template is placed at the origin, and the model stands where its root node puts it.
        const Kelvo::Vector3 centre{size, 0, 0};
        const float distance = Kelvo::Vector3::Distance(camera.GetTransform().GetPosition(), centre);
        // The bounds grow with the model: 0.002 to 0.01 for Grain, 20 to 100 for Hall. One fixed
        // distance could not meet both.
        EXPECT_GT(distance, size) << size;
        EXPECT_LT(distance, size * 5) << size;
        // The middle of the view is 0.5, 0.5 and the third value is the depth, so the camera looks
        // straight at the model's centre and not at the origin where the template is placed.
        EXPECT_THAT(camera.WorldToViewportPoint(centre), Testing::IsNear({0.5f, 0.5f, distance}, distance * 1e-3f));
        // The cube's corners reach about 0.87 times its size from the centre, so a near plane
        // closer than this cuts nothing off.
        EXPECT_LT(camera.NearClipPlane, distance - size);
        // A step is the cube's diagonal, size times the square root of 3: about 34.64 for Hall.
        EXPECT_NEAR(gui.GetCameraController().Step, size * std::sqrt(3.0f), size * 1e-3f);
        const auto lights = gui.GetMainCamera()->GetGameObject().GetComponentsInChildren<Kelvo::Light>();
        // Still one light after the second template, so loading does not add another each time.
        ASSERT_EQ(lights.size(), 1u);
        EXPECT_TRUE(lights.front()->IsActiveAndEnabled());
    }
}

TEST_F(AnimationViewer, ATemplateThatCannotBeLoadedIsShownAsAnError) {
    Testing::ExpectLogged("An index is out of range");
    // Zipped by hand: the packer would have refused the file.
    Kit::ZipWriter archive;
    // These are sample models of the assimp library and must be installed under this folder. Both
    // files are needed, as the .gltf keeps its data in the .bin.
    for (const char* file : {"IndexOutOfRange.gltf", "IndexOutOfRange.bin"}) {
        archive.Add(file,
                    Kit::File::ReadAllBytes(std::string("/usr/share/assimp/models/glTF2/IndexOutOfRange/") + file));
    }
    // The index is written by hand as well, and it names the .gltf as an asset so that the viewer
    // takes the bundle for a template.
    archive.Add("index.json", Kelvo::BundleIndex{.Name = "Broken", .Assets = {"IndexOutOfRange.gltf"}}.Write());
    const Bytes bundle = archive.ToBytes();
    Server.Serve("/Assets/AssetList.txt", "Broken\n");
    Server.Serve("/Assets/Required/AssetList.txt", "");
    Server.Serve("/Assets/Broken.kelvo3d", std::string(bundle.begin(), bundle.end()));
    MainGUI& gui = Open();
    gui.AssetListDropdown->SetValue(0);
    gui.LoadButton->Click();
    // Waits for the message, because a template that fails to load never sets IsLoaded.
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return gui.MessagePanel->IsActiveSelf(); }));
    EXPECT_THAT(gui.MessageLabel->Text,
                testing::AllOf(testing::HasSubstr("IndexOutOfRange.gltf"), testing::HasSubstr("out of range")));
    EXPECT_FALSE(gui.GetPrefabController().IsLoaded());
    TakeErrors();
}

TEST_F(AnimationViewer, FailedDownloadsLeaveTheViewerUsable) {
    // Neither Missing nor Gone has a bundle on the server, so one asset and the only background
    // both fail.
    Server.Serve("/Assets/AssetList.txt", "Missing\nTitration\n");
    Server.Serve("/Assets/Required/AssetList.txt", "Gone.kelvo3d\n");
    Server.Serve("/Assets/Titration.kelvo3d", PackAnimation());
    MainGUI& gui = Open();
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return !Server.RequestsTo("/Assets/Required/Gone.kelvo3d").empty(); }));
    EXPECT_THAT(gui.BackgroundSceneDropDown->GetOptions(), ElementsAre("Gone"));
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return gui.BackgroundSceneDropDown->IsInteractable; }))
        << "a failed background leaves the list usable";

    gui.AssetListDropdown->SetValue(0);
    gui.LoadButton->Click();
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return !Server.RequestsTo("/Assets/Missing.kelvo3d").empty(); }));
    // The request is seen before its failure is dealt with, so the viewer gets time to take the
    // answer in.
    Settle();
    EXPECT_FALSE(gui.GetSceneController().IsLoaded());

    // The second load goes through the same controls, which shows that the failed one did not
    // block them.
    gui.AssetListDropdown->SetValue(1);
    gui.LoadButton->Click();
    EXPECT_TRUE(Testing::AwaitNetwork([&] { return gui.GetSceneController().IsLoaded(); }));
    TakeWarnings();
    TakeErrors();
}

TEST_F(AnimationViewer, ABundleThatCannotBeReadIsNotCalledUndownloaded) {
    Testing::ExpectLogged(testing::HasSubstr("Torn"));
    Server.Serve("/Assets/AssetList.txt", "Torn\n");
    Server.Serve("/Assets/Required/AssetList.txt", "");
    // Starts with the signature of a zip entry but holds no archive. The space after \x04 also
    // ends the escape, which would otherwise swallow any hex digits that followed.
    Server.Serve("/Assets/Torn.kelvo3d", "PK\x03\x04 torn off after four bytes");
    MainGUI& gui = Open();
    gui.AssetListDropdown->SetValue(0);
    gui.LoadButton->Click();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return gui.MessagePanel->IsActiveSelf(); }));
    EXPECT_THAT(gui.MessageLabel->Text,
                testing::AllOf(testing::StartsWith("The bundle Torn was downloaded but could not be read: "),
                               testing::HasSubstr("Not a zip archive")));
    TakeWarnings();
    TakeErrors();
}

TEST_F(AnimationViewer, SceneWithoutARootShowsNothingAndResumingItOnlyLogs) {
    Testing::ExpectLogged("ResumeAnimation: Cannot find ObjectName \"\" for event \"resume\"");
    Server.Serve("/Assets/AssetList.txt", "Bare\n");
    Server.Serve("/Assets/Required/AssetList.txt", "");
    // Bench is neither AnimRoot nor SceneRoot, so the scene loads but the viewer finds nothing in
    // it to control.
    Server.Serve("/Assets/Bare.kelvo3d", PackScene("Bare", R"({"name":"Bench"})"));
    MainGUI& gui = Open();
    gui.AssetListDropdown->SetValue(0);
    gui.LoadButton->Click();
    ASSERT_TRUE(Testing::AwaitNetwork([&] { return gui.GetSceneController().IsLoaded(); }));
    EXPECT_FALSE(gui.AnimationPanel->IsActiveSelf());
    EXPECT_TRUE(gui.EventListDropdown->GetOptions().empty());
    // Capturing starts only now, so the list below holds the errors of this click and none from
    // the loading.
    Testing::LogCapture log;
    gui.ResumeButton->Click();
    EXPECT_THAT(log.Errors(), ElementsAre(testing::HasSubstr("Cannot find ObjectName")));
}

TEST_F(AnimationViewer, AFailedListIsEmpty) {
    // The body has two lines on purpose: read as a list, it would give two entries, so the lists
    // stay empty only if the status is heeded.
    Server.On("/Assets/AssetList.txt", {{.Status = 500, .Body = "Internal error\nTry later"}});
    MainGUI& gui = Open();
    EXPECT_TRUE(gui.GetAssetRealPathList().empty());
    EXPECT_TRUE(gui.AssetListDropdown->GetOptions().empty());
    TakeWarnings();
    TakeErrors();
}

TEST_F(AnimationViewer, KeysMoveTheTemplateAndTheCamerasHomeAndDragsTurnTheCamera) {
    auto& camera = GameObject::Create("Camera").AddComponent<Kelvo::Camera>();
    CameraController controller;
    controller.SetActiveCamera(camera);
    // This controller is a local object outside the scene, so its Update is called by hand, after
    // a frame has taken in the fed input.
    InputController input;
    input.NavigationKeyPressed += {Testing::Owner(), [&](float x, float y) { controller.MoveInitialPosition(x, y); }};
    input.AltMouse0Dragged += {Testing::Owner(), [&](Kelvo::Vector3 delta) { controller.Rotate(delta); }};
    int orbits = 0;
    input.ControleMouse0Dragged += {Testing::Owner(), [&](Kelvo::Vector3) { ++orbits; }};

    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::W, true);
    RunFrames(1);
    input.Update();
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::W, false);
    RunFrames(1);
    EXPECT_THAT(controller.GetInitialPosition(), Testing::IsNear({0, 0, -1}));
    EXPECT_THAT(camera.GetTransform().GetPosition(), Testing::IsNear({0, 0, 0})) << "the camera waits for X";
    // The key moved only the stored starting position, and Reset is what puts the camera there.
    controller.Reset();
    EXPECT_THAT(camera.GetTransform().GetPosition(), Testing::IsNear({0, 0, -1}));

    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::LeftAlt, true);
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::LeftControl, true);
    Kelvo::InputFeed::SetMouseButton(0, true);
    Kelvo::InputFeed::MoveMouse({100, 100});
    RunFrames(5);
    // The first Update with the button down fixes where the drag starts, and the next one sees 10
    // pixels to the right, which turn the camera by 1 degree.
    input.Update();
    Kelvo::InputFeed::MoveMouse({110, 100});
    RunFrames(2);
    input.Update();
    // Lets go of both keys and the button, so that nothing stays held after the test.
    Kelvo::InputFeed::ReleaseAll();
    EXPECT_EQ(orbits, 0) << "Alt with Control turns";
    EXPECT_NEAR(camera.GetTransform().GetEulerAngles().y, 1, 1e-3f);
}

} // namespace

namespace {

class AnimationViewerPicture : public Testing::DrawingTest {
protected:
    AnimationViewerPicture() : DrawingTest(640, 400) { Zemra::Zarar::Modules::RegisterTypes(); }
};

TEST_F(AnimationViewerPicture, DrawsItsControlsDownTheLeftOfTheScreen) {
    WebGLAnimViewer::MainGUI& gui = WebGLAnimViewer::BuildViewerScene();
    RunFrames(1);
    // No server feeds this viewer, so the list gets its entries by hand. The animation panel is
    // opened to have its controls in the picture too.
    gui.AssetListDropdown->AddOptions({"Titration", "Lab"});
    gui.AnimationPanel->SetActive(true);
    const Kelvo::Image& picture = Draw();
    const auto bright = [](Kelvo::Color32 pixel) { return pixel.r > 200 && pixel.g > 200 && pixel.b > 200; };
    // Counts near-white pixels instead of comparing a whole picture, so small changes of layout do
    // not break the test: more than 500 of the 256,000 must be bright.
    EXPECT_GT(Testing::CountPixels(picture, bright), 500);
    TakeWarnings();
}

// Each label keeps to its own row, so that no help text runs into the control below it.
TEST_F(AnimationViewerPicture, EveryLabelFitsItsRow) {
    WebGLAnimViewer::MainGUI& gui = WebGLAnimViewer::BuildViewerScene();
    // The argument true takes in inactive objects, so the labels of closed panels are measured as
    // well.
    for (const Ptr<ViewerLabel>& label : gui.GetGameObject().GetComponentsInChildren<ViewerLabel>(true)) {
        const Kelvo::Vector2 size = Kelvo::ScreenText::Measure(label->Area, label->Text, {.FontSize = label->FontSize});
        EXPECT_LE(size.y, label->Area.height) << label->Text;
    }
}

} // namespace
