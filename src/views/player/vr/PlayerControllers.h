#pragma once

#include "views/player/vr/IOVRCameraRig.h"

class OVRCameraRig;

/// Walks the player on the level by the arrow keys or W, A, S and D, relative to where the camera looks,
/// and slides along what is in the way. It steps with its rig's anchors, or by itself when there is no rig.
class OVRPlayerController : public Kelvo::Component, public IOVRPlayerController {
    OBJECT(OVRPlayerController, Kelvo::Component)

public:
    Kelvo::GameObject& GetPlayerObject() const override { return GetGameObject(); }
    void SetSkipMouseRotation(bool skipMouseRotation) override { _skipMouseRotation = skipMouseRotation; }

    /// In metres a second.
    float Speed = 1.5f;
    /// How close the player gets to an obstacle.
    float Radius = 0.3f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;

private:
    void FindRig();
    void Walk();
    std::optional<Kelvo::Vector3> FindObstacleNormal(Kelvo::Vector3 step) const;

    Weak<OVRCameraRig> _rig;
    bool _skipMouseRotation = false;
};

/// Never moves the player.
class OVRPlayerControllerStub : public Kelvo::Component, public IOVRPlayerController {
    PLAIN_OBJECT(OVRPlayerControllerStub, Kelvo::Component)

public:
    Kelvo::GameObject& GetPlayerObject() const override { return GetGameObject(); }
    void SetSkipMouseRotation(bool /*skipMouseRotation*/) override {}
};
