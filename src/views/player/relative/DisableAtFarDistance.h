#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Kelvo {
class UIPanel;
}

namespace Zemra::Zarar::Components {

/// Shows its first child, the panel of a lab screen, only while the player is near. Each time that the screen
/// comes into the middle of the view counts as a visit of its element.
class DisableAtFarDistance : public Kelvo::Component {
    OBJECT(DisableAtFarDistance, Kelvo::Component)

public:
    /// Fades instead of switching.
    bool Animate = true;
    float AnimationSpeed = 1;
    /// How much further a screen that is shown stays so.
    float DistanceBuffer = 1;
    bool IsActive = false;
    float MaxDistance = 1.5f;
    /// The object of the player's camera.
    Weak<Kelvo::GameObject> TargetGameObject;
    std::string TopMostParentObjectId;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Kelvo::UIPanel& GetPanel() const;
    void AdvanceFade();
    bool IsInMiddleOfView() const;
    void CountVisit();

    Weak<Kelvo::GameObject> _screen;
    bool _isAnimating = false;
    bool _isVisibleByPlayer = false;
    bool _hasHadTarget = false;
};

} // namespace Zemra::Zarar::Components
