#include "views/player/relative/DisableAtFarDistance.h"

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/widgets/core/UIPanel.h"
#include "support/EngineFixture.h"
#include "support/SceneTest.h"
#include "viewmodels/scene/elements/Element.h"
#include "views/player/relative/FollowTransform.h"
#include "views/player/relative/HUDFollowCam.h"
#include "views/player/relative/MouseOrbit.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::Vector3;
using Testing::IsNear;
namespace InputFeed = Kelvo::InputFeed;

/// A lab screen beside the element "Bench", and the player's camera looking along +z from the origin.
class LabScreenTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        StartScene(R"(<Element Id="Bench"/>)");
        Kelvo::GameObject& eye = Kelvo::GameObject::Create("MainCamera");
        _camera = &eye.AddComponent<Kelvo::Camera>();
        Kelvo::GameObject& screen = Kelvo::GameObject::Create("Screen");
        screen.GetTransform().SetPosition({0, 0, 5});
        Kelvo::GameObject& panel = Kelvo::GameObject::Create("Panel", screen.GetTransform());
        panel.AddComponent<Kelvo::UIPanel>();
        _distance = &screen.AddComponent<Components::DisableAtFarDistance>();
        _distance->TargetGameObject = &eye;
        _distance->Animate = false;
        _distance->TopMostParentObjectId = "Bench";
        _panel = &panel;
        Step();
    }

    void MoveEyeTo(float z) {
        _camera->GetTransform().SetPosition({0, 0, z});
        Step();
    }

    Weak<Kelvo::Camera> _camera;
    Weak<Components::DisableAtFarDistance> _distance;
    Weak<Kelvo::GameObject> _panel;
};

TEST_F(LabScreenTest, ShowsTheScreenNearbyWithSomeSlackAndCountsEachSighting) {
    auto& bench = Find<ViewModels::Element>("Bench");
    EXPECT_FALSE(_panel->IsActiveSelf());
    MoveEyeTo(3.6f);
    EXPECT_TRUE(_panel->IsActiveSelf());
    EXPECT_EQ(bench.GetVisit(), 1);
    // Once shown it stays so up to 2.5 away.
    MoveEyeTo(2.6f);
    MoveEyeTo(2.7f);
    EXPECT_TRUE(_panel->IsActiveSelf());
    EXPECT_EQ(bench.GetVisit(), 1);
    MoveEyeTo(2.4f);
    EXPECT_FALSE(_panel->IsActiveSelf());

    // Coming near again, and looking away and back, count a visit each.
    MoveEyeTo(4);
    EXPECT_EQ(bench.GetVisit(), 2);
    _camera->GetTransform().SetEulerAngles({0, 90, 0});
    Step();
    _camera->GetTransform().SetEulerAngles({0, 0, 0});
    Step();
    EXPECT_EQ(bench.GetVisit(), 3);
}

TEST_F(LabScreenTest, FadesTheScreenInAndOut) {
    _distance->Animate = true;
    auto& panel = *_panel->GetComponent<Kelvo::UIPanel>();
    MoveEyeTo(4);
    EXPECT_TRUE(_panel->IsActiveSelf());
    EXPECT_GT(panel.GetAlpha(), 0);
    EXPECT_LT(panel.GetAlpha(), 1);
    RunFor(2);
    EXPECT_FLOAT_EQ(panel.GetAlpha(), 1);
    MoveEyeTo(0);
    EXPECT_TRUE(_panel->IsActiveSelf());
    RunFor(2);
    EXPECT_FLOAT_EQ(panel.GetAlpha(), 0);
    EXPECT_FALSE(_panel->IsActiveSelf());
}

using RelativeComponentsTest = Testing::SceneTest;

TEST_F(RelativeComponentsTest, OrbitClampsItsAnglesAndStaysStillWithoutADrag) {
    Kelvo::GameObject& rig = Kelvo::GameObject::Create("Rig");
    Kelvo::GameObject& target = Kelvo::GameObject::Create("Target", rig.GetTransform());
    target.GetTransform().SetPosition({0, 0, 5});
    Kelvo::GameObject& eye = Kelvo::GameObject::Create("MainCamera", rig.GetTransform());
    eye.AddComponent<Kelvo::Camera>();
    eye.GetTransform().SetEulerAngles({0, 350, 0});
    auto& orbit = eye.AddComponent<Components::MouseOrbit>();
    orbit.UseDragging = true;
    orbit.YSpeed = 200;
    int moves = 0;
    orbit.OnUpdateTransform += {Testing::Owner(), [&] { ++moves; }};
    RunFrames();
    EXPECT_NEAR(orbit.Distance, 5, 1e-4f);
    const Vector3 rest = eye.GetTransform().GetPosition();

    InputFeed::MoveMouse({100, 100});
    RunFrames();
    InputFeed::MoveMouse({300, 100});
    RunFrames(2);
    EXPECT_THAT(eye.GetTransform().GetPosition(), IsNear(rest));

    InputFeed::SetMouseButton(0, true);
    RunFrames();
    InputFeed::MoveMouse({100, 300});
    RunFrames();
    // The pitch stops at its lowest limit, -20, without being read as 340.
    EXPECT_NEAR(Kelvo::Mathf::DeltaAngle(0, eye.GetTransform().GetEulerAngles().x), -20, 1e-3f);
    EXPECT_GT(moves, 0);
}

TEST_F(RelativeComponentsTest, FollowsAnotherObjectAndNudgesOnlyOnce) {
    Kelvo::GameObject& leader = Kelvo::GameObject::Create("Leader");
    leader.GetTransform().SetPosition({1, 2, 3});
    leader.GetTransform().SetLocalScale({2, 2, 2});
    Kelvo::GameObject& follower = Kelvo::GameObject::Create("Follower");
    auto& follow = follower.AddComponent<Components::FollowTransform>();
    follow.Target = &leader;
    RunFrames();
    EXPECT_THAT(follower.GetTransform().GetPosition(), IsNear({1, 2, 3}));
    EXPECT_THAT(follower.GetTransform().GetLocalScale(), IsNear({2, 2, 2}));
    follow.NudgeUp();
    RunFrames();
    follow.NudgeUp();
    RunSeconds(0.5);
    EXPECT_NEAR(follow.PositionOffset.y, 0.003f, 1e-6f);
    follow.NudgeDown();
    RunSeconds(0.5);
    EXPECT_NEAR(follow.PositionOffset.y, 0, 1e-6f);
}

TEST_F(RelativeComponentsTest, ParksALabelWhoseObjectIsHidden) {
    Kelvo::GameObject& eye = Kelvo::GameObject::Create("Eye");
    eye.AddComponent<Kelvo::Camera>();
    Kelvo::GameObject& target = Kelvo::GameObject::Create("Flask");
    target.GetTransform().SetPosition({0, 0, 5});
    target.AddComponent<Kelvo::BoxCollider>();
    Kelvo::GameObject& label = Kelvo::GameObject::Create("Label");
    auto& hud = label.AddComponent<Components::HUDFollowCam>();
    hud.CameraObject = &eye;
    hud.TargetObj = &target;
    hud.HUDObj = &label;
    hud.CheckOcclusion = true;
    RunFrames();
    EXPECT_LT(label.GetTransform().GetLocalPosition().x, 9999);

    Kelvo::GameObject& wall = Kelvo::GameObject::Create("Wall");
    wall.GetTransform().SetPosition({0, 0, 2});
    wall.AddComponent<Kelvo::BoxCollider>();
    target.GetTransform().SetPosition({0, 0, 5.001f});
    RunFrames();
    EXPECT_THAT(label.GetTransform().GetLocalPosition(), IsNear({9999, 9999, 9999}));
}

} // namespace
