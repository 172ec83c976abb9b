/*
 * Casts a ray from the main camera through the pointer, unless overridden, and turns the result
 * into state machine events. `Pick` sends them in a fixed order: off ends the check, otherwise a
 * press comes first, then over, then release. As the state machine keeps the first event that
 * finds its next state, a press wins when the state waits for several.
 */
#include "platform/statemachine/MousePickEvent.h"

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/Time.h"

using namespace Kelvo;

namespace Ombrelk::Stepvisor::Actions {
namespace {

struct PickListeners {
    Event<GameObject&> MouseDown;
};

// Only the first finger counts, and without a touch there is no phase to ask for.
bool IsTouchIn(TouchPhase phase) {
    return Input::GetTouchCount() > 0 && Input::GetTouch(0).Phase == phase;
}

} // namespace

Event<GameObject&>& MousePickEvent::MouseDown() {
    return Global<PickListeners>().MouseDown;
}

void MousePickEvent::Describe(TypeBuilder<MousePickEvent>& type) {
    type.Field("Target", &MousePickEvent::Target)
        .Field("RayDistance", &MousePickEvent::RayDistance)
        .Field("LayerMask", &MousePickEvent::LayerMask)
        .Field("MouseDownEvent", &MousePickEvent::MouseDownEvent)
        .Field("MouseOverEvent", &MousePickEvent::MouseOverEvent)
        .Field("MouseUpEvent", &MousePickEvent::MouseUpEvent)
        .Field("MouseOffEvent", &MousePickEvent::MouseOffEvent);
}

// The press that led into this state must not count in it again, so only a replayed one is taken on entry.
void MousePickEvent::OnEnter() {
    Pick(OverrideRaycast, false);
}

void MousePickEvent::OnUpdate() {
    Pick(Input::GetMouseButtonDown(0) || IsTouchIn(TouchPhase::Began),
         Input::GetMouseButtonReleased(0) || IsTouchIn(TouchPhase::Ended));
}

bool MousePickEvent::IsPointerOver(const GameObject& target) const {
    const Ptr<Camera> camera = Camera::GetMain();
    if (!camera) {
        return false;
    }
    // A touch takes precedence over the mouse position.
    const Vector2 pointer = Input::GetTouchCount() > 0 ? Input::GetTouch(0).Position : Input::GetMousePosition();
    const auto hit = Physics::Raycast(camera->ScreenPointToRay(pointer), Read(RayDistance, Mathf::Infinity), LayerMask);
    // The collider must sit on the target itself; a hit on a child object does not count.
    return hit && &hit->Collider->GetGameObject() == &target;
}

void MousePickEvent::Pick(bool isPressed, bool isReleased) {
    const Ptr<GameObject> target = GetTarget(Target);
    // The override is tested first, so a replayed click needs neither a camera nor a collider.
    if (!target || !(OverrideRaycast || IsPointerOver(*target))) {
        SendEvent(MouseOffEvent);
        return;
    }
    // A replayed click that leads back into this state must not press again without end.
    if (isPressed && std::exchange(_lastPressFrame, Time::GetFrameCount()) != Time::GetFrameCount()) {
        // Listeners hear of the press before the state machine does.
        MouseDown()(*target);
        SendEvent(MouseDownEvent);
    }
    SendEvent(MouseOverEvent);
    if (isReleased) {
        SendEvent(MouseUpEvent);
    }
}

} // namespace Ombrelk::Stepvisor::Actions
