#pragma once

#include <optional>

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
    /// What a refresh that moved nothing was made of: while all of it stays, so does what a refresh would leave.
    struct Settled {
        Weak<const Kelvo::Transform> Target;
        std::uint64_t TargetVersion = 0;
        std::uint64_t OwnVersion = 0;
        Kelvo::Vector3 PositionOffset;
        bool IsFollowingPosition = false;
        bool IsFollowingRotation = false;
        bool IsFollowingScale = false;

        bool IsSameAs(const Settled& other) const;
    };

    void NudgeTo(float height);

    std::optional<Settled> _settled;
};

} // namespace Zemra::Zarar::Components
