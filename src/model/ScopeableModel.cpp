/*
 * Describes two layers that many models build on: one with a title, a description and triggers,
 * and above it one that may open a scope with fields and message handlers. Each layer hands its
 * lists to GetChildModelCollections after those of its base class, so a scopeable model gives its
 * triggers before its handlers and fields.
 */
#include "model/ScopeableModel.h"

#include "model/Annotations.h"
#include "model/ElementNames.h"
#include "model/FieldModels.h"
#include "model/conditions/TriggerModels.h"

namespace Zemra::Zarar::Model {

// Defaulted here because the header only declares TriggerModel; at this point its definition is
// included, for the list member that is built with it.
TriggableModel::TriggableModel() = default;

void TriggableModel::Describe(TypeBuilder<TriggableModel>& type) {
    DescribeElement(type, "The attributes of an element that may hold triggers.");
    type.Attribute("Title", &TriggableModel::Title)
        .With(PunctuationRuleAttribute{PunctuationRule::NoPeriod})
        .With(DescriptionAttribute{"A title that the learner sees, without a closing period."});
    // Bound to a getter and a setter, unlike Title, because the description is kept among the rare
    // texts and there is no member to point at.
    type.Attribute("Description", &TriggableModel::GetDescription, &TriggableModel::SetDescription)
        .With(DescriptionAttribute{"A description of it, which the player itself shows nowhere; a GUI may show it "
                                   "by a binding to `DescriptionDisplay`.",
                                   "Opens the briefing when the lab starts"});
    type.List("Triggers", &TriggableModel::Triggers)
        .Items(TriggerElements())
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{
            "The triggers that run actions at events, notifications or when their conditions hold."});
}

ModelLists TriggableModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), Triggers);
}

// False both for a list that was never made and for one with no items; a single trigger makes it
// true.
bool TriggableModel::ShouldSerializeTriggers() const {
    return !IsNullOrEmpty(Triggers);
}

ScopeableModel::ScopeableModel() = default;

void ScopeableModel::Describe(TypeBuilder<ScopeableModel>& type) {
    DescribeElement(type, "The attributes of an element that may hold fields and message handlers of its own.");
    type.Attribute("IsScope", &ScopeableModel::IsScope)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The element opens a scope: an `Id` or a field named below it is looked for here "
                                   "before the scopes around it."});
    type.List("MessageHandlers", &ScopeableModel::MessageHandlers)
        .Item<MessageHandlerModel>("MessageHandler")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The actions that run when the element is sent a message."});
    // Two element names feed one list, and the type of an item remembers which it was:
    // `LocalField` makes a LocalFieldModel, which the list can hold as it derives from FieldModel.
    type.List("Fields", &ScopeableModel::Fields)
        .Item<FieldModel>("Field")
        .Item<LocalFieldModel>("LocalField")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"Named values of the scope."});
}

ModelLists ScopeableModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), MessageHandlers, Fields);
}

} // namespace Zemra::Zarar::Model
