/*
 * Imitates a headset with the mouse and keyboard. Init subscribes to the start of the frame, where
 * mouse motion is added to a yaw and a pitch. Poses are worked out from these two angles on
 * request, and the controller's state from the hand's pose and the present input.
 */
#include "platform/headset/SimulatedHeadset.h"

#include "platform/input/Input.h"
#include "platform/scene/Loop.h"
#include "platform/scene/Time.h"

namespace Kelvo {
namespace {

constexpr float EyeDistance = 0.064f;
constexpr float DegreesPerAxisUnit = 2;
constexpr float MaxPitch = 89;
constexpr Vector3 RightHandOffset{0.2f, -0.35f, 0.35f};

ControllerButton ButtonOf(KeyCode key) {
    return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)};
}

} // namespace

void SimulatedHeadset::Init(std::string deviceName) {
    _deviceName = std::move(deviceName);
    Loop::Subscribe(Loop::Phase::BeginFrame, {this, &SimulatedHeadset::FollowMouse});
}

Pose SimulatedHeadset::GetLocalPose(TrackedNode node) const {
    const Quaternion head = Quaternion::Euler(_pitch, _yaw, 0);
    const Quaternion body = Quaternion::Euler(0, _yaw, 0);
    switch (node) {
    case TrackedNode::LeftEye:
        return {head * Vector3::Left * (EyeDistance / 2), head};
    case TrackedNode::CenterEye:
        return {Vector3::Zero, head};
    case TrackedNode::RightEye:
        return {head * Vector3::Right * (EyeDistance / 2), head};
    case TrackedNode::LeftHand:
        // The hands' places turn with the yaw alone, so looking up or down does not move them,
        // while their rotation is the head's.
        return {body * RightHandOffset.WithX(-RightHandOffset.x), head};
    case TrackedNode::RightHand:
        return {body * RightHandOffset, head};
    case TrackedNode::Tracker:
        break;
    }
    return {};
}

void SimulatedHeadset::Recenter() {
    // The pitch stays, as only the heading is reset.
    _yaw = 0;
    // Comparing frame numbers lets WasRecentered lapse by itself in the next frame.
    _recenteredFrame = Time::GetFrameCount();
}

ControllerState SimulatedHeadset::GetController() const {
    const ControllerButton click{Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0)};
    return {.IsReady = true,
            .Orientation = GetLocalPose(TrackedNode::RightHand).Rotation,
            .WasRecentered = _recenteredFrame == Time::GetFrameCount(),
            .Touch = click,
            .Click = click,
            .App = ButtonOf(KeyCode::Escape),
            .Home = ButtonOf(KeyCode::Home)};
}

void SimulatedHeadset::FollowMouse() {
    if (Input::GetMouseButton(1)) {
        _yaw += Input::GetAxis("Mouse X") * DegreesPerAxisUnit;
        // A mouse motion of 50 pixels is an axis value of 5, and so 10 degrees; the pitch stops
        // short of straight up or down.
        _pitch = Mathf::Clamp(_pitch - Input::GetAxis("Mouse Y") * DegreesPerAxisUnit, -MaxPitch, MaxPitch);
    }
}

} // namespace Kelvo
