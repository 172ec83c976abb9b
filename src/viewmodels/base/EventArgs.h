#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"
#include "model/Enums.h"

namespace Zemra::Zarar::ViewModels::Triggers {

/// The data of an event. It is a counted object because an event trigger keeps the last one for its actions.
class EventArgs : public Object {
    PLAIN_OBJECT(EventArgs, Object)
};

/// A handler sets `Handled` to cancel what the event announces.
class HandableEventArgs : public EventArgs {
    OBJECT(HandableEventArgs, EventArgs)

public:
    bool Handled = false;
};

class ClickEventArgs : public HandableEventArgs {
    OBJECT(ClickEventArgs, HandableEventArgs)

public:
    void Init(Model::HandType hand) { Hand = hand; }

    Model::HandType Hand = Model::HandType::Unknown;
};

class ElementClickEventArgs : public ClickEventArgs {
    OBJECT(ElementClickEventArgs, ClickEventArgs)

public:
    void Init(Model::HandType hand, Ptr<Element> target);

    Weak<Element> Target;
};

class DropEventArgs : public ElementClickEventArgs {
    PLAIN_OBJECT(DropEventArgs, ElementClickEventArgs)
};

class ElementEventArgs : public EventArgs {
    OBJECT(ElementEventArgs, EventArgs)

public:
    void Init(Ptr<ViewModels::Element> element);

    Weak<ViewModels::Element> Element;
};

class NotificationEventArgs : public EventArgs {
    OBJECT(NotificationEventArgs, EventArgs)

public:
    void Init(Model::Enums::Notification notification, std::string parameter);

    Model::Enums::Notification Notification = Model::Enums::Notification::None;
    std::string Parameter;
};

} // namespace Zemra::Zarar::ViewModels::Triggers
