#pragma once

#include "platform/scene/Component.h"

namespace Kelvo {
class Camera;
class UIWidget;
} // namespace Kelvo

namespace Zemra::Zarar::Components {

/// Keeps floating billboards of widgets from covering each other on the screen. About once a second it looks for
/// two that overlap and nudges them apart, a little each frame, until none do.
class UIWidgetBillboardArranger : public Kelvo::Component {
    OBJECT(UIWidgetBillboardArranger, Kelvo::Component)

public:
    Weak<Kelvo::Camera> MainCamera;
    /// A pass has ended with nothing overlapping. Every floating screen on the arranger listens.
    Event<> WidgetBillboardArranged;

    /// Each billboard follows its target at an offset, and carries widgets.
    void AddGameObject(Kelvo::GameObject& object);
    void RemoveGameObject(Kelvo::GameObject& object);
    bool IsArranging() const { return _isArranging; }

protected:
    void OnLateUpdate() override;

private:
    Routine Arrange();
    std::optional<std::pair<Ptr<Kelvo::GameObject>, Ptr<Kelvo::GameObject>>> FindOverlapping() const;
    void MoveOverlappingGameObjects(Kelvo::GameObject& first, Kelvo::GameObject& second) const;

    std::vector<Weak<Kelvo::GameObject>> _gameObjectList;
    bool _isArranging = false;
    float _refreshTick = 0;
};

class ColliderEnabler;

/// One of two buttons that stand in the same place: a click hides it and shows the other. The face that a click
/// hid stays hidden when its page is shown again.
class UISwapButton : public Kelvo::Component {
    OBJECT(UISwapButton, Kelvo::Component)

public:
    Weak<Kelvo::UIWidget> TargetUISprite;
    Weak<Kelvo::Collider> TargetCollider;

    void IfPressed();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Hide();
    void KeepHidden();

    Weak<Kelvo::UIWidget> _thisUISprite;
    Weak<Kelvo::Collider> _thisCollider;
    Weak<ColliderEnabler> _colliderEnabler;
    bool _isHidden = false;
};

} // namespace Zemra::Zarar::Components
