#pragma once

#include "model/BaseModel.h"

namespace Zemra::Zarar::Model {
namespace Actions {
class ActionModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model {

/// What a quiz runs after a correct or a wrong answer.
class ActionsModel : public BaseModel {
    OBJECT(ActionsModel, BaseModel)

public:
    ActionsModel();

    OnDemand<Kit::List<Actions::ActionModel>> List;

    /// The element name of every class of action that a document can hold.
    static OrderedMap<const Kit::Type*, std::string> GetDefaultActionElementNames();
    ModelLists GetChildModelCollections() const override;

private:
    Ref<ListBase> GetListSerialized() const;
};

} // namespace Zemra::Zarar::Model
