#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "views/player/Forward.h"

namespace Zemra::Zarar::Components {

/// Keeps a widget of the overlay over an object of the scene.
class HUDFollowCam : public Kelvo::Component {
    OBJECT(HUDFollowCam, Kelvo::Component)

public:
    Weak<Kelvo::GameObject> CameraObject;
    /// Parks the widget off the screen while something hides the object.
    bool CheckOcclusion = false;
    Weak<Kelvo::GameObject> HUDObj;
    /// In pixels.
    Kelvo::Vector2 Offset;
    Weak<Kelvo::GameObject> TargetObj;
    /// Over the top of the object's colliders instead of its origin.
    bool UseCenteredPos = false;

protected:
    void OnUpdate() override;

private:
    bool HasAnythingMoved();
    std::optional<Kelvo::Vector3> FindAnchor() const;
    bool IsOccluded(const Kelvo::Camera& camera) const;

    std::optional<std::array<Kelvo::Vector3, 5>> _lastPoses;
};

} // namespace Zemra::Zarar::Components
