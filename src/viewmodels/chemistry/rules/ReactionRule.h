#pragma once

#include "viewmodels/chemistry/rules/ReactionCalculators.h"
#include "viewmodels/chemistry/rules/Rule.h"
#include "viewmodels/chemistry/rules/RuleParts.h"

namespace Zemra::Zarar::Core::Rules {
class RuleLimiter;
}

namespace Zemra::Zarar::Model::Rules {
class ReactionRuleModel;
}

namespace Zemra::Zarar::ViewModels::Rules {

/// Turns reactants into products in every mixture that holds them: to completion, or to an equilibrium.
/// It works on a mixture until that has settled, and again whenever something else changes its mass.
class ReactionRule : public Rule, public Interfaces::IRuleUpdateOnLabTime {
    OBJECT(ReactionRule, Rule)

public:
    static const Property<Ref<BaseCollection<Reagent>>> ReactantsProperty;
    static const Property<Ref<BaseCollection<Reagent>>> ProductsProperty;
    static const Property<Ref<BaseCollection<RuleCondition>>> ConditionsProperty;
    static const Property<Model::Enums::ReactionRuleType> TypeProperty;
    static const Property<double> EquilibriumConstantProperty;
    static const Property<Ref<Actions::CompositeAction>> ActionProperty;

    static Ref<ReactionRule> Create(Ptr<IViewModel> parent);
    void Init(Model::Rules::ReactionRuleModel& model, Ptr<IViewModel> parent);

    Ptr<BaseCollection<Reagent>> GetReactants() const { return _reactants.Get(); }
    Ptr<BaseCollection<Reagent>> GetProducts() const { return _products.Get(); }
    Ptr<BaseCollection<RuleCondition>> GetConditions() const { return Get(ConditionsProperty); }
    Model::Enums::ReactionRuleType GetType() const { return Get(TypeProperty); }
    void SetType(Model::Enums::ReactionRuleType value) { Set(TypeProperty, value); }
    double GetEquilibriumConstant() const { return Get(EquilibriumConstantProperty); }
    void SetEquilibriumConstant(double value) { Set(EquilibriumConstantProperty, value); }
    Ptr<Actions::CompositeAction> GetAction() const { return Get(ActionProperty); }
    void SetAction(Ptr<Actions::CompositeAction> value) { Set(ActionProperty, value); }
    /// The rule manager hands it over before each update.
    void SetRuleLimiter(Ptr<Core::Rules::RuleLimiter> limiter);
    /// Grows with every change of what the equilibrium is: its type, its constant, its reagents or any of theirs. A
    /// rest that another rule found for it is its own only while this stays.
    int GetEquationChanges() const { return _equationChanges; }
    /// A reagent tells its rule of a change of its own. The rule looks again at each mixture where it took a rest that
    /// no longer serves.
    void NoteEquationChanged();
    /// Another rule's run has brought this rule's equilibrium, as it read it at `equationChanges`, to rest in the
    /// mixture together with its own: until something changes the mixture or the equilibrium, this one would only find
    /// it holding.
    void TakeAsResting(Substances::Mixture& mixture, int equationChanges);

    /// Whether an update has anything to do: a mixture that is still reacting, or one that something else changed.
    bool HasWork() const { return !_inProgress.IsEmpty() || !_changedFromOutside.IsEmpty(); }
    /// Final, for the rule manager passes over a rule without work instead of calling this.
    void Update(double deltaLabTime) final;
    void Activate() override;
    void Deactivate() override;
    void Destroy() override;

protected:
    void Apply(DependencyObject& item) override;
    void Revert(DependencyObject& item) override;

private:
    using Mixture = Substances::Mixture;

    void Watch(Mixture& mixture);
    void RunOn(Mixture& mixture);
    void ExecuteCalculator(Mixture& mixture);
    std::unique_ptr<IReactionDeltaCalculator> ChooseCalculator(const Mixture& mixture) const;
    /// Tells the progress that the mixture has made with it.
    double React(Mixture& mixture, const IReactionDeltaCalculator& calculator, ItemProgress progress);
    void MarkDisbalanced(Mixture& mixture, std::string_view reason) const;
    /// The name under which the reaction keeps in each mixture where it last left it: its id, or, for a reaction
    /// that shares its id with others before it in the engine's rules, the id and which of them it is.
    std::string NameToBeRemembered() const;
    void OnMassChanged(DependencyObject& mixture, const DependencyPropertyChangedEventArgs& change);
    /// Another rule's reaction may bring the mass back to what it was, and change what this one works on all the
    /// same.
    void OnAmountsChanged(Mixture& mixture);
    void OnReactantsReplaced(Ptr<BaseCollection<Reagent>> before, Ptr<BaseCollection<Reagent>> after);
    void OnProductsReplaced(Ptr<BaseCollection<Reagent>> before, Ptr<BaseCollection<Reagent>> after);
    void OnReagentsReplaced(Ptr<BaseCollection<Reagent>> before, Ptr<BaseCollection<Reagent>> after);
    void OnReagentsChanged(Tirnel::CollectionBase&, Tirnel::ChangedItems, Tirnel::ChangedItems) {
        NoteEquationChanged();
    }
    /// Whether another rule's run left the equilibrium, as it still is, resting in the mixture, since when nothing has
    /// changed it; the rest serves this one run.
    bool TakeRestAsLeft(Mixture& mixture);

    Weak<Core::Rules::RuleLimiter> _ruleLimiter;
    /// The two sides as their properties hold them, kept as they change: the rule reads them each time it acts.
    Weak<BaseCollection<Reagent>> _reactants;
    Weak<BaseCollection<Reagent>> _products;
    OrderedMap<Ref<Mixture>, ItemProgress> _inProgress;
    OrderedSet<Ref<Mixture>> _watched;
    OrderedSet<Ref<Mixture>> _changedFromOutside;
    /// The mixtures in which another rule's run left this equilibrium resting, since when nothing has changed them,
    /// with the count of the equilibrium's changes then.
    OrderedMap<Ref<Mixture>, int> _restingAsLeft;
    int _equationChanges = 0;
    Weak<Mixture> _underSelfUpdate;
    std::string _rememberedAs;
};

} // namespace Zemra::Zarar::ViewModels::Rules
