#pragma once

#include "model/BaseModel.h"
#include "model/Enums.h"

namespace Zemra::Zarar::Model::Conditions {

/// The base of every condition.
class ConditionModel : public BaseModel {
    OBJECT(ConditionModel, BaseModel)
};

/// Holds when enough of its children do.
class CompositeConditionModel : public ConditionModel {
    OBJECT(CompositeConditionModel, ConditionModel)

public:
    CompositeConditionModel();

    /// "All", "Any", or the least number of children that must hold.
    OptionalText Match = "All";
    OnDemand<List<ConditionModel>> Conditions;

    ModelLists GetChildModelCollections() const override;
};

/// Compares the bound value that `Target` names with expected values.
class DataConditionModel : public ConditionModel, public Interfaces::ITargetModel {
    OBJECT(DataConditionModel, ConditionModel)

public:
    OptionalText Target = "";
    Enums::Comparison Comparison = Enums::Comparison::Equals;
    /// Several values are separated by ";".
    OptionalText Value;

    std::string GetTarget() const override { return Target.value_or(""); }
    void SetTarget(std::string target) override { Target = std::move(target); }
};

/// What must hold when a play history has been replayed.
class AssertConditionModel : public DataConditionModel {
    PLAIN_OBJECT(AssertConditionModel, DataConditionModel)
};

/// A condition on the task whose id is `Target`.
class TaskConditionModel : public ConditionModel, public Interfaces::ITargetModel {
    OBJECT(TaskConditionModel, ConditionModel)

public:
    OptionalText Target = "";

    std::string GetTarget() const override { return Target.value_or(""); }
    void SetTarget(std::string target) override { Target = std::move(target); }
};

/// The task is completed.
class TaskCompletedModel : public TaskConditionModel {
    OBJECT(TaskCompletedModel, TaskConditionModel)
};

/// The task is not completed.
class TaskNotCompletedModel : public TaskConditionModel {
    OBJECT(TaskNotCompletedModel, TaskConditionModel)
};

/// The task was skipped.
class TaskSkippedModel : public TaskConditionModel {
    OBJECT(TaskSkippedModel, TaskConditionModel)
};

/// Holds after some seconds of engine time.
class TimerConditionModel : public ConditionModel {
    OBJECT(TimerConditionModel, ConditionModel)

public:
    /// The seconds that are left, which a countdown under way changes.
    float Time = 0;
    /// The length of a countdown, which a save made while one is under way keeps beside what is left of it: 0 while
    /// `Time` is that length.
    float Length = 0;
    /// Its countdown has run out, and it holds until it is started again; kept by a save.
    bool HasEnded = false;
    /// How far its countdown had come when it last told, which a save keeps, as the countdown's own seconds cannot
    /// tell it once the countdown has run out.
    float SavedPercentCompleted = 0;
};

/// Always holds.
class TrueConditionModel : public ConditionModel {
    OBJECT(TrueConditionModel, ConditionModel)
};

/// Never holds. No document can carry it.
class FalseConditionModel : public ConditionModel {
    PLAIN_OBJECT(FalseConditionModel, ConditionModel)
};

/// Holds once the engine has raised a notification.
class NotificationConditionModel : public ConditionModel {
    OBJECT(NotificationConditionModel, ConditionModel)

public:
    Enums::Notification Notification = Enums::Notification::None;
    /// Empty matches any.
    OptionalText Parameter;
    /// An active condition has heard its notification, kept by a save.
    bool IsNotified = false;
};

/// A conversation has been shown.
class ConversationShownModel : public ConditionModel {
    OBJECT(ConversationShownModel, ConditionModel)

public:
    OptionalText Conversation;
    OptionalText Invert = "false";
};

/// A quiz block is completed.
class QuizBlockCompletedModel : public ConditionModel {
    OBJECT(QuizBlockCompletedModel, ConditionModel)

public:
    OptionalText QuizBlock;
    OptionalText Invert = "false";
};

/// The learner is exploring the given scene.
class CurrentExplorationSceneModel : public ConditionModel {
    OBJECT(CurrentExplorationSceneModel, ConditionModel)

public:
    OptionalText SceneId = "";
};

/// The learner explored the given scene before the current one.
class PreviousExplorationSceneModel : public CurrentExplorationSceneModel {
    OBJECT(PreviousExplorationSceneModel, CurrentExplorationSceneModel)
};

} // namespace Zemra::Zarar::Model::Conditions

namespace Zemra::Zarar::Model {

/// A free-standing list of conditions.
class ConditionsModel : public BaseModel {
    OBJECT(ConditionsModel, BaseModel)

public:
    ConditionsModel();

    OnDemand<Kit::List<Conditions::ConditionModel>> List;

    ModelLists GetChildModelCollections() const override;

private:
    Ref<ListBase> GetListSerialized() const;
};

} // namespace Zemra::Zarar::Model
