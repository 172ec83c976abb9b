#pragma once

#include "model/Enums.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model {
namespace Conditions {
class CompositeConditionModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model::Actions {

/// Adds an object to keyboard navigation.
class AddNavigatableModel : public AsyncActionModel {
    OBJECT(AddNavigatableModel, AsyncActionModel)

public:
    OptionalText NavigatableId = "";
};

/// Removes an object from keyboard navigation.
class RemoveNavigatableModel : public AsyncActionModel {
    OBJECT(RemoveNavigatableModel, AsyncActionModel)

public:
    OptionalText NavigatableId = "";
};

/// Something the learner would do, done by a script. All of them are transient.
class AutomatedInteractionModel : public AsyncActionModel {
    OBJECT(AutomatedInteractionModel, AsyncActionModel)

public:
    OptionalText Target = "";
    Ref<Conditions::CompositeConditionModel> ClickConditions;

    ChildModels GetChildModels() const override;

protected:
    bool IsTransientActionType() const override { return true; }
};

/// Clicks an element or a GUI button.
class ClickModel : public AutomatedInteractionModel {
    OBJECT(ClickModel, AutomatedInteractionModel)
};

/// Replays a recorded streak on a flat container.
class StreakElementModel : public AutomatedInteractionModel {
    OBJECT(StreakElementModel, AutomatedInteractionModel)

public:
    HandType Hand = HandType::Primary;
    OptionalText FrameMoments;
    OptionalText StreakSequence;
    OptionalText MousePositions;
    float FlatContainerSurfaceRadius = 0;
    float HeldContainerSurfaceRadius = 0;
};

/// Clicks a scene object that a state machine drives.
class ClickStepvisorObjectModel : public AsyncActionModel {
    OBJECT(ClickStepvisorObjectModel, AsyncActionModel)

public:
    OptionalText GameObjectName;
};

} // namespace Zemra::Zarar::Model::Actions
