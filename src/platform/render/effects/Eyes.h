#pragma once

#include "platform/scene/Transform.h"

namespace Kelvo {

/// Turns a character's eye bones towards a target, as far as eyes can turn, and back ahead without one.
/// Each bone looks along its +z in the pose in which it was authored.
class Eyes : public Component {
    OBJECT(Eyes, Component)

public:
    std::vector<Weak<Transform>> Bones;
    /// In degrees, and degrees for each second.
    float MaxAngle = 30;
    float TurnSpeed = 300;

protected:
    virtual Ptr<Transform> GetTarget() const = 0;

    void OnLateUpdate() override;

private:
    std::vector<Quaternion> _restRotations;
};

/// Eyes that follow a scene object.
class ObjectFollowingEyes : public Eyes {
    OBJECT(ObjectFollowingEyes, Eyes)

public:
    Weak<GameObject> LookTarget;

protected:
    Ptr<Transform> GetTarget() const override { return LookTarget ? &LookTarget->GetTransform() : nullptr; }
};

/// Eyes that follow a transform.
class TransformFollowingEyes : public Eyes {
    OBJECT(TransformFollowingEyes, Eyes)

public:
    Weak<Transform> LookTarget;

protected:
    Ptr<Transform> GetTarget() const override { return LookTarget; }
};

} // namespace Kelvo
