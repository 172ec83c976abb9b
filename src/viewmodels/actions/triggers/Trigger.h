#pragma once

#include "viewmodels/base/ConditionsDependant.h"

namespace Zemra::Zarar::Model::Triggers {
class TriggerModel;
}

namespace Zemra::Zarar::ViewModels::Triggers {

/// Joins conditions to two action lists: an invocation runs `Actions` if the conditions match, and
/// `FailActions` if not. Subclasses decide what invokes it.
class Trigger : public ConditionsDependant {
    OBJECT(Trigger, ConditionsDependant)

public:
    static const Property<Ref<Actions::CompositeAction>> ActionsProperty;
    static const Property<Ref<Actions::CompositeAction>> FailActionsProperty;
    /// The last invocation came with a click on an element. The next two describe it while its list runs.
    static const Property<bool> IsUsingDropTargetProperty;
    static const Property<Weak<IViewModel>> DropTargetProperty;
    static const Property<Weak<Hand>> CurrentHandProperty;

    void Init(Model::Triggers::TriggerModel& model, Ptr<IViewModel> parent);

    Ptr<Actions::CompositeAction> GetActions() const { return Get(ActionsProperty); }
    Ptr<Actions::CompositeAction> GetFailActions() const { return Get(FailActionsProperty); }
    bool IsUsingDropTarget() const { return Get(IsUsingDropTargetProperty); }
    Ptr<IViewModel> GetDropTarget() const { return Get(DropTargetProperty); }
    Ptr<Hand> GetCurrentHand() const { return Get(CurrentHandProperty); }
    /// The list that the last invocation chose.
    Ptr<Actions::CompositeAction> GetActionsToInvoke() const { return _actionsToInvoke; }
    /// Null while the list is not authored, or is still to be made: one still to be made has never run.
    Ptr<Actions::CompositeAction> GetActionsIfMade() const { return GetIfMade(ActionsProperty); }

    /// Dropped while the game is paused, being resumed or being edited. `eventArgs` is the cause, if any.
    void Invoke(Ptr<HandableEventArgs> eventArgs = nullptr);
    virtual bool IsConditionsMatch();

    void Activate() override;
    void Deactivate() override;

    /// A list has ended, and the conditions hold.
    SideEvent<> TriggerFinished;
    /// The collection that waits for the first of its triggers to finish, which hears of it after `TriggerFinished`.
    Ptr<TriggerCollection> GetFinishAwaitedBy() const;
    void SetFinishAwaitedBy(Ptr<TriggerCollection> collection);

    /// An element waits for the end of the trigger's list; when it ends, the trigger lets go of its element.
    void NoteAwaitedByElement() { _mayBeAwaitedByElement = true; }

protected:
    virtual void OnInvoke(Ptr<HandableEventArgs> eventArgs);
    /// The chosen list has ended, or there was none to run.
    virtual void ActionCollection_ActivateFinished();
    virtual void SetStartingInvoke(bool startInvoke) {}
    /// A list that waited for its first use, made as the trigger would have made and activated it.
    void MakeValue(const DependencyProperty& property) override;

    void ActivateActions();
    /// From now on the trigger is invoked whenever its conditions turn true.
    void ActivateConditions();
    void DeactivateConditions();
    /// What the conditions do in between is lost: waking does not look at them.
    void SleepConditions();
    void WakeConditions();
    void ResetPlayerCurrentHandAndDropTarget();
    bool IsChosenListRunning() const;

private:
    bool IsInvocationAllowed() const;
    void ListenToEndOf(Actions::CompositeAction& list);
    void SetListeningToConditions(bool isListening);
    void OnListIsRunningChanged(DependencyObject& list, const Core::DependencyPropertyChangedEventArgs& change);
    void OnConditionsChanged(bool isMatch);
    /// The lists made so far, and those still to be made as well where `isStillToBeMadeToo`.
    std::vector<Ptr<Actions::CompositeAction>> Lists(bool isStillToBeMadeToo) const;
    static std::uint8_t ListBit(const DependencyProperty& property);

    Weak<Actions::CompositeAction> _actionsToInvoke;
    Weak<TriggerCollection> _finishAwaitedBy;
    bool _areConditionsSleeping = false;
    /// Most triggers are never waited for: they need not look for their element whenever a list ends.
    bool _mayBeAwaitedByElement = false;
    /// What a list still to be made would be doing had it been made with the trigger: heard from to its end, active.
    bool _areListsFollowed = false;
    bool _areListsActive = false;
    /// The lists, one bit each, whose ids were made up for them before they were made.
    std::uint8_t _listsWithIdsDrawnAhead = 0;
};

} // namespace Zemra::Zarar::ViewModels::Triggers
