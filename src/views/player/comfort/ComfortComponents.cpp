/*
 * Keeps a headset's view comfortable in two ways. One component turns its object after a target:
 * it follows at the edges of a dead zone, or recentres by starting a tween and waiting until that
 * hands control back. A raised tablet or a recentred headset starts such a swing as well. The
 * other component compares the head with the rig in each frame and sets or clears the cover on the
 * screen fades it collected at the start.
 */
#include "views/player/comfort/ComfortComponents.h"

#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "views/player/comfort/OVRScreenFade.h"
#include "views/player/vr/IOVRCameraRig.h"
#include "views/player/vr/VrInfo.h"

namespace Zemra::Zarar::Components {

namespace {

/// A raise of the tablet this soon after it was lowered leaves the view as it is.
constexpr float KivtabRaiseRecenterDelay = 0.65f;
/// A swing that would turn less than this ends at once.
constexpr float SmallestSwing = 1;

} // namespace

// Following the head

void OVRFollowRotation::Describe(TypeBuilder<OVRFollowRotation>& type) {
    type.Field("Target", &OVRFollowRotation::Target)
        .Field("LeftThresholdKivtabMinimized", &OVRFollowRotation::LeftThresholdKivtabMinimized)
        .Field("RightThresholdKivtabMinimized", &OVRFollowRotation::RightThresholdKivtabMinimized)
        .Field("LeftThresholdKivtabEnlarged", &OVRFollowRotation::LeftThresholdKivtabEnlarged)
        .Field("RightThresholdKivtabEnlarged", &OVRFollowRotation::RightThresholdKivtabEnlarged)
        .Field("IsAutoRecenterEnabled", &OVRFollowRotation::IsAutoRecenterEnabled)
        .Field("RecenterDelay", &OVRFollowRotation::RecenterDelay)
        .Field("RecenterDuration", &OVRFollowRotation::RecenterDuration)
        .Field("RecenterEasing", &OVRFollowRotation::RecenterEasing)
        .Method("Recenter", &OVRFollowRotation::Recenter);
}

// Without a hand the tablet counts as lowered, so the thresholds for the minimized tablet apply.
bool OVRFollowRotation::IsKivtabEnlarged() const {
    const Ptr<ViewModels::Hand> hand = HandHoldingKivtab;
    return hand && hand->IsKivtabEnlarged();
}

float OVRFollowRotation::GetLeftThreshold() const {
    return IsKivtabEnlarged() ? LeftThresholdKivtabEnlarged : LeftThresholdKivtabMinimized;
}

float OVRFollowRotation::GetRightThreshold() const {
    return IsKivtabEnlarged() ? RightThresholdKivtabEnlarged : RightThresholdKivtabMinimized;
}

void OVRFollowRotation::OnStart() {
    if (const Ptr<ViewModels::Hand> hand = HandHoldingKivtab) {
        // The hand is remembered apart from the public field, which may change later, so that
        // `Release` removes the handler from the hand that has it.
        _subscribedHand = hand;
        hand->AddHandler(ViewModels::Hand::IsKivtabEnlargedProperty,
                         {this, &OVRFollowRotation::OnIsKivtabEnlargedChanged});
    }
}

void OVRFollowRotation::Release() {
    // Taking the hand out makes a second call harmless, such as the one from `OnDestroy` after the
    // holder has already released the component.
    if (const Ptr<ViewModels::Hand> hand = std::exchange(_subscribedHand, nullptr)) {
        hand->RemoveHandler(ViewModels::Hand::IsKivtabEnlargedProperty,
                            {this, &OVRFollowRotation::OnIsKivtabEnlargedChanged});
    }
    // Also stops the following, since `OnUpdate` does nothing without a hand.
    HandHoldingKivtab = nullptr;
}

void OVRFollowRotation::OnIsKivtabEnlargedChanged(bool isEnlarged) {
    const float now = Kelvo::Time::GetTime();
    if (!isEnlarged) {
        // Lowered at 10.0 and raised at 10.5 seconds, the tablet leaves the view alone; raised at
        // 10.7, it recentres it. As the field starts at zero, a raise in the first 0.65 seconds of
        // the clock does not recentre either.
        _lastMinimizedTick = now;
    } else if (now - _lastMinimizedTick >= KivtabRaiseRecenterDelay) {
        Recenter();
    }
}

void OVRFollowRotation::OnUpdate() {
    if (!ViewModels::Engine::HasDefault() || !ViewModels::Engine::GetDefault().IsInitialized() || !HandHoldingKivtab ||
        !Target) {
        return;
    }
    // Checked before the switch, so that a recentring starts in this same frame, even out of
    // `Wait`.
    if (Helpers::OVR::VrInfo::GetRecentered()) {
        _mode = BehaviourMode::Recenter;
    }
    switch (_mode) {
    case BehaviourMode::Recenter:
        Recenter();
        break;
    case BehaviourMode::Follow:
        Follow();
        break;
    case BehaviourMode::Wait:
        break;
    }
}

void OVRFollowRotation::Follow() {
    Kelvo::Transform& transform = GetTransform();
    const Kelvo::Vector3 angles = transform.GetEulerAngles();
    // The signed shortest way round, so passing from 360 to 0 makes no jump: from 350 to 20 is 30
    // degrees.
    float difference = Kelvo::Mathf::DeltaAngle(angles.y, Target->GetTransform().GetEulerAngles().y);
    if (difference > GetRightThreshold()) {
        _isThresholdReached = true;
        // Only the excess over the threshold is turned, which leaves the target right at the edge
        // of the zone. With a difference of 30 and a threshold of 20 the object turns by 10.
        difference -= GetRightThreshold();
    } else if (difference < -GetLeftThreshold()) {
        _isThresholdReached = true;
        difference += GetLeftThreshold();
    } else {
        if (IsAutoRecenterEnabled) {
            const float now = Kelvo::Time::GetTime();
            // The first frame back inside the zone starts the clock. Until the edge has been
            // reached once, `_tick` is infinite and the delay never runs out.
            if (_isThresholdReached) {
                _tick = now;
                _isThresholdReached = false;
            }
            if (now - _tick > RecenterDelay) {
                // Disarms the clock until the target next reaches an edge; otherwise the object
                // would recentre again and again while the head rests.
                _tick = Kelvo::Mathf::Infinity;
                _mode = BehaviourMode::Recenter;
                return;
            }
        }
        difference = 0;
    }
    transform.SetEulerAngles({angles.x, angles.y + difference, angles.z});
}

void OVRFollowRotation::Recenter() {
    Kelvo::Transform& transform = GetTransform();
    _swingStartAngles = transform.GetEulerAngles();
    _swingStart = transform.GetRotation();
    // Keeps `Follow` from turning the object while the tween does. The tween's end, or an early
    // end in `Swing`, sets the mode back.
    _mode = BehaviourMode::Wait;
    Kelvo::Tween::ValueTo(GetGameObject(), 0, 1, {this, &OVRFollowRotation::Swing},
                          {.Time = RecenterDuration,
                           .Ease = RecenterEasing,
                           .OnComplete = {this, [this] { _mode = BehaviourMode::Follow; }}});
}

void OVRFollowRotation::Swing(float share) {
    const Ptr<Kelvo::GameObject> target = Target;
    if (!target) {
        return;
    }
    // Worked out anew at each step, so the swing ends facing where the target looks by then, not
    // where it looked at the start. Pitch and roll stay those of the start.
    const Kelvo::Quaternion goal =
        Kelvo::Quaternion::Euler(_swingStartAngles.x, target->GetTransform().GetEulerAngles().y, _swingStartAngles.z);
    // Measures the whole swing from its start, not what is left of it, so a swing nearly done is
    // not cut short. It does end early if the target turns back to where the swing began.
    if (Kelvo::Quaternion::Angle(_swingStart, goal) >= SmallestSwing) {
        GetTransform().SetRotation(Kelvo::Quaternion::Lerp(_swingStart, goal, share));
        return;
    }
    Kelvo::Tween::StopAll(GetGameObject());
    // Set here because the stopped tween is not relied on to do it; left in `Wait`, the object
    // would no longer follow.
    _mode = BehaviourMode::Follow;
}

// Darkening when the head turns away

void OVRLookAwayFade::Describe(TypeBuilder<OVRLookAwayFade>& type) {
    type.Member("LookAngle", &OVRLookAwayFade::DegreeFromDefaultCameraAngles);
}

void OVRLookAwayFade::OnStart() {
    const Ptr<IOVRCameraRig> rig = GetComponentInChildren<IOVRCameraRig>(true);
    _ovrCamera = rig;
    if (rig) {
        // Adds fades to the eye cameras if the rig has none yet.
        for (const Ptr<OVRScreenFade> fade : Helpers::Extensions::OVRExtensions::GetOrCreateOvrScreenFade(*rig)) {
            _faders.emplace_back(fade);
        }
    }
}

float OVRLookAwayFade::DegreeFromDefaultCameraAngles() const {
    const Ptr<IOVRCameraRig> rig = _ovrCamera;
    const Ptr<Kelvo::Transform> head = rig ? rig->GetCenterEyeAnchor() : nullptr;
    if (!head) {
        return 0;
    }
    const Kelvo::Vector3 h = head->GetLocalEulerAngles();
    const Kelvo::Vector3 b = rig->GetRigObject().GetTransform().GetLocalEulerAngles();
    // Roll is left out, so tilting the head towards a shoulder does not darken the view. The
    // larger angle counts, not the sum: a pitch of 30 with a yaw of 35 gives 35, still within the
    // limit.
    return std::max(std::abs(Kelvo::Mathf::DeltaAngle(b.x, h.x)), std::abs(Kelvo::Mathf::DeltaAngle(b.y, h.y)));
}

bool OVRLookAwayFade::IsLookingAway(float allowedAngle, float& deltaAngle) const {
    const float angle = DegreeFromDefaultCameraAngles();
    // Written in both cases: 55 degrees with 40 allowed gives 15, and anything within the limit
    // gives 0.
    deltaAngle = angle > allowedAngle ? angle - allowedAngle : 0;
    return angle > allowedAngle;
}

void OVRLookAwayFade::OnUpdate() {
    if (!_ovrCamera) {
        return;
    }
    const float angle = DegreeFromDefaultCameraAngles();
    // Rises evenly between the two limits: 55 degrees gives 15 / 30 = 0.5. The lower bound of 1
    // keeps the divisor from reaching zero if the limits are ever set equal.
    const float alpha =
        Kelvo::Mathf::Clamp01((angle - AllowedLookAngle) / std::max(MaximumLookAngle - AllowedLookAngle, 1.0f));
    for (const Weak<OVRScreenFade>& weak : _faders) {
        if (const Ptr<OVRScreenFade> fade = weak) {
            if (angle > AllowedLookAngle) {
                fade->InstantFadeColor(_fadeColor, alpha);
            } else {
                // Runs in each frame within the limit, and unless the fade is locked, it ends the
                // fade's routines as well as clearing its cover.
                fade->StopFadeColor();
            }
        }
    }
}

} // namespace Zemra::Zarar::Components
