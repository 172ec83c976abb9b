/*
 * Turns pointer events into one of four states and tints a target widget to match, through
 * TweenColor. Events pass through OnHover and OnPress, which ignore a disabled button, to
 * SetState; that starts the tint and then tells listeners. UIButton adds clicks and a switch for
 * the whole button.
 */
#include "platform/widgets/controls/UIButton.h"

#include "platform/widgets/controls/Tweeners.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/events/UICamera.h"

namespace Kelvo {

void UIButtonColor::Describe(TypeBuilder<UIButtonColor>& type) {
    type.Field("TweenTarget", &UIButtonColor::TweenTarget)
        .Field("DefaultColor", &UIButtonColor::_defaultColor)
        .Field("HoverColor", &UIButtonColor::HoverColor)
        .Field("PressedColor", &UIButtonColor::PressedColor)
        .Field("DisabledColor", &UIButtonColor::DisabledColor)
        .Field("Duration", &UIButtonColor::Duration)
        .Method("OnHover", &UIButtonColor::OnHover)
        .Method("OnPress", &UIButtonColor::OnPress)
        .Method("OnDragOver", &UIButtonColor::OnDragOver)
        .Method("OnDragOut", &UIButtonColor::OnDragOut);
}

Color UIButtonColor::GetDefaultColor() {
    if (const Ptr<UIWidget> widget = GetTarget().GetComponent<UIWidget>(); widget && !_defaultColor) {
        // Taken before the first tint, since GetStateColor asks for it in whichever state. Without
        // a widget nothing is stored and a later call tries again.
        _defaultColor = widget->GetColor();
    }
    return _defaultColor.value_or(Color::White);
}

void UIButtonColor::SetDefaultColor(Color color) {
    _defaultColor = color;
    if (_state == ButtonState::Normal) {
        UpdateColor(true);
    }
}

void UIButtonColor::SetState(ButtonState state, bool isImmediate) {
    const bool isNew = std::exchange(_state, state) != state;
    if (isNew || isImmediate) {
        UpdateColor(isImmediate);
    }
    if (isNew) {
        StateChanged(state);
    }
}

Color UIButtonColor::GetStateColor() {
    // The order must match ButtonState, whose value is the index.
    const std::array colors{GetDefaultColor(), HoverColor, PressedColor, DisabledColor};
    return colors.at(static_cast<std::size_t>(_state));
}

void UIButtonColor::UpdateColor(bool isImmediate) {
    TweenColor::Begin(GetTarget(), isImmediate ? 0 : Duration, GetStateColor());
}

void UIButtonColor::OnDisable() {
    // Disabled stays as it is; the other two would otherwise remain, as a disabled component
    // ignores the event that ends them.
    if (_state == ButtonState::Hover || _state == ButtonState::Pressed) {
        SetState(ButtonState::Normal, true);
    }
}

void UIButtonColor::OnHover(bool isOver) {
    if (IsListening()) {
        SetState(isOver ? ButtonState::Hover : ButtonState::Normal);
    }
}

void UIButtonColor::OnPress(bool isPressed) {
    if (!isPressed) {
        // After a touch nothing hovers, so a release goes back to Normal unless a mouse is still
        // over the object.
        OnHover(UICamera::GetCurrentScheme() == ControlScheme::Mouse &&
                UICamera::GetHoveredObject() == &GetGameObject());
    } else if (IsListening()) {
        SetState(ButtonState::Pressed);
    }
}

void UIButtonColor::OnDragOver(Ptr<GameObject> dragged) {
    // Coming back over the object on which the drag began presses it again.
    if (dragged == &GetGameObject()) {
        OnPress(true);
    }
}

void UIButtonColor::OnDragOut() {
    OnHover(false);
}

void UIButton::Describe(TypeBuilder<UIButton>& type) {
    type.Field("Clicks", &UIButton::AuthoredClicks).Method("OnClick", &UIButton::OnClick);
}

void UIButton::SetInteractable(bool isInteractable) {
    SetEnabled(isInteractable);
    // Enabling the component alone would leave the state Disabled, in which IsListening still
    // refuses the pointer.
    SetState(isInteractable ? ButtonState::Normal : ButtonState::Disabled, true);
}

void UIButton::OnClick() {
    if (IsListening()) {
        Clicked();
        EventDelegate::Execute(AuthoredClicks);
    }
}

} // namespace Kelvo
