/*
 * Maps the actions on keyboard navigation, and those that act in place of the learner, to their
 * form in a document. `Describe` ties attribute names to members through a `TypeBuilder` and adds
 * the texts that explain them; nothing here carries an action out. Clicks and streaks share the
 * target and conditions of `AutomatedInteractionModel`, which also hands its conditions on as a
 * child model.
 */
#include "model/actions/InteractionActionModels.h"

#include "model/Annotations.h"
#include "model/conditions/ConditionModels.h"

namespace Zemra::Zarar::Model::Actions {

void AddNavigatableModel::Describe(TypeBuilder<AddNavigatableModel>& type) {
    DescribeElement(type, "Adds an element to keyboard navigation.");
    // The value given to `OmittedAt` equals the member's initial value in the header, here an
    // empty text. Keep the two equal: an attribute left out leaves the member as it was
    // constructed.
    type.Attribute("NavigatableId", &AddNavigatableModel::NavigatableId)
        .OmittedAt("")
        .With(DescriptionAttribute{"The `Id` of the element added to keyboard navigation.", "Beaker"});
}

void RemoveNavigatableModel::Describe(TypeBuilder<RemoveNavigatableModel>& type) {
    DescribeElement(type, "Takes an element out of keyboard navigation.");
    type.Attribute("NavigatableId", &RemoveNavigatableModel::NavigatableId)
        .OmittedAt("")
        .With(DescriptionAttribute{"The `Id` of the element taken out of keyboard navigation."});
}

void AutomatedInteractionModel::Describe(TypeBuilder<AutomatedInteractionModel>& type) {
    DescribeElement(type, "The attributes of a click or a streak made in place of the learner.");
    type.Attribute("Target", &AutomatedInteractionModel::Target)
        .OmittedAt("")
        .With(DescriptionAttribute{"The element or GUI button to click, by `Id` or binding."});
    // Nested as an element, since a composite condition is a model of its own and not a piece of
    // text.
    type.Element("ClickConditions", &AutomatedInteractionModel::ClickConditions)
        .With(DescriptionAttribute{"The conditions that must hold before the click is made."});
}

ChildModels AutomatedInteractionModel::GetChildModels() const {
    // The conditions follow the children of the base class, so that a walk over child models
    // reaches them. `ClickModel` and `StreakElementModel` inherit this list.
    return Appended(Super::GetChildModels(), ClickConditions);
}

void StreakElementModel::Describe(TypeBuilder<StreakElementModel>& type) {
    DescribeElement(type,
                    "Written by a recorded play history: a streak over a flat container, replayed as it was made.");
    type.Attribute("Hand", &StreakElementModel::Hand).With(DescriptionAttribute{"The hand that holds the tool."});
    type.Attribute("FrameMoments", &StreakElementModel::FrameMoments)
        .With(DescriptionAttribute{"Written by a recorded play history: the moments of the streak's frames."});
    type.Attribute("StreakSequence", &StreakElementModel::StreakSequence)
        .With(DescriptionAttribute{
            "Written by a recorded play history: the points of the surface that the streak touched."});
    // Goes with `FrameMoments`, a position for a frame, so the two lists have to stay in step.
    type.Attribute("MousePositions", &StreakElementModel::MousePositions)
        .With(DescriptionAttribute{"Written by a recorded play history: where the pointer was at each frame."});
    type.Attribute("FlatContainerSurfaceRadius", &StreakElementModel::FlatContainerSurfaceRadius)
        .With(DescriptionAttribute{"Written by a recorded play history: the radius of the flat container's surface."});
    type.Attribute("HeldContainerSurfaceRadius", &StreakElementModel::HeldContainerSurfaceRadius)
        .With(DescriptionAttribute{"Written by a recorded play history: the `SurfaceRadius` of the tool."});
}

// Derives straight from `AsyncActionModel`, so it has neither `Target` nor `ClickConditions`, nor
// the transient mark of `AutomatedInteractionModel`.
void ClickStepvisorObjectModel::Describe(TypeBuilder<ClickStepvisorObjectModel>& type) {
    DescribeElement(type, "Clicks an object of the 3D scene, found by its name, in place of the learner.");
    type.Attribute("GameObjectName", &ClickStepvisorObjectModel::GameObjectName)
        .With(DescriptionAttribute{"The name of the object of the 3D scene to click.", "Switch"});
}

void ClickModel::Describe(TypeBuilder<ClickModel>& type) {
    DescribeElement(type, "Clicks an element or a GUI button in place of the learner, as a replay does.");
}

} // namespace Zemra::Zarar::Model::Actions
