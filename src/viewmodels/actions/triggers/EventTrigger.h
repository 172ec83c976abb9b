#pragma once

#include "engine/NotificationEvent.h"
#include "viewmodels/actions/flow/NotificationFilter.h"
#include "viewmodels/actions/triggers/Trigger.h"

namespace Zemra::Zarar::Model::Triggers {
class NotificationTriggerModel;
}

namespace Zemra::Zarar::ViewModels {
class Triggable;
}

namespace Zemra::Zarar::ViewModels::Triggers {

/// Fires on one event of the view model that holds it, and looks at its conditions afresh each time.
class EventTrigger : public Trigger {
    OBJECT(EventTrigger, Trigger)

public:
    /// The event whose list is running. For a click on an element, the engine's cursor follows it.
    static const Property<Ref<EventArgs>> LastEventArgsProperty;
    static const Property<Model::Enums::Event> EventProperty;

    Ptr<EventArgs> GetLastEventArgs() const { return Get(LastEventArgsProperty); }
    Model::Enums::Event GetEvent() const { return Get(EventProperty); }
    void SetEvent(Model::Enums::Event value) { Set(EventProperty, value); }

    bool IsConditionsMatch() override;
    void Activate() override;
    void Deactivate() override;

protected:
    void ActionCollection_ActivateFinished() override;
    void SetStartingInvoke(bool startInvoke) override;
    virtual void Engine_NotificationEventRaised(Model::Enums::Notification notification, const std::string& parameter);
    /// The notifications that the trigger answers, which the engine need not call it for others; none says all.
    virtual Interfaces::NotificationEvent::Filter GetNotificationFilter() const { return std::nullopt; }
    /// Tells the engine that the filter has changed.
    void UpdateNotificationFilter();

private:
    /// What becomes of an event's arguments. Only those that are passed can be marked as handled.
    enum class Arguments { Dropped, Stored, Passed };

    /// Takes the trigger's handler off the event that it follows on `source`.
    using Unfollow = void (*)(Object& source, EventTrigger& trigger);

    void SetEventHandlerState(bool isActive);
    void BindEvent();
    void BindNotification();
    /// Follows the event `Member` of `source` with a handler of this class's own, which needs no closure.
    template <Arguments Use, auto Member, class Source>
    void Bind(Source& source);
    template <auto Member, Arguments Use, class Owner, template <class...> class List, class... Args>
    void Follow(std::type_identity_t<Owner>& source, List<Args...> Owner::* event);
    template <Arguments Use, class... Args>
    void OnEvent(Args... args);
    template <class T>
    T& ParentTriggableAs() const;
    template <class T>
    T& SourceAs(Ptr<Triggable> owner) const;
    Viewable& FindClickSource() const;
    /// The source, whose own triggers that wait for its first click are made first: they follow the click where they
    /// would have followed it had they been made with it.
    Viewable& FollowedClickSource() const;
    void Fire(Ptr<EventArgs> eventArgs, Arguments use);
    /// Given the arguments just stored.
    void UpdateEngineCursor(Ptr<EventArgs> eventArgs);

    /// The object whose event the trigger follows while active; an event of one that is gone is not left.
    Weak<Object> _eventSource;
    Unfollow _unfollow = nullptr;
    /// Only a trigger of notifications has one.
    std::unique_ptr<Interfaces::NotificationEvent::Subscription> _notificationSubscription;
};

/// Fires on one kind of engine notification, and only for its parameter if it has one.
class NotificationTrigger : public EventTrigger {
    OBJECT(NotificationTrigger, EventTrigger)

public:
    static const Property<Model::Enums::Notification> NotificationProperty;
    static const Property<std::string> ParameterProperty;

    void Init(Model::Triggers::NotificationTriggerModel& model, Ptr<IViewModel> parent);

    Model::Enums::Notification GetNotification() const { return Get(NotificationProperty); }
    void SetNotification(Model::Enums::Notification value) { Set(NotificationProperty, value); }
    std::string GetParameter() const { return Get(ParameterProperty); }
    void SetParameter(const std::string& value) { Set(ParameterProperty, value); }

protected:
    void Engine_NotificationEventRaised(Model::Enums::Notification notification, const std::string& parameter) override;
    /// Only a click trigger tells the player that its list runs, and the event of this one is always Notification.
    void SetStartingInvoke(bool /*startInvoke*/) override {}
    Interfaces::NotificationEvent::Filter GetNotificationFilter() const override;

private:
    Value TakeNotification(const Value& value);
    Value TakeParameter(const Value& value);
    /// Whether an expression feeds one of the two properties now, or has fed it.
    bool IsFilterFed(const DependencyProperty& property);

    /// What the two properties hold, taken as each value is stored, so that the engine passes over the many
    /// triggers of a lab that a notification is not meant for. A property fed by an expression is read live, so
    /// once one has been, the trigger hears every notification and reads the properties for each.
    NotificationFilter _filter{};
    bool _isFilterRead = false;
};

} // namespace Zemra::Zarar::ViewModels::Triggers
