/*
 * Describes the event data classes to the type system by member name and fills in their values.
 * Each Init sets its own members, and the click variant first hands the hand to its base class.
 */
#include "viewmodels/base/EventArgs.h"

#include "viewmodels/scene/elements/Element.h"

namespace Zemra::Zarar::ViewModels::Triggers {

void HandableEventArgs::Describe(TypeBuilder<HandableEventArgs>& type) {
    type.Member("Handled", &HandableEventArgs::Handled);
}

void ClickEventArgs::Describe(TypeBuilder<ClickEventArgs>& type) {
    type.Member("Hand", &ClickEventArgs::Hand);
}

void ElementClickEventArgs::Describe(TypeBuilder<ElementClickEventArgs>& type) {
    type.Member("Target", &ElementClickEventArgs::Target);
}

void ElementClickEventArgs::Init(Model::HandType hand, Ptr<Element> target) {
    Super::Init(hand);
    // Target is a weak reference, so stored arguments do not keep the element alive and readers
    // must expect it to be gone.
    Target = target;
}

void ElementEventArgs::Describe(TypeBuilder<ElementEventArgs>& type) {
    type.Member("Element", &ElementEventArgs::Element);
}

// The member Element hides the type of that name inside the class, hence the qualified parameter
// type.
void ElementEventArgs::Init(Ptr<ViewModels::Element> element) {
    Element = element;
}

void NotificationEventArgs::Describe(TypeBuilder<NotificationEventArgs>& type) {
    type.Member("Notification", &NotificationEventArgs::Notification)
        .Member("Parameter", &NotificationEventArgs::Parameter);
}

void NotificationEventArgs::Init(Model::Enums::Notification notification, std::string parameter) {
    Notification = notification;
    Parameter = std::move(parameter);
}

} // namespace Zemra::Zarar::ViewModels::Triggers
