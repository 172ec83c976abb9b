#pragma once

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Kelvo {

/// Passes the pointer's messages to its object on as events, for listeners that sit elsewhere.
class UIEventListener : public Component {
    OBJECT(UIEventListener, Component)

public:
    static UIEventListener& Get(GameObject& object) { return object.GetOrAddComponent<UIEventListener>(); }

    Event<GameObject&> Clicked;
    Event<GameObject&> DoubleClicked;
    /// The pointer enters (true) or leaves.
    Event<GameObject&, bool> Hovered;
    Event<GameObject&, bool> Pressed;
    Event<GameObject&, bool> Selected;
    Event<GameObject&, Vector2> Dragged;
    Event<GameObject&, float> Scrolled;

private:
    template <auto Member, class... Args>
    void Raise(Args... arguments) {
        if (IsEnabled()) {
            (this->*Member)(GetGameObject(), arguments...);
        }
    }
};

/// A callback as content authors it: a component, and the name of one of its described methods.
struct EventDelegate {
    VALUE_TYPE(EventDelegate)

    static void Describe(TypeBuilder<EventDelegate>& type);

    Weak<Component> Target;
    std::string MethodName;

    bool IsValid() const;
    /// Calls the valid ones, in order.
    static void Execute(std::vector<EventDelegate> callbacks);
};

} // namespace Kelvo
