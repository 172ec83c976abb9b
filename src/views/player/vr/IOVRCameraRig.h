#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "views/player/Forward.h"

/// The component that owns the eye cameras and the tracked anchors. It lies on a child of the player's object.
class IOVRCameraRig {
public:
    virtual ~IOVRCameraRig() = default;

    /// Both may be the same camera.
    virtual Ptr<Kelvo::Camera> GetLeftEyeCamera() const = 0;
    virtual Ptr<Kelvo::Camera> GetRightEyeCamera() const = 0;
    /// Follows the head.
    virtual Ptr<Kelvo::Transform> GetCenterEyeAnchor() const = 0;
    /// The parent of the tracked anchors.
    virtual Ptr<Kelvo::Transform> GetTrackingSpace() const = 0;
    /// For the rig's transform and the components below it, too.
    virtual Kelvo::GameObject& GetRigObject() const = 0;
    virtual std::vector<Ptr<Kelvo::Camera>> GetCameras() const = 0;
};

/// The component on the player's object that makes the player walk.
class IOVRPlayerController {
public:
    virtual ~IOVRPlayerController() = default;

    virtual Kelvo::GameObject& GetPlayerObject() const = 0;
    virtual void SetSkipMouseRotation(bool skipMouseRotation) = 0;

    /// With the player's object, after it has moved.
    Event<Kelvo::GameObject&> PlayerPositionChanged;
};
