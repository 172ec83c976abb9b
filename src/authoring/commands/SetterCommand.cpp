/*
 * Carries out single property edits that can be undone, and lets a remote tool request them by
 * property name. A command reads the old state in Init, so it has to be built before the property
 * changes. Execute of the general setter adds what other objects lost through the edit, and
 * Reverse puts back the value, then the model's text, then those objects. Text takes the string
 * route into the property, so expressions and plain strings share one path. The service resolves
 * the name, runs a setter through the command service and answers with the value read back
 * afterwards.
 */
#include "authoring/commands/SetterCommand.h"

#include "authoring/commands/CommandService.h"
#include "authoring/helpers/ConsistentPropertyService.h"
#include "authoring/protocol/BuilderException.h"
#include "content/templates/BuilderIdValidator.h"
#include "core/markup/MarkupExtension.h"
#include "core/markup/MarkupExtensionParser.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "model/BaseModel.h"
#include "net/json/JsonHelper.h"
#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::Builder::Commands {

namespace {

bool IsIdProperty(const DependencyProperty& property) {
    // Properties are told apart by address, so another property that merely shares the name is not
    // held to the id rules.
    return &property == &DependencyObject::IdProperty;
}

// The id is refused before anything changes when another object of the object's scope holds it: the object
// would leave its scope, fail to join it again, and the edit could not be undone.
bool IsIdTakenInScope(const DependencyObject& dependencyObject, const std::string& id) {
    const Ptr<Zarar::Core::HierarchicalDictionary> scope = dependencyObject.GetLookupToRegisterSelf();
    if (!scope) {
        return false;
    }
    const Ptr<DependencyObject> holder = scope->FindOwn(id);
    // Finding the object itself is no clash, so setting an id to the one it already has passes.
    return holder && holder != &dependencyObject;
}

} // namespace

void SetterCommand::Init(DependencyObject& dependencyObject, const DependencyProperty& property, Kit::Value newValue) {
    _dependencyObject = &dependencyObject;
    _property = &property;
    _newValue = std::move(newValue);
    if (dependencyObject.HasMarkupExtensionForProperty(property)) {
        // Kept as text so that Reverse, which sends text through SetValueFromString, brings back
        // the expression and not the value it last gave.
        _oldValue = Kit::Value(dependencyObject.GetMarkupExtension(property)->GetText());
    } else {
        _oldValue = dependencyObject.GetValueAnyType(property);
    }
    // FindModelText reads both the object and the property, so this has to follow their assignment
    // above.
    if (const Ptr<const Kit::Member> member = FindModelText()) {
        Model::BaseModel& model = CastOrThrow<ViewModels::Base>(*_dependencyObject).GetModel();
        _oldModelText = member->Get(Kit::Value(Ptr<Model::BaseModel>(&model)));
    }
}

// A property that the document keeps as text is written back in the value's own spelling, which is not always the
// document's: a mass left out comes back as "0" where the model leaves out "0.0", and "True" as "true".
Ptr<const Kit::Member> SetterCommand::FindModelText() const {
    const Ptr<ViewModels::Base> viewModel = Cast<ViewModels::Base>(_dependencyObject.Get());
    if (!viewModel || !_property->IsPersistent()) {
        return nullptr;
    }
    const Ptr<const Kit::Member> member = viewModel->GetModel().RuntimeType().FindMember(_property->GetName());
    // Only a writable string member can hold a spelling worth keeping. For anything else the
    // result is null and undo relies on the value alone.
    if (!member || member->IsMethod() || !member->CanWrite() || *member->ValueType != TypeOf<std::string>()) {
        return nullptr;
    }
    return member;
}

// The id rules can only refuse: an id that passes them still has to meet the general checks below.
// The answer depends on the object's state at the time of the call, as the scope's ids and the
// attached expression may change between two calls.
bool SetterCommand::CanSetValue(const Kit::Value& value) const {
    if (IsIdProperty(*_property)) {
        if (!value.IsText() || !Helpers::BuilderIdValidator::IsValid(value.As<std::string>())) {
            return false;
        }
        if (IsIdTakenInScope(*_dependencyObject, value.As<std::string>())) {
            return false;
        }
    }
    if (!_property->IsEditorChangeable()) {
        return false;
    }
    if (_property->GetValueType().IsInstance(value) || _property->Accepts(value)) {
        return true;
    }
    // An expression is accepted whatever the property's type, since its text need not be a value
    // of that type.
    if (value.IsText() && Zarar::Core::MarkupExtensions::MarkupExtensionParser::IsExtension(value.As<std::string>())) {
        return true;
    }
    if (value.IsNull()) {
        // For a type that cannot be null, null still passes while an expression is attached.
        // RemoveMarkupExtension can therefore send a null default, which would be refused here
        // once the expression is gone.
        return _property->GetValueType().IsNullable() || _dependencyObject->HasMarkupExtensionForProperty(*_property);
    }
    return false;
}

// The old value was the property's own, so it can always be put back, even an id that the builder's stricter
// rule would refuse as a new one.
bool SetterCommand::CanReverse() {
    return _property->IsEditorChangeable();
}

// A default state or a startup scene takes that place from another object, and undo gives it back.
void SetterCommand::Execute() {
    // The rivals' values are read before SetValue because that call is what changes them.
    std::vector<std::pair<Ref<DependencyObject>, Kit::Value>> rivals;
    for (Ref<DependencyObject>& rival :
         Services::ConsistentPropertyService::GetRivals(*_dependencyObject, *_property)) {
        Kit::Value value = rival->GetValueAnyType(*_property);
        rivals.emplace_back(std::move(rival), std::move(value));
    }
    SetValue(_newValue);
    _rivalValues.clear();
    for (auto& [rival, value] : rivals) {
        // Only rivals that really changed are kept, so undo does not write to the others. If B
        // held true and C false, and setting this object turns B to false, the list ends up with B
        // and true alone.
        if (!(rival->GetValueAnyType(*_property) == value)) {
            _rivalValues.emplace_back(std::move(rival), std::move(value));
        }
    }
}

void SetterCommand::Reverse() {
    SetValue(_oldValue);
    // Undo leaves the document as it was, so the model takes back its own text of the value it holds again.
    if (const Ptr<const Kit::Member> member = _oldModelText ? FindModelText() : nullptr) {
        // This has to come after SetValue, which writes the model's text in its own spelling.
        // Where the document said "True", SetValue leaves "true" and this line puts "True" back.
        Model::BaseModel& model = CastOrThrow<ViewModels::Base>(*_dependencyObject).GetModel();
        member->Set(model, *_oldModelText);
    }
    // Rivals come last: if they were restored first, the write to this object could change them
    // again, as it did in Execute.
    for (const auto& [rival, value] : _rivalValues) {
        rival->SetValueAnyType(*_property, value);
    }
    _rivalValues.clear();
}

void SetterCommand::SetValue(const Kit::Value& value) {
    // The choice rests on the value's type and not on the property's, which lets an expression
    // reach a numeric property.
    if (value.IsText()) {
        _dependencyObject->SetValueFromString(*_property, value.As<std::string>());
    } else {
        _dependencyObject->SetValueAnyType(*_property, value);
    }
}

bool SetterCommand::AreValuesEqual() const {
    // Nulls are settled first, so the comparison below sees two real values. For a bound property
    // the old value is the expression's text: a setter of 5 is compared with that text, even when
    // the expression currently gives 5.
    if (_newValue.IsNull() || _oldValue.IsNull()) {
        return _newValue.IsNull() && _oldValue.IsNull();
    }
    return _newValue == _oldValue;
}

void BindingSetterCommand::Init(DependencyObject& dependencyObject, const DependencyProperty& property,
                                std::string bindingString) {
    _dependencyObject = &dependencyObject;
    _property = &property;
    _bindingString = std::move(bindingString);
    // An empty old text stands for a property that was not bound, and Reverse chooses by it. The
    // value is read in either case but used only when there was no expression.
    if (dependencyObject.HasMarkupExtensionForProperty(property)) {
        _oldBindingString = dependencyObject.GetMarkupExtension(property)->GetText();
    }
    _oldValue = dependencyObject.GetValueAnyType(property);
}

bool BindingSetterCommand::CanExecute() {
    // The answer rests on the property alone, which is why CanReverse can share it.
    return _property->IsEditorChangeable() && _property->IsBindable();
}

void BindingSetterCommand::Execute() {
    _dependencyObject->SetValueFromString(*_property, _bindingString);
}

void BindingSetterCommand::Reverse() {
    if (_oldBindingString.empty()) {
        _dependencyObject->SetValueAnyType(*_property, _oldValue);
    } else {
        _dependencyObject->SetValueFromString(*_property, _oldBindingString);
    }
}

} // namespace Zemra::Zarar::Builder::Commands

namespace Zemra::Zarar::Builder::CommunicationServices {

using Core::Exceptions::BuilderException;

void SetterCommandCommunicationService::Init(Ptr<Interfaces::IBuilder> builder,
                                             Ptr<Interfaces::IObjectExposer> objectExposer) {
    _builder = builder;
    _objectExposer = objectExposer;
}

const DependencyProperty& SetterCommandCommunicationService::FindProperty(const DependencyObject& dependencyObject,
                                                                          const std::string& propertyName) {
    const DependencyProperty* found = nullptr;
    for (const DependencyProperty* property : dependencyObject.GetDependencyProperties()) {
        if (property->GetName() != propertyName) {
            continue;
        }
        // The scan goes on after a match so that a second property of the same name is noticed and
        // not silently passed over.
        if (found) {
            throw InvalidOperationException("Sequence contains more than one matching element");
        }
        found = property;
    }
    if (!found) {
        throw InvalidOperationException("Sequence contains no matching element");
    }
    return *found;
}

Kit::Value SetterCommandCommunicationService::Run(DependencyObject& dependencyObject,
                                                  const DependencyProperty& property, Kit::Value value) {
    const Ptr<Interfaces::IBuilder> builder = _builder;
    if (!builder || !builder->GetCommandService()) {
        throw BuilderException("Builder is not available");
    }
    builder->GetCommandService()->Execute(*Make<Commands::SetterCommand>(dependencyObject, property, std::move(value)));
    // Read back from the object, so after a binding text the caller gets the property's value and
    // not the text it sent.
    return dependencyObject.GetValueAnyType(property);
}

Kit::Value SetterCommandCommunicationService::SetValue(Ptr<DependencyObject> dependencyObject, std::string propertyName,
                                                       Managers::Communication::RawJson newValue) {
    DependencyObject& target = Require(dependencyObject, "dependencyObject");
    const DependencyProperty& property = FindProperty(target, propertyName);
    const Ptr<Interfaces::IObjectExposer> exposer = _objectExposer;
    // The JSON is read as the property's declared type, so the property has to be found first.
    Kit::Value value = Zarar::Helpers::JsonHelper::FromJson(property.GetValueType(), newValue.Text, exposer);
    return Run(target, property, std::move(value));
}

Kit::Value SetterCommandCommunicationService::SetValueFromBindingString(Ptr<DependencyObject> dependencyObject,
                                                                        std::string propertyName,
                                                                        std::string bindingString) {
    DependencyObject& target = Require(dependencyObject, "dependencyObject");
    // Tested before the name is looked up, so an empty text is reported even when the property
    // does not exist either.
    if (bindingString.empty()) {
        throw BuilderException("Can't set " + target.GetId() + "." + propertyName + ": binding string is empty");
    }
    const DependencyProperty& property = FindProperty(target, propertyName);
    // This runs a SetterCommand, not a BindingSetterCommand, so rivals and the model's text are
    // tracked for undo here too.
    return Run(target, property, Kit::Value(std::move(bindingString)));
}

Kit::Value SetterCommandCommunicationService::RemoveMarkupExtension(Ptr<DependencyObject> dependencyObject,
                                                                    std::string propertyName) {
    DependencyObject& target = Require(dependencyObject, "dependencyObject");
    const DependencyProperty& property = FindProperty(target, propertyName);
    // Without this test a plain value would be overwritten by the default.
    if (!target.HasMarkupExtensionForProperty(property)) {
        throw BuilderException("Can't remove MarkupExtension for " + target.GetId() + "." + propertyName +
                               ": the property doesn't have MarkupExtension");
    }
    // The property falls back to its default, not to the last value of the expression. The setter
    // keeps the expression's text as the old value, so undo binds the property again.
    return Run(target, property, property.GetDefaultValue());
}

} // namespace Zemra::Zarar::Builder::CommunicationServices
