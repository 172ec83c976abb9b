#pragma once

#include "model/BaseModel.h"

namespace Zemra::Zarar::Model {
class FieldModel;
class MessageHandlerModel;
namespace Triggers {
class TriggerModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model {

/// A model that may carry triggers.
class TriggableModel : public BaseModel {
    OBJECT(TriggableModel, BaseModel)

public:
    TriggableModel();

    OptionalText Title;
    OptionalText Description;
    OnDemand<List<Triggers::TriggerModel>> Triggers;

    bool ShouldSerializeTriggers() const;
    ModelLists GetChildModelCollections() const override;
};

/// A model that may open an id scope of its own, with fields and message handlers.
class ScopeableModel : public TriggableModel {
    OBJECT(ScopeableModel, TriggableModel)

public:
    ScopeableModel();

    /// Ids below it are looked up here first, then in the enclosing scopes.
    bool IsScope = false;
    OnDemand<List<MessageHandlerModel>> MessageHandlers;
    OnDemand<List<FieldModel>> Fields;

    ModelLists GetChildModelCollections() const override;
};

} // namespace Zemra::Zarar::Model
