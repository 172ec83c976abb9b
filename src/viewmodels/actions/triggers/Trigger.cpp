#include "viewmodels/actions/triggers/Trigger.h"

#include "engine/services/IPauseManager.h"
#include "model/actions/ActionModel.h"
#include "model/conditions/TriggerModels.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/flow/ActionHelper.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"
#include "viewmodels/base/Scopeable.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::ViewModels::Triggers {

using Actions::CompositeAction;

const Property<Ref<CompositeAction>> Trigger::ActionsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<Ref<CompositeAction>> Trigger::FailActionsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<bool> Trigger::IsUsingDropTargetProperty{{.Flags = Flag::Internal}};
const Property<Weak<IViewModel>> Trigger::DropTargetProperty{{.Flags = Flag::NonPersistent}};
const Property<Weak<Hand>> Trigger::CurrentHandProperty{{.Flags = Flag::NonPersistent}};

void Trigger::Describe(TypeBuilder<Trigger>& type) {
    type.Property("Actions", ActionsProperty)
        .Property("FailActions", FailActionsProperty)
        .Property("IsUsingDropTarget", IsUsingDropTargetProperty)
        .Property("DropTarget", DropTargetProperty)
        .Property("CurrentHand", CurrentHandProperty)
        .Member("ActionsToInvoke", &Trigger::GetActionsToInvoke);
}

void Trigger::Init(Model::Triggers::TriggerModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // The lists are the trigger's to set, and it sets them only here, each to the view model of the model's own list:
    // the model goes on holding what it was read from, and nothing need follow the lists into it. Most lists of a lab
    // never run, and one that makes nothing but its actions waits for its first use with the ids drawn that it
    // would have drawn now.
    const Ptr<Interfaces::ISetup> setup = GetEngineRoot()->GetSetup();
    const bool mayWait = !setup || !setup->IsBuilderMode();
    // A trigger that waited for its owner's first click had its ids drawn by its owner.
    const Ptr<Triggable> owner = Is<TriggerCollection>(parent) ? parent->GetParent<Triggable>() : nullptr;
    const bool wereIdsDrawnAhead = owner && owner->DoTriggersWaitForAClick();
    if (wereIdsDrawnAhead) {
        TakeIdAsMadeUp();
    }
    for (const auto& [property, list] :
         {std::pair{&ActionsProperty, model.Actions.Get()}, std::pair{&FailActionsProperty, model.FailActions.Get()}}) {
        if (!list) {
            continue;
        }
        if (wereIdsDrawnAhead ? Helpers::ActionHelper::CanWaitWithIdsDrawnAhead(*list)
                              : mayWait && Helpers::ActionHelper::CanWaitForFirstUse(*list)) {
            if (wereIdsDrawnAhead || Helpers::ActionHelper::DrawIdsAhead(*list)) {
                _listsWithIdsDrawnAhead |= ListBit(*property);
            }
            MakeValueWhenNeeded(*property, false);
        } else {
            InitializeProperty(*property, ModelRemoval::CreateViewModel<CompositeAction>(*list, *this));
        }
    }
}

void Trigger::MakeValue(const DependencyProperty& property) {
    if (&property != &ActionsProperty && &property != &FailActionsProperty) {
        Super::MakeValue(property);
        return;
    }
    const auto& model = GetModel<Model::Triggers::TriggerModel>();
    Model::Actions::CompositeActionModel& listModel =
        *(&property == &ActionsProperty ? model.Actions.Get() : model.FailActions.Get());
    const auto list = ModelRemoval::CreateViewModel<CompositeAction>(listModel, *this);
    InitializeProperty(static_cast<const Property<Ref<CompositeAction>>&>(property), list);
    // Ids made up for it now are noted so, as they would have been had it been made with the trigger.
    if (_listsWithIdsDrawnAhead & ListBit(property)) {
        list->TakeIdAsMadeUp();
        for (const Ptr<Action> action : *list->GetActions()) {
            action->TakeIdAsMadeUp();
        }
    }
    if (_areListsFollowed) {
        ListenToEndOf(*list);
    }
    if (_areListsActive) {
        list->Activate();
    }
}

std::uint8_t Trigger::ListBit(const DependencyProperty& property) {
    return &property == &ActionsProperty ? 1 : 2;
}

std::vector<Ptr<CompositeAction>> Trigger::Lists(bool isStillToBeMadeToo) const {
    std::vector<Ptr<CompositeAction>> lists;
    for (const auto property : {&ActionsProperty, &FailActionsProperty}) {
        if (const auto list = isStillToBeMadeToo ? Get(*property) : GetIfMade(*property)) {
            lists.push_back(list);
        }
    }
    return lists;
}

void Trigger::Activate() {
    Super::Activate();
    // A list that a saved game left running ends without an invocation. A list is heard from until it has run, even
    // once the trigger is inactive.
    _areListsFollowed = true;
    for (const auto list : Lists(false)) {
        ListenToEndOf(*list);
    }
}

void Trigger::Deactivate() {
    Super::Deactivate();
    // Whoever hears of actions deactivated before their end hears of those that were never made, too.
    const bool isHeard = _areListsActive && Action::WhenDeactivated().HasHandlers();
    for (const auto list : Lists(isHeard)) {
        if (list->IsActive()) {
            list->Deactivate();
        }
    }
    _areListsActive = false;
}

void Trigger::ActivateActions() {
    _areListsActive = true;
    for (const auto list : Lists(false)) {
        if (!list->IsActive()) {
            list->Activate();
        }
    }
}

// Invocation

void Trigger::Invoke(Ptr<HandableEventArgs> eventArgs) {
    if (!IsInvocationAllowed()) {
        return;
    }
    const auto click = Cast<ElementClickEventArgs>(eventArgs);
    Set(IsUsingDropTargetProperty, static_cast<bool>(click));
    if (click) {
        const auto player = GetEngineRoot()->GetPlayer();
        Set(CurrentHandProperty, player ? player->GetHandByType(click->Hand) : nullptr);
        Set(DropTargetProperty, click->Target);
    }

    _actionsToInvoke = IsConditionsMatch() ? GetActions() : GetFailActions();
    if (_actionsToInvoke) {
        OnInvoke(eventArgs);
    } else {
        ActionCollection_ActivateFinished();
    }
}

bool Trigger::IsInvocationAllowed() const {
    const IEngine& engine = *GetEngineRoot();
    const Interfaces::ISetup& setup = *engine.GetSetup();
    const bool isBeingResumed = setup.IsResume() && !engine.IsInitialized();
    // A handler that was due when an earlier one deactivated the trigger still gets called.
    return IsActive() && !isBeingResumed && !setup.IsBuilderMode() &&
           engine.GetPauseManager()->GetState() == Helpers::PauseState::Play;
}

bool Trigger::IsConditionsMatch() {
    return !GetConditions() || GetConditions()->IsMatch();
}

void Trigger::OnInvoke(Ptr<HandableEventArgs> eventArgs) {
    CompositeAction& list = *_actionsToInvoke;
    ListenToEndOf(list);
    if (!list.IsActive()) {
        list.Activate();
    }
    SetStartingInvoke(true);
    list.Invoke();

    if (eventArgs && !eventArgs->Handled && list.GetContainsCancelEventAction()) {
        eventArgs->Handled = true;
        if (const auto element = GetParentElement()) {
            element->CancelEvent();
        }
    }
    if (!list.IsRunning()) {
        ResetPlayerCurrentHandAndDropTarget();
    }
}

bool Trigger::IsChosenListRunning() const {
    return _actionsToInvoke && _actionsToInvoke->IsRunning();
}

void Trigger::ListenToEndOf(CompositeAction& list) {
    list.RemoveHandler(Action::IsRunningProperty, {this, &Trigger::OnListIsRunningChanged});
    list.AddHandler(Action::IsRunningProperty, {this, &Trigger::OnListIsRunningChanged});
}

void Trigger::OnListIsRunningChanged(DependencyObject& list, const DependencyPropertyChangedEventArgs& change) {
    if (change.NewValue.As<bool>()) {
        return;
    }
    // First, because finishing may invoke the trigger again.
    list.RemoveHandler(Action::IsRunningProperty, {this, &Trigger::OnListIsRunningChanged});
    ActionCollection_ActivateFinished();
    // Read as they stand: an event trigger evaluates its conditions afresh only for an event.
    if (Trigger::IsConditionsMatch()) {
        TriggerFinished();
        if (const Ptr<TriggerCollection> collection = _finishAwaitedBy) {
            collection->OnTriggerFinished();
        }
    }
}

Ptr<TriggerCollection> Trigger::GetFinishAwaitedBy() const {
    return _finishAwaitedBy;
}

void Trigger::SetFinishAwaitedBy(Ptr<TriggerCollection> collection) {
    _finishAwaitedBy = collection;
}

void Trigger::ActionCollection_ActivateFinished() {
    ResetPlayerCurrentHandAndDropTarget();
    if (!_mayBeAwaitedByElement) {
        return;
    }
    if (const auto element = GetParentElement()) {
        element->RemoveInvokingTrigger(*this);
    }
}

void Trigger::ResetPlayerCurrentHandAndDropTarget() {
    Set(CurrentHandProperty, nullptr);
    Set(DropTargetProperty, nullptr);
    SetStartingInvoke(false);
}

// Conditions

void Trigger::ActivateConditions() {
    if (const auto conditions = GetConditions()) {
        conditions->Activate();
        SetListeningToConditions(!_areConditionsSleeping);
    }
}

void Trigger::DeactivateConditions() {
    SetListeningToConditions(false);
    if (const auto conditions = GetConditions(); conditions && conditions->IsActive()) {
        conditions->Deactivate();
    }
}

void Trigger::SleepConditions() {
    SetListeningToConditions(false);
    _areConditionsSleeping = true;
}

void Trigger::WakeConditions() {
    if (std::exchange(_areConditionsSleeping, false)) {
        SetListeningToConditions(IsActive());
    }
}

void Trigger::SetListeningToConditions(bool isListening) {
    const auto conditions = GetConditions();
    if (!conditions) {
        return;
    }
    conditions->RemoveHandler(Conditions::Condition::IsMatchProperty, {this, &Trigger::OnConditionsChanged});
    if (isListening) {
        conditions->AddHandler(Conditions::Condition::IsMatchProperty, {this, &Trigger::OnConditionsChanged});
    }
}

void Trigger::OnConditionsChanged(bool isMatch) {
    if (isMatch) {
        Invoke();
    }
}

} // namespace Zemra::Zarar::ViewModels::Triggers
