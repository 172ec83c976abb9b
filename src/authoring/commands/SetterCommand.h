#pragma once

#include "authoring/commands/Command.h"
#include "authoring/protocol/IBuilder.h"
#include "authoring/protocol/IObjectExposer.h"
#include "authoring/protocol/RemoteServiceTable.h"
#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::Builder::Commands {

/// Sets one property to a value, or to an expression given as text. Undo restores what the property held:
/// the expression text when it was bound, otherwise the value.
class SetterCommand : public Command {
    PLAIN_OBJECT(SetterCommand, Command)

public:
    void Init(DependencyObject& dependencyObject, const DependencyProperty& property, Kit::Value newValue);

    bool CanExecute() override { return CanSetValue(_newValue); }
    bool CanReverse() override;
    void Execute() override;
    void Reverse() override;
    void FinalExecute() override {}
    void FinalReverse() override {}

    /// Callers skip a setter that would change nothing.
    bool AreValuesEqual() const;

    const Kit::Value& GetNewValue() const { return _newValue; }
    const Kit::Value& GetOldValue() const { return _oldValue; }

private:
    bool CanSetValue(const Kit::Value& value) const;
    void SetValue(const Kit::Value& value);
    Ptr<const Kit::Member> FindModelText() const;

    Ref<DependencyObject> _dependencyObject;
    const DependencyProperty* _property = nullptr;
    Kit::Value _newValue;
    Kit::Value _oldValue;
    /// The text that the object's model kept for the property before the edit, when it keeps one.
    std::optional<Kit::Value> _oldModelText;
    /// What the objects that gave the property up for this edit held before, given back on undo.
    std::vector<std::pair<Ref<DependencyObject>, Kit::Value>> _rivalValues;
};

/// Sets a property to an expression text and restores the old expression, or the old value, on undo.
class BindingSetterCommand : public Command {
    PLAIN_OBJECT(BindingSetterCommand, Command)

public:
    void Init(DependencyObject& dependencyObject, const DependencyProperty& property, std::string bindingString);

    bool CanExecute() override;
    bool CanReverse() override { return CanExecute(); }
    void Execute() override;
    void Reverse() override;
    void FinalExecute() override {}
    void FinalReverse() override {}

    bool AreValuesEqual() const { return _bindingString == _oldBindingString; }

private:
    Ref<DependencyObject> _dependencyObject;
    const DependencyProperty* _property = nullptr;
    std::string _bindingString;
    std::string _oldBindingString;
    Kit::Value _oldValue;
};

} // namespace Zemra::Zarar::Builder::Commands

namespace Zemra::Zarar::Builder::CommunicationServices {

/// "SetterCommand": the tool's undoable property edits. Each gives the property's value after the edit.
class SetterCommandCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(SetterCommandCommunicationService, Object)

public:
    void Init(Ptr<Interfaces::IBuilder> builder, Ptr<Interfaces::IObjectExposer> objectExposer);

    Kit::Value SetValue(Ptr<DependencyObject> dependencyObject, std::string propertyName,
                        Managers::Communication::RawJson newValue);
    Kit::Value SetValueFromBindingString(Ptr<DependencyObject> dependencyObject, std::string propertyName,
                                         std::string bindingString);
    Kit::Value RemoveMarkupExtension(Ptr<DependencyObject> dependencyObject, std::string propertyName);

    /// The one registered property of that exact name; throws for none or several.
    static const DependencyProperty& FindProperty(const DependencyObject& dependencyObject,
                                                  const std::string& propertyName);

private:
    Kit::Value Run(DependencyObject& dependencyObject, const DependencyProperty& property, Kit::Value value);

    Weak<Interfaces::IBuilder> _builder;
    Weak<Interfaces::IObjectExposer> _objectExposer;
};

} // namespace Zemra::Zarar::Builder::CommunicationServices
