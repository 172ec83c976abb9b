/*
 * Implements the script's variables and message handlers, and the plain numbers of elements and of
 * the simulation. A value set on a Field is first coerced to the field's type; a change then
 * invokes the handler list, if one has been made, and refreshes the translated value. Handler
 * lists are activated on demand, when a change invokes them or when ResumeRunningActions finds one
 * still marked as running.
 */
#include "viewmodels/base/Fields.h"

#include "foundation/text/StringExtensions.h"
#include "foundation/values/ParsingHelper.h"
#include "kit/text/Number.h"
#include "model/FieldModels.h"
#include "model/actions/ActionModel.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/base/sync/Synchronize.h"

namespace Zemra::Zarar::ViewModels {
namespace {

/// A list that runs only once something asks for it is activated then. One that a save caught running takes up its
/// waits from the save as it is activated, and goes on from there.
void ActivateIfRunning(Ptr<Actions::CompositeAction> list) {
    if (list && list->IsRunning() && !list->IsActive()) {
        list->Activate();
    }
}

// Converts in a fixed order: a text target takes any value as text, a text source is parsed, and
// the rest goes through double. So true becomes 1 for a numeric target, and an enum becomes its
// integer.
Value ConvertTo(const Type& type, const Value& value) {
    if (type == TypeOf<std::string>()) {
        return ToText(value);
    }
    if (value.IsText()) {
        return Helpers::ParsingHelper::Parse(value.GetText(), type);
    }
    const double number = value.Is<bool>()                     ? value.As<bool>()
                          : value.GetKind() == ValueKind::Enum ? static_cast<double>(value.GetInteger())
                                                               : value.GetNumber();
    if (type == TypeOf<bool>()) {
        // Compared as a double, before any rounding, so 0.5 becomes true.
        return number != 0;
    }
    if (type == TypeOf<int>()) {
        return Number::ConvertToInt(number);
    }
    return type == TypeOf<float>() ? Value(static_cast<float>(number)) : Value(number);
}

} // namespace

const Property<bool> Field::TranslatableProperty{
    {.Flags = Flag::EditorChangeable | Flag::WriteProtected, .Changed = &Field::UpdateTranslatedValue}};
// Not saved, because UpdateTranslatedValue can work it out again from Value and Translatable.
const Property<Value> Field::TranslatedValueProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<Ref<Actions::CompositeAction>> Field::ChangedHandlerProperty{{.Flags = Flag::NonPersistentOnPurpose}};
const Property<Value> Field::ValueProperty{
    {.Flags = Flag::EditorChangeable, .Changed = &Field::OnValueChanged, .Coerce = &Field::CoerceValue}};
// Has no change callback: a new type does not convert the value already held, so set the type
// before the value.
const Property<const Type*> Field::TypeProperty{{.Default = &TypeOf<Object>(), .Flags = Flag::EditorChangeable}};

void Field::Describe(TypeBuilder<Field>& type) {
    type.Property("Translatable", TranslatableProperty)
        .Property("TranslatedValue", TranslatedValueProperty)
        .Property("Type", TypeProperty)
        .Property("ChangedHandler", ChangedHandlerProperty)
        .Property("Value", ValueProperty);
}

Ref<Field> Field::Create(Ptr<IViewModel> parent) {
    return Make<Field>(*Make<Model::FieldModel>(), parent);
}

void Field::Init(Model::FieldModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Most fields have no handler of their own: what follows one into the model is made once one is given or read.
    MakeValueWhenNeeded(ChangedHandlerProperty, static_cast<bool>(model.ChangedHandler));
}

void Field::MakeValue(const DependencyProperty& property) {
    // Properties are told apart by address, as each is a single static object. Those not handled
    // here must go on to the base class, or their values would not be made.
    if (&property == &ChangedHandlerProperty) {
        SynchronizeWithNullableModel(ChangedHandlerProperty, false);
    } else {
        Super::MakeValue(property);
    }
}

void Field::UpdateTranslatedValue() {
    const Value value = GetValue();
    // Just non-empty text is localized. With Translatable on, 5 stays 5 and "" stays ""; with it
    // off, the translated value is equal to the value.
    const bool isTranslated = GetTranslatable() && value.IsText() && !value.GetText().empty();
    SetProtected(TranslatedValueProperty,
                 isTranslated ? Helpers::Extensions::StringExtensions::Localize(value.GetText()) : value);
}

Value Field::CoerceValue(const Value& value) const {
    const Ptr<const Type> type = GetType();
    // Null passes through for any type, so a typed field can still be empty. A null type turns
    // conversion off.
    return value.IsNull() || !type || type->IsInstance(value) ? value : ConvertTo(*type, value);
}

void Field::ResumeRunningActions() {
    // GetIfMade avoids creating a handler list just to find that it is not running.
    ActivateIfRunning(GetIfMade(ChangedHandlerProperty));
}

void Field::OnValueChanged() {
    if (const Ptr<Actions::CompositeAction> handler = GetIfMade(ChangedHandlerProperty)) {
        // The field works while inactive, so nothing else is sure to have activated the list
        // before its first use.
        if (!handler->IsActive()) {
            handler->Activate();
        }
        handler->Invoke();
    }
    UpdateTranslatedValue();
}

Ref<LocalField> LocalField::Create(Ptr<IViewModel> parent) {
    // Needs its own version, as Field::Create would make a Field with a FieldModel. LocalField has
    // no Init of its own, so its model goes through Field::Init.
    return Make<LocalField>(*Make<Model::LocalFieldModel>(), parent);
}

const Property<std::string> MessageHandler::MessageProperty;
const Property<Ref<Actions::CompositeAction>> MessageHandler::ActionsProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void MessageHandler::Describe(TypeBuilder<MessageHandler>& type) {
    type.Property("Message", MessageProperty).Property("Actions", ActionsProperty);
}

void MessageHandler::Init(Model::MessageHandlerModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Done at once, unlike a Field's handler, which waits until it is needed; this is why
    // ResumeRunningActions can use the plain getter.
    SynchronizeWithNullableModel(ActionsProperty, false);
}

void MessageHandler::ResumeRunningActions() {
    ActivateIfRunning(GetActions());
}

const Property<double> Parameter::ValueProperty{{.Flags = Flag::EditorChangeable}};

void Parameter::Describe(TypeBuilder<Parameter>& type) {
    type.Property("Value", ValueProperty);
}

void Parameter::Init(Model::ParameterModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

// Carries no EditorChangeable flag, unlike the value of a Parameter.
const Property<double> Attribute::ValueProperty;

void Attribute::Describe(TypeBuilder<Attribute>& type) {
    type.Property("Value", ValueProperty);
}

void Attribute::Init(Model::AttributeModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

} // namespace Zemra::Zarar::ViewModels
