/*
 * Tests components that react to the camera, the pointer or another object: a screen that appears
 * near the player, an orbiting camera, a follower and a label pinned to a target. The tests build
 * small scenes in code, change a position, setting or mouse button, run frames, and then read
 * transforms, active flags or counters. Frames have to run between a change and its check, except
 * where Refresh is called to work out a pose at once.
 */
#include "views/player/relative/DisableAtFarDistance.h"

#include <bit>
#include <functional>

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
    // The component sits on the screen and the panel is its child, so hiding the panel leaves the
    // object that carries the component active. The eye starts 5 away, and the closing step lets
    // the component settle there, with the panel hidden, before a test begins.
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

    // The screen stands at z = 5 on the axis the eye moves along, so the distance is 5 - z: 3.6
    // puts the eye 1.4 away.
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
    // These two stops are 2.4 and 2.3 away, so the screen stays shown and no new visit is counted.
    // The next one, z = 2.4, is 2.6 away and hides it.
    MoveEyeTo(2.7f);
    EXPECT_TRUE(_panel->IsActiveSelf());
    EXPECT_EQ(bench.GetVisit(), 1);
    MoveEyeTo(2.4f);
    EXPECT_FALSE(_panel->IsActiveSelf());

    // Coming near again, and looking away and back, count a visit each.
    MoveEyeTo(4);
    EXPECT_EQ(bench.GetVisit(), 2);
    // A quarter turn takes the screen out of view although it is still 1 away. The step before
    // turning back is needed for the component to notice; without it the two turns would cancel
    // out unseen.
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
    // The panel has to stay active while it fades out, since an inactive one would vanish at once.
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

    // The first move gives the pointer a known place, so that the second is a sideways move of 200
    // with no button held. With UseDragging on, that must leave the camera where it was.
    InputFeed::MoveMouse({100, 100});
    RunFrames();
    InputFeed::MoveMouse({300, 100});
    RunFrames(2);
    EXPECT_THAT(eye.GetTransform().GetPosition(), IsNear(rest));

    // The button goes down before the pointer moves, with frames run in between, so the whole
    // travel from {300, 100} to {100, 300} belongs to the drag. That is enough to push the pitch
    // to its limit.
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
    // This call comes soon after the first and is dropped: two accepted nudges would give 0.006,
    // not 0.003. After the half second that follows, NudgeDown is accepted and takes the 0.003
    // back.
    follow.NudgeUp();
    RunSeconds(0.5);
    EXPECT_NEAR(follow.PositionOffset.y, 0.003f, 1e-6f);
    follow.NudgeDown();
    RunSeconds(0.5);
    EXPECT_NEAR(follow.PositionOffset.y, 0, 1e-6f);
}

/// A follower that has caught up is left alone until something that its pose depends on changes; then it stands
/// exactly where a new follower, set up as it is, would put it.
TEST_F(RelativeComponentsTest, AFollowerThatHasCaughtUpFollowsEveryChangeOfWhatItsPoseDependsOn) {
    Kelvo::GameObject& leaderParent = Kelvo::GameObject::Create("LeaderParent");
    leaderParent.GetTransform().SetPosition({0.5f, -1, 2});
    // Uneven scale above a turned leader, and a turned, mirrored parent above the follower, mean
    // that the follower's local pose can't simply be copied from the leader's; both parents enter
    // into it.
    leaderParent.GetTransform().SetLocalScale({1, 3, 0.5f});
    Kelvo::GameObject& leader = Kelvo::GameObject::Create("Leader", leaderParent.GetTransform());
    leader.GetTransform().SetLocalPosition({1, 2, 3});
    leader.GetTransform().SetLocalEulerAngles({10, 20, 30});
    Kelvo::GameObject& other = Kelvo::GameObject::Create("Other");
    other.GetTransform().SetPosition({-4, 1, 0});
    Kelvo::GameObject& followerParent = Kelvo::GameObject::Create("FollowerParent");
    followerParent.GetTransform().SetPosition({2, 0, -1});
    followerParent.GetTransform().SetLocalEulerAngles({0, 45, 0});
    followerParent.GetTransform().SetLocalScale({2, 1, -1});
    Kelvo::GameObject& follower = Kelvo::GameObject::Create("Follower", followerParent.GetTransform());
    auto& follow = follower.AddComponent<Components::FollowTransform>();
    follow.Target = &leader;

    // The changes run in this order and are not undone, so later ones build on earlier ones: the
    // offset of 0.25 stays for the rest, and rotation stays unfollowed when the first leader
    // returns. The lambdas hold references, so the objects above must outlive the loop.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"the leader moved", [&] { leader.GetTransform().SetLocalPosition({1, 2.5f, 3}); }},
        {"the leader turned", [&] { leader.GetTransform().SetLocalEulerAngles({10, 25, 30}); }},
        {"the leader grew", [&] { leader.GetTransform().SetLocalScale({1, 1.5f, 1}); }},
        {"the leader's parent moved", [&] { leaderParent.GetTransform().SetPosition({0.5f, -1, 2.5f}); }},
        {"the follower's parent moved", [&] { followerParent.GetTransform().SetPosition({2, 0.5f, -1}); }},
        {"the follower's parent turned", [&] { followerParent.GetTransform().SetLocalEulerAngles({0, 50, 0}); }},
        {"the follower was moved", [&] { follower.GetTransform().SetLocalPosition({7, 7, 7}); }},
        {"the follower was turned", [&] { follower.GetTransform().SetLocalEulerAngles({0, 0, 90}); }},
        {"the follower was scaled", [&] { follower.GetTransform().SetLocalScale({3, 3, 3}); }},
        {"the offset changed", [&] { follow.PositionOffset = {0, 0.25f, 0}; }},
        {"the leader moved while the follower was switched off",
         [&] {
             // Frames run in here while the follower is off, so it misses the leader's move as it
             // happens and has to catch up once enabled.
             follow.SetEnabled(false);
             leader.GetTransform().SetLocalPosition({1, 2.5f, 4});
             RunFrames();
             follow.SetEnabled(true);
         }},
        {"another leader", [&] { follow.Target = &other; }},
        {"the rotation no longer followed",
         [&] {
             follow.IsFollowingRotation = false;
             other.GetTransform().SetLocalEulerAngles({0, 90, 0});
         }},
        {"the first leader again", [&] { follow.Target = &leader; }},
    };
    // Raw bits are compared instead of nearby values, so a rounding difference in the last place,
    // or 0 against -0, counts as a mismatch.
    const auto bitsOf = [](const Kelvo::Transform& transform) {
        const Vector3 position = transform.GetLocalPosition();
        const Vector3 scale = transform.GetLocalScale();
        const Kelvo::Quaternion rotation = transform.GetLocalRotation();
        std::vector<std::uint32_t> bits;
        for (const float value : {position.x, position.y, position.z, scale.x, scale.y, scale.z, rotation.x, rotation.y,
                                  rotation.z, rotation.w}) {
            bits.push_back(std::bit_cast<std::uint32_t>(value));
        }
        return bits;
    };
    RunFrames(2);
    for (const auto& [name, change] : changes) {
        change();
        RunFrames();
        Kelvo::GameObject& fresh = Kelvo::GameObject::Create("Fresh", followerParent.GetTransform());
        // The new follower starts from the pose the old one has reached. This matters once
        // rotation is no longer followed, because the result then depends on the rotation it began
        // with.
        fresh.GetTransform().SetLocalPosition(follower.GetTransform().GetLocalPosition());
        fresh.GetTransform().SetLocalRotation(follower.GetTransform().GetLocalRotation());
        fresh.GetTransform().SetLocalScale(follower.GetTransform().GetLocalScale());
        auto& freshFollow = fresh.AddComponent<Components::FollowTransform>();
        freshFollow.Target = follow.Target;
        freshFollow.PositionOffset = follow.PositionOffset;
        freshFollow.IsFollowingRotation = follow.IsFollowingRotation;
        // Works out the pose directly; running a frame instead would also update the follower
        // under test.
        freshFollow.Refresh();
        EXPECT_EQ(bitsOf(follower.GetTransform()), bitsOf(fresh.GetTransform())) << name;
        // Removed before more frames run, so copies don't pile up; those frames then let the
        // follower settle before the next change.
        fresh.DestroyImmediate();
        RunFrames();
    }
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
    // The flask carries a collider itself, which must not count as an obstacle: the first check
    // expects the label not to be parked while there is no wall.
    hud.CheckOcclusion = true;
    RunFrames();
    EXPECT_LT(label.GetTransform().GetLocalPosition().x, 9999);

    Kelvo::GameObject& wall = Kelvo::GameObject::Create("Wall");
    wall.GetTransform().SetPosition({0, 0, 2});
    wall.AddComponent<Kelvo::BoxCollider>();
    // The wall at z = 2 now stands between the eye at the origin and the flask. The flask moves by
    // 0.001 as well, so the test covers a wall together with a moved target, not a wall alone.
    target.GetTransform().SetPosition({0, 0, 5.001f});
    RunFrames();
    EXPECT_THAT(label.GetTransform().GetLocalPosition(), IsNear({9999, 9999, 9999}));
}

} // namespace
