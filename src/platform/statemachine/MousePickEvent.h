#pragma once

#include "platform/statemachine/FsmAction.h"

namespace Ombrelk::Stepvisor::Actions {

/// Watches the pointer over an object's collider, as the main camera sees it, and sends events. It never finishes.
class MousePickEvent : public Kelvo::FsmAction {
    OBJECT(MousePickEvent, Kelvo::FsmAction)

public:
    /// Raised with the object whenever any of these actions sees it pressed.
    static Event<Kelvo::GameObject&>& MouseDown();

    Kelvo::FsmOwnerDefault Target;
    Kelvo::FsmFloat RayDistance{100};
    int LayerMask = Kelvo::Layers::DefaultRaycastMask;
    std::string MouseDownEvent;
    std::string MouseOverEvent;
    std::string MouseUpEvent;
    std::string MouseOffEvent;
    /// Makes it behave as if the pointer were over the object and pressed, to replay a click.
    bool OverrideRaycast = false;

    void OnEnter() override;
    void OnUpdate() override;

private:
    bool IsPointerOver(const Kelvo::GameObject& target) const;
    void Pick(bool isPressed, bool isReleased);

    int _lastPressFrame = -1;
};

} // namespace Ombrelk::Stepvisor::Actions
