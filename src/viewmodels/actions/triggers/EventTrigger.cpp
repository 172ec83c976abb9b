#include "viewmodels/actions/triggers/EventTrigger.h"

#include "engine/IEngine.h"
#include "model/conditions/TriggerModels.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/actions/flow/NotificationFilter.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/states/State.h"
#include "viewmodels/scene/states/StateGroup.h"

namespace Zemra::Zarar::ViewModels::Triggers {

using EventKind = Model::Enums::Event;
using Model::Enums::Notification;

namespace {

/// The event data among the arguments of an event, if it has any.
Ptr<EventArgs> FindEventArgs() {
    return nullptr;
}

template <class First, class... Rest>
Ptr<EventArgs> FindEventArgs(First& first, Rest&... rest) {
    if constexpr (std::is_base_of_v<EventArgs, First>) {
        return first;
    } else {
        return FindEventArgs(rest...);
    }
}

} // namespace

const Property<Ref<EventArgs>> EventTrigger::LastEventArgsProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected | Flag::Internal,
     .Changed = &EventTrigger::UpdateEngineCursor}};
const Property<EventKind> EventTrigger::EventProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void EventTrigger::Describe(TypeBuilder<EventTrigger>& type) {
    type.Property("LastEventArgs", LastEventArgsProperty).Property("Event", EventProperty);
}

void EventTrigger::Activate() {
    Super::Activate();
    ActivateActions();
    SetEventHandlerState(true);
}

void EventTrigger::Deactivate() {
    Super::Deactivate();
    SetEventHandlerState(false);
}

// Binding

void EventTrigger::SetEventHandlerState(bool isActive) {
    std::exchange(_unsubscribe, nullptr)();
    if (isActive) {
        BindEvent();
    }
}

template <class... Args>
void EventTrigger::Subscribe(Object& source, Event<Args...>& event, const typename Event<Args...>::Handler& handler) {
    event += handler;
    _unsubscribe = {source, [&event, handler] { event -= handler; }};
}

template <class Source, class Owner, class... Args>
void EventTrigger::Bind(Source& source, Event<Args...> Owner::* event, Arguments use) {
    Subscribe(source, source.*event, {this, [this, use](Args... args) { Fire(FindEventArgs(args...), use); }});
}

template <class T>
T& EventTrigger::ParentTriggableAs() const {
    return SourceAs<T>(GetParent<Triggable>());
}

template <class T>
T& EventTrigger::SourceAs(Ptr<Triggable> owner) const {
    const Ptr<T> source = Cast<T>(owner);
    if (!source) {
        throw ElementException(this, "Only {0} support the {1} event", TypeOf<T>().GetName(), GetEvent());
    }
    return *source;
}

Viewable& EventTrigger::FindClickSource() const {
    Ptr<Triggable> owner = GetParent<Triggable>();
    while (Is<State>(owner) || Is<StateGroup>(owner)) {
        owner = owner->GetParent<Triggable>();
    }
    return SourceAs<Viewable>(owner);
}

void EventTrigger::BindEvent() {
    using enum Arguments;
    const auto viewable = [this]() -> auto& { return ParentTriggableAs<Viewable>(); };
    const auto element = [this]() -> auto& { return ParentTriggableAs<Element>(); };
    const auto container = [this]() -> auto& { return ParentTriggableAs<Container>(); };
    const auto placeholder = [this]() -> auto& { return ParentTriggableAs<Placeholder>(); };

    // clang-format off
    switch (GetEvent()) {
    case EventKind::MouseEnter:        return Bind(viewable(), &Viewable::MouseEnter, Passed);
    case EventKind::MouseLeave:        return Bind(viewable(), &Viewable::MouseLeave, Passed);
    case EventKind::PreviewClick:      return Bind(viewable(), &Viewable::PreviewClick, Passed);
    case EventKind::Click:             return Bind(FindClickSource(), &Viewable::Click, Passed);
    case EventKind::Loaded:            return Bind(element(), &Element::Loaded, Stored);
    case EventKind::Shown:             return Bind(element(), &Element::Shown, Stored);
    case EventKind::Hidden:            return Bind(element(), &Element::Hidden, Stored);
    case EventKind::Activated:         return Bind(element(), &Element::Activated, Stored);
    case EventKind::Deactivated:       return Bind(element(), &Element::Deactivated, Stored);
    case EventKind::PreviewDrop:       return Bind(element(), &Element::PreviewDrop, Passed);
    case EventKind::Drop:              return Bind(element(), &Element::Drop, Passed);
    case EventKind::PreviewFocus:      return Bind(element(), &Element::PreviewFocus, Passed);
    case EventKind::PreviewDefocus:    return Bind(element(), &Element::PreviewDefocus, Passed);
    case EventKind::Focused:           return Bind(element(), &Element::Focused, Stored);
    case EventKind::Defocused:         return Bind(element(), &Element::Defocused, Stored);
    case EventKind::Contaminated:      return Bind(container(), &Container::Contaminated, Passed);
    case EventKind::ContentChanged:    return Bind(*container().GetContents(), &Collections::ContentCollection::ContentChanged, Dropped);
    case EventKind::PreviewItemDrop:   return Bind(placeholder(), &Placeholder::PreviewItemDrop, Passed);
    case EventKind::BeginItemDrop:     return Bind(placeholder(), &Placeholder::BeginItemDrop, Stored);
    case EventKind::ItemDropped:       return Bind(placeholder(), &Placeholder::ItemDropped, Stored);
    case EventKind::PreviewItemPickup: return Bind(placeholder(), &Placeholder::PreviewItemPickup, Passed);
    case EventKind::BeginItemPickup:   return Bind(placeholder(), &Placeholder::BeginItemPickup, Stored);
    case EventKind::ItemPickup:        return Bind(placeholder(), &Placeholder::ItemPickup, Stored);
    case EventKind::PreviewItemDrag:   return Bind(placeholder(), &Placeholder::PreviewItemDrag, Stored);
    case EventKind::ItemDragCancel:    return Bind(placeholder(), &Placeholder::ItemDragCancel, Stored);
    case EventKind::Notification:      return BindNotification();
    case EventKind::NotSpecified:      break;
    }
    // clang-format on
    throw ElementException(this, "Cannot load EventTrigger. The event '{0}' is not supported.", GetEvent());
}

void EventTrigger::BindNotification() {
    IEngine& engine = *GetEngineRoot();
    Interfaces::NotificationEvent& notifications = engine.Notification;
    _notificationSubscription =
        notifications.Add({this, &EventTrigger::Engine_NotificationEventRaised}, GetNotificationFilter());
    _unsubscribe = {engine.AsDependencyObject(), [this, &notifications] {
                        if (const auto subscription = std::exchange(_notificationSubscription, std::nullopt)) {
                            notifications.Remove(*subscription);
                        }
                    }};
}

void EventTrigger::UpdateNotificationFilter() {
    if (const Ptr<IEngine> engine = GetEngineRoot(); engine && _notificationSubscription) {
        engine->Notification.SetFilter(*_notificationSubscription, GetNotificationFilter());
    }
}

// Firing

void EventTrigger::Engine_NotificationEventRaised(Notification notification, const std::string& parameter) {
    Fire(Make<NotificationEventArgs>(notification, parameter), Arguments::Stored);
}

void EventTrigger::Fire(Ptr<EventArgs> eventArgs, Arguments use) {
    if (use != Arguments::Dropped) {
        SetProtected(LastEventArgsProperty, eventArgs);
    }
    Invoke(use == Arguments::Passed ? Cast<HandableEventArgs>(eventArgs) : nullptr);
}

bool EventTrigger::IsConditionsMatch() {
    const auto conditions = GetConditions();
    if (!conditions) {
        return true;
    }
    // Left active by a failure, they could never be asked again.
    Finally deactivate{[&] {
        if (conditions->IsActive()) {
            conditions->Deactivate();
        }
    }};
    conditions->Activate();
    return conditions->IsMatch();
}

void EventTrigger::ActionCollection_ActivateFinished() {
    Super::ActionCollection_ActivateFinished();
    if (!IsChosenListRunning()) {
        SetProtected(LastEventArgsProperty, nullptr);
    }
}

void EventTrigger::SetStartingInvoke(bool startInvoke) {
    const auto player = GetEngineRoot()->GetPlayer();
    if (GetEvent() == EventKind::Click && player && (!startInvoke || GetActionsToInvoke()->GetContainsAsyncAction())) {
        player->SetEventClickAsyncActionIsRunning(startInvoke);
    }
}

void EventTrigger::UpdateEngineCursor(Ptr<EventArgs> eventArgs) {
    IEngine& engine = *GetEngineRoot();
    const auto click = Cast<ElementClickEventArgs>(eventArgs);
    engine.SetCurrentCursor(click ? engine.GetPlayerHoldingElement(click->Hand) : nullptr);
    engine.SetCurrentCursorTarget(click ? click->Target : nullptr);
}

const Property<Notification> NotificationTrigger::NotificationProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal, .Coerce = &NotificationTrigger::TakeNotification}};
const Property<std::string> NotificationTrigger::ParameterProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal, .Coerce = &NotificationTrigger::TakeParameter}};

void NotificationTrigger::Describe(TypeBuilder<NotificationTrigger>& type) {
    type.Property("Notification", NotificationProperty).Property("Parameter", ParameterProperty);
}

void NotificationTrigger::Init(Model::Triggers::NotificationTriggerModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    SetEvent(EventKind::Notification);
    AddCoerceCallback(EventProperty, {this, [](EventKind) { return EventKind::Notification; }});
}

// Every store of either property passes through these first, also one made while publication is paused, and the
// value they give back is the one stored (a value equal to the one held is not stored, and is the same).
Value NotificationTrigger::TakeNotification(const Value& value) {
    if (!IsFilterFed(NotificationProperty)) {
        _filter.Notification = NotificationProperty.FromValue(value);
    }
    UpdateNotificationFilter();
    return value;
}

Value NotificationTrigger::TakeParameter(const Value& value) {
    if (!IsFilterFed(ParameterProperty)) {
        _filter.Parameter = ParameterProperty.FromValue(value);
    }
    UpdateNotificationFilter();
    return value;
}

Interfaces::NotificationEvent::Filter NotificationTrigger::GetNotificationFilter() const {
    return _isFilterRead ? std::nullopt : Interfaces::NotificationEvent::Filter(_filter);
}

bool NotificationTrigger::IsFilterFed(const DependencyProperty& property) {
    _isFilterRead = _isFilterRead || HasMarkupExtensionForProperty(property);
    return _isFilterRead;
}

void NotificationTrigger::Engine_NotificationEventRaised(Notification notification, const std::string& parameter) {
    const bool accepts = _isFilterRead
                             ? NotificationFilter{GetNotification(), GetParameter()}.Accepts(notification, parameter)
                             : _filter.Accepts(notification, parameter);
    if (accepts) {
        Super::Engine_NotificationEventRaised(notification, parameter);
    }
}

} // namespace Zemra::Zarar::ViewModels::Triggers
