/*
 * Tests a named property of a target by leaving the comparison to an inner DataCondition and
 * taking over its result. Init builds that test with this condition as both its parent and its
 * data context, so the binding path starts here and leads through Target. Activation, deactivation
 * and explicit checks are passed on to it. The subclasses supply a property name and an expected
 * value.
 */
#include "viewmodels/actions/conditions/TaskConditions.h"

#include "core/markup/IMarkupExtensionFactory.h"
#include "core/markup/MarkupExtension.h"
#include "model/conditions/ConditionModels.h"
#include "viewmodels/actions/conditions/DataCondition.h"
#include "viewmodels/progression/quests/Task.h"

namespace Zemra::Zarar::ViewModels::Conditions {

using Model::Conditions::TaskConditionModel;
using Model::Enums::Comparison;

const Property<Weak<Assignment>> TaskCondition::TargetProperty{{.Flags = Flag::EditorChangeable}};

void TaskCondition::Describe(TypeBuilder<TaskCondition>& type) {
    type.Property("Target", TargetProperty);
}

void TaskCondition::Init(TaskConditionModel& model, std::string propertyName, Comparison comparison,
                         const Value& expectedValue, Ptr<IViewModel> parent) {
    // Set before the base Init, because ToString has nothing but this name to show if that call
    // fails.
    _propertyName = std::move(propertyName);
    Super::Init(model, parent);

    _test = Make<DataCondition>(*Make<Model::Conditions::DataConditionModel>(), this);
    _test->SetComparison(comparison);
    _test->SetValue(ToText(expectedValue));
    _test->SetDataContext(this);
    _test->AddHandlerAndInvokeOnce(IsMatchProperty, {this, &TaskCondition::SetIsMatch});
    // Doubled braces come out as single ones, so "IsCompleted" gives "{Binding
    // Target.IsCompleted}". The binding is set last, when the comparison, the expected value and
    // the handler are already in place.
    _test->SetValueFromString(DataCondition::TargetProperty, Format("{{Binding Target.{0}}}", _propertyName));
}

Value TaskCondition::GetValue() const {
    return _test->GetTarget();
}

// A failure while the base is made, such as a malformed attached value, names the condition before its test exists.
std::string TaskCondition::ToString() const {
    if (!_test) {
        return Format("Property: {0}", _propertyName);
    }
    return Format("Property: {0}, CurrentValue: {1}, Expected: {2}", _propertyName, GetValue(), _test->GetValue());
}

void TaskCondition::CheckIfIsMatch() {
    _test->CheckIfIsMatch();
}

void TaskCondition::Activate() {
    Super::Activate();
    _test->Activate();
}

void TaskCondition::Deactivate() {
    // The reverse of Activate: the inner test stops before the base does.
    _test->Deactivate();
    Super::Deactivate();
}

void TaskCondition::OnLoad() {
    Super::OnLoad();
    // A target authored in the model is left alone; without one, Target gets a binding that has no
    // path.
    if (GetModel<TaskConditionModel>().GetTarget().empty()) {
        ReplaceMarkupExtension(TargetProperty, GetMarkupExtensionFactory(this)->CreateForOwner(*this, "{Binding}"));
    }
}

void TaskCompleted::Init(TaskConditionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, "IsCompleted", Comparison::Equals, true, parent);
}

void TaskNotCompleted::Init(TaskConditionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, "IsCompleted", Comparison::Equals, false, parent);
}

void TaskSkipped::Init(TaskConditionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, "IsSkipped", Comparison::Equals, true, parent);
}

} // namespace Zemra::Zarar::ViewModels::Conditions
