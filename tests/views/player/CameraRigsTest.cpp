/*
 * Checks camera rigs, recentring and player controllers against a headset whose poses the tests
 * choose. The fixture makes that headset the current one before a test body adds a rig, and the
 * tests then run scene frames so that components can pick up poses or key presses. Results are
 * read from the anchors' local positions, the cameras a rig returns, counters raised by event
 * handlers, and the headset's own count of recentrings. A pose or flag changed between frames
 * shows in a rig after the next run of frames.
 */
#include "views/player/vr/CameraRigs.h"

#include "platform/assets/Resources.h"
#include "platform/headset/Headset.h"
#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "support/SceneTest.h"
#include "views/player/cameras/BaseCameraController.h"
#include "views/player/settings/PlayerRigTypes.h"
#include "views/player/vr/PlayerControllers.h"

namespace {

using Kelvo::Quaternion;
using Kelvo::TrackedNode;
using Kelvo::Vector3;
using Testing::IsNear;
using Testing::Owner;

/// A headset whose poses the test sets.
class PosedHeadset : public Kelvo::Headset {
    PLAIN_OBJECT(PosedHeadset, Kelvo::Headset)

public:
    bool IsPresent() const override { return true; }
    bool IsMonoscopic() const override { return Monoscopic; }
    // A node without an entry gets a default pose, so a test lists just the nodes it cares about.
    Kelvo::Pose GetLocalPose(TrackedNode node) const override {
        const Kelvo::Pose* pose = Poses.Find(node);
        return pose ? *pose : Kelvo::Pose{};
    }
    // Counts and leaves the poses alone, so a test can tell one recentring from several.
    void Recenter() override { ++Recenters; }

    OrderedMap<TrackedNode, Kelvo::Pose> Poses;
    bool Monoscopic = false;
    int Recenters = 0;
};

class CameraRigsTest : public Testing::SceneTest {
protected:
    CameraRigsTest() : _headset(Make<PosedHeadset>()) { Kelvo::Headset::SetCurrent(_headset.Get()); }
    // The body of a destructor runs before the members are released, so the current headset is
    // cleared while _headset still holds the object.
    ~CameraRigsTest() override { Kelvo::Headset::SetCurrent(nullptr); }

    static OVRCameraRig& AddRig(Kelvo::GameObject& object) { return object.AddComponent<OVRCameraRig>(); }

    Ref<PosedHeadset> _headset;
};

TEST_F(CameraRigsTest, OculusRigBuildsItsAnchorsAndSharesOneCameraWithoutPerEyeCameras) {
    Kelvo::GameObject& player = Kelvo::GameObject::Create("OVRPlayerController");
    Kelvo::GameObject& rigObject = Kelvo::GameObject::Create("OVRCameraRig", player.GetTransform());
    OVRCameraRig& rig = AddRig(rigObject);

    Kelvo::Transform& root = rigObject.GetTransform();
    for (const char* path :
         {"TrackingSpace/LeftEyeAnchor", "TrackingSpace/CenterEyeAnchor", "TrackingSpace/RightEyeAnchor",
          "TrackingSpace/LeftHandAnchor", "TrackingSpace/RightHandAnchor", "TrackingSpace/TrackerAnchor"}) {
        EXPECT_TRUE(root.Find(path)) << path;
    }
    // Without a camera for each eye, both getters return the one camera on the centre eye anchor.
    // The list still has two entries, one for each eye, so code that walks it meets the same
    // camera twice.
    EXPECT_EQ(rig.GetLeftEyeCamera(), rig.GetRightEyeCamera());
    EXPECT_EQ(rig.GetCameras(), (std::vector<Ptr<Kelvo::Camera>>{rig.GetLeftEyeCamera(), rig.GetLeftEyeCamera()}));
    EXPECT_EQ(&rig.GetLeftEyeCamera()->GetTransform(), rig.GetCenterEyeAnchor());
    EXPECT_TRUE(rig.GetLeftEyeCamera()->IsEnabled());
    // The left eye anchor carries a camera of its own even now, but it is switched off while the
    // shared one draws.
    EXPECT_FALSE(rig.GetLeftEyeAnchor()->GetComponent<Kelvo::Camera>()->IsEnabled());
    EXPECT_EQ(player.GetComponentInChildren<IOVRCameraRig>(true), &rig);
}

TEST_F(CameraRigsTest, OculusRigTakesAnOlderEyeNodeIntoItsTrackingSpace) {
    Kelvo::GameObject& rigObject = Kelvo::GameObject::Create("OVRCameraRig");
    // The node has to exist before the rig component is added, since the checks follow directly,
    // without a frame in between. The rig then adopts the node, renames it, moves it under the
    // tracking space and resets its offset of (1, 2, 3) to zero.
    Kelvo::GameObject& legacy = Kelvo::GameObject::Create("CameraLeftEye", rigObject.GetTransform());
    legacy.GetTransform().SetLocalPosition({1, 2, 3});
    OVRCameraRig& rig = AddRig(rigObject);
    EXPECT_EQ(rig.GetLeftEyeAnchor(), &legacy.GetTransform());
    EXPECT_EQ(legacy.GetName(), "LeftEyeAnchor");
    EXPECT_EQ(legacy.GetTransform().GetParent(), rig.GetTrackingSpace());
    EXPECT_THAT(legacy.GetTransform().GetLocalPosition(), IsNear({0, 0, 0}));
}

TEST_F(CameraRigsTest, OculusRigFollowsTheHeadsetAfterItsFirstFrame) {
    const Kelvo::Pose centre{{0, 1.6f, 0}, Quaternion::Euler(10, 20, 0)};
    _headset->Poses.TryAdd(TrackedNode::CenterEye, centre);
    // The right eye is given no pose, which matters for the monoscopic check further down.
    _headset->Poses.TryAdd(TrackedNode::LeftEye, {{-0.03f, 1.6f, 0}, Quaternion::Identity});
    _headset->Poses.TryAdd(TrackedNode::RightHand, {{0.2f, 1.2f, 0.3f}, Quaternion::Identity});
    Kelvo::GameObject& rigObject = Kelvo::GameObject::Create("OVRCameraRig");
    OVRCameraRig& rig = AddRig(rigObject);
    int updates = 0;
    rig.UpdatedAnchors += {Owner(), [&] { ++updates; }};

    RunFrames(3);
    // Asks for some updates and not for an exact number, so the test does not depend on how often
    // the rig refreshes within a frame.
    EXPECT_GT(updates, 0);
    EXPECT_THAT(rig.GetCenterEyeAnchor()->GetLocalPosition(), IsNear(centre.Position));
    EXPECT_THAT(rig.GetLeftEyeAnchor()->GetLocalPosition(), IsNear({-0.03f, 1.6f, 0}));
    EXPECT_THAT(rig.GetRightHandAnchor()->GetLocalPosition(), IsNear({0.2f, 1.2f, 0.3f}));

    // In monoscopic mode both eyes take the centre pose: the left one goes from x = -0.03 to x =
    // 0. The right eye has no entry and would otherwise stay at the default pose, so its match
    // shows that the centre is what was used.
    _headset->Monoscopic = true;
    RunFrames();
    EXPECT_THAT(rig.GetLeftEyeAnchor()->GetLocalPosition(), IsNear(centre.Position));
    EXPECT_THAT(rig.GetRightEyeAnchor()->GetLocalPosition(), IsNear(centre.Position));

    // Switching to a camera for each eye puts the eyes at rest until a frame has passed.
    rig.usePerEyeCameras = true;
    RunFrames();
    EXPECT_THAT(rig.GetCenterEyeAnchor()->GetLocalPosition(), IsNear({0, 0, 0}));
    EXPECT_TRUE(rig.GetLeftEyeCamera()->IsEnabled());
    // Different cameras for the two eyes show that the rig has taken up the flag, which was set on
    // a rig already running.
    EXPECT_NE(rig.GetLeftEyeCamera(), rig.GetRightEyeCamera());
    RunFrames();
    EXPECT_THAT(rig.GetCenterEyeAnchor()->GetLocalPosition(), IsNear(centre.Position));
}

TEST_F(CameraRigsTest, AuthoredRigsAnswerWithTheirOwnCameras) {
    Kelvo::GameObject& pico = Kelvo::GameObject::Create("Pico");
    auto& picoRig = pico.AddComponent<PicoCameraRig>();
    std::vector<Ptr<Kelvo::Camera>> cameras;
    // The order of the names matters, as the cameras are handed to the rig by index below: 0 is
    // the centre, 1 the left and 2 the right. The rig must list them in that same order.
    for (const char* name : {"Center", "Left", "Right"}) {
        cameras.push_back(&Kelvo::GameObject::Create(name, pico.GetTransform()).AddComponent<Kelvo::Camera>());
    }
    picoRig.CenterCamera = cameras[0];
    picoRig.LeftCamera = cameras[1];
    picoRig.RightCamera = cameras[2];
    EXPECT_EQ(picoRig.GetCameras(), cameras);
    EXPECT_EQ(picoRig.GetCenterEyeAnchor(), &cameras[0]->GetTransform());

    auto& stub = Kelvo::GameObject::Create("Stub").AddComponent<OVRCameraRigStub>();
    // The stub builds no anchors of its own and has none to give until a camera is set.
    EXPECT_FALSE(stub.GetCenterEyeAnchor());
    stub.SetCamera(cameras[1]);
    EXPECT_EQ(stub.GetCameras(), std::vector<Ptr<Kelvo::Camera>>{cameras[1]});
}

TEST_F(CameraRigsTest, RecenterOnceRecentresAndGoes) {
    Kelvo::GameObject& object = Kelvo::GameObject::Create("Head");
    object.AddComponent<RecenterOnce>();
    // Two frames with a count of one show that the component does not recentre again on its second
    // frame.
    RunFrames(2);
    EXPECT_EQ(_headset->Recenters, 1);
    // The component removes itself but leaves its object, so adding it to the same object again
    // gives a second recentring.
    EXPECT_FALSE(object.GetComponent<RecenterOnce>());
    object.AddComponent<RecenterOnce>();
    RunFrames(2);
    EXPECT_EQ(_headset->Recenters, 2);
}

TEST_F(CameraRigsTest, PlayerControllerWalksWhereTheHeadLooksAndTellsOfEachMove) {
    Kelvo::GameObject& player = Kelvo::GameObject::Create("OVRPlayerController");
    auto& controller = player.AddComponent<OVRPlayerController>();
    AddRig(Kelvo::GameObject::Create("OVRCameraRig", player.GetTransform()));
    // A yaw of 90 degrees makes a walk along the world's own forward axis distinguishable from one
    // along the gaze.
    _headset->Poses.TryAdd(TrackedNode::CenterEye, {{}, Quaternion::Euler(0, 90, 0)});
    int moves = 0;
    controller.PlayerPositionChanged += {Owner(), [&] { ++moves; }};
    RunFrames(3);
    // Frames without input raise no event, although the head has been turned by then.
    EXPECT_EQ(moves, 0);

    // The key counts as held until it is set to false, so the walk lasts for the whole second.
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::W, true);
    RunSeconds(1);
    Kelvo::InputFeed::SetKey(Kelvo::KeyCode::W, false);
    RunFrames(2);
    // A loose bound: the event has to come repeatedly during the walk, not once at its end.
    EXPECT_GT(moves, 10);
    // Looking along +x, forward is +x.
    EXPECT_GT(player.GetTransform().GetPosition().x, 1);
    EXPECT_NEAR(player.GetTransform().GetPosition().z, 0, 1e-3f);

    auto& still = Kelvo::GameObject::Create("Still").AddComponent<OVRPlayerControllerStub>();
    still.PlayerPositionChanged += {Owner(), [&] { ++moves; }};
    // The stub shares the counter with the walking controller, so the comparison is with the count
    // so far and not with zero.
    const int before = moves;
    RunFrames(3);
    EXPECT_EQ(moves, before);
}

TEST_F(CameraRigsTest, ThePlayerTemplateWalksLooksWithinOpenLimitsAndCarriesItsRigOnAChild) {
    // The rig types are registered before the template is loaded, because the checks look for
    // those components on the instance made from it.
    Zemra::Zarar::Views::RegisterPlayerRigTypes();
    const Ptr<Kelvo::GameObject> original = Kelvo::Resources::Load<Kelvo::GameObject>("Prefabs/OVRPlayerController");
    ASSERT_TRUE(original);
    Kelvo::GameObject& player = original->Instantiate();
    const auto controller = player.GetComponent<Zemra::Zarar::Helpers::OVR::CameraControl::WalkingCameraController>();
    // Stops the test here if the component is missing, since the next lines read through the
    // pointer.
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->MinimumY, -50);
    EXPECT_EQ(controller->MaximumY, 50);
    EXPECT_TRUE(player.GetComponent<IOVRPlayerController>());
    const Ptr<IOVRCameraRig> rig = player.GetComponentInChildren<IOVRCameraRig>(true);
    ASSERT_TRUE(rig);
    // The rig must sit on an object other than the player's. Its anchors are already there without
    // a frame having run.
    EXPECT_NE(&rig->GetRigObject(), &player);
    EXPECT_TRUE(rig->GetRigObject().GetTransform().Find("TrackingSpace/CenterEyeAnchor"));
}

} // namespace
