/*
 * Checks the components that darken the view or turn the body as the head moves. The fade tests
 * drive a screen fade directly, through the helper that gives rigs their fades, and through a
 * component that darkens the view when the head turns far from the front. The follow tests turn a
 * plain head object and read the yaw of a body that trails it, with a hand from the scene's view
 * models telling whether the tablet is enlarged. Time passes only when a test runs frames, seconds
 * or steps, so the waits bracket the components' delays.
 */
#include "views/player/comfort/ComfortComponents.h"

#include "platform/headset/Headset.h"
#include "platform/render/components/Camera.h"
#include "support/EngineFixture.h"
#include "support/SceneTest.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "views/player/comfort/OVRScreenFade.h"
#include "views/player/vr/CameraRigs.h"

namespace {

using namespace Zemra::Zarar;
using Components::OVRFollowRotation;
using Components::OVRLookAwayFade;
using Helpers::Extensions::OVRExtensions::GetOrCreateOvrScreenFade;
using Kelvo::Quaternion;
using Kelvo::TrackedNode;
using Testing::Owner;

/// A headset whose head the test turns.
class TurnedHeadset : public Kelvo::Headset {
    PLAIN_OBJECT(TurnedHeadset, Kelvo::Headset)

public:
    bool IsPresent() const override { return true; }
    // Turns the centre eye alone; other nodes keep the default pose.
    Kelvo::Pose GetLocalPose(TrackedNode node) const override {
        return node == TrackedNode::CenterEye ? Kelvo::Pose{{}, Head} : Kelvo::Pose{};
    }

    Quaternion Head;
};

class ScreenFadeTest : public Testing::SceneTest {
protected:
    ScreenFadeTest() : _headset(Make<TurnedHeadset>()) { Kelvo::Headset::SetCurrent(_headset.Get()); }
    ~ScreenFadeTest() override { Kelvo::Headset::SetCurrent(nullptr); }

    Ref<TurnedHeadset> _headset;
};

TEST_F(ScreenFadeTest, FadesInFromItsColourAndTellsOnce) {
    auto& fade = Kelvo::GameObject::Create("Eye").AddComponent<OVRScreenFade>();
    int finished = 0;
    fade.OnFadingFinished += {Owner(), [&] { ++finished; }};
    fade.BeginFadeIn();
    ASSERT_TRUE(fade.GetCover());
    // The cover is fully opaque as soon as the fade begins, before a frame has run.
    EXPECT_FLOAT_EQ(fade.GetCover()->a, 1);
    EXPECT_FLOAT_EQ(fade.GetCover()->r, 0.01f);
    RunSeconds(1);
    ASSERT_TRUE(fade.GetCover());
    // Half the opacity after one second means a fade of two seconds. The tolerance allows for the
    // length of a frame, and the further 1.1 seconds carry the time past the end, to 2.1.
    EXPECT_NEAR(fade.GetCover()->a, 0.5f, 0.03f);
    RunSeconds(1.1);
    EXPECT_FALSE(fade.GetCover());
    EXPECT_EQ(finished, 1);

    fade.BeginFadeOut(true);
    RunSeconds(2.1);
    // A finished fade out keeps its cover at full opacity, whereas a finished fade in takes it
    // away. Both raise the finished event once.
    ASSERT_TRUE(fade.GetCover());
    EXPECT_FLOAT_EQ(fade.GetCover()->a, 1);
    EXPECT_EQ(finished, 2);

    // While locked it refuses new requests.
    fade.SetLock(true);
    // The same call removes the cover at the end of this test, so a cover that survives here is
    // due to the lock.
    fade.StopFadeColor();
    EXPECT_TRUE(fade.GetCover());
    fade.SetLock(false);
    fade.InstantFadeColor(Kelvo::Color::Red, 0.5f);
    EXPECT_EQ(*fade.GetCover(), Kelvo::Color(1, 0, 0, 0.5f));
    fade.StopFadeColor();
    EXPECT_FALSE(fade.GetCover());
}

TEST_F(ScreenFadeTest, RigsGetOneFadeForEachCameraTheyDrawWith) {
    auto& shared = Kelvo::GameObject::Create("SharedRig").AddComponent<OVRCameraRig>();
    // This rig lists its one camera twice, once for each eye, yet must get a single fade. The
    // second call finds that fade again and adds none.
    EXPECT_EQ(GetOrCreateOvrScreenFade(shared).size(), 1u);
    EXPECT_EQ(GetOrCreateOvrScreenFade(shared).size(), 1u);

    auto& perEye = Kelvo::GameObject::Create("PerEyeRig").AddComponent<OVRCameraRig>();
    perEye.usePerEyeCameras = true;
    // The rig takes up its separate eye cameras during a frame, so the fades are asked for after
    // it.
    RunFrames();
    const auto fades = GetOrCreateOvrScreenFade(perEye);
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_NE(fades[0], fades[1]);
    EXPECT_EQ(GetOrCreateOvrScreenFade(perEye), fades);
}

TEST_F(ScreenFadeTest, LookingAwayDarkensTheViewFromFortyDegrees) {
    Kelvo::GameObject& player = Kelvo::GameObject::Create("OVRPlayerController");
    // The rig is placed under the player before the look-away component is added to the player.
    auto& rig = Kelvo::GameObject::Create("OVRCameraRig", player.GetTransform()).AddComponent<OVRCameraRig>();
    player.AddComponent<OVRLookAwayFade>();
    RunFrames(2);
    // The helper returns the fade already on the rig's camera, so the test watches the one that
    // the component drives.
    const Ptr<OVRScreenFade> fade = GetOrCreateOvrScreenFade(rig).at(0);

    struct Case {
        Kelvo::Vector3 Head;
        // No value means that there must be no cover at all, which is stricter than a cover of
        // zero opacity.
        std::optional<float> Alpha;
    };
    // Opacity grows from 0 at 40 degrees to 1 at 70. A yaw of 55 gives (55 - 40) / 30 = 0.5, a
    // pitch of -45 gives 5 / 30 = 1/6, and 80 would give 1.33 but is held at 1. The case at
    // exactly 40 comes last, as the check after the loop needs the head inside the limit.
    const std::vector<Case> cases{
        {{0, 55, 0}, 0.5f},
        {{0, 80, 0}, 1},
        {{-45, 0, 0}, 1.0f / 6},
        {{0, 40, 0}, std::nullopt},
    };
    for (const Case& test : cases) {
        _headset->Head = Quaternion::Euler(test.Head);
        // Two frames leave time for the rig to take the new pose and for the fade to follow it.
        RunFrames(2);
        if (test.Alpha) {
            ASSERT_TRUE(fade->GetCover()) << test.Head.ToString();
            EXPECT_NEAR(fade->GetCover()->a, *test.Alpha, 1e-3f) << test.Head.ToString();
            EXPECT_FLOAT_EQ(fade->GetCover()->r, 0.1f);
        } else {
            EXPECT_FALSE(fade->GetCover()) << test.Head.ToString();
        }
    }
    // Coming back also ends a fade that was under way.
    fade->BeginFadeOut(true);
    RunFrames(2);
    EXPECT_FALSE(fade->GetCover());
}

/// A lab with a player whose right hand holds the tablet.
class FollowRotationTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        StartScene("", R"(<Player><Hands><Hand Id="RightHand" HandType="Primary"/>
                                        <Hand Id="LeftHand" HandType="Secondary"/></Hands></Player>)");
        _head = &Kelvo::GameObject::Create("Head");
        Kelvo::GameObject& body = Kelvo::GameObject::Create("Body");
        _follow = &body.AddComponent<OVRFollowRotation>();
        _follow->Target = _head;
        _follow->HandHoldingKivtab = &Find<ViewModels::Hand>("RightHand");
        // All four thresholds are equal, so the dead zone is 30 degrees to either side whether the
        // tablet is enlarged or minimized.
        _follow->RightThresholdKivtabMinimized = 30;
        _follow->LeftThresholdKivtabMinimized = 30;
        _follow->RightThresholdKivtabEnlarged = 30;
        _follow->LeftThresholdKivtabEnlarged = 30;
        Step();
    }

    void TurnHead(float yaw) { _head->GetTransform().SetEulerAngles({0, yaw, 0}); }
    // Brings the yaw into the range around zero, so that a body at 335 degrees reads as -25 and
    // can be compared with a negative angle.
    float BodyYaw() const { return Kelvo::Mathf::DeltaAngle(0, _follow->GetTransform().GetEulerAngles().y); }

    Weak<Kelvo::GameObject> _head;
    Weak<OVRFollowRotation> _follow;
};

// The body turns just enough to keep the head at the edge of the zone. A head at 20 is within 30
// of the body at 0, so nothing moves; at 50 the body goes to 50 - 30 = 20; at -20 it comes back to
// -20 + 30 = 10.
TEST_F(FollowRotationTest, TurnsOnlyAsFarAsTheDeadZoneDemands) {
    TurnHead(20);
    Step();
    EXPECT_NEAR(BodyYaw(), 0, 1e-3f);
    TurnHead(50);
    Step();
    EXPECT_NEAR(BodyYaw(), 20, 1e-3f);
    TurnHead(-20);
    Step();
    EXPECT_NEAR(BodyYaw(), 10, 1e-3f);

    // With no dead zone the body takes the head's yaw exactly.
    _follow->RightThresholdKivtabMinimized = 0;
    _follow->LeftThresholdKivtabMinimized = 0;
    TurnHead(77);
    Step();
    EXPECT_NEAR(BodyYaw(), 77, 1e-3f);
}

TEST_F(FollowRotationTest, RecentresAfterTheHeadComesBackAndWhenTheTabletIsRaisedLater) {
    _follow->IsAutoRecenterEnabled = true;
    TurnHead(50);
    Step();
    // The body stands at 20 after the turn to 50, so a head at 10 is back inside the zone and
    // following alone would leave the body there.
    TurnHead(10);
    Step();
    EXPECT_NEAR(BodyYaw(), 20, 1e-3f);
    // The mode is read 0.1 and 0.3 seconds after the head's return: the swing must not have begun
    // at the first reading and must have left Follow by the second.
    RunFor(0.1);
    EXPECT_EQ(_follow->GetMode(), OVRFollowRotation::BehaviourMode::Follow);
    RunFor(0.2);
    EXPECT_NE(_follow->GetMode(), OVRFollowRotation::BehaviourMode::Follow);
    RunFor(0.6);
    EXPECT_EQ(_follow->GetMode(), OVRFollowRotation::BehaviourMode::Follow);
    EXPECT_NEAR(BodyYaw(), 10, 0.5f);
    // Staying inside the zone does not swing again.
    RunFor(1);
    EXPECT_EQ(_follow->GetMode(), OVRFollowRotation::BehaviourMode::Follow);

    // With this off, the swings below can come only from raising the tablet.
    _follow->IsAutoRecenterEnabled = false;
    ViewModels::Hand& hand = Find<ViewModels::Hand>("RightHand");
    // The body is at 10, so this turn of 35 degrees drags it to -25 + 30 = 5. The raise then has
    // to bring it the rest of the way to -25.
    TurnHead(-25);
    Step();
    hand.SetIsKivtabEnlarged(true);
    RunFor(0.5);
    EXPECT_NEAR(BodyYaw(), -25, 0.5f);
    // A raise soon after a lower leaves the body where it is, inside the zone; a later one swings it round.
    TurnHead(-5);
    hand.SetIsKivtabEnlarged(false);
    // Lowered for 0.3 seconds the tablet counts as raised again too soon; lowered for a full
    // second, below, it does not.
    RunFor(0.3);
    hand.SetIsKivtabEnlarged(true);
    RunFor(0.5);
    EXPECT_NEAR(BodyYaw(), -25, 0.5f);
    hand.SetIsKivtabEnlarged(false);
    RunFor(1);
    hand.SetIsKivtabEnlarged(true);
    Step();
    EXPECT_EQ(_follow->GetMode(), OVRFollowRotation::BehaviourMode::Wait);
    RunFor(0.5);
    EXPECT_NEAR(BodyYaw(), -5, 0.5f);
}

} // namespace
