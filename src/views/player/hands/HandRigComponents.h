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

    /// The share of the turn that is followed; the hand controller fades it while the hand is away.
    float Multiplier = 1;
    Weak<Kelvo::Transform> FollowForwardDirection;
    Weak<Kelvo::Transform> OvrPlayerController;

protected:
    void OnLateUpdate() override;
    void OnDisable() override;
};

} // namespace Zemra::Zarar::Components
