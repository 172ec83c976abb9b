#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Easing.h"
#include "views/player/Forward.h"

class OVRScreenFade;

namespace Zemra::Zarar::ViewModels {
class Hand;
}

namespace Zemra::Zarar::Components {

/// Turns its object about the vertical lazily after a target, the head as a rule: the target may look about freely
/// within a dead zone, pushes the object round when it looks further, and the object swings back to face it when
/// asked to recentre. The zone is wider or narrower while the tablet is raised.
class OVRFollowRotation : public Kelvo::Component {
    OBJECT(OVRFollowRotation, Kelvo::Component)

public:
    NESTED_ENUM(BehaviourMode, Follow, Recenter, Wait);

    /// Swings round to face the target.
    void Recenter();
    /// Lets go of the hand; its holder calls this before it discards the component.
    void Release();
    float GetLeftThreshold() const;
    float GetRightThreshold() const;
    BehaviourMode GetMode() const { return _mode; }

    Weak<Kelvo::GameObject> Target;
    /// Supplied by whoever places the component, before its first frame.
    Weak<ViewModels::Hand> HandHoldingKivtab;
    float LeftThresholdKivtabMinimized = 0;
    float RightThresholdKivtabMinimized = 0;
    float LeftThresholdKivtabEnlarged = 0;
    float RightThresholdKivtabEnlarged = 0;
    bool IsAutoRecenterEnabled = false;
    float RecenterDelay = 0.2f;
    float RecenterDuration = 0.4f;
    Kelvo::EaseType RecenterEasing = Kelvo::EaseType::InOutSine;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override { Release(); }

private:
    bool IsKivtabEnlarged() const;
    void Follow();
    void OnIsKivtabEnlargedChanged(bool isEnlarged);
    void Swing(float share);

    BehaviourMode _mode = BehaviourMode::Follow;
    bool _isThresholdReached = false;
    float _tick = Kelvo::Mathf::Infinity;
    float _lastMinimizedTick = 0;
    Weak<ViewModels::Hand> _subscribedHand;
    Kelvo::Vector3 _swingStartAngles;
    Kelvo::Quaternion _swingStart;
};

/// Darkens the view of a headset as the head turns or tilts away from where the rig faces: nothing up to 40
/// degrees, fully at 70.
class OVRLookAwayFade : public Kelvo::Component {
    OBJECT(OVRLookAwayFade, Kelvo::Component)

public:
    static constexpr float AllowedLookAngle = 40;
    static constexpr float MaximumLookAngle = 70;

    /// The excess over `allowedAngle`, when there is one.
    bool IsLookingAway(float allowedAngle, float& deltaAngle) const;
    /// The larger of the head's pitch and yaw away from the rig's.
    float DegreeFromDefaultCameraAngles() const;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Kelvo::Color _fadeColor{0.1f, 0.1f, 0.1f, 1};
    Weak<IOVRCameraRig> _ovrCamera;
    std::vector<Weak<OVRScreenFade>> _faders;
};

} // namespace Zemra::Zarar::Components
