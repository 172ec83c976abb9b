/*
 * Turns press, release, click and drag messages into click, hover and tooltip events, with a timed
 * routine telling a short press from a long one. Each press restarts the routine; if it runs out
 * before the release, it raises the tooltip event and sets the flag that makes OnClick drop the
 * click. The bound boolean gates clicks, the collider and the highlight, while hover and tooltip
 * events are raised without asking it.
 */
#include "views/gui/bindings/input/WexaOnClickActionBinding.h"

#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/BoundsExtensions.h"
#include "platform/physics/Collider.h"
#include "views/scene/components/ColliderEnabler.h"

namespace Zemra::Zarar::Helpers::Ploma {

namespace {
constexpr float LongPressSeconds = 0.3f;
}

void WexaOnClickActionBinding::Describe(TypeBuilder<WexaOnClickActionBinding>& type) {
    type.Method("OnClick", &WexaOnClickActionBinding::OnClick)
        .Method("OnPress", &WexaOnClickActionBinding::OnPress)
        .Method("OnHover", &WexaOnClickActionBinding::OnHover)
        .Method("OnTooltip", &WexaOnClickActionBinding::OnTooltip)
        .Method("OnDragOver", &WexaOnClickActionBinding::OnDragOver)
        .Method("OnDragOut", &WexaOnClickActionBinding::OnDragOut);
}

void WexaOnClickActionBinding::ApplyNewValue(bool newIsClickEnabled) {
    _isClickEnabled = newIsClickEnabled;
    Kelvo::GameObject& object = GetGameObject();
    if (newIsClickEnabled && !object.GetComponent<Kelvo::Collider>()) {
        Extensions::KelvoExtensions::AddBoxCollider(object);
    }
    // A disabled element that has no collider gets neither a collider nor an enabler.
    if (object.GetComponent<Kelvo::Collider>()) {
        object.GetOrAddComponent<Components::ColliderEnabler>().SetCollidersEnabled(newIsClickEnabled);
    }
    if (const Ptr<Kelvo::Component> highlight = HighlightableObject) {
        highlight->SetEnabled(newIsClickEnabled);
    }
}

void WexaOnClickActionBinding::OnClick(Model::HandType handType) {
    if (!_isClickEnabled || _isLongPressed) {
        return;
    }
    if (GetGameObject().GetComponent("UISwapButton")) {
        GetGameObject().SendMessage("IfPressed");
    }
    // Ends the wait, so that the tooltip can't open after the click.
    StopRoutine(_pressAndHold);
    if (!OnClickAction.HasHandlers()) {
        DebugHelper::LogWarning(LogCategory::Platform,
                                "OnClickActionBinding did not have a OnClickAction defined. GameOject: " + GetName());
        return;
    }
    OnClickAction(handType, true);
}

void WexaOnClickActionBinding::OnPress(bool isPressed) {
    OnHoverAction(isPressed);
    StopRoutine(_pressAndHold);
    if (isPressed) {
        // Cleared by the next press, not by the release: a click that follows the release of a 0.5
        // second hold still finds it set and is dropped.
        _isLongPressed = false;
        _pressAndHold = StartRoutine(PressAndHold());
    } else {
        _isDraggedOut = false;
        OnTooltipAction(false);
    }
}

Routine WexaOnClickActionBinding::PressAndHold() {
    co_yield WaitForSeconds{LongPressSeconds};
    _isLongPressed = true;
    OnTooltipAction(true);
}

void WexaOnClickActionBinding::OnDragOver(Ptr<Kelvo::GameObject> draggedObject) {
    // An object dragged over itself is ignored until OnDragOut has marked it as gone; the release
    // clears that mark.
    if (!_isDraggedOut && draggedObject == &GetGameObject()) {
        return;
    }
    OnHoverAction(true);
    OnTooltipAction(true);
}

void WexaOnClickActionBinding::OnDragOut() {
    _isDraggedOut = true;
    OnHoverAction(false);
    OnTooltipAction(false);
}

} // namespace Zemra::Zarar::Helpers::Ploma
