#pragma once

#include "platform/widgets/events/UICamera.h"
#include "views/player/Forward.h"

namespace Zemra::Zarar::Components {

/// The event camera of the lab. Its clicks reach only as far as the player does, are refused while the view
/// scrolls, and name the hand that made them: "OnClick" carries a `HandType`.
class ExtendedUICamera : public Kelvo::UICamera {
    PLAIN_OBJECT(ExtendedUICamera, Kelvo::UICamera)

public:
    static Ptr<Kelvo::Collider> GetObjectInPosition(Ptr<Kelvo::UICamera> camera, Kelvo::Vector3 inPos);

    Kelvo::Vector2 GetLastInputPosition() override;
    bool IsTargetWithinReach(Ptr<Kelvo::GameObject> target) override;
    float GetClickDistance() override;
    float DistanceToPlayer(Ptr<Kelvo::GameObject> target) override;
    float GetScrollWheelDelta() override;

    /// For each click, within reach or not. The object may be absent.
    Event<Ptr<Kelvo::GameObject>> OnClick;

protected:
    void SendOnClick() override;
    void NotifyUsingHand(Ptr<Kelvo::GameObject> target, std::string_view funcName, const Value& obj) override;
    void OnStart() override;
    void OnDestroy() override { OnClick.Clear(); }
};

/// Enables a component when its object is clicked.
class EnableComponentOnWEXAClick : public Kelvo::Component {
    OBJECT(EnableComponentOnWEXAClick, Kelvo::Component)

public:
    void OnClick();

    Weak<Kelvo::Component> ComponentToEnable;
};

} // namespace Zemra::Zarar::Components
