#include "model/ScopeableModel.h"

#include "model/Annotations.h"
#include "model/ElementNames.h"
#include "model/FieldModels.h"
#include "model/conditions/TriggerModels.h"

namespace Zemra::Zarar::Model {

TriggableModel::TriggableModel() = default;

void TriggableModel::Describe(TypeBuilder<TriggableModel>& type) {
    type.Attribute("Title", &TriggableModel::Title)
        .With(PunctuationRuleAttribute{PunctuationRule::NoPeriod})
        .With(DescriptionAttribute{"A title that the learner sees, without a closing period."});
    type.Attribute("Description", &TriggableModel::Description)
        .With(DescriptionAttribute{"A note for authors; the learner does not see it."});
    type.List("Triggers", &TriggableModel::Triggers).Items(TriggerElements()).OmittedWhen(IsEmptyWhileSaving);
}

ModelLists TriggableModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {Triggers});
}

bool TriggableModel::ShouldSerializeTriggers() const {
    return !IsNullOrEmpty(Triggers);
}

ScopeableModel::ScopeableModel() = default;

void ScopeableModel::Describe(TypeBuilder<ScopeableModel>& type) {
    type.Attribute("IsScope", &ScopeableModel::IsScope)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The element opens a scope: an `Id` or a field named below it is looked for here "
                                   "before the scopes around it."});
    type.List("MessageHandlers", &ScopeableModel::MessageHandlers)
        .Item<MessageHandlerModel>("MessageHandler")
        .OmittedWhen(IsEmptyWhileSaving);
    type.List("Fields", &ScopeableModel::Fields)
        .Item<FieldModel>("Field")
        .Item<LocalFieldModel>("LocalField")
        .OmittedWhen(IsEmptyWhileSaving);
}

ModelLists ScopeableModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {MessageHandlers, Fields});
}

} // namespace Zemra::Zarar::Model
