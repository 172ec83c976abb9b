/*
 * Tests what moves, fades and aims the player's camera: looking by drag, flights to a target
 * camera, the controller that starts such flights, fades, drawing into a texture, scaling by
 * distance and finding cameras by name. Components are added to objects, configured before their
 * first frame, and then driven by fed mouse input and simulated time. They report through events
 * or callbacks, which the tests count to prove that each came once and in order. A finished flight
 * removes its component, so tests look it up again instead of using the earlier reference.
 */
#include "views/player/cameras/ClassicCameraController.h"

#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Loop.h"
#include "platform/system/Screen.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"
#include "views/player/cameras/CameraFade.h"
#include "views/player/cameras/CameraLerp.h"
#include "views/player/cameras/CameraTextureController.h"
#include "views/player/cameras/MouseLook.h"
#include "views/player/relative/ChildFinder.h"
#include "views/player/relative/ScaleRelativeToCamera.h"

namespace {

using namespace Zemra::Zarar;
using Components::CameraFade;
using Components::CameraLerp;
using Components::CameraLerpBase;
using Helpers::OVR::CameraControl::ClassicCameraController;
namespace InputFeed = Kelvo::InputFeed;
using Kelvo::Vector3;
using Testing::IsNear;
using Testing::Owner;

class CameraControllerTest : public Testing::SceneTest {
protected:
    static Kelvo::Camera& AddCamera(const std::string& name, Vector3 position, Vector3 angles = {}) {
        Kelvo::GameObject& object = Kelvo::GameObject::Create(name);
        object.GetTransform().SetPositionAndRotation(position, Kelvo::Quaternion::Euler(angles));
        return object.AddComponent<Kelvo::Camera>();
    }

    // Brings an angle into the range around zero, so that 352 and -8 both read as -8 and a turn to
    // the left can be compared directly.
    static float SignedAngle(float angle) { return Kelvo::Mathf::DeltaAngle(0, angle); }
};

TEST_F(CameraControllerTest, MouseLookTurnsTheViewWithADragWithinItsLimits) {
    // A height of 1000 makes the numbers easy: a drag of 100 pixels is a tenth of the height, and
    // a tenth of 80 degrees is 8.
    Kelvo::Screen::SetSize(1280, 1000);
    Kelvo::Camera& camera = AddCamera("Eye", {});
    auto& look = camera.GetGameObject().AddComponent<MouseLook>();
    int ends = 0;
    look.UpdateCurrentLookAngle += {Owner(), [&] { ++ends; }};
    RunFrames();

    // The mouse is placed before the button goes down, so the drag starts from (500, 500).
    InputFeed::MoveMouse({500, 500});
    InputFeed::SetMouseButton(0, true);
    RunFrames();
    ASSERT_TRUE(look.IsDragging());
    InputFeed::MoveMouse({600, 500});
    RunFrames();
    // A drag to the right turns the view left, by 80 degrees a screen height.
    EXPECT_NEAR(SignedAngle(camera.GetTransform().GetLocalEulerAngles().y), -8, 1e-3f);

    // 1300 pixels would give 104 degrees, so the 50 expected here is the limit. The mouse keeps
    // its x, which leaves the turn to the side at -8.
    InputFeed::MoveMouse({600, 1800});
    RunFrames();
    EXPECT_NEAR(SignedAngle(camera.GetTransform().GetLocalEulerAngles().x), 50, 1e-3f);

    // While looking is not allowed, the drag holds still.
    look.FreeLookAllowed += {Owner(), [] { return false; }};
    InputFeed::MoveMouse({100, 100});
    RunFrames();
    EXPECT_NEAR(SignedAngle(camera.GetTransform().GetLocalEulerAngles().y), -8, 1e-3f);
    EXPECT_TRUE(look.IsDragging());

    // The handler that refuses stays registered; this one is added after it, and the drag is then
    // expected to end with the button.
    look.FreeLookAllowed += {Owner(), [] { return true; }};
    InputFeed::SetMouseButton(0, false);
    RunFrames(2);
    EXPECT_FALSE(look.IsDragging());
    // Counts from the start of the test: the event comes once, when the drag ends, and not with
    // each move.
    EXPECT_EQ(ends, 1);
}

TEST_F(CameraControllerTest, MouseLookStopsADragThatIsCancelled) {
    Kelvo::Camera& camera = AddCamera("Eye", {});
    auto& look = camera.GetGameObject().AddComponent<MouseLook>();
    RunFrames();
    InputFeed::MoveMouse({500, 500});
    InputFeed::SetMouseButton(0, true);
    RunFrames();
    ASSERT_TRUE(look.IsDragging());
    // A static call, made without a reference to the component; the drag is checked after another
    // frame. The button is still down, so a held button must not start the drag again.
    MouseLook::CancelDrag();
    RunFrames();
    EXPECT_FALSE(look.IsDragging());
}

TEST_F(CameraControllerTest, LerpReachesTheTargetPoseAndScaledFieldOfViewAndCompletesOnce) {
    Kelvo::Camera& camera = AddCamera("Eye", {});
    Kelvo::Camera& target = AddCamera("SceneCamera", {2.9f, 1, 0}, {10, 90, 0});
    target.FieldOfView = 40;
    auto& lerp = camera.GetGameObject().AddComponent<CameraLerp>();
    lerp.TargetCamera = &target;
    // The scaling applies to the field of view of the target: 40 times 1.2 gives the 48 expected
    // at the end.
    lerp.FieldOfViewScaling = 1.2f;
    int completed = 0;
    int updates = 0;
    lerp.Completed += {Owner(), [&] { ++completed; }};
    lerp.LerpUpdated += {Owner(), [&] { ++updates; }};

    // The flight must still be under way after 0.4 seconds and over after 0.9. Other tests here
    // rely on that range when they interrupt a flight or wait for its end.
    RunSeconds(0.4);
    EXPECT_EQ(completed, 0);
    RunSeconds(0.5);
    EXPECT_EQ(completed, 1);
    EXPECT_GT(updates, 10);
    EXPECT_THAT(camera.GetTransform().GetPosition(), IsNear({2.9f, 1, 0}));
    EXPECT_THAT(camera.GetTransform().GetEulerAngles(), IsNear({10, 90, 0}));
    EXPECT_FLOAT_EQ(camera.FieldOfView, 48);
    RunFrames();
    // The component is gone a frame after completion at the latest, so it is looked up again on
    // the camera.
    EXPECT_FALSE(camera.GetGameObject().GetComponent<CameraLerp>());
}

TEST_F(CameraControllerTest, InstantLerpCompletesInItsFirstFrame) {
    Kelvo::Camera& camera = AddCamera("Eye", {});
    Kelvo::Camera& target = AddCamera("SceneCamera", {0, 2, 5});
    auto& lerp = camera.GetGameObject().AddComponent<CameraLerp>();
    lerp.TargetCamera = &target;
    lerp.InstantFocus = true;
    int completed = 0;
    int updates = 0;
    lerp.Completed += {Owner(), [&] { ++completed; }};
    lerp.LerpUpdated += {Owner(), [&] { ++updates; }};
    RunFrames();
    EXPECT_EQ(completed, 1);
    // The single update shows that the jump takes the same path as a flight, shortened to one
    // step.
    EXPECT_EQ(updates, 1);
    EXPECT_THAT(camera.GetTransform().GetPosition(), IsNear({0, 2, 5}));
}

TEST_F(CameraControllerTest, LerpWhoseTargetGoesAwayEndsWhereItIs) {
    Kelvo::Camera& camera = AddCamera("Eye", {});
    Kelvo::Camera& target = AddCamera("SceneCamera", {0, 0, 10});
    auto& lerp = camera.GetGameObject().AddComponent<CameraLerp>();
    lerp.TargetCamera = &target;
    int completed = 0;
    lerp.Completed += {Owner(), [&] { ++completed; }};
    // Well inside the flight, so the camera is between its start and the target when the target
    // goes.
    RunSeconds(0.3);
    target.GetGameObject().Destroy();
    RunFrames(3);
    // Completion is reported although the target was not reached, so whoever waits for the flight
    // is not left waiting.
    EXPECT_EQ(completed, 1);
    const float stoppedAt = camera.GetTransform().GetPosition().z;
    EXPECT_GT(stoppedAt, 0);
    EXPECT_LT(stoppedAt, 10);
    EXPECT_FALSE(camera.GetGameObject().GetComponent<CameraLerp>());
    // Another second proves that nothing goes on moving the camera after the component has gone.
    RunSeconds(1);
    EXPECT_FLOAT_EQ(camera.GetTransform().GetPosition().z, stoppedAt);
}

class ClassicControllerTest : public CameraControllerTest {
protected:
    // Builds the smallest rig that the controller works with: a player that carries it, the camera
    // as a child of the player, and the hands as an object of their own. Each test then starts
    // with the camera at the origin.
    ClassicControllerTest() {
        Kelvo::GameObject& player = Kelvo::GameObject::Create("PlayerStub");
        _camera = &AddCamera("MainCamera", {});
        _camera->GetTransform().SetParent(&player.GetTransform());
        _hands = &Kelvo::GameObject::Create("HandsRoot");
        _controller = &player.AddComponent<ClassicCameraController>();
        _controller->CameraTarget = &_camera->GetTransform();
        _controller->HandsRoot = &_hands->GetTransform();
    }

    Weak<Kelvo::Camera> _camera;
    Weak<Kelvo::GameObject> _hands;
    Weak<ClassicCameraController> _controller;
};

TEST_F(ClassicControllerTest, AJumpThatInterruptsAnotherCallsTheFirstBackFirst) {
    Kelvo::Camera& first = AddCamera("SceneCamera", {0, 0, 4});
    Kelvo::Camera& second = AddCamera("SceneCamera", {3, 0, 0});
    std::vector<std::string> calls;
    _controller->AnimateTo(&first.GetGameObject(), std::nullopt, nullptr, nullptr, false, false,
                           {Owner(), [&] { calls.push_back("first"); }});
    RunSeconds(0.2);
    EXPECT_TRUE(_controller->IsCameraAnimating);
    // The new jump must end the running one inside this call: its callback is due before a frame
    // runs, and its component must have gone, so that two flights do not pull at one camera.
    _controller->AnimateTo(&second.GetGameObject(), std::nullopt, nullptr, nullptr, false, false,
                           {Owner(), [&] { calls.push_back("second"); }});
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_EQ(_camera->GetGameObject().GetComponents<CameraLerp>().size(), 1u);
    // Long enough for a whole flight from its start. The first callback must not come again in
    // that time.
    RunSeconds(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(_controller->IsCameraAnimating);
    EXPECT_THAT(_camera->GetTransform().GetPosition(), IsNear({3, 0, 0}));
    // The hands sit below and before the eye.
    EXPECT_LT(_hands->GetTransform().GetPosition().y, -0.3f);

    // A jump without a target is refused with an exception instead of being ignored.
    EXPECT_THROW(_controller->AnimateTo(nullptr, std::nullopt, nullptr, nullptr, false, false, nullptr), Exception);
}

TEST_F(ClassicControllerTest, ExamineCallsBackAtOnceAndTiltsDownInAMoment) {
    Kelvo::GameObject& target = Kelvo::GameObject::Create("Beaker");
    // The camera is turned to the side first, to show that examining changes the tilt and keeps
    // the 45 degrees.
    _camera->GetTransform().SetEulerAngles({0, 45, 0});
    int calls = 0;
    _controller->Examine(&target, false, {Owner(), [&] { ++calls; }});
    // No frame has run yet: the callback does not wait for the tilt, which needs the time that
    // follows.
    EXPECT_EQ(calls, 1);
    RunSeconds(0.9);
    EXPECT_THAT(_camera->GetTransform().GetEulerAngles(), IsNear({30, 45, 0}));
    // Quitting with true takes effect within the call: the callback has come and the tilt is back
    // at 0 with no frame in between.
    _controller->QuitExamine(true, {Owner(), [&] { ++calls; }});
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(SignedAngle(_camera->GetTransform().GetEulerAngles().x), 0, 1e-3f);
}

TEST_F(ClassicControllerTest, PushingAgainstTheEdgeTurnsTheCameraWithoutARig) {
    // With both limits equal, limiting leaves a single possible value, so the result does not
    // depend on how far the mouse went.
    _controller->MinimumY = -50;
    _controller->MaximumY = -50;
    // The axis measures movement between frames. The first position gets a frame of its own, so
    // that the 20 pixels after it count as a push upwards.
    InputFeed::MoveMouse({100, 100});
    RunFrames();
    InputFeed::MoveMouse({100, 120});
    RunFrames();
    // Makes sure that there is a push at all; the pinned angle below would look the same without
    // one.
    ASSERT_GT(Kelvo::Input::GetAxis("Mouse Y"), 0);
    _controller->UpdateCamera(false, true);
    // Both limits at -50 pin the pitch, whatever the push.
    EXPECT_NEAR(SignedAngle(_camera->GetTransform().GetLocalEulerAngles().x), 50, 1e-3f);
    // The field has the opposite sign of the angle on the transform: -50 here is 50 there.
    EXPECT_FLOAT_EQ(_controller->RotationX, -50);
}

TEST_F(CameraControllerTest, FadesCallBackOnceAndSwitchTheCamera) {
    Kelvo::Camera& camera = AddCamera("MainCamera", {});
    // Starts switched off, so that the camera being on after the next frames is the work of the
    // fade.
    camera.SetEnabled(false);
    int calls = 0;
    auto& fadeIn = camera.GetGameObject().AddComponent<CameraFade>();
    fadeIn.FadeMode = CameraFade::CameraFadeMode::FadeIn;
    fadeIn.OnComplete = {Owner(), [&] { ++calls; }};
    RunFrames();
    EXPECT_TRUE(camera.IsEnabled());
    EXPECT_TRUE(RunUntil([&] { return calls == 1; }, 2));

    // The mode is left at its default, which fades out: the camera is off at the end.
    auto& fadeOut = camera.GetGameObject().AddComponent<CameraFade>();
    fadeOut.OnComplete = {Owner(), [&] { ++calls; }};
    EXPECT_TRUE(RunUntil([&] { return calls == 2; }, 2));
    EXPECT_FALSE(camera.IsEnabled());

    camera.SetEnabled(true);
    // The third fade is cut short. Switching it off must call back at once, inside that call, and
    // the time that follows must not bring a second callback from the fade's normal end.
    auto& cut = camera.GetGameObject().AddComponent<CameraFade>();
    cut.OnComplete = {Owner(), [&] { ++calls; }};
    RunSeconds(0.4);
    cut.SetEnabled(false);
    EXPECT_EQ(calls, 3);
    RunSeconds(1.5);
    EXPECT_EQ(calls, 3);
}

// A fade that a resumed lab takes up from the seconds that its save kept goes on with the seconds of the fade that
// went on, to the last bit, at whatever frame of it the save came: a save taken again says what that lab would say.
TEST_F(CameraControllerTest, AFadeTakenUpFromItsSavedSecondsGoesOnWithTheSecondsOfTheFadeThatWentOn) {
    constexpr int Frames = 40;
    for (const auto mode : {CameraFade::CameraFadeMode::FadeIn, CameraFade::CameraFadeMode::FadeOut}) {
        Kelvo::Camera& camera = AddCamera("WentOn", {});
        auto& wentOn = camera.GetGameObject().AddComponent<CameraFade>();
        wentOn.FadeMode = mode;
        // Entry n holds the seconds after frame n + 1, which is why the trace below adds one to
        // the index.
        std::vector<double> seconds;
        for (int frame = 0; frame < Frames; ++frame) {
            RunFrames();
            seconds.push_back(wentOn.GetSeconds());
        }
        // Removed at once, so that it does not run along in the frames of the resumed fades.
        camera.GetGameObject().DestroyImmediate();
        // The bound keeps the four frames compared after each save inside the recorded list: the
        // last save is at index 34 and is followed up to index 38.
        for (int savedAt = 0; savedAt + 5 < Frames; ++savedAt) {
            SCOPED_TRACE(Format("{0}, saved after {1} frames",
                                mode == CameraFade::CameraFadeMode::FadeIn ? "in" : "out", savedAt + 1));
            Kelvo::Camera& again = AddCamera("Resumed", {});
            auto& resumed = again.GetGameObject().AddComponent<CameraFade>();
            resumed.FadeMode = mode;
            // Called on a new fade before its first frame, so the saved seconds are its starting
            // point.
            resumed.SkipAhead(seconds[savedAt]);
            EXPECT_EQ(resumed.GetSeconds(), seconds[savedAt]);
            for (int frame = savedAt + 1; frame < savedAt + 5; ++frame) {
                RunFrames();
                // Compared without a tolerance, since a rounding difference would grow with each
                // further save.
                EXPECT_EQ(resumed.GetSeconds(), seconds[frame]) << "frame " << frame + 1;
            }
            again.GetGameObject().DestroyImmediate();
            RunFrames();
            // Stops at the first save that fails; the rest would most likely repeat the same
            // message many times.
            if (HasFailure()) {
                return;
            }
        }
    }
}

// A fade saved at any frame, before its end, at the frame of its end with its seconds just under or just over a
// second, or in the wait that follows, calls back at the very frame at which the fade that went on called back: the
// film's end, and what waits for it, are heard in the resumed lab at the same step.
TEST_F(CameraControllerTest, AFadeTakenUpAtAnyFrameCallsBackAtTheFrameOfTheFadeThatWentOn) {
    // Different steps make the fade's end fall at different places between frames, so that saves
    // land on both sides of it.
    for (const float step : {0.02f, 1 / 60.0f, 0.03f}) {
        for (const auto mode : {CameraFade::CameraFadeMode::FadeIn, CameraFade::CameraFadeMode::FadeOut}) {
            Kelvo::Camera& camera = AddCamera("WentOn", {});
            auto& wentOn = camera.GetGameObject().AddComponent<CameraFade>();
            wentOn.FadeMode = mode;
            std::optional<int> calledAt;
            int frame = 0;
            // The callback records the index of the frame in which it runs: the counter is
            // captured by reference and goes up only after that frame. A callback in the first
            // frame would give 0.
            wentOn.OnComplete = {Owner(), [&] { calledAt = frame; }};
            std::vector<double> seconds;
            // The limit of 200 frames stops a fade that does not call back, and the assertion
            // after the loop reports it.
            for (; !calledAt && frame < 200; ++frame) {
                Kelvo::Loop::RunFrame(step);
                seconds.push_back(wentOn.GetSeconds());
            }
            ASSERT_TRUE(calledAt) << "The fade did not call back";
            // Leaves out the last entry, recorded in the frame of the callback itself: after it
            // there is nothing left to wait for.
            for (int savedAt = 0; savedAt + 1 < static_cast<int>(seconds.size()); ++savedAt) {
                SCOPED_TRACE(Format("{0} s a step, fade {1}, saved after {2} frames at {3} s", step,
                                    mode == CameraFade::CameraFadeMode::FadeIn ? "in" : "out", savedAt + 1,
                                    seconds[savedAt]));
                Kelvo::Camera& again = AddCamera("Resumed", {});
                auto& resumed = again.GetGameObject().AddComponent<CameraFade>();
                resumed.FadeMode = mode;
                std::optional<int> resumedCalledAt;
                // The save at index savedAt came after that frame, so the next frame to run is
                // savedAt + 1. With this start both callbacks are counted on the same scale.
                frame = savedAt + 1;
                resumed.OnComplete = {Owner(), [&] { resumedCalledAt = frame; }};
                resumed.SkipAhead(seconds[savedAt]);
                // Runs up to ten frames past the expected one, so a late callback shows how late
                // it was instead of merely being absent.
                for (; !resumedCalledAt && frame < *calledAt + 10; ++frame) {
                    Kelvo::Loop::RunFrame(step);
                }
                // Compares two optional values, so a callback that did not come at all fails here
                // as well.
                EXPECT_EQ(resumedCalledAt, calledAt);
                if (!resumedCalledAt) {
                    again.GetGameObject().DestroyImmediate();
                }
                Kelvo::Loop::RunFrame(step);
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

TEST_F(CameraControllerTest, ScaleKeepsTheSizeOnScreenAtAnyDistance) {
    Kelvo::Camera& camera = AddCamera("Eye", {});
    Kelvo::GameObject& near = Kelvo::GameObject::Create("Near");
    near.GetTransform().SetPosition({0, 0, 1});
    Kelvo::GameObject& far = Kelvo::GameObject::Create("Far");
    // Twice as deep as the near object and also off to the side. The straight distance is about
    // 2.06, so the factor of exactly 2 expected below shows that depth along the view counts.
    far.GetTransform().SetPosition({0.5f, 0, 2});
    for (Kelvo::GameObject* object : {&near, &far}) {
        object->AddComponent<Components::ScaleRelativeToCamera>().scalingCamera = &camera;
    }
    RunFrames();
    EXPECT_NEAR(far.GetTransform().GetLocalScale().x, 2 * near.GetTransform().GetLocalScale().x, 1e-5f);
    // At depth 1 the local scale is the object scale itself, which gives the factor a fixed
    // starting point.
    EXPECT_NEAR(near.GetTransform().GetLocalScale().x, Components::ScaleRelativeToCamera::SmallScale, 1e-5f);
}

TEST_F(CameraControllerTest, ATextureCameraDrawsIntoItsTextureOnlyWhileEnabled) {
    Kelvo::Camera& camera = AddCamera("MediaCamera", {});
    camera.StereoTargetEye = Kelvo::StereoTargetEyeMask::None;
    auto& controller = camera.GetGameObject().AddComponent<Components::CameraTextureController>();
    controller.TargetTexture = Make<Kelvo::RenderTexture>(64, 36, 16);
    RunFrames();
    EXPECT_EQ(camera.TargetTexture, controller.TargetTexture);
    // The texture follows the state of the camera in the frames after a switch, so frames run
    // before each check.
    camera.SetEnabled(false);
    RunFrames();
    EXPECT_FALSE(camera.TargetTexture);
    camera.SetEnabled(true);
    RunFrames();
    EXPECT_EQ(camera.TargetTexture, controller.TargetTexture);

    // Without its camera it goes, with a warning.
    Testing::LogCapture log;
    Testing::ExpectLogged("No Camera found in ROOT/Bare/, destroying Texture Controller.");
    // An object with the controller but no camera. The path in the expected message ends with this
    // object's name, so the two have to change together.
    Kelvo::GameObject& bare = Kelvo::GameObject::Create("Bare");
    bare.AddComponent<Components::CameraTextureController>();
    RunFrames(2);
    EXPECT_FALSE(bare.GetComponent<Components::CameraTextureController>());
    EXPECT_THAT(log.Warnings(), testing::Contains(testing::HasSubstr("No Camera found in")));
}

TEST_F(CameraControllerTest, AnEmphasizedObjectGrowsSmoothly) {
    Kelvo::Camera& camera = AddCamera("Eye", {});
    Kelvo::GameObject& mark = Kelvo::GameObject::Create("Mark");
    mark.GetTransform().SetPosition({0, 0, 1});
    auto& scale = mark.AddComponent<Components::ScaleRelativeToCamera>();
    scale.scalingCamera = &camera;
    RunFrames();
    scale.SetIsEmphasized(true);
    // Five frames are enough to leave the small scale but not to reach the big one, which rules
    // out a jump.
    RunFrames(5);
    EXPECT_GT(scale.objectScale, Components::ScaleRelativeToCamera::SmallScale);
    EXPECT_LT(scale.objectScale, Components::ScaleRelativeToCamera::BigScale);
    // By now the growth must have ended exactly on the big scale, without creeping towards it or
    // going beyond.
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(scale.objectScale, Components::ScaleRelativeToCamera::BigScale);
    EXPECT_NEAR(mark.GetTransform().GetLocalScale().x, Components::ScaleRelativeToCamera::BigScale, 1e-4f);
}

TEST_F(CameraControllerTest, FocusCamerasAreFoundByName) {
    Kelvo::GameObject& element = Kelvo::GameObject::Create("Beaker");
    Kelvo::GameObject& flat = Kelvo::GameObject::Create("SceneCamera", element.GetTransform());
    // Asked before the headset camera exists: while it stands alone, the flat camera is accepted.
    // The order of these lines matters, because the next object changes the answer for the same
    // transform.
    EXPECT_TRUE(Helpers::ChildFinder::FindSceneCameraVrOrSceneCamera(flat.GetTransform()));
    Kelvo::GameObject& headset = Kelvo::GameObject::Create("SceneCameraVR", element.GetTransform());
    // The headset camera hangs under the same element and takes precedence, so the flat one is now
    // refused.
    EXPECT_FALSE(Helpers::ChildFinder::FindSceneCameraVrOrSceneCamera(flat.GetTransform()));
    EXPECT_TRUE(Helpers::ChildFinder::FindSceneCameraVrOrSceneCamera(headset.GetTransform()));
    // This search goes by the plain name alone: it still accepts the flat camera beside the
    // headset one, and does not take the longer name for a match.
    EXPECT_TRUE(Helpers::ChildFinder::FindSceneCamera(flat.GetTransform()));
    EXPECT_FALSE(Helpers::ChildFinder::FindSceneCamera(headset.GetTransform()));
}

} // namespace
