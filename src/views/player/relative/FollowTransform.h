#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Zemra::Zarar::Components {

/// Copies another object's pose and local scale, late in each frame.
class FollowTransform : public Kelvo::Component {
    OBJECT(FollowTransform, Kelvo::Component)

public:
    /// Catches up now.
    void Refresh();
    /// These lift the object a little, and let it sink back.
    void NudgeUp() { NudgeTo(0.003f); }
    void NudgeDown() { NudgeTo(0); }

    Weak<Kelvo::GameObject> Target;
    bool IsFollowingPosition = true;
    bool IsFollowingRotation = true;
    bool IsFollowingScale = true;
    /// In the world.
    Kelvo::Vector3 PositionOffset;

protected:
    void OnStart() override { Refresh(); }
    void OnLateUpdate() override { Refresh(); }

private:
    void NudgeTo(float height);
};

} // namespace Zemra::Zarar::Components
