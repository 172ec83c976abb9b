#pragma once

#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::Model {
class AttributeModel;
class FieldModel;
class MessageHandlerModel;
class ParameterModel;
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::ViewModels {

/// A typed variable of the simulation's script, known by its id. It works while inactive.
class Field : public Base {
    OBJECT(Field, Base)

public:
    static const Property<bool> TranslatableProperty;
    static const Property<Value> TranslatedValueProperty;
    static const Property<Ref<Actions::CompositeAction>> ChangedHandlerProperty;
    static const Property<Value> ValueProperty;
    static const Property<const Type*> TypeProperty;

    static Ref<Field> Create(Ptr<IViewModel> parent);
    void Init(Model::FieldModel& model, Ptr<IViewModel> parent);

    bool GetTranslatable() const { return Get(TranslatableProperty); }
    void SetTranslatable(bool value) { SetProtected(TranslatableProperty, value); }
    Value GetTranslatedValue() const { return Get(TranslatedValueProperty); }
    Ptr<Actions::CompositeAction> GetChangedHandler() const { return Get(ChangedHandlerProperty); }
    void SetChangedHandler(Ptr<Actions::CompositeAction> value) { Set(ChangedHandlerProperty, value); }
    Value GetValue() const { return Get(ValueProperty); }
    void SetValue(const Value& value) { Set(ValueProperty, value); }
    Ptr<const Type> GetType() const { return Get(TypeProperty); }
    void SetType(const Type& type) { Set(TypeProperty, &type); }

    void UpdateTranslatedValue();
    /// Lets the list that a change started go on where a save caught it running, though the value changes no more.
    void ResumeRunningActions();

protected:
    void MakeValue(const DependencyProperty& property) override;

private:
    Value CoerceValue(const Value& value) const;
    void OnValueChanged();
};

/// A field that no id scope lists; it is found only among the fields of its owner.
class LocalField : public Field {
    PLAIN_OBJECT(LocalField, Field)

public:
    static Ref<LocalField> Create(Ptr<IViewModel> parent);
};

/// The actions that a scope runs when it is sent a message.
class MessageHandler : public Base {
    OBJECT(MessageHandler, Base)

public:
    static const Property<std::string> MessageProperty;
    static const Property<Ref<Actions::CompositeAction>> ActionsProperty;

    void Init(Model::MessageHandlerModel& model, Ptr<IViewModel> parent);

    std::string GetMessage() const { return Get(MessageProperty); }
    void SetMessage(const std::string& value) { Set(MessageProperty, value); }
    Ptr<Actions::CompositeAction> GetActions() const { return Get(ActionsProperty); }

    /// Lets the list that a message started go on where a save caught it running, though no message comes again.
    void ResumeRunningActions();
};

/// A named number of an element.
class Parameter : public Base {
    OBJECT(Parameter, Base)

public:
    static const Property<double> ValueProperty;

    void Init(Model::ParameterModel& model, Ptr<IViewModel> parent);

    double GetValue() const { return Get(ValueProperty); }
    void SetValue(double value) { Set(ValueProperty, value); }
};

/// A named number of the whole simulation.
class Attribute : public Base {
    OBJECT(Attribute, Base)

public:
    static const Property<double> ValueProperty;

    void Init(Model::AttributeModel& model, Ptr<IViewModel> parent);

    double GetValue() const { return Get(ValueProperty); }
    void SetValue(double value) { Set(ValueProperty, value); }
};

} // namespace Zemra::Zarar::ViewModels
