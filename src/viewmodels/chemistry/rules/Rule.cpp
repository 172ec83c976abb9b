/*
 * Keeps the set of items that a rule is applied to in step with a live collection. Every change of
 * the collection, or its replacement, leads to a comparison of that set with what the collection
 * holds now, and the difference goes to the virtual Apply and Revert. The element rule answers
 * those by running an action list with the item as its data context, and follows its collection
 * only while it is active. Separately, the frequency control gathers lab time until a period is
 * full.
 */
#include "viewmodels/chemistry/rules/Rule.h"

#include "core/markup/MarkupExtension.h"
#include "engine/IEngine.h"
#include "model/actions/ActionModel.h"
#include "model/chemistry/RuleModels.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/base/sync/Synchronize.h"

namespace Zemra::Zarar::ViewModels::Rules {

Ref<Rule> Rule::Instantiate(Model::Rules::RuleModel& model, Ptr<IViewModel> parent) {
    return ModelRemoval::InstantiateRegistered<Rule>(model, *parent);
}

void Rule::Init(Model::Rules::RuleModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

// Items that are in both the old and the new collection stay applied without a further call,
// because the set of items under the rule outlives the switch.
void Rule::SetItemsCollection(Ptr<Interfaces::IObservableCollection> items) {
    if (_itemsCollection) {
        _itemsCollection->Changed -= {this, &Rule::Reconcile};
    }
    _itemsCollection = items;
    if (items) {
        items->Changed += {this, &Rule::Reconcile};
    }
    Reconcile();
}

// The items under the rule are kept, so following the same collection again applies only what has
// come in since and reverts what has gone.
void Rule::PauseItems() {
    if (const auto items = std::exchange(_itemsCollection, nullptr)) {
        items->Changed -= {this, &Rule::Reconcile};
    }
}

void Rule::Destroy() {
    Super::Destroy();
    _wasDestroyed = true;
    PauseItems();
    _itemsBinding = nullptr;
    // The items are forgotten without a call to Revert.
    _itemsUnderRule.Clear();
}

void Rule::ReleaseReferences() {
    _itemsBinding = nullptr;
    _itemsCollection = nullptr;
    _itemsUnderRule.Clear();
    Super::ReleaseReferences();
}

void Rule::WatchItems(Core::MarkupExtensions::MarkupExtension& multiBinding) {
    _itemsBinding = multiBinding;
    SetItemsCollection(multiBinding.GetValue().As<Ptr<Interfaces::IObservableCollection>>());
}

void Rule::Reconcile() {
    OrderedSet<Ref<DependencyObject>> current;
    for (const Ptr<DependencyObject> item : Value(_itemsCollection).As<std::vector<Ptr<DependencyObject>>>()) {
        if (item) {
            current.Add(item);
        }
    }
    // With A and B under the rule and B and C in the collection, A is leaving, C gets Apply, B
    // gets nothing, and then A gets Revert. Null entries were dropped above, and an item listed
    // twice counts once.
    std::vector<Ref<DependencyObject>> leaving = _itemsUnderRule.ToVector();
    std::erase_if(leaving, [&](const auto& item) { return current.Contains(item); });

    // The set changes before the call, because an action may change the collection and so come back here.
    for (const Ref<DependencyObject>& item : current) {
        if (_itemsUnderRule.Add(item)) {
            Apply(*item);
        }
    }
    for (const Ref<DependencyObject>& item : leaving) {
        // Remove tells whether the item was still there, so one that a nested call has already
        // reverted is not reverted twice.
        if (_itemsUnderRule.Remove(item)) {
            Revert(*item);
        }
    }
}

const Property<bool> ElementRule::EnabledProperty{
    {.Default = true, .Flags = Flag::EditorChangeable, .Changed = &ElementRule::UpdateItems}};
const Property<Ref<Interfaces::IObservableCollection>> ElementRule::ItemsProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable, .Changed = &ElementRule::UpdateItems}};
const Property<Ref<Actions::CompositeAction>> ElementRule::ApplyActionProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<Ref<Actions::CompositeAction>> ElementRule::RevertActionProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::Internal}};

void ElementRule::Describe(TypeBuilder<ElementRule>& type) {
    type.Property("Enabled", EnabledProperty)
        .Property("Items", ItemsProperty)
        .Property("ApplyAction", ApplyActionProperty)
        .Property("RevertAction", RevertActionProperty);
}

void ElementRule::Init(Model::Rules::ElementRuleModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    SynchronizeWithNullableModel(ApplyActionProperty, false);
    SynchronizeWithNullableModel(RevertActionProperty, false);
}

void ElementRule::Activate() {
    Super::Activate();
    // A resumed rule runs its list on each item again, in the order in which the items stand now, which need not be
    // the order in which they came: each list keeps the item that the save names as the one it ran on last.
    const Ptr<IEngine> engine = GetEngineRoot();
    const Ptr<ISetup> setup = engine ? engine->GetSetup() : nullptr;
    const bool isResume = setup && setup->IsResume();
    // Has to be noted before the items are updated, since each run overwrites the data context. A
    // context that comes from a markup extension is left out.
    std::vector<std::pair<Ref<Actions::CompositeAction>, Ptr<DependencyObject>>> ranOnLast;
    for (const auto action : {GetApplyAction(), GetRevertAction()}) {
        if (action) {
            action->Activate();
            if (isResume && action->GetDataContext() &&
                !action->GetMarkupExtension(DependencyObject::DataContextProperty)) {
                ranOnLast.emplace_back(action, action->GetDataContext());
            }
        }
    }
    UpdateItems();
    // If the save names A and the lists ran on A and then B, the context is B by now and is set
    // back to A without another run.
    for (const auto& [action, item] : ranOnLast) {
        if (action->GetDataContext() != item) {
            action->SetDataContext(item);
        }
    }
}

void ElementRule::Deactivate() {
    // Comes first, so that no change of the collection can invoke a list that is already
    // deactivated.
    PauseItems();
    for (const auto action : {GetApplyAction(), GetRevertAction()}) {
        if (action && action->IsActive()) {
            action->Deactivate();
        }
    }
    Super::Deactivate();
}

void ElementRule::Apply(DependencyObject& item) {
    InvokeOnItem(GetApplyAction(), item);
}

void ElementRule::Revert(DependencyObject& item) {
    InvokeOnItem(GetRevertAction(), item);
}

/// Only an active rule has actions that can run, and items come and go while an engine is built and torn down.
void ElementRule::UpdateItems() {
    if (IsActive()) {
        // Disabling passes null, which reverts every item under the rule; enabling applies the
        // rule to the items anew.
        SetItemsCollection(GetEnabled() ? GetItems() : nullptr);
    }
}

void RuleFrequencyControl::TriggerWhenItIsTime(double deltaLabTime, double requiredFrequency,
                                               const std::function<void(double)>& action) {
    // Written as a negation so that NaN is refused too. Time that passes under a refused frequency
    // is not gathered.
    if (!(requiredFrequency > std::numeric_limits<double>::denorm_min())) {
        return;
    }
    double& accumulated = *_accumulatedTime;
    accumulated += deltaLabTime;
    if (accumulated >= 1 / requiredFrequency) {
        // At a frequency of 4 the period is 0.25, so steps of 0.1 act on the third, with about
        // 0.3. The sum is already zero when the action runs, and the excess over the period is
        // handed over, not carried on.
        action(std::exchange(accumulated, 0));
    }
}

RuleFrequencyControl::~RuleFrequencyControl() = default;

// From here on the time lives in the model, and whatever was gathered before this call is not
// carried over.
void RuleFrequencyControl::KeepIn(Model::Rules::RuleModel& model) {
    if (!std::isfinite(model.AccumulatedTime) || model.AccumulatedTime < 0) {
        model.AccumulatedTime = 0;
    }
    _model = model;
    _accumulatedTime = &model.AccumulatedTime;
}

void InvokeOnItem(Ptr<Actions::CompositeAction> action, DependencyObject& item) {
    if (!action) {
        return;
    }
    // The list's data context is saved, so it is the item of the last run even where the run is spared.
    if (action->GetDataContext() != &item || action->GetMarkupExtension(DependencyObject::DataContextProperty)) {
        action->SetDataContext(item);
    }
    if (!action->StandAsRunIfEmpty()) {
        action->Invoke();
    }
}

} // namespace Zemra::Zarar::ViewModels::Rules
