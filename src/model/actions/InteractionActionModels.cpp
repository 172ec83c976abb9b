#include "model/actions/InteractionActionModels.h"

#include "model/conditions/ConditionModels.h"

namespace Zemra::Zarar::Model::Actions {

void AddNavigatableModel::Describe(TypeBuilder<AddNavigatableModel>& type) {
    type.Attribute("NavigatableId", &AddNavigatableModel::NavigatableId).OmittedAt("");
}

void RemoveNavigatableModel::Describe(TypeBuilder<RemoveNavigatableModel>& type) {
    type.Attribute("NavigatableId", &RemoveNavigatableModel::NavigatableId).OmittedAt("");
}

void AutomatedInteractionModel::Describe(TypeBuilder<AutomatedInteractionModel>& type) {
    type.Attribute("Target", &AutomatedInteractionModel::Target).OmittedAt("");
    type.Element("ClickConditions", &AutomatedInteractionModel::ClickConditions);
}

ChildModels AutomatedInteractionModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {ClickConditions});
}

void StreakElementModel::Describe(TypeBuilder<StreakElementModel>& type) {
    type.Attribute("Hand", &StreakElementModel::Hand);
    type.Attribute("FrameMoments", &StreakElementModel::FrameMoments);
    type.Attribute("StreakSequence", &StreakElementModel::StreakSequence);
    type.Attribute("MousePositions", &StreakElementModel::MousePositions);
    type.Attribute("FlatContainerSurfaceRadius", &StreakElementModel::FlatContainerSurfaceRadius);
    type.Attribute("HeldContainerSurfaceRadius", &StreakElementModel::HeldContainerSurfaceRadius);
}

void ClickStepvisorObjectModel::Describe(TypeBuilder<ClickStepvisorObjectModel>& type) {
    type.Attribute("GameObjectName", &ClickStepvisorObjectModel::GameObjectName);
}

} // namespace Zemra::Zarar::Model::Actions
