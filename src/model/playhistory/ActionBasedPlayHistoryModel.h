#pragma once

#include "model/BaseModel.h"

namespace Zemra::Zarar::Model {
namespace Actions {
class ActionModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model {

/// What every record of an action-based play history carries.
class ActionReplayModel : public BaseModel {
    OBJECT(ActionReplayModel, BaseModel)

public:
    /// The class name of the action's view model.
    OptionalText ElementName;
    /// The recording's step counter.
    int Iteration = 0;
    /// In seconds of engine time.
    float Time = 0;
    /// The id of the end record of a start, and the other way round.
    OptionalText CorrespondingElementId;
    bool IsAsync = false;
};

/// The learner started an action.
class UserActionStartModel : public ActionReplayModel {
    OBJECT(UserActionStartModel, ActionReplayModel)

public:
    Ref<Actions::ActionModel> Action;

    ModelLists GetChildModelCollections() const override;
};

/// The learner's action ended.
class UserActionEndModel : public ActionReplayModel {
    PLAIN_OBJECT(UserActionEndModel, ActionReplayModel)
};

/// An action of the content started.
class AutoActionStartModel : public ActionReplayModel {
    OBJECT(AutoActionStartModel, ActionReplayModel)

public:
    OptionalText HashedPath;
    OptionalText ActionComments;
    OptionalText ActionTarget;
    bool Ignored = false;
};

/// An action of the content ended.
class AutoActionEndModel : public ActionReplayModel {
    OBJECT(AutoActionEndModel, ActionReplayModel)

public:
    OptionalText HashedPath;
    bool Cancelled = false;
};

/// A recorded run as the starts and ends of its actions, in the order they happened.
class ActionBasedPlayHistoryModel : public BaseModel, public IPlayHistoryModel {
    OBJECT(ActionBasedPlayHistoryModel, BaseModel)

public:
    ActionBasedPlayHistoryModel();

    int RandomSeed = 0;
    OnDemand<List<ActionReplayModel>> Actions;

    int GetRandomSeed() const override { return RandomSeed; }
};

} // namespace Zemra::Zarar::Model
