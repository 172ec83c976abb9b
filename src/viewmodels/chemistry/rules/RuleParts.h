#pragma once

#include "viewmodels/chemistry/substances/Substance.h"

namespace Zemra::Zarar::Model::Rules {
class ConditionCollectionModel;
class ReagentCollectionModel;
class ReagentModel;
class RuleConditionModel;
} // namespace Zemra::Zarar::Model::Rules

namespace Zemra::Zarar::ViewModels::Rules {

/// Narrows the items of a rule by exactly one of: an expression over the item, an impact that its container
/// must carry, or one that it must not.
class RuleCondition : public Base {
    OBJECT(RuleCondition, Base)

public:
    static const Property<std::string> ExpressionProperty;
    static const Property<std::string> RequiredImpactProperty;
    static const Property<std::string> ForbiddenImpactProperty;

    static Ref<RuleCondition> Create(Ptr<IViewModel> parent);
    void Init(Model::Rules::RuleConditionModel& model, Ptr<IViewModel> parent);

    std::string GetExpression() const { return Get(ExpressionProperty); }
    void SetExpression(const std::string& value) { Set(ExpressionProperty, value); }
    std::string GetRequiredImpact() const { return Get(RequiredImpactProperty); }
    void SetRequiredImpact(const std::string& value) { Set(RequiredImpactProperty, value); }
    std::string GetForbiddenImpact() const { return Get(ForbiddenImpactProperty); }
    void SetForbiddenImpact(const std::string& value) { Set(ForbiddenImpactProperty, value); }

    /// The expression to evaluate on each item. The prefix leads from the item to its container.
    std::string GetConditionalFilterParameter(const std::string& bindingPathPrefix) const;
};

/// A substance type with its stoichiometric coefficient.
class Reagent : public Base {
    OBJECT(Reagent, Base)

public:
    static const Property<Weak<Substances::SubstanceType>> SubstanceTypeProperty;
    static const Property<int> CoefficientProperty;

    static Ref<Reagent> Create(Ptr<IViewModel> parent);
    void Init(Model::Rules::ReagentModel& model, Ptr<IViewModel> parent);

    Ptr<Substances::SubstanceType> GetSubstanceType() const { return _substanceType.Get(); }
    void SetSubstanceType(Ptr<Substances::SubstanceType> value) { Set(SubstanceTypeProperty, value); }
    int GetCoefficient() const { return Get(CoefficientProperty); }
    void SetCoefficient(int value) { Set(CoefficientProperty, value); }

private:
    void OnSubstanceTypeChanged(Ptr<Substances::SubstanceType> oldType, Ptr<Substances::SubstanceType> newType);
    /// A reaction's rest found by another rule is its own only while its reagents stay as they were.
    void TellRule();

    /// The type as its property holds it, kept as it changes: a reaction reads its reagents' types each time it acts.
    Weak<Substances::SubstanceType> _substanceType;
};

/// A collection that stands in a document by itself, over a model with a "List". Its items get its owner as parent.
template <class Derived, class T, class OwnModel>
class StandAloneCollection : public BaseCollection<T> {
public:
    static Ref<Derived> Create(Ptr<IViewModel> parent) { return Make<Derived>(*Make<OwnModel>(), parent); }

    void Init(OwnModel& model, Ptr<IViewModel> parent) {
        BaseCollection<T>::Init(parent, false);
        this->AttachCollectionModel(model.List, [parent](auto& item, IViewModel&) { return Make<T>(item, parent); });
    }
};

class ConditionCollection
    : public StandAloneCollection<ConditionCollection, RuleCondition, Model::Rules::ConditionCollectionModel> {
    PLAIN_OBJECT(ConditionCollection, BaseCollection<RuleCondition>)
};

class ReagentCollection
    : public StandAloneCollection<ReagentCollection, Reagent, Model::Rules::ReagentCollectionModel> {
    PLAIN_OBJECT(ReagentCollection, BaseCollection<Reagent>)
};

} // namespace Zemra::Zarar::ViewModels::Rules
