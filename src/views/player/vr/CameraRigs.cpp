/*
 * Builds and moves the node tree that carries the eye cameras, and holds the smaller parts of the
 * rigs that only look up authored cameras. In OVRCameraRig, each UpdateAnchors first repairs the
 * tree through EnsureGameObjectIntegrity, then copies the headset's local poses onto the anchors,
 * and last raises UpdatedAnchors. The tracking space must exist before any anchor, and the anchors
 * before the cameras, because each stage hangs its nodes or components on the one before. The flag
 * _skipUpdate holds the eyes at the origin and holds back the event until OnUpdate clears it.
 */
#include "views/player/vr/CameraRigs.h"

#include "platform/headset/Headset.h"
#include "platform/render/components/Camera.h"

namespace {

constexpr std::string_view TrackingSpaceName = "TrackingSpace";
constexpr std::string_view TrackerAnchorName = "TrackerAnchor";
constexpr std::string_view EyeAnchorName = "EyeAnchor";
constexpr std::string_view HandAnchorName = "HandAnchor";
/// Older rigs call their eyes "Camera" followed by the runtime's name of the eye.
constexpr std::string_view LegacyEyeAnchorName = "Camera";

// The scale is reset too, so a scaled template node cannot stretch the tracked positions below it.
void ResetLocalPose(Kelvo::Transform& transform) {
    transform.SetLocalScale(Kelvo::Vector3::One);
    transform.SetLocalPosition(Kelvo::Vector3::Zero);
    transform.SetLocalRotation(Kelvo::Quaternion::Identity);
}

// A missing anchor is passed over, and the scale is left as it is.
void SetLocalPose(Ptr<Kelvo::Transform> anchor, const Kelvo::Pose& pose) {
    if (anchor) {
        anchor->SetLocalPosition(pose.Position);
        anchor->SetLocalRotation(pose.Rotation);
    }
}

} // namespace

// The headset's own rig

void OVRCameraRig::Describe(TypeBuilder<OVRCameraRig>& type) {
    type.Field("usePerEyeCameras", &OVRCameraRig::usePerEyeCameras);
}

void OVRCameraRig::OnCreate() {
    // Set before the tree is built, so that the first UpdateAnchors, from OnStart, leaves the eyes
    // at the origin.
    _skipUpdate = true;
    EnsureGameObjectIntegrity();
}

// Fills one anchor reference and does nothing while it still points at a node. The search goes
// from the tracking space to the names directly under the rig, and creates a node if both fail.
// For the left eye it tries "TrackingSpace/LeftEyeAnchor", then "LeftEyeAnchor", then
// "CameraLeftEye". The tracking space must be set already, since a new node is created under it.
void OVRCameraRig::EnsureAnchor(Weak<Kelvo::Transform>& anchor, const std::string& name,
                                std::initializer_list<std::string_view> namesUnderRig) {
    if (anchor) {
        return;
    }
    Kelvo::Transform& rig = GetTransform();
    Ptr<Kelvo::Transform> found = rig.Find(std::string(TrackingSpaceName) + "/" + name);
    for (auto other = namesUnderRig.begin(); !found && other != namesUnderRig.end(); ++other) {
        found = rig.Find(*other);
    }
    Kelvo::Transform& node = found ? *found : Kelvo::GameObject::Create(name, *_trackingSpace).GetTransform();
    // A node found under an older name is renamed and moved, so a later search finds it by the
    // first path.
    node.SetName(name);
    node.SetParent(_trackingSpace, false);
    ResetLocalPose(node);
    anchor = &node;
}

// Runs at creation and again on each UpdateAnchors. The references are weak, so a node destroyed
// in between reads as empty here and is found or built anew.
void OVRCameraRig::EnsureGameObjectIntegrity() {
    Kelvo::Transform& rig = GetTransform();
    if (!_trackingSpace) {
        const Ptr<Kelvo::Transform> found = rig.Find(TrackingSpaceName);
        Kelvo::Transform& space =
            found ? *found : Kelvo::GameObject::Create(std::string(TrackingSpaceName), rig).GetTransform();
        space.SetParent(&rig, false);
        ResetLocalPose(space);
        _trackingSpace = &space;
    }
    // "Left" gives "LeftEyeAnchor", while the older form turns "LeftEye" into "CameraLeftEye".
    const auto eyeName = [](std::string_view side) { return std::string(side) + std::string(EyeAnchorName); };
    const auto legacyName = [](std::string_view node) { return std::string(LegacyEyeAnchorName) + std::string(node); };
    const std::string left = eyeName("Left"), center = eyeName("Center"), right = eyeName("Right");
    const std::string legacyLeft = legacyName("LeftEye"), legacyCenter = legacyName("CenterEye"),
                      legacyRight = legacyName("RightEye");
    EnsureAnchor(_left.Anchor, left, {left, legacyLeft});
    EnsureAnchor(_center.Anchor, center, {center, legacyCenter});
    EnsureAnchor(_right.Anchor, right, {right, legacyRight});
    const std::string leftHand = "Left" + std::string(HandAnchorName);
    const std::string rightHand = "Right" + std::string(HandAnchorName);
    EnsureAnchor(_leftHandAnchor, leftHand, {leftHand});
    EnsureAnchor(_rightHandAnchor, rightHand, {rightHand});
    // The tracker has no older names, so it is looked for in the tracking space only.
    EnsureAnchor(_trackerAnchor, std::string(TrackerAnchorName), {});
    EnsureCameras();
}

void OVRCameraRig::EnsureCameras() {
    const std::array<std::pair<Eye*, Kelvo::StereoTargetEyeMask>, 3> eyes{{
        {&_center, Kelvo::StereoTargetEyeMask::Both},
        {&_left, Kelvo::StereoTargetEyeMask::Left},
        {&_right, Kelvo::StereoTargetEyeMask::Right},
    }};
    // One lost camera is enough to set the target eyes of all three again. While all are present
    // this block is skipped, and a StereoTargetEye changed elsewhere stays.
    if (!_center.Camera || !_left.Camera || !_right.Camera) {
        for (const auto& [eye, target] : eyes) {
            if (!eye->Camera) {
                eye->Camera = eye->Anchor->GetComponent<Kelvo::Camera>();
            }
            if (!eye->Camera) {
                eye->Camera = &eye->Anchor->GetGameObject().AddComponent<Kelvo::Camera>();
                // Only cameras created here get the main tag; one that was already on the anchor
                // keeps its own.
                eye->Anchor->GetGameObject().SetTag(std::string(Kelvo::Camera::MainTag));
            }
        }
        for (const auto& [eye, target] : eyes) {
            eye->Camera->StereoTargetEye = target;
        }
    }
    for (const auto& [eye, target] : eyes) {
        // The centre camera and the pair are never on together. With usePerEyeCameras false, the
        // centre gives true != false, so it is on, and the left gives false != false, so it is
        // off; with true both results turn round.
        const bool wanted = (eye == &_center) != usePerEyeCameras;
        if (eye->Camera->IsEnabled() != wanted) {
            // UpdateAnchors tests this flag right after this call, so switching cameras puts the
            // eyes back at the origin in the same pass.
            _skipUpdate = true;
            eye->Camera->SetEnabled(wanted);
        }
    }
}

// Poses are local to the tracking space, so moving the rig or the player carries the tracked nodes
// along.
void OVRCameraRig::UpdateAnchors() {
    EnsureGameObjectIntegrity();
    if (_skipUpdate) {
        for (Eye* eye : {&_center, &_left, &_right}) {
            eye->Anchor->SetLocalPosition(Kelvo::Vector3::Zero);
            eye->Anchor->SetLocalRotation(Kelvo::Quaternion::Identity);
        }
        // Returning here also leaves UpdatedAnchors unraised, so whoever steps with the rig stands
        // still for this pass.
        return;
    }
    const Kelvo::Headset& headset = Kelvo::Headset::Current();
    const bool isMonoscopic = headset.IsMonoscopic();
    const Kelvo::Pose centre = headset.GetLocalPose(Kelvo::TrackedNode::CenterEye);
    SetLocalPose(_trackerAnchor, headset.GetLocalPose(Kelvo::TrackedNode::Tracker));
    SetLocalPose(_center.Anchor, centre);
    // Without stereo both eyes take the centre pose, which leaves no distance between them.
    SetLocalPose(_left.Anchor, isMonoscopic ? centre : headset.GetLocalPose(Kelvo::TrackedNode::LeftEye));
    SetLocalPose(_right.Anchor, isMonoscopic ? centre : headset.GetLocalPose(Kelvo::TrackedNode::RightEye));
    SetLocalPose(_leftHandAnchor, headset.GetLocalPose(Kelvo::TrackedNode::LeftHand));
    SetLocalPose(_rightHandAnchor, headset.GetLocalPose(Kelvo::TrackedNode::RightHand));
    // Raised last, so that listeners read this pass's poses. OVRPlayerController takes its walking
    // direction from the centre anchor here.
    UpdatedAnchors(*this);
}

// The rigs whose cameras are authored

void PicoCameraRig::Describe(TypeBuilder<PicoCameraRig>& type) {
    // The tracking space is private and has no setter, so it is set through this description.
    type.Field("CenterCamera", &PicoCameraRig::CenterCamera)
        .Field("LeftCamera", &PicoCameraRig::LeftCamera)
        .Field("RightCamera", &PicoCameraRig::RightCamera)
        .Field("_trackingSpace", &PicoCameraRig::_trackingSpace);
}

Ptr<Kelvo::Transform> PicoCameraRig::GetCenterEyeAnchor() const {
    // The weak reference is held in a Ptr first, so that the test and the use see the same camera.
    // A rig without one returns null.
    const Ptr<Kelvo::Camera> camera = CenterCamera;
    return camera ? &camera->GetTransform() : nullptr;
}

void OVRCameraRigStub::Describe(TypeBuilder<OVRCameraRigStub>& type) {
    type.Field("_camera", &OVRCameraRigStub::_camera).Field("_trackingSpace", &OVRCameraRigStub::_trackingSpace);
}

Ptr<Kelvo::Transform> OVRCameraRigStub::GetCenterEyeAnchor() const {
    const Ptr<Kelvo::Camera> camera = _camera;
    return camera ? &camera->GetTransform() : nullptr;
}

void RecenterOnce::OnStart() {
    Kelvo::Headset::Current().Recenter();
    Destroy();
}
