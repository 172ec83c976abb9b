#pragma once

#include "foundation/values/PropertyMonitoringHelper.h"
#include "viewmodels/actions/conditions/Condition.h"

namespace Zemra::Zarar::Interfaces {
class IObservableCollection;
}

namespace Zemra::Zarar::Model::Conditions {
class DataConditionModel;
}

namespace Zemra::Zarar::ViewModels::Conditions {

/// Compares a bound value with what `Value` expects: texts between ";", an expression, a formula inside a
/// simulated content, or tests of a vector's components such as "X>0.5;Y<=2".
class DataCondition : public Condition {
    OBJECT(DataCondition, Condition)

public:
    static const Property<Model::Enums::Comparison> ComparisonProperty;
    /// A change takes effect at the next check.
    static const Property<std::string> ValueProperty;
    static const Property<Value> TargetProperty;

    void Init(Model::Conditions::DataConditionModel& model, Ptr<IViewModel> parent);

    Model::Enums::Comparison GetComparison() const { return Get(ComparisonProperty); }
    void SetComparison(Model::Enums::Comparison value) { Set(ComparisonProperty, value); }
    std::string GetValue() const { return Get(ValueProperty); }
    void SetValue(const std::string& value) { Set(ValueProperty, value); }
    Value GetTarget() const { return Get(TargetProperty); }
    void SetTarget(const Value& value) { Set(TargetProperty, value); }
    Ptr<Core::MarkupExtensions::MarkupExtension> GetTargetMarkupExtension() const;
    /// The target as the document wrote it.
    std::string GetTargetText() const;
    /// The target's value for a report, with `separator` between the items of a list of texts.
    std::string DescribeTarget(std::string_view separator) const;
    /// What the last check expected, as texts.
    std::vector<std::string> GetComparisonValues() const;

    bool IsBindingToActiveStates() const { return _isBindingToActiveStates; }
    bool IsSkippableByPlayHistory() const override;
    void CheckIfIsMatch() override;

    void Activate() override;
    std::string ToString() const override;

protected:
    void OnLoad() override;
    void ParentChangedHandler(Ptr<IViewModel> oldParent, Ptr<IViewModel> newParent) override;

private:
    void ParseSpecialComparisons();
    std::optional<SpecialComparison> ParseSpecialComparison(const std::string& part) const;
    void BuildComparisonValues();
    std::string ParseValue();
    bool IsFormula(std::string_view text) const;
    void OnTargetChanged();
    void WarnOfUnknownElement();
    /// Throws the comparison's refusal again with where the condition is written; called while it is handled.
    [[noreturn]] void RefuseWherePlaced(const std::exception& refusal) const;

    std::vector<SpecialComparison> _specialComparisons;
    std::optional<std::string> _expected;
    Weak<Interfaces::IObservableCollection> _observedCollection;
    bool _isBindingToActiveStates = false;
    bool _isElementIdChecked = false;
};

/// What must hold when a play history has been replayed.
class AssertCondition : public DataCondition {
    PLAIN_OBJECT(AssertCondition, DataCondition)
};

} // namespace Zemra::Zarar::ViewModels::Conditions
