/*
 * Starts complete labs from a document and from bundles packed in a temporary folder, then checks
 * what the player's view does in them: camera, focus, resume, media and explosions. StartLab
 * passes the document to LoadLab, which writes and packs the content, makes the assets ready and
 * only then initializes the engine; ResumeLab takes the same path with a saved document. The tests
 * act through the focus manager, notifications, the media center or the pointer, let frames pass
 * with Step, RunFor or RunUntil, and compare transforms. The navigation and camera modes given to
 * StartLab choose the behaviour under test. Whatever is fetched from the scene belongs to one
 * load, so it is fetched again after another StartLab or ResumeLab.
 */
#include "views/player/settings/CameraSettings.h"

#include "core/IoCContainer.h"
#include "engine/managers/FocusManager.h"
#include "platform/assets/BundlePacker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/components/Camera.h"
#include "platform/render/textures/Texture.h"
#include "platform/system/Screen.h"
#include "support/Downloads.h"
#include "support/EngineFixture.h"
#include "support/SceneTest.h"
#include "support/ViewlessDrivers.h"
#include "viewmodels/actions/lab/ElementActions.h"
#include "viewmodels/actions/media/MediaActions.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "views/player/cameras/CameraTextureController.h"
#include "views/player/cameras/ClassicCameraController.h"
#include "views/player/cameras/MouseLook.h"
#include "views/player/effects/ExplosionTrigger.h"
#include "views/player/hands/IHandController.h"
#include "views/player/input/Crosshair.h"
#include "views/player/media/MediaAnimation.h"
#include "views/player/settings/NavigationSettings.h"
#include "views/player/vr/IOVRCameraRig.h"
#include "views/scene/RecordingHandController.h"
#include "views/scene/base/SceneViewTypes.h"
#include "views/scene/components/QuintorElement.h"
#include "views/scene/player/HandView.h"
#include "views/scene/player/LabViewTypes.h"
#include "views/scene/player/PlayerView.h"

namespace {

using namespace Zemra::Zarar;
using Helpers::OVR::CameraControl::ClassicCameraController;
using Helpers::OVR::CameraControl::WalkingCameraController;
using Kelvo::GameObject;
using Kelvo::Vector3;
using Testing::IsNear;
using Views::PlayerView;

/// A lab whose scene comes from a bundle with its "MainCamera" and the scene's focus camera, with a beaker whose own
/// focus camera stands 1 before it, and hands from the asset "Templates".
class PlayerSettingsTest : public Testing::EngineFixture {
protected:
    // GoogleTest builds a new fixture for each test, so these registrations are made again each
    // time and are in place before a test body loads its first document.
    PlayerSettingsTest() {
        RegisterType<Testing::RecordingHandController>();
        // The viewless drivers stand in for what has no view here; the scenes' own views load them from bundles.
        Testing::RegisterViewlessDrivers(GetRegistry(), Playback);
        Views::RegisterSceneViewMappings(GetRegistry());
        Views::RegisterLabViewMappings(GetRegistry());
    }

    // The settings are written as attributes, such as NavigationMode="Classic", and must be stored
    // before LoadLab runs. With none given the lab starts in its default mode, in which the click
    // distance is infinite.
    void StartLab(const std::string& settings = {}) {
        SettingsAttributes = settings;
        // The Parameter texts work as script names: a test broadcasts PhaseCompleted with "hop" to
        // run that trigger's actions. The "intro" trigger is not broadcast here; it holds the
        // ShowMedia and Explode actions that tests find by id and hand over directly. Each
        // AssetPath is also the name of the folder that LoadLab fills, so the two have to change
        // together.
        LoadLab(R"(<Scenes><Scene Id="Lab" AssetPath="lab"><Elements>
                <Element Id="Beaker" GameObjectId="Beaker"><Triggers>
                    <NotificationTrigger Notification="PhaseCompleted" Parameter="intro"><Actions>
                        <ShowMedia Id="IntroMedia" Source="intro"/><Explode Id="Boom" Force="300"/></Actions>
                    </NotificationTrigger></Triggers></Element>
                <Element Id="Flask" GameObjectId="Flask"><Triggers>
                    <NotificationTrigger Notification="PhaseCompleted" Parameter="examine, then hop"><Actions>
                        <MoveTo Element="Flask"/><MoveTo Element="Beaker" Instantly="true"/></Actions>
                    </NotificationTrigger>
                    <NotificationTrigger Notification="PhaseCompleted" Parameter="hop"><Actions>
                        <MoveTo Element="Beaker" Instantly="true"/></Actions>
                    </NotificationTrigger>
                    <NotificationTrigger Notification="PhaseCompleted" Parameter="leave during a jump"><Actions>
                        <MoveTo Element="Beaker" Wait="false"/><Wait Duration="0.3"/><ShowScene SceneId="Hall"/>
                    </Actions></NotificationTrigger></Triggers></Element>
                </Elements></Scene><Scene Id="Hall" AssetPath="hall"/></Scenes>
            <Assets><Asset Id="Templates" AssetPath="templates"/><Asset Id="Intro" AssetPath="intro"/>
                <Asset Id="Effects" AssetPath="effects"/></Assets>
            <Player><Hands><Hand Id="RightHand" GameObjectId="RightHand" HandType="Primary"/>
                <Hand Id="LeftHand" GameObjectId="LeftHand" HandType="Secondary"/></Hands></Player>)");
    }

    /// Starts the lab again from what a checkpoint would hold now, as the program does when the learner comes back.
    void ResumeLab() {
        // The state is saved first, while the running lab still holds it; only then is the next
        // start marked as a resume and the lab loaded from the saved text. References into the old
        // scene should not be used after this call, which is why the tests copy positions and
        // rotations beforehand.
        const std::string saved = Save();
        ResumeNextStart();
        LoadLab(saved);
    }

    // The order matters. The document is loaded first, since Find needs its scenes and assets; the
    // bundles are packed after their files are written; the hand templates are changed once their
    // asset is ready; Initialize comes last, when every address and download function is set. The
    // method must return void because it uses a fatal GoogleTest assertion.
    void LoadLab(std::string_view document) {
        Load(document);
        Testing::WriteTempFile("lab/index.json", R"({"scenes":["Lab.gltf"]})");
        // Children are named by index: the root holds nodes 1, 2, 3 and 5, and node 4 hangs under
        // the beaker. Two nodes are called SceneCamera, so tests reach the second as
        // "Beaker/SceneCamera". The z axis is flipped on import: the room's focus camera at
        // [0,2,-1] stands at (0,2,1) in the engine, and the beaker's, at [2,1,-3] plus [0,0.3,1],
        // at (2,1.3,2). Their fields of view, 55 and 40, differ so that a test can tell which one
        // is in use.
        Testing::WriteTempFile("lab/Lab.gltf", R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
            "nodes":[{"name":"SceneRoot","children":[1,2,3,5]},
            {"name":"MainCamera","translation":[0,1.6,0],"extras":{"components":[{"type":"Camera"}]}},
            {"name":"SceneCamera","translation":[0,2,-1],"extras":{"components":[{"type":"Camera","FieldOfView":55}]}},
            {"name":"Beaker","translation":[2,1,-3],"children":[4],
             "extras":{"components":[{"type":"BoxCollider","Size":[0.2,0.3,0.2]}]}},
            {"name":"SceneCamera","translation":[0,0.3,1],"rotation":[-0.1274322,0.2145879,0.028251,0.9679437],
             "extras":{"components":[{"type":"Camera","FieldOfView":40}]}},
            {"name":"Flask","translation":[-2,1,-3],"extras":{"components":[{"type":"BoxCollider","Size":[0.1,0.2,0.1]},
             {"type":"QuintorElement","Type":"Element","ExaminableOption":"ForceExamine"}]}}]})");
        Testing::WriteTempFile("hall/index.json", R"({"scenes":["Hall.gltf"]})");
        // The focus camera stands well away from both cameras of the first room, at (4,2,-3) after
        // the z flip, so that a view left over from that room cannot pass for this one's.
        Testing::WriteTempFile("hall/Hall.gltf", R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
            "nodes":[{"name":"SceneRoot","children":[1,2]},
            {"name":"MainCamera","translation":[0,1.6,0],"extras":{"components":[{"type":"Camera"}]}},
            {"name":"SceneCamera","translation":[4,2,3],"extras":{"components":[{"type":"Camera"}]}}]})");
        // Each room's folder is packed into one bundle file, and the scene is pointed at it.
        // Unlike the assets below, the scenes are not downloaded here; they only get a download
        // function that serves them from the test's queue.
        for (const char* room : {"Lab", "Hall"}) {
            auto& scene = Find<ViewModels::Scene>(room);
            const std::string folder = scene.GetAssetPath();
            scene.SetUrl(Testing::WriteTempFile(std::string(room) + ".kelvo3d",
                                                Kelvo::BundlePacker::Pack((Testing::TempFolder() / folder).string())));
            // The function captures nothing from the loop, so it can run long after the loop's
            // locals are gone. The ignored bool is the second argument of the download callback.
            scene.OnDownloadFunction = {Testing::Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                            return Testing::DownloadQueue().Add(url, onCompleted);
                                        }};
        }
        Testing::WriteTempFile("templates/Hands.gltf", R"({"asset":{"version":"2.0"},"scene":0,
            "scenes":[{"nodes":[0]}],"nodes":[{"name":"Hands","children":[1,2,3]},
            {"name":"RightHand","translation":[0.2,-0.3,0.4]},{"name":"LeftHand","translation":[-0.2,-0.3,0.4]},
            {"name":"OpenSansRegular","extras":{"components":[{"type":"UIFont"}]}}]})");
        Testing::WriteTempFile("effects/Explosion_Chemical.gltf", R"({"asset":{"version":"2.0"},"scene":0,
            "scenes":[{"nodes":[0]}],"nodes":[{"name":"Explosion_Chemical"}]})");
        Testing::WriteTempFile("intro/Intro.gltf", R"({"asset":{"version":"2.0"},"scene":0,
            "scenes":[{"nodes":[0]}],"nodes":[{"name":"Intro","children":[1]},
            {"name":"Camera","translation":[0,3,-4],
                "extras":{"components":[{"type":"Camera","StereoTargetEye":"None"}]}}]})");
        // The assets take the same way as the scenes, but are also downloaded at once, because the
        // hand templates are needed before Initialize and the tests use the film and the blast
        // effect without waiting for a download.
        for (const char* name : {"Templates", "Intro", "Effects"}) {
            auto& asset = Find<ViewModels::Asset>(name);
            const std::string folder = asset.GetAssetPath();
            asset.SetUrl(Testing::WriteTempFile(folder + ".kelvo3d",
                                                Kelvo::BundlePacker::Pack((Testing::TempFolder() / folder).string())));
            asset.OnDownloadFunction = {Testing::Owner(), [](const std::string& url, bool, const auto& onCompleted) {
                                            return Testing::DownloadQueue().Add(url, onCompleted);
                                        }};
            asset.Download(false);
            // Frames have to run for the queued download to finish. Going on earlier would let
            // FindAsset below look for "Hands" in a bundle that is not there yet.
            ASSERT_TRUE(RunUntil([&] { return asset.IsReady(); }));
        }
        // The controllers go onto the template itself, before Initialize, so that hands made from
        // it bring a recording controller with them.
        for (const char* hand : {"RightHand", "LeftHand"}) {
            GetEngine()
                .FindAsset("Hands")
                ->GetTransform()
                .Find(hand)
                ->GetGameObject()
                .AddComponent<Testing::RecordingHandController>();
        }
        Initialize();
    }

    /// Drags the view round by that many pixels to the right, as the learner looks around.
    void LookAround(float pixels) {
        // The pointer is placed while the button is up, so the jump to the starting point is not
        // part of the drag. Frames run after each change, so that the press, the move and the
        // release are seen one after the other. LookAround(-150) drags from 500 to 350, which is a
        // drag to the left.
        Kelvo::InputFeed::MoveMouse({500, 500});
        Kelvo::InputFeed::SetMouseButton(0, true);
        Step(2);
        Kelvo::InputFeed::MoveMouse({500 + pixels, 500});
        Step(2);
        Kelvo::InputFeed::SetMouseButton(0, false);
        Step(2);
    }

    // These three dereference at once, so they are for a lab that has started and has a player
    // view and camera. They look the objects up on each call, and so give the current ones after a
    // resume.
    PlayerView& GetPlayerView() const { return *PlayerView::Of(GetEngine()); }
    GameObject& GetPlayerObject() const { return *GetPlayerView().GetGameObject(); }
    Kelvo::Camera& GetCamera() const { return *GetPlayerView().GetCamera(); }
};

// Without settings the player points at things instead of walking, so its reach is infinite. The
// test follows the scene's camera into the player and back out again when the player is hidden.
TEST_F(PlayerSettingsTest, PointingPlayerSeesThroughTheScenesCameraAndReachesEverything) {
    StartLab();
    PlayerView& view = GetPlayerView();
    EXPECT_EQ(view.GetClickDistance(), Kelvo::Mathf::Infinity);
    EXPECT_EQ(GetCamera().GetGameObject().GetName(), "MainCamera");
    EXPECT_EQ(GetCamera().GetTransform().GetParent(), &GetPlayerObject().GetTransform());
    // The mask has every bit set except bit 29, so the player's camera draws all layers but that
    // one.
    EXPECT_EQ(GetCamera().CullingMask, ~(1 << 29));
    // The template's rig and walking are gone; its camera controller, with open limits, stays.
    EXPECT_FALSE(GetPlayerObject().GetComponentInChildren<IOVRCameraRig>(true));
    EXPECT_FALSE(GetPlayerObject().GetComponentInChildren<IOVRPlayerController>(true));
    const auto controller = Cast<WalkingCameraController>(view.GetCameraController());
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->MaximumY, 50);
    EXPECT_EQ(controller->CameraTarget, &GetCamera().GetTransform());
    EXPECT_TRUE(view.GetCameraSetting().IsMainCameraInitialized());
    EXPECT_THAT(view.GetPlayerEyeWorldPosition(), IsNear(GetCamera().GetTransform().GetPosition()));

    // Hidden, the player gives the camera back to the scene, at the scene's focus camera.
    GetEngine().GetPlayer()->Hide();
    // Hiding takes the camera away from the setting: asking for it now is an error with a fixed
    // message, not a null result.
    EXPECT_FALSE(view.GetCameraSetting().IsMainCameraInitialized());
    EXPECT_THAT(Testing::FailureOf([&] { view.GetCameraSetting().GetCamera(); }),
                testing::HasSubstr("Player has not been shown (Player is shown after Scene, to avoid black screen)"));
    const Ptr<GameObject> camera = GameObject::Find("MainCamera");
    ASSERT_TRUE(camera);
    // The bundle has this camera at z = -1; the import flips it to 1. The start position of
    // MainCamera itself, (0,1.6,0), would show that the camera was not moved to the focus camera.
    EXPECT_THAT(camera->GetTransform().GetPosition(), IsNear({0, 2, 1}));
}

// The factor is 18 divided by the field of view, times a number chosen by the screen's height in
// inches: 0.85 below 4, 1.1 from 4 to below 8, and 1.25 from 8 up. At a field of view of 60 that
// gives 0.255, 0.33 and 0.375.
TEST_F(PlayerSettingsTest, TheTabletSitsNearerOnAWideViewAndFartherOnALargeScreen) {
    StartLab();
    Interfaces::ICameraSetting& setting = GetPlayerView().GetCameraSetting();
    GetCamera().FieldOfView = 60;
    struct Case {
        float Inches;
        float Factor;
    };
    const int height = Kelvo::Screen::GetHeight();
    // The cases lie on both sides of each boundary. Dividing a whole pixel height by 4 or 8 is
    // exact in floating point, so those two fall right on the boundary and show that it belongs to
    // the upper band.
    for (const Case& test : std::vector<Case>{{3.9f, 0.85f}, {4, 1.1f}, {5, 1.1f}, {7.99f, 1.1f}, {8, 1.25f}}) {
        Kelvo::Screen::SetDpi(static_cast<float>(height) / test.Inches);
        EXPECT_NEAR(setting.GetKivtabScaleFactor(), 18.0f / 60 * test.Factor, 1e-4f) << test.Inches;
    }
    // A density of zero gives no size in inches; such a screen counts as a large one, with the
    // factor 1.25.
    Kelvo::Screen::SetDpi(0);
    EXPECT_NEAR(setting.GetKivtabScaleFactor(), 18.0f / 60 * 1.25f, 1e-4f);
    Kelvo::Screen::SetDpi(static_cast<float>(height) / 5);
    // At 5 inches the third coordinate is the middle band's scale, 18 / 60 * 1.1 = 0.33, so this
    // check depends on the density set just above.
    EXPECT_THAT(setting.GetKivtabActiveViewportCoordinates(), IsNear({0.36f, 0.5f, 0.33f}));
    EXPECT_EQ(setting.GetDefaultPlayerHeight(), Kelvo::Mathf::MaxValue);
}

TEST_F(PlayerSettingsTest, WalkingPlayerReachesThreeMetresAndTellsWhereItWent) {
    StartLab(R"(NavigationMode="Walking")");
    PlayerView& view = GetPlayerView();
    EXPECT_EQ(view.GetClickDistance(), 3);
    const Ptr<IOVRPlayerController> walker = GetPlayerObject().GetComponentInChildren<IOVRPlayerController>(true);
    ASSERT_TRUE(walker);
    GetPlayerObject().GetTransform().SetPosition({1, 0, 2});
    // Moving the transform alone does not stand for a walk here: the test raises the walker's own
    // event, and the player's model then holds the new position.
    walker->PlayerPositionChanged(GetPlayerObject());
    EXPECT_EQ(GetEngine().GetPlayer()->GetCurrentPosition(), (Model::Vector3{1, 0, 2}));
    // A walking player on a flat screen cannot ride another camera; with a headset the same call
    // works, as a later test shows.
    EXPECT_THROW(view.AttachToCamera(GetCamera()), NotImplementedException);

    // The crosshair hangs on the eye while the player is shown, and stays with the player when the scene takes
    // its camera back.
    const Ptr<Dependencies::OVR::Scripts::Crosshair> crosshair = view.GetCrosshair();
    ASSERT_TRUE(crosshair);
    // The reference to the eye is taken while the camera is still the player's. After the hide it
    // still names the same transform, now back in the scene, and the crosshair must no longer hang
    // under it.
    Kelvo::Transform& eye = GetCamera().GetTransform();
    ASSERT_TRUE(crosshair->GetCrosshairHolder());
    EXPECT_TRUE(crosshair->GetCrosshairHolder()->GetTransform().IsChildOf(eye));
    GetEngine().GetPlayer()->Hide();
    EXPECT_FALSE(crosshair->GetCrosshairHolder()->GetTransform().IsChildOf(eye));
}

/// Walking, the learner's feet take them to a bench: a focus that the content asks for (its move to a bench) ends at
/// once where the learner stands, so a task that waits for it goes on.
TEST_F(PlayerSettingsTest, WalkingAFocusEndsAtOnceWhereTheLearnerStands) {
    StartLab(R"(NavigationMode="Walking")");
    RunFor(0.5);
    // A copy, not a reference: it is compared with the live position at the end, after one more
    // stretch of time in which a flight started by mistake would show.
    const Kelvo::Vector3 eye = GetCamera().GetTransform().GetPosition();
    bool isDone = false;
    auto& beaker = Find<ViewModels::Element>("Beaker");
    GetEngine().GetFocusManager()->Focus(&beaker, false, {Testing::Owner(), [&] { isDone = true; }});
    Step();
    EXPECT_TRUE(isDone);
    EXPECT_TRUE(beaker.IsFocused());
    EXPECT_FALSE(GetPlayerView().GetCameraController()->IsCameraAnimating);
    RunFor(1);
    EXPECT_THAT(GetCamera().GetTransform().GetPosition(), IsNear(eye));
}

// Follows one flight from start to end: the flag and the callback must agree with the camera, so
// the callback may not come at the start, nor after 0.5, but has to come within 1 more.
TEST_F(PlayerSettingsTest, ClassicFocusFliesToTheFocusCameraAndFinishesOnlyOnArrival) {
    StartLab(R"(NavigationMode="Classic")");
    PlayerView& view = GetPlayerView();
    EXPECT_EQ(GetPlayerObject().GetName(), "PlayerStub");
    ASSERT_TRUE(Cast<ClassicCameraController>(view.GetCameraController()));
    // The show put the camera at the scene's focus camera at once.
    EXPECT_THAT(GetCamera().GetTransform().GetPosition(), IsNear({0, 2, 1}));

    auto& focus = *GetEngine().GetFocusManager();
    bool isDone = false;
    focus.Focus(&Find<ViewModels::Element>("Beaker"), false, {Testing::Owner(), [&] { isDone = true; }});
    Step();
    EXPECT_TRUE(view.GetCameraController()->IsCameraAnimating);
    // During the flight the pointer is reported at minus infinity, which keeps clicks off the
    // scene; the last check makes sure that it comes back.
    EXPECT_EQ(view.GetInputPosition().x, -Kelvo::Mathf::Infinity);
    RunFor(0.5);
    EXPECT_FALSE(isDone);
    ASSERT_TRUE(RunUntil([&] { return isDone; }, 1));
    const Ptr<GameObject> beakerCamera = GameObject::Find("Beaker/SceneCamera");
    ASSERT_TRUE(beakerCamera);
    // The camera ends at (2,1.3,2), the beaker's position plus its camera's flipped offset, and
    // takes over that camera's field of view of 40 in place of the room's 55.
    EXPECT_THAT(GetCamera().GetTransform().GetPosition(), IsNear(beakerCamera->GetTransform().GetPosition()));
    EXPECT_FLOAT_EQ(GetCamera().FieldOfView, 40);
    EXPECT_NE(view.GetInputPosition().x, -Kelvo::Mathf::Infinity);
}

/// A learner who looked around, went to the beaker and stopped there comes back to the view they left: the look that
/// the checkpoint keeps is the beaker's, not the one before the way there. A look around at the beaker is kept too.
TEST_F(PlayerSettingsTest, AResumedLabLooksWhereTheLearnerLastLooked) {
    // The size holds every pointer position that the two look-arounds use: 350 to 700 across, at a
    // height of 500.
    Kelvo::Screen::SetSize(1280, 1000);
    StartLab(R"(NavigationMode="Classic")");
    // Rotations are compared by the angle between them, since one and the same view can have
    // different Euler angles or a quaternion of the opposite sign. The lambda fetches the camera
    // anew on each call, so it also works after a resume.
    const auto expectTheView = [this](const std::string& when, Vector3 position, Kelvo::Quaternion rotation) {
        const Kelvo::Transform& eye = GetCamera().GetTransform();
        EXPECT_THAT(eye.GetPosition(), IsNear(position, 1e-3f)) << when;
        EXPECT_LT(Kelvo::Quaternion::Angle(eye.GetRotation(), rotation), 0.5f)
            << when << ": the view is turned to " << eye.GetEulerAngles().ToString() << " from "
            << rotation.EulerAngles().ToString();
    };
    LookAround(200);

    auto& focus = *GetEngine().GetFocusManager();
    focus.Focus(&Find<ViewModels::Element>("Beaker"), false);
    // This focus has no callback, so its end is read from the focus manager. Saving before the end
    // would keep a view from somewhere along the way.
    ASSERT_TRUE(RunUntil([&] { return !focus.IsFocusInProgress(); }, 2));
    const Kelvo::Transform& beakerCamera = GameObject::Find("Beaker/SceneCamera")->GetTransform();
    expectTheView("at the beaker", beakerCamera.GetPosition(), beakerCamera.GetRotation());
    // Position and rotation are copied here, as ResumeLab replaces the lab that they come from.
    const Vector3 atTheBeaker = GetCamera().GetTransform().GetPosition();
    const Kelvo::Quaternion beakersView = GetCamera().GetTransform().GetRotation();
    ResumeLab();
    RunFor(1);
    expectTheView("resumed at the beaker", atTheBeaker, beakersView);

    LookAround(-150);
    const Kelvo::Quaternion lookedAround = GetCamera().GetTransform().GetRotation();
    // Makes sure the drag really turned the view; otherwise the next resume would pass by
    // returning to the beaker's own look.
    ASSERT_GT(Kelvo::Quaternion::Angle(lookedAround, beakersView), 5);
    ResumeLab();
    RunFor(1);
    expectTheView("resumed after a look around", atTheBeaker, lookedAround);
    // Saves straight from the resumed lab, with nothing done in between. A resume that showed the
    // right view but did not keep it for the next checkpoint would fail here.
    ResumeLab();
    RunFor(1);
    expectTheView("resumed once more", atTheBeaker, lookedAround);
}

TEST_F(PlayerSettingsTest, AResumedLabLooksWhereATurnWithoutAJumpLeftTheView) {
    // Roads that turn the view without flying the camera anywhere.
    const std::vector<std::pair<std::string, std::function<void()>>> turns = {
        {"the keyboard's turn towards a selected element",
         [this] { GetEngine().GetFocusManager()->LightFocus(&Find<ViewModels::Element>("Beaker")); }},
        {"the examine tilt",
         [this] { GetEngine().GetFocusManager()->Focus(&Find<ViewModels::Element>("Flask"), false); }},
    };
    for (const auto& [road, turn] : turns) {
        // Each road gets a new lab, so the view left by the road before it cannot help or spoil
        // the next one.
        StartLab(R"(NavigationMode="Classic")");
        const Kelvo::Quaternion roomView = GetCamera().GetTransform().GetRotation();
        turn();
        // The turn has to be over before the view is copied and saved; the resumed view is
        // compared with this final one.
        RunFor(1.2f);
        const Kelvo::Transform& eye = GetCamera().GetTransform();
        const Kelvo::Quaternion turned = eye.GetRotation();
        // Guards against a turn that did nothing: an untouched room view would survive the resume
        // and prove nothing about turns.
        ASSERT_GT(Kelvo::Quaternion::Angle(turned, roomView), 5) << road;
        const Vector3 where = eye.GetPosition();
        ResumeLab();
        RunFor(1);
        const Kelvo::Transform& resumed = GetCamera().GetTransform();
        EXPECT_THAT(resumed.GetPosition(), IsNear(where, 1e-3f)) << road;
        EXPECT_LT(Kelvo::Quaternion::Angle(resumed.GetRotation(), turned), 0.5f)
            << road << ": resumed, the view is turned to " << resumed.GetEulerAngles().ToString() << " from "
            << turned.EulerAngles().ToString();
    }
}

// In a headset the rig stays, and the camera follows its centre eye. To ride another camera the
// whole player object moves, not the camera alone, so the test measures the player object.
TEST_F(PlayerSettingsTest, HeadsetPlayerKeepsItsRigAndCanRideAnotherCamera) {
    StartLab(R"(CameraMode="OculusRift" NavigationMode="Walking")");
    PlayerView& view = GetPlayerView();
    const Ptr<IOVRCameraRig> rig = GetPlayerObject().GetComponentInChildren<IOVRCameraRig>(true);
    ASSERT_TRUE(rig);
    Step(2);
    EXPECT_THAT(GetCamera().GetTransform().GetPosition(), IsNear(rig->GetCenterEyeAnchor()->GetPosition()));

    GameObject& other = GameObject::Create("MediaCamera");
    other.GetTransform().SetPosition({5, 1, 5});
    const Vector3 before = GetPlayerObject().GetTransform().GetPosition();
    view.AttachToCamera(other.AddComponent<Kelvo::Camera>());
    Step();
    // Riding is checked after a frame, the way back without one: DetachFromCamera has to restore
    // the position before it returns.
    EXPECT_THAT(GetPlayerObject().GetTransform().GetPosition(), IsNear({5, 1, 5}));
    view.DetachFromCamera();
    EXPECT_THAT(GetPlayerObject().GetTransform().GetPosition(), IsNear(before));
}

TEST_F(PlayerSettingsTest, AMediaFromATemplateStartsAtOnceOverThePlayersViewAndGivesItBack) {
    StartLab();
    auto& mediaCenter = CastOrThrow<ViewModels::MediaCenter>(*GetEngine().GetMediaCenter());
    // ShowMedia needs a media that the media center has already made current, so the test plays
    // the action and waits for IsShowMedia before it builds the animation.
    mediaCenter.PlayMedia(Find<ViewModels::Actions::ShowMedia>("IntroMedia"));
    ASSERT_TRUE(RunUntil([&] { return mediaCenter.IsShowMedia(); }, 3));
    Kelvo::Camera& camera = GetCamera();
    // Kept because showing sets the mask to 0; the last line of the test expects exactly this
    // value again.
    const int mask = camera.CullingMask;
    const auto animation = Make<Views::MediaAnimation::StandardAnimation>(GetEngine(), mediaCenter, true);
    animation->ShowMedia();
    ASSERT_TRUE(animation->GetAnimRoot());
    EXPECT_EQ(animation->GetAnimRoot()->GetName(), "AnimRoot");
    EXPECT_TRUE(mediaCenter.IsMediaPlaying());
    // The player's camera draws nothing of its own over the media's.
    EXPECT_EQ(camera.CullingMask, 0);
    EXPECT_EQ(camera.Depth, 34);
    EXPECT_EQ(camera.ClearFlags, Kelvo::CameraClearFlags::Depth);
    // On a flat screen in free look the learner may look around in it.
    ASSERT_TRUE(animation->GetMouseLook());
    // Switching the mouse look off disables the component but leaves it in place, so the pointer
    // can still be read in the next check.
    animation->ToggleMouseLook(false);
    EXPECT_FALSE(animation->GetMouseLook()->IsEnabled());

    // A weak reference does not keep the object alive: it turns empty once the object is
    // destroyed, which the test checks a frame after the hide.
    const Weak<GameObject> root = animation->GetAnimRoot();
    animation->HideMedia();
    Step();
    EXPECT_FALSE(root);
    EXPECT_FALSE(mediaCenter.IsMediaPlaying());
    EXPECT_EQ(camera.CullingMask, mask);
}

TEST_F(PlayerSettingsTest, InAHeadsetAMediaPlaysOnAScreenBeforeThePlayer) {
    StartLab(R"(CameraMode="OculusRift" NavigationMode="Walking")");
    auto& mediaCenter = CastOrThrow<ViewModels::MediaCenter>(*GetEngine().GetMediaCenter());
    mediaCenter.PlayMedia(Find<ViewModels::Actions::ShowMedia>("IntroMedia"));
    ASSERT_TRUE(RunUntil([&] { return mediaCenter.IsShowMedia(); }, 3));
    const int mask = GetCamera().CullingMask;
    const auto cinema = Make<Views::MediaAnimation::CinemaAnimation>(GetEngine(), mediaCenter);
    cinema->ShowMedia();
    ASSERT_TRUE(cinema->GetAnimRoot());
    ASSERT_TRUE(cinema->GetRenderTexture());
    // The texture and the screen share one shape: 640 by 360 is 16 to 9, like the screen's scale
    // of 16 and 9. A change to only one of them would stretch the picture.
    EXPECT_EQ(cinema->GetRenderTexture()->GetWidth(), 640);
    EXPECT_EQ(cinema->GetRenderTexture()->GetHeight(), 360);
    const Weak<GameObject> screen = cinema->GetCinemaScreen();
    ASSERT_TRUE(screen);
    EXPECT_THAT(screen->GetTransform().GetLocalScale(), IsNear({16, 1, 9}));
    EXPECT_EQ(screen->GetLayer(), 19);
    // Without a parent the screen stands still in the room and does not turn along with the
    // learner's head.
    EXPECT_FALSE(screen->GetTransform().GetParent());
    // The player's camera has to have layer 19 in its mask to see the screen. Showing may add it,
    // so the mask saved above must be back after the hide.
    EXPECT_TRUE(GetCamera().SeesLayer(19));
    const Ptr<Kelvo::Camera> mediaCamera = cinema->GetAnimRoot()->GetComponentInChildren<Kelvo::Camera>(true);
    ASSERT_TRUE(mediaCamera);
    EXPECT_TRUE(mediaCamera->GetComponent<Components::CameraTextureController>());

    cinema->HideMedia();
    Step();
    EXPECT_FALSE(screen);
    EXPECT_EQ(GetCamera().CullingMask, mask);
}

TEST_F(PlayerSettingsTest, InAHeadsetACinemaHiddenBeforeItPlayedLeavesTheCrosshairOnItsLayer) {
    StartLab(R"(CameraMode="OculusRift" NavigationMode="Walking")");
    const Ptr<Dependencies::OVR::Scripts::Crosshair> crosshair = Views::PlayerView::Of(GetEngine())->GetCrosshair();
    ASSERT_TRUE(crosshair);
    const Ptr<GameObject> mark = crosshair->GetCrosshairObject();
    ASSERT_TRUE(mark);
    const int layer = mark->GetLayer();
    // With a layer of 0 the test could not tell a layer that was left alone from one overwritten
    // with an unset zero.
    ASSERT_NE(layer, 0);
    auto& mediaCenter = CastOrThrow<ViewModels::MediaCenter>(*GetEngine().GetMediaCenter());
    const auto never = Make<Views::MediaAnimation::CinemaAnimation>(GetEngine(), mediaCenter);
    // This animation was not shown, so it has no earlier layer of the crosshair to put back, and
    // its hide must leave the crosshair alone.
    never->HideMedia();
    EXPECT_EQ(mark->GetLayer(), layer);

    mediaCenter.PlayMedia(Find<ViewModels::Actions::ShowMedia>("IntroMedia"));
    ASSERT_TRUE(RunUntil([&] { return mediaCenter.IsShowMedia(); }, 3));
    const auto cinema = Make<Views::MediaAnimation::CinemaAnimation>(GetEngine(), mediaCenter);
    cinema->ShowMedia();
    // A real show moves the crosshair to the cinema's layer, 19, and the hide after it restores
    // the layer from before. Together with the case above this covers a hide both with and without
    // a show.
    EXPECT_EQ(mark->GetLayer(), 19);
    cinema->HideMedia();
    EXPECT_EQ(mark->GetLayer(), layer);
}

TEST_F(PlayerSettingsTest, InAHeadsetTheLearnerRidesTheCameraOfAStandardMedia) {
    StartLab(R"(CameraMode="OculusRift" NavigationMode="Walking")");
    auto& mediaCenter = CastOrThrow<ViewModels::MediaCenter>(*GetEngine().GetMediaCenter());
    mediaCenter.PlayMedia(Find<ViewModels::Actions::ShowMedia>("IntroMedia"));
    ASSERT_TRUE(RunUntil([&] { return mediaCenter.IsShowMedia(); }, 3));
    const Vector3 before = GetPlayerObject().GetTransform().GetPosition();
    const auto animation = Make<Views::MediaAnimation::StandardAnimation>(GetEngine(), mediaCenter, true);
    animation->ShowMedia();
    Step();
    const Ptr<Kelvo::Camera> mediaCamera = animation->GetAnimRoot()->GetComponentInChildren<Kelvo::Camera>(true);
    ASSERT_TRUE(mediaCamera);
    // The film's own camera is switched off while the learner rides it; the player's camera takes
    // over its place, so only the position of the film's camera is used.
    EXPECT_FALSE(mediaCamera->IsEnabled());
    EXPECT_THAT(GetPlayerObject().GetTransform().GetPosition(), IsNear(mediaCamera->GetTransform().GetPosition()));
    // A headset looks around by itself; no mouse look is added.
    EXPECT_FALSE(animation->GetMouseLook());
    animation->HideMedia();
    // There is no frame between the hide and this check, so the player has to be back by the time
    // HideMedia returns.
    EXPECT_THAT(GetPlayerObject().GetTransform().GetPosition(), IsNear(before));
}

TEST_F(PlayerSettingsTest, ClassicExamineTiltsTheViewDownAndLeavingItOnlyTiltsBack) {
    StartLab(R"(NavigationMode="Classic")");
    auto& flask = Find<ViewModels::Element>("Flask");
    // The flask's marker has ExaminableOption set to ForceExamine. The rest of the test rests on
    // that: focusing it tilts the view where focusing the beaker from the room flies.
    ASSERT_TRUE(flask.IsExaminable());
    auto& focus = *GetEngine().GetFocusManager();
    bool isDone = false;
    focus.Focus(&flask, false, {Testing::Owner(), [&] { isDone = true; }});
    Step();
    // The focus on an examined element reports its end after a single frame, while the tilt itself
    // goes on; the angle is read only after a further 0.9.
    EXPECT_TRUE(isDone);
    RunFor(0.9);
    // Euler angles may come as 0 to 360. DeltaAngle from 0 turns them into a signed angle, so 350
    // would read as -10 and a small tilt upwards would not look like a huge one down.
    EXPECT_NEAR(Kelvo::Mathf::DeltaAngle(0, GetCamera().GetTransform().GetEulerAngles().x), 30, 0.01f);
    const Vector3 examinedFrom = GetCamera().GetTransform().GetPosition();

    isDone = false;
    focus.Focus(&Find<ViewModels::Element>("Beaker"), false, {Testing::Owner(), [&] { isDone = true; }});
    RunFor(0.9);
    EXPECT_TRUE(isDone);
    // From the examined flask, a focus on the beaker does not fly to the beaker's camera: the
    // position stays, and only the tilt of 30 goes back, here to below 25.
    EXPECT_THAT(GetCamera().GetTransform().GetPosition(), IsNear(examinedFrom));
    EXPECT_LT(std::abs(Kelvo::Mathf::DeltaAngle(0, GetCamera().GetTransform().GetEulerAngles().x)), 25);
}

/// The view ends where the latest jump or turn leads, even when a slower turn that came before it is still under way.
TEST_F(PlayerSettingsTest, AJumpOrTurnEndsWhereItLeadsThoughAnEarlierTurnWasUnderWay) {
    struct Road {
        std::string Name;
        std::function<void()> Before;
        std::string Script;
        // False for a road that starts from the examined flask: leaving it only tilts back, so the
        // view ends at the room's camera, although the focus is on the beaker in every case.
        bool EndsAtTheBeaker;
    };
    const std::vector<Road> roads = {
        {"the examine tilt, then an instant move on to the beaker", [] {}, "examine, then hop", false},
        {"the keyboard's turn towards the flask, then an instant move to the beaker",
         [this] { GetEngine().GetFocusManager()->LightFocus(&Find<ViewModels::Element>("Flask")); }, "hop", true},
        {"a look around, the free look's turn back to the room's view, then an instant move to the beaker",
         [this] {
             LookAround(300);
             GetEngine().GetPlayer()->ResetCamera();
         },
         "hop", true},
    };
    for (const Road& road : roads) {
        StartLab(R"(NavigationMode="Classic")");
        const Kelvo::Transform& eye = GetCamera().GetTransform();
        const Vector3 roomPosition = eye.GetPosition();
        const Kelvo::Quaternion roomView = eye.GetRotation();
        road.Before();
        // A few frames let the earlier turn begin without letting it finish, so that the broadcast
        // move really meets a motion under way.
        Step(3);
        GetEngine().BroadcastNotification(Model::Enums::Notification::PhaseCompleted, road.Script);
        RunFor(1.2f);
        const Kelvo::Transform& beakerCamera = GameObject::Find("Beaker/SceneCamera")->GetTransform();
        // The room's values were copied before the road began. The beaker's are read from its
        // camera, so the expected end follows the scene data and is not repeated as numbers.
        const Vector3 position = road.EndsAtTheBeaker ? beakerCamera.GetPosition() : roomPosition;
        const Kelvo::Quaternion rotation = road.EndsAtTheBeaker ? beakerCamera.GetRotation() : roomView;
        EXPECT_EQ(GetEngine().GetFocusManager()->GetFocusedObject(), &Find<ViewModels::Element>("Beaker")) << road.Name;
        EXPECT_THAT(eye.GetPosition(), IsNear(position, 1e-3f)) << road.Name;
        EXPECT_LT(Kelvo::Quaternion::Angle(eye.GetRotation(), rotation), 0.5f)
            << road.Name << ": the view is turned to " << eye.GetEulerAngles().ToString() << " from "
            << rotation.EulerAngles().ToString();
    }
}

/// The turn back to the saved look outlasts the resume's own jump to the saved focus, and no more: a move that comes
/// while it is still turning ends where it leads, and that is the look kept for the next resume.
TEST_F(PlayerSettingsTest, AMoveJustAfterAResumeEndsWhereItLeads) {
    const std::vector<std::pair<std::string, std::function<void()>>> moves = {
        {"an instant move that the lab makes",
         [this] { GetEngine().BroadcastNotification(Model::Enums::Notification::PhaseCompleted, "hop"); }},
        {"a flight to an element, as a click on it starts",
         [this] { GetEngine().GetFocusManager()->Focus(&Find<ViewModels::Element>("Beaker"), false); }},
    };
    Kelvo::Screen::SetSize(1280, 1000);
    for (const auto& [road, move] : moves) {
        StartLab(R"(NavigationMode="Classic")");
        LookAround(200);
        const Kelvo::Quaternion lookedAround = GetCamera().GetTransform().GetRotation();
        ResumeLab();
        Step(3);
        const Kelvo::Transform& eye = GetCamera().GetTransform();
        // Only meaningful while the resume is still turning back: the view must still be more than
        // 1 degree from the saved look when the move comes in. If the turn ended sooner, the test
        // would no longer cover the overlap and stops here.
        ASSERT_GT(Kelvo::Quaternion::Angle(eye.GetRotation(), lookedAround), 1) << road << ": no turn under way";
        move();
        RunFor(1.2f);
        const Kelvo::Transform& beakerCamera = GameObject::Find("Beaker/SceneCamera")->GetTransform();
        EXPECT_THAT(eye.GetPosition(), IsNear(beakerCamera.GetPosition(), 1e-3f)) << road;
        EXPECT_LT(Kelvo::Quaternion::Angle(eye.GetRotation(), beakerCamera.GetRotation()), 0.5f)
            << road << ": the view is turned to " << eye.GetEulerAngles().ToString() << " from "
            << beakerCamera.GetEulerAngles().ToString();
        const Model::Vector2 kept = GetEngine().GetPlayer()->GetCurrentLookAngle();
        // The kept look is a pair of angles in degrees, X for up and down and Y for left and
        // right. The rotation is rebuilt from them with no roll and compared as an angle, like the
        // view itself.
        EXPECT_LT(Kelvo::Quaternion::Angle(Kelvo::Quaternion::Euler(kept.X, kept.Y, 0), beakerCamera.GetRotation()),
                  0.5f)
            << road << ": kept " << kept.X << ", " << kept.Y;
    }
}

/// A turn towards an element that a jump cuts short still tells whoever asked for it that it is over, once, so that
/// what waits for the turn (the keyboard's hover on the element turned to) is put back.
TEST_F(PlayerSettingsTest, ATurnTowardsAnElementThatAJumpCutsShortStillReportsItsEnd) {
    StartLab(R"(NavigationMode="Classic")");
    // A counter and not a flag: a second report, for example one from the jump and one from the
    // turn's own end, would make it 2 and fail the test.
    int ended = 0;
    GetEngine().GetFocusManager()->LightFocus(&Find<ViewModels::Element>("Flask"),
                                              {Testing::Owner(), [&] { ++ended; }});
    Step(3);
    ASSERT_EQ(ended, 0) << "the turn is still under way";
    GetEngine().BroadcastNotification(Model::Enums::Notification::PhaseCompleted, "hop");
    RunFor(1.2f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(GetEngine().GetFocusManager()->GetFocusedObject(), &Find<ViewModels::Element>("Beaker"));
}

/// A change of room stops every motion of the room left, the jump under way among them: in the next room the camera
/// stands at that room's view, no longer moving, and the focus and the clicks are free again.
TEST_F(PlayerSettingsTest, ARoomChangeDuringAJumpLeavesTheCameraAndTheFocusFreeInTheNextRoom) {
    StartLab(R"(NavigationMode="Classic")");
    PlayerView& view = GetPlayerView();
    auto& focus = *GetEngine().GetFocusManager();
    GetEngine().BroadcastNotification(Model::Enums::Notification::PhaseCompleted, "leave during a jump");
    // The script starts a jump without waiting for it, waits 0.3 and then changes the room. At 0.2
    // the jump is flying and the room has not changed yet. As a jump takes longer than 0.5, the
    // change falls in the middle of it.
    RunFor(0.2f);
    ASSERT_TRUE(view.GetCameraController()->IsCameraAnimating) << "the jump to the beaker is on its way";
    ASSERT_TRUE(RunUntil([&] { return GetEngine().GetScenes()->GetCurrentSceneId() == "Hall"; }, 5));
    // The new scene becomes current before its player need be visible, so both are waited for in
    // turn. The extra time afterwards would let a motion left from the first room move the camera
    // away from the expected place.
    ASSERT_TRUE(RunUntil([&] { return view.IsPlayerShown(); }, 5));
    RunFor(1);
    EXPECT_FALSE(view.GetCameraController()->IsCameraAnimating);
    EXPECT_FALSE(focus.IsFocusInProgress());
    EXPECT_NE(view.GetInputPosition().x, -Kelvo::Mathf::Infinity) << "clicks are taken";
    EXPECT_THAT(GetCamera().GetTransform().GetPosition(), IsNear({4, 2, -3}, 1e-3f));

    bool isDone = false;
    focus.Focus(&Find<ViewModels::Scene>("Hall"), false, {Testing::Owner(), [&] { isDone = true; }});
    // The flags alone could look free while the focus manager still waits for the old jump. A
    // whole focus with its callback shows that new requests get through.
    EXPECT_TRUE(RunUntil([&] { return isDone; }, 2)) << "a focus in the next room finishes";
}

/// An element beside the blast, with the collider that physics pushes it by.
GameObject& AddLooseElement(const std::string& name, Vector3 position, bool isStatic) {
    GameObject& element = GameObject::Create(name);
    element.GetTransform().SetPosition(position);
    auto& marker = element.AddComponent<QuintorElement>();
    marker.Type = QuintorElement::ElementTypes::Element;
    marker.IsStatic = isStatic;
    auto& shape = GameObject::Create("PhysicCollider", element.GetTransform()).AddComponent<Kelvo::BoxCollider>();
    // The collider starts switched off, so a test can see the blast switch it on for the flight
    // and off again at the end.
    shape.SetEnabled(false);
    element.AddComponent<Kelvo::BoxCollider>();
    return element;
}

using LabEffectsTest = PlayerSettingsTest;

// The bomb stands at x = 0 with three elements around it: a loose one 0.5 to its right, a static
// one 0.5 to its left and a loose one 4 away. Only the first may be thrown; the second is held by
// its marker, the third is out of reach.
TEST_F(LabEffectsTest, AnExplosionThrowsLooseElementsAwayAndCleansUpAfterIt) {
    StartLab();
    GameObject& bomb = GameObject::Create("Bomb");
    bomb.GetTransform().SetPosition({0, 1, 5});
    GameObject& loose = AddLooseElement("Loose", {0.5f, 1, 5}, false);
    GameObject& fixed = AddLooseElement("Fixed", {-0.5f, 1, 5}, true);
    GameObject& far = AddLooseElement("Far", {0, 1, 9}, false);
    bomb.AddComponent<Helpers::Ploma::ExplosionTrigger>().Explode(&Find<ViewModels::Actions::ExplodeAction>("Boom"));
    // The bomb goes away right after the blast, so the effect, the throw and the later clean-up
    // must all work without the object that started them.
    bomb.Destroy();
    EXPECT_TRUE(GameObject::Find("Explosion_Chemical(Clone)"));
    EXPECT_TRUE(loose.GetComponent<Kelvo::Rigidbody>());
    EXPECT_FALSE(fixed.GetComponent<Kelvo::Rigidbody>());
    EXPECT_FALSE(far.GetComponent<Kelvo::Rigidbody>());
    RunFor(1);
    // The element began at x = 0.5, to the right of the bomb, so a growing x means that it was
    // pushed away from the blast.
    EXPECT_GT(loose.GetTransform().GetPosition().x, 0.6f);
    EXPECT_TRUE(loose.GetTransform().Find("PhysicCollider")->GetComponent<Kelvo::Collider>()->IsEnabled());

    // By now 5.2 have passed since the blast: the throw has ended, with the rigid body removed and
    // the collider off, while the effect is still there. At 8.4 the effect must be gone too, so
    // the two have separate lifetimes.
    RunFor(4.2);
    EXPECT_FALSE(loose.GetComponent<Kelvo::Rigidbody>());
    EXPECT_FALSE(loose.GetTransform().Find("PhysicCollider")->GetComponent<Kelvo::Collider>()->IsEnabled());
    EXPECT_TRUE(GameObject::Find("Explosion_Chemical(Clone)"));
    RunFor(3.2);
    EXPECT_FALSE(GameObject::Find("Explosion_Chemical(Clone)"));
    EXPECT_THAT(Playback, testing::Contains(testing::HasSubstr("Explode")));
}

TEST_F(LabEffectsTest, ASecondBlastWhileTheFirstStillThrowsKeepsItsElementsFlyingToTheirEnd) {
    StartLab();
    GameObject& loose = AddLooseElement("Loose", {0.5f, 1, 5}, false);
    // The position comes in by value and each bomb has its own name. The second one is placed 0.5
    // to the left of wherever the element has flown to, so that it pushes the same way again.
    const auto blast = [&](const std::string& name, Vector3 at) {
        GameObject& bomb = GameObject::Create(name);
        bomb.GetTransform().SetPosition(at);
        bomb.AddComponent<Helpers::Ploma::ExplosionTrigger>().Explode(
            &Find<ViewModels::Actions::ExplodeAction>("Boom"));
        bomb.Destroy();
    };
    // Looks the collider up on each call, so each check reads the state of that moment.
    const auto collider = [&] { return loose.GetTransform().Find("PhysicCollider")->GetComponent<Kelvo::Collider>(); };
    blast("First", {0, 1, 5});
    RunFor(2);
    blast("Second", loose.GetTransform().GetPosition() - Vector3{0.5f, 0, 0});
    // The first blast's time is up, and the second's is not: the element is still on its way.
    RunFor(3.2);
    // The time is 5.2 after the first blast, when a single throw is over, but only 3.2 after the
    // second. The end of the first must not take the body away or switch the collider off.
    EXPECT_TRUE(loose.GetComponent<Kelvo::Rigidbody>());
    EXPECT_TRUE(collider()->IsEnabled());
    const Vector3 before = loose.GetTransform().GetPosition();
    RunFor(0.5);
    EXPECT_GT(Vector3::Distance(before, loose.GetTransform().GetPosition()), 0.05f);
    // At the end of the second it comes to rest, as after one blast, with its collider off again as it was.
    RunFor(1.6);
    // Now 7.3 after the first blast and 5.3 after the second, so the second throw is over as well.
    // The collider must be off, as before both blasts, and not on, as the second blast found it.
    EXPECT_FALSE(loose.GetComponent<Kelvo::Rigidbody>());
    EXPECT_FALSE(collider()->IsEnabled());
    RunFor(3.2);
    EXPECT_FALSE(GameObject::Find("Explosion_Chemical(Clone)"));
}

} // namespace

/// Free look starts in a scene that is already shown: the zoom range is that scene's focus camera's from the start, so
/// that raising the tablet, which resets the zoom, leaves the view as wide as it was; a jump then takes the focus
/// camera's range.
TEST_F(PlayerSettingsTest, TheViewKeepsTheScenesFieldOfViewWhenTheZoomIsReset) {
    StartLab(R"(NavigationMode="Classic")");
    RunFor(1);
    const Ptr<MouseLook> look = GetCamera().GetGameObject().GetComponent<MouseLook>();
    ASSERT_TRUE(look);
    ASSERT_FLOAT_EQ(GetCamera().FieldOfView, 55) << "the scene's focus camera";
    // ZoomedOutFOV is the width that a reset returns to. It has to match the 55 of the room's
    // focus camera already at the start, before any jump has set it.
    EXPECT_FLOAT_EQ(look->ZoomedOutFOV, 55);
    look->ResetZoom();
    RunFor(0.5);
    EXPECT_FLOAT_EQ(GetCamera().FieldOfView, 55) << "the reset the tablet's rise makes";

    GetEngine().GetFocusManager()->Focus(&Find<ViewModels::Element>("Beaker"), false);
    RunFor(2);
    // The jump must move the range along with the camera. With 55 left in ZoomedOutFOV, the reset
    // below would widen the beaker's view from 40 back to the room's.
    EXPECT_FLOAT_EQ(look->ZoomedOutFOV, 40) << "the beaker's focus camera";
    look->ResetZoom();
    RunFor(0.5);
    EXPECT_FLOAT_EQ(GetCamera().FieldOfView, 40);
}
