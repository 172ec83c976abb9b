#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Zemra::Zarar::Components {

/// Notes the root joint of a hand's skeleton. It lives until the hand's first move.
class AdjustHandJointRootPosition : public Kelvo::Component {
    PLAIN_OBJECT(AdjustHandJointRootPosition, Kelvo::Component)

protected:
    void OnStart() override;

private:
    Weak<Kelvo::GameObject> _jointRoot;
    Kelvo::Vector3 _jointRootPos;
};

/// Turns a hand's model with the headset's controller: one to one at first, and less the further it goes.
class HandFollowGvrController : public Kelvo::Component {
    OBJECT(HandFollowGvrController, Kelvo::Component)

public:
    static float EasingFormula(float angle, float pow, float max);

    /// Whether any is made and not yet freed, anywhere: a hand that asks at every frame whether it follows one need
    /// not search its skeleton while none is.
    static bool IsAnyMade() { return Made::Count > 0; }

    /// The share of the turn that is followed; the hand controller fades it while the hand is away.
    float Multiplier = 1;
    Weak<Kelvo::Transform> FollowForwardDirection;
    Weak<Kelvo::Transform> OvrPlayerController;

protected:
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    /// Counts each follower, however it is made or copied, until it is freed.
    struct Made {
        Made() { ++Count; }
        Made(const Made&) { ++Count; }
        Made& operator=(const Made&) = default;
        ~Made() { --Count; }
        static inline int Count = 0;
    };
    Made _made;
};

} // namespace Zemra::Zarar::Components
