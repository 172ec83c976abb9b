#include "model/actions/InteractionActionModels.h"

#include "model/Annotations.h"
#include "model/conditions/ConditionModels.h"

namespace Zemra::Zarar::Model::Actions {

void AddNavigatableModel::Describe(TypeBuilder<AddNavigatableModel>& type) {
    type.Attribute("NavigatableId", &AddNavigatableModel::NavigatableId)
        .OmittedAt("")
        .With(DescriptionAttribute{"The `Id` of the element added to keyboard navigation."});
}

void RemoveNavigatableModel::Describe(TypeBuilder<RemoveNavigatableModel>& type) {
    type.Attribute("NavigatableId", &RemoveNavigatableModel::NavigatableId)
        .OmittedAt("")
        .With(DescriptionAttribute{"The `Id` of the element taken out of keyboard navigation."});
}

void AutomatedInteractionModel::Describe(TypeBuilder<AutomatedInteractionModel>& type) {
    type.Attribute("Target", &AutomatedInteractionModel::Target)
        .OmittedAt("")
        .With(DescriptionAttribute{"The element or GUI button to click, by `Id` or binding."});
    type.Element("ClickConditions", &AutomatedInteractionModel::ClickConditions);
}

ChildModels AutomatedInteractionModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {ClickConditions});
}

void StreakElementModel::Describe(TypeBuilder<StreakElementModel>& type) {
    type.Attribute("Hand", &StreakElementModel::Hand).With(DescriptionAttribute{"The hand that holds the tool."});
    type.Attribute("FrameMoments", &StreakElementModel::FrameMoments)
        .With(DescriptionAttribute{"Written by a recorded play history: the moments of the streak's frames."});
    type.Attribute("StreakSequence", &StreakElementModel::StreakSequence)
        .With(DescriptionAttribute{
            "Written by a recorded play history: the points of the surface that the streak touched."});
    type.Attribute("MousePositions", &StreakElementModel::MousePositions)
        .With(DescriptionAttribute{"Written by a recorded play history: where the pointer was at each frame."});
    type.Attribute("FlatContainerSurfaceRadius", &StreakElementModel::FlatContainerSurfaceRadius)
        .With(DescriptionAttribute{"Written by a recorded play history: the radius of the flat container's surface."});
    type.Attribute("HeldContainerSurfaceRadius", &StreakElementModel::HeldContainerSurfaceRadius)
        .With(DescriptionAttribute{"Written by a recorded play history: the `SurfaceRadius` of the tool."});
}

void ClickStepvisorObjectModel::Describe(TypeBuilder<ClickStepvisorObjectModel>& type) {
    type.Attribute("GameObjectName", &ClickStepvisorObjectModel::GameObjectName)
        .With(DescriptionAttribute{"The name of the object of the 3D scene to click."});
}

} // namespace Zemra::Zarar::Model::Actions
