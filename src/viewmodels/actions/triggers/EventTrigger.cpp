/*
 * Links one event of the scene or the engine to the invocation of a trigger. Activation picks the
 * event source from the event kind and attaches a handler, along with a function that can detach
 * it again; deactivation runs that function. A raised event goes through OnEvent or the
 * notification handler into Fire, which stores the arguments and hands over to Invoke of the base
 * class, where conditions choose the list to run. The stored arguments stay until the chosen list
 * has ended, and the engine's cursor follows them. NotificationTrigger narrows this to engine
 * notifications and keeps a filter in step with its two properties.
 */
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
    // Ends the recursion below: an event without event data gives null, which Fire then stores and
    // passes on as null.
    return nullptr;
}

template <class First, class... Rest>
Ptr<EventArgs> FindEventArgs(First& first, Rest&... rest) {
    // Decided at compile time for each argument list, so the first argument whose type derives
    // from EventArgs wins and later ones are not looked at. For arguments (int, EventArgs) the int
    // is skipped and the second is returned.
    if constexpr (std::is_base_of_v<EventArgs, First>) {
        return first;
    } else {
        return FindEventArgs(rest...);
    }
}

} // namespace

// Write protected, so this class sets it through SetProtected. The Changed callback ties the
// engine's cursor to it: storing a click sets the cursor and clearing the property resets it, with
// no separate call at either place.
const Property<Ref<EventArgs>> EventTrigger::LastEventArgsProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected | Flag::Internal,
     .Changed = &EventTrigger::UpdateEngineCursor}};
const Property<EventKind> EventTrigger::EventProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void EventTrigger::Describe(TypeBuilder<EventTrigger>& type) {
    type.Property("LastEventArgs", LastEventArgsProperty).Property("Event", EventProperty);
}

void EventTrigger::Activate() {
    Super::Activate();
    // The lists are activated before the handler is attached, so an event cannot reach the trigger
    // while its lists are still inactive.
    ActivateActions();
    SetEventHandlerState(true);
}

void EventTrigger::Deactivate() {
    Super::Deactivate();
    SetEventHandlerState(false);
}

// Binding

void EventTrigger::SetEventHandlerState(bool isActive) {
    // Both fields are emptied before anything else happens, so an earlier binding is detached at
    // most once, and activating again replaces the binding instead of adding a second one. The
    // local Ptr keeps the source alive during the detaching; if the source is already gone, the
    // detaching is skipped.
    const Ptr<Object> source = std::exchange(_eventSource, nullptr);
    if (const Unfollow unfollow = std::exchange(_unfollow, nullptr); unfollow && source) {
        unfollow(*source, *this);
    }
    if (isActive) {
        BindEvent();
    }
}

template <EventTrigger::Arguments Use, class... Args>
void EventTrigger::OnEvent(Args... args) {
    // Use is a template argument, so the handler carries its treatment of the arguments in its
    // type and needs no state of its own.
    Fire(FindEventArgs(args...), Use);
}

// Owner, List and Args are deduced from the member pointer alone; type_identity_t keeps the source
// out of the deduction, so a source of a derived class still binds to an event declared in its
// base.
template <auto Member, EventTrigger::Arguments Use, class Owner, template <class...> class List, class... Args>
void EventTrigger::Follow(std::type_identity_t<Owner>& source, List<Args...> Owner::* /*event*/) {
    source.*Member += {this, &EventTrigger::OnEvent<Use, Args...>};
    _eventSource = source;
    // Captures nothing, so it converts to the plain function pointer Unfollow; source and trigger
    // come in as parameters. It must name the same OnEvent instantiation as the line that attached
    // the handler, or the removal would not match it.
    _unfollow = [](Object& from, EventTrigger& trigger) {
        CastOrThrow<Owner>(from).*Member -= {&trigger, &EventTrigger::OnEvent<Use, Args...>};
    };
}

template <EventTrigger::Arguments Use, auto Member, class Source>
void EventTrigger::Bind(Source& source) {
    // Member is given twice: as a template argument, which the detaching function can use without
    // a capture, and as a value, from which the remaining types are deduced.
    Follow<Member, Use>(source, Member);
}

template <class T>
T& EventTrigger::ParentTriggableAs() const {
    return SourceAs<T>(GetParent<Triggable>());
}

template <class T>
T& EventTrigger::SourceAs(Ptr<Triggable> owner) const {
    // The event kind comes from data, so the holder's type can be checked only at run time. A
    // mismatch throws here, before any handler is attached.
    const Ptr<T> source = Cast<T>(owner);
    if (!source) {
        throw ElementException(this, "Only {0} support the {1} event", TypeOf<T>().GetName(), GetEvent());
    }
    return *source;
}

Viewable& EventTrigger::FindClickSource() const {
    Ptr<Triggable> owner = GetParent<Triggable>();
    // States and state groups are not what gets clicked, so a click trigger inside them listens to
    // the nearest holder above that is neither. A trigger in a State in a StateGroup in an element
    // climbs two steps and follows the element.
    while (Is<State>(owner) || Is<StateGroup>(owner)) {
        owner = owner->GetParent<Triggable>();
    }
    return SourceAs<Viewable>(owner);
}

Viewable& EventTrigger::FollowedClickSource() const {
    Viewable& source = FindClickSource();
    source.MakeTriggersThatWaitForAClick();
    return source;
}

void EventTrigger::BindEvent() {
    using enum Arguments;
    // These are lambdas so that just the cast for the chosen event is made: each cast throws on a
    // holder of another type, and making all four up front would reject valid triggers.
    const auto viewable = [this]() -> auto& { return ParentTriggableAs<Viewable>(); };
    const auto element = [this]() -> auto& { return ParentTriggableAs<Element>(); };
    const auto container = [this]() -> auto& { return ParentTriggableAs<Container>(); };
    const auto placeholder = [this]() -> auto& { return ParentTriggableAs<Placeholder>(); };

    // clang-format off
    switch (GetEvent()) {
    case EventKind::MouseEnter:        return Bind<Passed, &Viewable::MouseEnter>(viewable());
    case EventKind::MouseLeave:        return Bind<Passed, &Viewable::MouseLeave>(viewable());
    case EventKind::PreviewClick:      return Bind<Passed, &Viewable::PreviewClick>(viewable());
    // The argument is evaluated before Bind runs, so the waiting triggers exist before this
    // handler is attached.
    case EventKind::Click:             return Bind<Passed, &Viewable::Click>(FollowedClickSource());
    case EventKind::Loaded:            return Bind<Stored, &Element::Loaded>(element());
    case EventKind::Shown:             return Bind<Stored, &Element::Shown>(element());
    case EventKind::Hidden:            return Bind<Stored, &Element::Hidden>(element());
    case EventKind::Activated:         return Bind<Stored, &Element::Activated>(element());
    case EventKind::Deactivated:       return Bind<Stored, &Element::Deactivated>(element());
    case EventKind::PreviewDrop:       return Bind<Passed, &Element::PreviewDrop>(element());
    case EventKind::Drop:              return Bind<Passed, &Element::Drop>(element());
    case EventKind::PreviewFocus:      return Bind<Passed, &Element::PreviewFocus>(element());
    case EventKind::PreviewDefocus:    return Bind<Passed, &Element::PreviewDefocus>(element());
    case EventKind::Focused:           return Bind<Stored, &Element::Focused>(element());
    case EventKind::Defocused:         return Bind<Stored, &Element::Defocused>(element());
    case EventKind::Contaminated:      return Bind<Passed, &Container::Contaminated>(container());
    // The source here is the container's content collection, not the container. Dropped leaves
    // LastEventArgs as it was and invokes without arguments.
    case EventKind::ContentChanged:    return Bind<Dropped, &Collections::ContentCollection::ContentChanged>(*container().GetContents());
    case EventKind::PreviewItemDrop:   return Bind<Passed, &Placeholder::PreviewItemDrop>(placeholder());
    case EventKind::BeginItemDrop:     return Bind<Stored, &Placeholder::BeginItemDrop>(placeholder());
    case EventKind::ItemDropped:       return Bind<Stored, &Placeholder::ItemDropped>(placeholder());
    case EventKind::PreviewItemPickup: return Bind<Passed, &Placeholder::PreviewItemPickup>(placeholder());
    case EventKind::BeginItemPickup:   return Bind<Stored, &Placeholder::BeginItemPickup>(placeholder());
    case EventKind::ItemPickup:        return Bind<Stored, &Placeholder::ItemPickup>(placeholder());
    case EventKind::PreviewItemDrag:   return Bind<Stored, &Placeholder::PreviewItemDrag>(placeholder());
    case EventKind::ItemDragCancel:    return Bind<Stored, &Placeholder::ItemDragCancel>(placeholder());
    case EventKind::Notification:      return BindNotification();
    // Leaves the switch and reaches the throw, as a value without a case does, so activating a
    // trigger whose event was not set fails with an exception.
    case EventKind::NotSpecified:      break;
    }
    // clang-format on
    throw ElementException(this, "Cannot load EventTrigger. The event '{0}' is not supported.", GetEvent());
}

void EventTrigger::BindNotification() {
    IEngine& engine = *GetEngineRoot();
    // The subscription is kept because both changing the filter and removing the handler need it.
    // The filter is read at this moment, so property values set before activation count from the
    // first notification.
    _notificationSubscription = std::make_unique<Interfaces::NotificationEvent::Subscription>(
        engine.Notification.Add({this, &EventTrigger::Engine_NotificationEventRaised}, GetNotificationFilter()));
    _eventSource = engine.AsDependencyObject();
    _unfollow = [](Object& from, EventTrigger& trigger) {
        // The exchange clears the field as well, so UpdateNotificationFilter does nothing once the
        // trigger has left the engine.
        if (const auto subscription = std::exchange(trigger._notificationSubscription, nullptr)) {
            CastOrThrow<IEngine>(from).Notification.Remove(*subscription);
        }
    };
}

void EventTrigger::UpdateNotificationFilter() {
    // Properties may be stored while the trigger is not subscribed; nothing is lost then, since
    // BindNotification asks for the filter when it subscribes.
    if (const Ptr<IEngine> engine = GetEngineRoot(); engine && _notificationSubscription) {
        engine->Notification.SetFilter(*_notificationSubscription, GetNotificationFilter());
    }
}

// Firing

void EventTrigger::Engine_NotificationEventRaised(Notification notification, const std::string& parameter) {
    Fire(Make<NotificationEventArgs>(notification, parameter), Arguments::Stored);
}

void EventTrigger::Fire(Ptr<EventArgs> eventArgs, Arguments use) {
    // Storing comes before Invoke, so conditions and actions that read LastEventArgs already see
    // this event.
    if (use != Arguments::Dropped) {
        SetProtected(LastEventArgsProperty, eventArgs);
    }
    // Arguments that are merely stored go on as null, so the base class neither marks them as
    // handled nor takes a hand and drop target from them. Passed arguments of a type that is not
    // handable become null too.
    Invoke(use == Arguments::Passed ? Cast<HandableEventArgs>(eventArgs) : nullptr);
}

// Activate of this class leaves the conditions inactive; they are active just for the length of
// this call, so a change in them does not invoke the trigger by itself. Without conditions there
// is a match.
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
    // The result is computed before the guard above deactivates the conditions, so it reflects
    // their active state.
    return conditions->IsMatch();
}

void EventTrigger::ActionCollection_ActivateFinished() {
    Super::ActionCollection_ActivateFinished();
    // The list that ended need not be the one chosen last: if Actions still runs when FailActions
    // ends, the arguments stay for Actions. When an invocation found no list at all, they are
    // cleared at once.
    if (!IsChosenListRunning()) {
        SetProtected(LastEventArgsProperty, nullptr);
    }
}

void EventTrigger::SetStartingInvoke(bool startInvoke) {
    const auto player = GetEngineRoot()->GetPlayer();
    // A start is reported just for a list with an asynchronous action, an end in every case.
    // Testing startInvoke first also matters for null: an invocation that chose no list still
    // reports its end, and GetActionsToInvoke is then not dereferenced.
    if (GetEvent() == EventKind::Click && player && (!startInvoke || GetActionsToInvoke()->GetContainsAsyncAction())) {
        player->SetEventClickAsyncActionIsRunning(startInvoke);
    }
}

void EventTrigger::UpdateEngineCursor(Ptr<EventArgs> eventArgs) {
    IEngine& engine = *GetEngineRoot();
    // Null arguments and events other than an element click both give null here, which resets
    // cursor and target together.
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
    // Whatever is stored in Event later is turned back into Notification, so BindEvent takes the
    // notification branch for this class.
    AddCoerceCallback(EventProperty, {this, [](EventKind) { return EventKind::Notification; }});
}

// Every store of either property passes through these first, also one made while publication is paused, and the
// value they give back is the one stored (a value equal to the one held is not stored, and is the same).
Value NotificationTrigger::TakeNotification(const Value& value) {
    if (!IsFilterFed(NotificationProperty)) {
        // Taken from the incoming value, because the property still holds the old one while it is
        // being coerced. The filter must be updated before the engine is told, as
        // GetNotificationFilter copies it.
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
    // Once true this stays true, even if the expression is removed later. From then on _filter is
    // no longer updated and must not be used for matching.
    _isFilterRead = _isFilterRead || HasMarkupExtensionForProperty(property);
    return _isFilterRead;
}

void NotificationTrigger::Engine_NotificationEventRaised(Notification notification, const std::string& parameter) {
    // When the filter is read live, the engine has been given none and calls for every
    // notification, so the selection happens here, with the property values of this moment.
    const bool accepts = _isFilterRead
                             ? NotificationFilter{GetNotification(), GetParameter()}.Accepts(notification, parameter)
                             : _filter.Accepts(notification, parameter);
    if (accepts) {
        Super::Engine_NotificationEventRaised(notification, parameter);
    }
}

} // namespace Zemra::Zarar::ViewModels::Triggers
