#pragma once

#include "platform/math/Quaternion.h"

namespace Kelvo {

ENUM(TrackedNode, LeftEye, CenterEye, RightEye, LeftHand, RightHand, Tracker);

struct Pose {
    Vector3 Position;
    Quaternion Rotation;
};

struct ControllerButton {
    bool IsHeld = false;
    /// These two are true for one frame.
    bool WasPressed = false;
    bool WasReleased = false;
};

/// The hand-held pointer of a headset, as it stands in this frame.
struct ControllerState {
    bool IsReady = false;
    Quaternion Orientation;
    bool WasRecentered = false;
    ControllerButton Touch;
    /// On the touch pad, from 0 to 1 on both axes.
    Vector2 TouchPosition{0.5f, 0.5f};
    ControllerButton Click;
    ControllerButton App;
    ControllerButton Home;
};

/// A virtual-reality headset. This base class stands in where there is none: nothing is present, and every
/// pose is the identity. A driver overrides it and makes itself current.
class Headset : public Object {
    PLAIN_OBJECT(Headset, Object)

public:
    static Headset& Current();
    /// None brings the stand-in back.
    static void SetCurrent(Ptr<Headset> headset);

    /// The runtimes that this build supports, such as "Oculus" or "daydream".
    virtual std::vector<std::string> GetSupportedDevices() const { return {}; }
    virtual bool IsPresent() const { return false; }
    /// Whether cameras draw for its eyes.
    virtual bool IsDisplayEnabled() const { return false; }
    /// Both eyes see the centre eye's picture.
    virtual bool IsMonoscopic() const { return false; }
    /// Relative to the tracking origin.
    virtual Pose GetLocalPose(TrackedNode /*node*/) const { return {}; }
    /// Makes the head's present heading the forward direction.
    virtual void Recenter() {}
    virtual ControllerState GetController() const { return {}; }
};

} // namespace Kelvo
