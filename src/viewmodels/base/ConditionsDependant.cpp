/*
 * Gives view models their guarding conditions and a bindable target. Init builds the condition
 * tree from the model and rejects a badly bracketed target, while Activate turns the target text
 * into a markup extension on TargetProperty. GetTargetBinding later reads that extension back, so
 * it depends on the binding having been set up.
 */
#include "viewmodels/base/ConditionsDependant.h"

#include "core/bindings/Binding.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/markup/MarkupExtensionParser.h"
#include "engine/IEngine.h"
#include "model/actions/ConditionsDependantModel.h"
#include "model/conditions/ConditionModels.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/conditions/ConditionHelper.h"
#include "viewmodels/actions/triggers/EventTrigger.h"

namespace Zemra::Zarar::ViewModels {
namespace {

// Catches round brackets used in place of curly ones: "(Binding X}", "(Binding X)" and "{Binding
// X)" are all wrong, while a plain id such as "door" passes.
bool HasWrongBrackets(std::string_view text) {
    return (text.starts_with('(') && (text.ends_with('}') || text.ends_with(')'))) ||
           (text.starts_with('{') && text.ends_with(')'));
}

} // namespace

const Property<Ref<Conditions::CompositeCondition>> ConditionsDependant::ConditionsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<int> ConditionsDependant::ConditionTimeoutProperty{{.Flags = Flag::WriteProtected}};

void ConditionsDependant::Describe(TypeBuilder<ConditionsDependant>& type) {
    type.Property("Conditions", ConditionsProperty).Property("ConditionTimeout", ConditionTimeoutProperty);
}

void ConditionsDependant::Init(Model::ConditionsDependantModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    if (model.Conditions) {
        SetConditions(Cast<Conditions::CompositeCondition>(
            Helpers::ConditionHelper::CreateCondition(*model.Conditions, *this, *GetEngineRoot())));
    }
}

const Property<Value> Targeted::TargetProperty{{.Flags = Flag::NonPersistent}};

void Targeted::Describe(TypeBuilder<Targeted>& type) {
    type.Property("Target", TargetProperty);
}

void Targeted::Init(Model::TargetedModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Checked at Init, so a bad target fails while the view model is being built and not at its
    // first activation.
    if (HasWrongBrackets(model.Target.value_or(""))) {
        throw ElementException(this, "Wrong bracket is used in Setter");
    }
}

Ptr<Core::MarkupExtensions::Bindings::Binding> Targeted::GetTargetBinding() const {
    return Cast<Core::MarkupExtensions::Bindings::Binding>(GetMarkupExtension(TargetProperty));
}

Ptr<Triggers::ElementClickEventArgs> Targeted::GetInvokingClickEventArgs() const {
    const Ptr<Triggers::EventTrigger> trigger = GetParent<Triggers::EventTrigger>();
    // Yields null outside an event trigger, and also when the last event was of another kind than
    // an element click.
    return trigger ? Cast<Triggers::ElementClickEventArgs>(trigger->GetLastEventArgs()) : nullptr;
}

void Targeted::Activate() {
    Super::Activate();
    SetupTargetBindings();
}

std::string Targeted::ToString() const {
    return RuntimeType().GetFullName() + "\n" + GetModel<Model::TargetedModel>().Target.value_or("");
}

void Targeted::SetupTargetBindings() {
    SetupBinding(GetModel<Model::TargetedModel>().Target.value_or(""), TargetProperty);
}

// The statement is taken by value because it is rewritten below: "" becomes "{Binding}", "door"
// becomes "{Binding ElementId=door}", and text that is already an extension is used as it stands.
void Targeted::SetupBinding(std::string bindingStatement, const DependencyProperty& property) {
    // Outside an event trigger the first extension stays, so activating again does not replace it.
    if (HasMarkupExtensionForProperty(property) && !GetParent<Triggers::EventTrigger>()) {
        return;
    }
    if (bindingStatement.empty()) {
        bindingStatement = "{Binding}";
    } else if (!Core::MarkupExtensions::MarkupExtensionParser::IsExtension(bindingStatement)) {
        // A dot would otherwise end up inside the element id: "door.Value" is refused here.
        if (bindingStatement.find('.') != std::string::npos) {
            throw NotSupportedException(
                "Paths are not supported in target attributes without extensions. Use {Binding .. instead.");
        }
        bindingStatement = "{Binding ElementId=" + bindingStatement + "}";
    }
    ReplaceMarkupExtension(property,
                           GetEngineRoot()->GetMarkupExtensionFactory()->CreateForOwner(*this, bindingStatement));
}

} // namespace Zemra::Zarar::ViewModels
