#pragma once

#include "platform/math/Color.h"
#include "platform/widgets/events/UIEventListener.h"

namespace Kelvo {

ENUM(ButtonState, Normal, Hover, Pressed, Disabled);

/// Tints one widget as the pointer comes over the collider of its object and presses it. An object may carry
/// several, each with a target of its own. A disabled component ignores the pointer.
class UIButtonColor : public Component {
    OBJECT(UIButtonColor, Component)

public:
    /// The object whose widget is tinted; none for this one.
    Weak<GameObject> TweenTarget;
    Color HoverColor{0.9f, 0.9f, 0.9f};
    Color PressedColor{0.75f, 0.75f, 0.75f};
    Color DisabledColor = Color::Gray;
    float Duration = 0.15f;

    Event<ButtonState> StateChanged;

    /// Unless it is set, the colour that the target had when it was first tinted.
    Color GetDefaultColor();
    /// In the normal state it shows at once.
    void SetDefaultColor(Color color);

    ButtonState GetState() const { return _state; }
    void SetState(ButtonState state, bool isImmediate = false);
    /// Shows the colour of the present state.
    void UpdateColor(bool isImmediate);

protected:
    bool IsListening() const { return IsEnabled() && _state != ButtonState::Disabled; }

    void OnDisable() override;

private:
    GameObject& GetTarget() const { return TweenTarget ? *TweenTarget : GetGameObject(); }
    Color GetStateColor();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnDragOver(Ptr<GameObject> dragged);
    void OnDragOut();

    std::optional<Color> _defaultColor;
    ButtonState _state = ButtonState::Normal;
};

/// A tinting button that also tells of clicks.
class UIButton : public UIButtonColor {
    OBJECT(UIButton, UIButtonColor)

public:
    Event<> Clicked;
    std::vector<EventDelegate> AuthoredClicks;

    /// Enables or disables the component, and shows the normal or the disabled state at once.
    void SetInteractable(bool isInteractable);
    void OnClick();
};

} // namespace Kelvo
