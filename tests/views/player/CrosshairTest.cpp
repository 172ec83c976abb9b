/*
 * Drives a crosshair with simulated mouse movement and frames, then checks its screen position,
 * its depth, its picture and the clicks it causes. The first fixture pairs it with a camera
 * controller, and its tests call Make once their scene is ready, because the crosshair already
 * reacts during the frames run there. The second fixture replaces the overlay's event camera with
 * one that follows the crosshair, and checks that resting on a button clicks it. Pictures are
 * compared by the name of the texture set on the crosshair's renderer.
 */
#include "views/player/input/Crosshair.h"

#include "platform/headset/Headset.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"
#include "platform/widgets/controls/UIButton.h"
#include "support/WidgetTest.h"
#include "views/player/cameras/BaseCameraController.h"
#include "views/player/input/CrosshairComponent.h"
#include "views/player/input/CrosshairUICamera.h"

namespace Testing {
namespace {

using Dependencies::OVR::Scripts::Crosshair;
using Dependencies::OVR::Scripts::CrosshairComponent;
using Kelvo::GameObject;
using Kelvo::Vector3;
using Zemra::Zarar::Helpers::OVR::CameraControl::BaseCameraController;
using CrosshairState = Zemra::Zarar::Model::Enums::CrosshairState;

/// A walking player's camera on a screen of 1000 by 800, with a crosshair attached, looking at nothing.
class CrosshairTest : public SceneTest {
protected:
    CrosshairTest() {
        RegisterType<CrosshairComponent, BaseCameraController>();
        Kelvo::Screen::SetSize(1000, 800);
        GameObject& eye = GameObject::Create("MainCamera");
        eye.SetTag(std::string(Kelvo::Camera::MainTag));
        Camera = &eye.AddComponent<Kelvo::Camera>();
        Controller = &GameObject::Create("Player").AddComponent<BaseCameraController>();
        // Ties the controller to the eye, whose local yaw PushingAgainstTheEdgeTurnsTheCamera
        // reads back.
        Controller->CameraTarget = eye.GetTransform();
    }

    // Creates, attaches and shows the crosshair, then runs frames so that its position is up to
    // date on return. Walls or a headset have to be in place before this call if the first update
    // is to see them.
    Crosshair& Make() {
        // The leading colons are needed because this member function hides the global Make
        // template.
        Pointer = ::Make<Crosshair>(nullptr, Controller, 0.05f, false, false);
        Pointer->AttachCrosshair(*Camera);
        Pointer->Show();
        RunFrames();
        return *Pointer;
    }

    // Moves the mouse by the given pixels once per frame, so the total is pixels times frames:
    // {-200, 0} over 20 frames is 4000 pixels to the left. Running frames after each step lets the
    // crosshair see separate movements and not one big jump.
    static void MoveMouseBy(Kelvo::Vector2 pixels, int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) {
            Kelvo::InputFeed::MoveMouse(Kelvo::Input::GetMousePosition() + pixels);
            RunFrames();
        }
    }

    // Reads the texture from the renderer's property block, where the crosshair's current picture
    // is found, and not from the material. The check on the texture covers a block that has none
    // set.
    std::string Picture() const {
        const Ptr<Kelvo::Renderer> renderer = Pointer->GetCrosshairObject()->GetComponent<Kelvo::Renderer>();
        const Ptr<Kelvo::Texture> texture = renderer->GetPropertyBlock().GetTexture("_MainTex");
        return texture ? texture->GetName() : "";
    }

    Ptr<Kelvo::Camera> Camera;
    Ptr<BaseCameraController> Controller;
    Ref<Crosshair> Pointer;
};

TEST_F(CrosshairTest, StartsInTheMiddleAndStaysInsideTheActiveArea) {
    Make();
    // Pointing at nothing, it drifts from its starting depth of 10 into the range of 0.2 to 5.
    EXPECT_THAT(Pointer->GetScreenPosition(), IsNear({500, 400, 9.5f}, 0.01f));
    RunSeconds(2);
    EXPECT_NEAR(Pointer->GetScreenPosition().z, 5, 0.5f);
    // Each sweep is far longer than the area, so the crosshair must stop at its limits. On this
    // screen of 1000 by 800 they are 100 on the left, 900 on the right, and 20 and 780 vertically.
    MoveMouseBy({-200, 0}, 20);
    EXPECT_FLOAT_EQ(Pointer->GetScreenPosition().x, 100);
    MoveMouseBy({0, 300}, 20);
    EXPECT_FLOAT_EQ(Pointer->GetScreenPosition().y, 780);
    MoveMouseBy({0, -300}, 40);
    EXPECT_FLOAT_EQ(Pointer->GetScreenPosition().y, 20);
}

TEST_F(CrosshairTest, SettlesOnTheSurfaceThatItPointsAt) {
    GameObject& wall = GameObject::Create("Wall");
    wall.GetTransform().SetPosition({0, 0, 3.2f});
    wall.AddComponent<Kelvo::BoxCollider>().SetSize({4, 4, 0.4f});
    Make();
    EXPECT_LT(Pointer->GetScreenPosition().z, 9.9f);
    EXPECT_GT(Pointer->GetScreenPosition().z, 3.5f) << "a jump of half a unit or more is smoothed";
    RunSeconds(1.5);
    // The wall is centred at z = 3.2 and is 0.4 thick, so its near face lies at 3.2 - 0.2 = 3.
    EXPECT_NEAR(Pointer->GetScreenPosition().z, 3, 1e-3f);
    EXPECT_THAT(Pointer->GetCrosshairObject()->GetTransform().GetPosition(), IsNear({0, 0, 3}, 0.01f));
}

TEST_F(CrosshairTest, PushingAgainstTheEdgeTurnsTheCamera) {
    Make();
    MoveMouseBy({100, 0}, 20);
    // The yaw is sampled after the crosshair has reached the limit, so the turn measured below
    // comes from the last three pushes alone. Without this position the rest would prove nothing,
    // hence the assertion that ends the test.
    ASSERT_FLOAT_EQ(Pointer->GetScreenPosition().x, 900);
    const float yaw = Camera->GetTransform().GetLocalEulerAngles().y;
    MoveMouseBy({30, 0}, 3);
    EXPECT_FLOAT_EQ(Pointer->GetScreenPosition().x, 900);
    // DeltaAngle gives the signed shortest turn, so a yaw that wraps from 359 to 2 degrees still
    // counts as 3.
    EXPECT_GT(Kelvo::Mathf::DeltaAngle(yaw, Camera->GetTransform().GetLocalEulerAngles().y), 1);
}

TEST_F(CrosshairTest, ShowsWhatAClickWouldDo) {
    Make();
    EXPECT_EQ(Picture(), "CircleCrossHair");
    Pointer->SetPouringCrosshair(true);
    EXPECT_EQ(Picture(), "PourIcon");
    Pointer->OnStateChanged(CrosshairState::Pick, true);
    EXPECT_EQ(Picture(), "PickIcon");
    // Ending the pour restores the plain circle even though the pick picture was set in between.
    Pointer->SetPouringCrosshair(false);
    EXPECT_EQ(Picture(), "CircleCrossHair");
}

TEST_F(CrosshairTest, TheMouseDoesNotMoveItOnAHeadset) {
    /// A headset that is worn.
    class Worn : public Kelvo::Headset {
        PLAIN_OBJECT(Worn, Kelvo::Headset)

    public:
        bool IsPresent() const override { return true; }
    };
    // The current headset is global state, so it is set before the crosshair is made and cleared
    // at the end for the tests that follow. The checks in between are EXPECTs, which let a failing
    // test still reach the reset.
    Kelvo::Headset::SetCurrent(::Make<Worn>());
    Make();
    MoveMouseBy({-200, 100}, 5);
    EXPECT_FLOAT_EQ(Pointer->GetScreenPosition().x, 500);
    EXPECT_FLOAT_EQ(Pointer->GetScreenPosition().y, 400);
    Kelvo::Headset::SetCurrent(nullptr);
}

/// The same crosshair over a button of the overlay, whose event camera takes its pointer from the crosshair.
class DwellClickTest : public WidgetTest {
protected:
    DwellClickTest() { RegisterType<CrosshairComponent, Zemra::Zarar::Components::CrosshairUICamera>(); }
};

TEST_F(DwellClickTest, RestingOnAButtonClicksItWhenTheDwellClickIsOn) {
    Crosshair::SetIsUsingDelayedClick(true);
    // The click goes through the main camera's event camera, which reads the mouse; it rests behind the crosshair.
    Pointer::MoveTo(OnScreen({0, 0}));
    GameObject& button = AddHitArea(*Root, {0, 0}, 200, 200);
    int clicks = 0;
    button.AddComponent<Kelvo::UIButton>().Clicked += {Owner(), [&] { ++clicks; }};
    GameObject& eye = GameObject::Create("MainCamera");
    eye.SetTag(std::string(Kelvo::Camera::MainTag));
    Kelvo::Camera& camera = eye.AddComponent<Kelvo::Camera>();
    camera.Depth = -1;
    const Ref<Crosshair> pointer = Make<Crosshair>(nullptr, nullptr, 0.05f, false, false);
    pointer->AttachCrosshair(camera);
    pointer->Show();

    GameObject& events = OverlayCamera->GetGameObject();
    // The stock event camera goes first, so that the one following the crosshair takes its place
    // on this object.
    events.GetComponent<Kelvo::UICamera>()->Destroy();
    auto& gaze = events.AddComponent<Zemra::Zarar::Components::CrosshairUICamera>();
    gaze.Crosshair = pointer->GetCrosshairHolder()->GetComponent<CrosshairComponent>();
    // The main camera fires the click, so it carries an event camera too.
    eye.AddComponent<Kelvo::UICamera>().EventReceiverMask = 0;
    const auto picture = [&] {
        const Ptr<Kelvo::Texture> texture =
            pointer->GetCrosshairObject()->GetComponent<Kelvo::Renderer>()->GetPropertyBlock().GetTexture("_MainTex");
        return texture ? texture->GetName() : "";
    };
    // The checks fall at 0.74, 0.80 and 2.40 seconds in total. The circle is still shown at the
    // first, a waiting picture at the second, and by the third the click has fired exactly once
    // and the circle is back.
    RunSeconds(0.74);
    EXPECT_EQ(picture(), "CircleCrossHair");
    RunSeconds(0.06);
    EXPECT_EQ(picture(), "ClickWaiting_7");
    RunSeconds(1.6);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(picture(), "CircleCrossHair");
}

} // namespace
} // namespace Testing
