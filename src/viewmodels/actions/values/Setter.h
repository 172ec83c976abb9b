#pragma once

#include "viewmodels/base/Action.h"

namespace Zemra::Zarar::Model::Actions {
class SetterModel;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// Writes into whatever a binding reaches: a value, a toggled truth value, the result of a formula, a number or
/// vector adjusted by an amount, or a list with items added or removed.
class Setter : public Action {
    OBJECT(Setter, Action)

public:
    using Binding = Core::MarkupExtensions::Bindings::Binding;

    static const Property<std::optional<std::string>> ValueProperty;
    /// Wins over the other two, provided that it is an expression.
    static const Property<Value> ExpressionValueProperty;
    static const Property<std::optional<std::string>> AdjustmentProperty;
    static const Property<Value> TargetProperty;

    static constexpr std::string_view ValueAndAdjustmentSetException =
        "A Setter cannot have both Value and Adjustment specified. Please only provide one of the two. TargetId: "
        "'{0}'";
    static constexpr std::string_view SubtractSign = "-";
    static constexpr std::string_view AddSign = "+";

    void Init(Model::Actions::SetterModel& model, Ptr<IViewModel> parent);

    std::optional<std::string> GetValue() const { return Get(ValueProperty); }
    void SetValue(const std::optional<std::string>& value) { Set(ValueProperty, value); }
    Value GetExpressionValue() const { return Get(ExpressionValueProperty); }
    void SetExpressionValue(const Value& value) { Set(ExpressionValueProperty, value); }
    std::optional<std::string> GetAdjustment() const { return Get(AdjustmentProperty); }
    void SetAdjustment(const std::optional<std::string>& value) { Set(AdjustmentProperty, value); }
    Value GetTarget() const { return Get(TargetProperty); }
    void SetTarget(const Value& value) { Set(TargetProperty, value); }

    Ptr<Binding> GetTargetBinding() const;
    std::string GetTargetBindingString() const;
    /// With doubled braces, to stand in a format.
    std::string GetTargetString() const;
    bool IsExpressionValueSet() const;
    /// Built at the first call, and kept.
    Ptr<Helpers::BindingExpression> GetExpression();
    std::string GetInfo() const override;

    void ExecuteSetter(Binding& binding);

    class TargetType;

protected:
    void OnLoad() override;
    void DoInvoke() override;

private:
    std::optional<std::string> ComputeText(const TargetType& target);
    Value GetAdjusted(const Binding& binding, const TargetType& target, const std::string& adjustment) const;

    std::optional<Ref<Helpers::BindingExpression>> _expression;
};

} // namespace Zemra::Zarar::ViewModels::Actions
