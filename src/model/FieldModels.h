#pragma once

#include "model/BaseModel.h"

namespace Zemra::Zarar::Model {
namespace Actions {
class CompositeActionModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model {

/// A named value of a scope, known by its id.
class FieldModel : public BaseModel {
    OBJECT(FieldModel, BaseModel)

public:
    OptionalText Translatable = "false";
    OptionalText Value;
    /// The name of the value's type.
    OptionalText Type;
    Ref<Actions::CompositeActionModel> ChangedHandler;

    ChildModels GetChildModels() const override;
};

/// A field that is presented by a local-field view model.
class LocalFieldModel : public FieldModel {
    OBJECT(LocalFieldModel, FieldModel)
};

/// A named number of an element, known by its id.
class ParameterModel : public BaseModel {
    OBJECT(ParameterModel, BaseModel)

public:
    double Value = 0;
};

/// A named number of the whole simulation. Superseded by parameters, but still found in content.
class AttributeModel : public BaseModel {
    OBJECT(AttributeModel, BaseModel)

public:
    double Value = 0;
};

/// The actions that a scope runs when it is sent a message.
class MessageHandlerModel : public BaseModel {
    OBJECT(MessageHandlerModel, BaseModel)

public:
    OptionalText Message;
    Ref<Actions::CompositeActionModel> Actions;

    ChildModels GetChildModels() const override;
};

} // namespace Zemra::Zarar::Model
