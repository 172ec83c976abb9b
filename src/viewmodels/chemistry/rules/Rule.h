#pragma once

#include "core/collections/IObservableCollection.h"
#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::Core::MarkupExtensions {
class MarkupExtension;
}

namespace Zemra::Zarar::Model::Rules {
class ElementRuleModel;
class RuleModel;
} // namespace Zemra::Zarar::Model::Rules

namespace Zemra::Zarar::Interfaces {

/// A rule that the rule manager advances once in each fixed step.
class IRuleUpdateOnLabTime {
public:
    virtual ~IRuleUpdateOnLabTime() = default;
    virtual void Update(double deltaLabTime) = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::ViewModels::Rules {

/// Something that changes the lab by itself. A rule watches a live collection of items: it applies itself to
/// each item that enters, and reverts itself from each that leaves.
class Rule : public Base {
    PLAIN_OBJECT(Rule, Base)

public:
    static Ref<Rule> Instantiate(Model::Rules::RuleModel& model, Ptr<IViewModel> parent);
    void Init(Model::Rules::RuleModel& model, Ptr<IViewModel> parent);

    Ptr<Interfaces::IObservableCollection> GetItemsCollection() const { return _itemsCollection; }
    /// Null counts as empty.
    void SetItemsCollection(Ptr<Interfaces::IObservableCollection> items);
    /// Stops following the collection without reverting anything.
    void PauseItems();
    /// Whether the rule is applied to the item now.
    bool IsAppliedTo(DependencyObject& item) const { return _itemsUnderRule.Contains(item); }

    void Destroy() override;
    void ReleaseReferences() override;
    /// What `IsDestroyed` tells, read without the property store: the rule manager asks it of every rule in every
    /// step.
    bool WasDestroyed() const { return _wasDestroyed; }

protected:
    virtual void Apply(DependencyObject& item) {}
    virtual void Revert(DependencyObject& item) {}

    /// Takes the items from a multi-binding, which has to be kept for its collection to stay alive.
    void WatchItems(Core::MarkupExtensions::MarkupExtension& multiBinding);

private:
    void Reconcile();

    Ref<Core::MarkupExtensions::MarkupExtension> _itemsBinding;
    Ref<Interfaces::IObservableCollection> _itemsCollection;
    OrderedSet<Ref<DependencyObject>> _itemsUnderRule;
    bool _wasDestroyed = false;
};

/// Runs one action list for each item that enters a collection, and another for each that leaves it.
class ElementRule : public Rule {
    OBJECT(ElementRule, Rule)

public:
    static const Property<bool> EnabledProperty;
    static const Property<Ref<Interfaces::IObservableCollection>> ItemsProperty;
    static const Property<Ref<Actions::CompositeAction>> ApplyActionProperty;
    static const Property<Ref<Actions::CompositeAction>> RevertActionProperty;

    void Init(Model::Rules::ElementRuleModel& model, Ptr<IViewModel> parent);

    bool GetEnabled() const { return Get(EnabledProperty); }
    void SetEnabled(bool value) { Set(EnabledProperty, value); }
    Ptr<Interfaces::IObservableCollection> GetItems() const { return Get(ItemsProperty); }
    void SetItems(Ptr<Interfaces::IObservableCollection> value) { Set(ItemsProperty, value); }
    Ptr<Actions::CompositeAction> GetApplyAction() const { return Get(ApplyActionProperty); }
    void SetApplyAction(Ptr<Actions::CompositeAction> value) { Set(ApplyActionProperty, value); }
    Ptr<Actions::CompositeAction> GetRevertAction() const { return Get(RevertActionProperty); }
    void SetRevertAction(Ptr<Actions::CompositeAction> value) { Set(RevertActionProperty, value); }

    void Activate() override;
    void Deactivate() override;

protected:
    void Apply(DependencyObject& item) override;
    void Revert(DependencyObject& item) override;

private:
    void UpdateItems();
};

/// How far a rule has got with one of its items.
struct ItemProgress {
    double Progress = 0;
    int Attempts = 0;
};

/// Gathers laboratory time for a rule that acts only so often. There is no catching up: one long step
/// acts once, with the whole of it.
class RuleFrequencyControl {
public:
    RuleFrequencyControl() = default;
    /// A copy would gather into the time of the one that it copied.
    RuleFrequencyControl(const RuleFrequencyControl&) = delete;
    RuleFrequencyControl& operator=(const RuleFrequencyControl&) = delete;
    ~RuleFrequencyControl();

    /// Calls `action` with the seconds gathered once they reach a period; never at a frequency of 0 or less.
    void TriggerWhenItIsTime(double deltaLabTime, double requiredFrequency, const std::function<void(double)>& action);

    /// Gathers into the rule's model, which a save writes, and goes on from what the model holds: a resumed rule
    /// acts when the rule that went on did. A negative or not finite time read back is refused and counts as 0.
    void KeepIn(Model::Rules::RuleModel& model);
    double GetAccumulatedTime() const { return *_accumulatedTime; }

private:
    double _ownTime = 0;
    double* _accumulatedTime = &_ownTime;
    /// Holds the model that `_accumulatedTime` lies in.
    Ref<Model::Rules::RuleModel> _model;
};

/// Runs an action list, if there is one, with the item as its data context.
void InvokeOnItem(Ptr<Actions::CompositeAction> action, DependencyObject& item);

} // namespace Zemra::Zarar::ViewModels::Rules
