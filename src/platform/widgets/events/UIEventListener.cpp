/*
 * Binds named messages to the listener's events, and resolves callbacks stored as a component and
 * a method name, looking the name up anew at each check and each call.
 */
#include "platform/widgets/events/UIEventListener.h"

namespace Kelvo {

namespace {

Ptr<const Member> FindMethod(const EventDelegate& callback) {
    const Ptr<const Member> member =
        callback.Target ? callback.Target->RuntimeType().FindMember(callback.MethodName) : nullptr;
    // Execute passes no arguments, so a method with parameters is refused like an unknown name, a
    // field or an unset target: null comes back and the callback is skipped.
    return member && member->IsMethod() && member->ParameterTypes.empty() ? member : nullptr;
}

} // namespace

void UIEventListener::Describe(TypeBuilder<UIEventListener>& type) {
    type.Method("OnClick", &Self::Raise<&Self::Clicked>)
        .Method("OnDoubleClick", &Self::Raise<&Self::DoubleClicked>)
        .Method("OnHover", &Self::Raise<&Self::Hovered, bool>)
        .Method("OnPress", &Self::Raise<&Self::Pressed, bool>)
        .Method("OnSelect", &Self::Raise<&Self::Selected, bool>)
        .Method("OnDrag", &Self::Raise<&Self::Dragged, Vector2>)
        .Method("OnScroll", &Self::Raise<&Self::Scrolled, float>);
}

void EventDelegate::Describe(TypeBuilder<EventDelegate>& type) {
    type.Field("Target", &EventDelegate::Target).Field("MethodName", &EventDelegate::MethodName);
}

bool EventDelegate::IsValid() const {
    return static_cast<bool>(FindMethod(*this));
}

// The list is taken by value, so a callback may change the list it was called from without
// upsetting this loop.
void EventDelegate::Execute(std::vector<EventDelegate> callbacks) {
    for (const EventDelegate& callback : callbacks) {
        if (const Ptr<const Member> method = FindMethod(callback)) {
            method->Invoke(*callback.Target);
        }
    }
}

} // namespace Kelvo
