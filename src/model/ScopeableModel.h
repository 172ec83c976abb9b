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
    const OptionalText& GetDescription() const { return GetRareTexts().Description; }
    void SetDescription(OptionalText text) { SetRareText(&RareTexts::Description, std::move(text)); }
    OnDemand<List<Triggers::TriggerModel>> Triggers;

    bool ShouldSerializeTriggers() const;
    ModelLists GetChildModelCollections() const override;
};

/// A model that may open an id scope of its own, with fields and message handlers.
class ScopeableModel : public TriggableModel {
    OBJECT(ScopeableModel, TriggableModel)

public:
    ScopeableModel();

    OnDemand<List<MessageHandlerModel>> MessageHandlers;
    OnDemand<List<FieldModel>> Fields;
    /// Ids below it are looked up here first, then in the enclosing scopes. After the words, so that the truth
    /// values of the classes below fill the room that it leaves.
    bool IsScope = false;

    ModelLists GetChildModelCollections() const override;
};

} // namespace Zemra::Zarar::Model
