#pragma once

#include "kit/time/DateTime.h"
#include "model/BaseModel.h"
#include "model/ScopeableModel.h"

namespace Zemra::Zarar::Model {
namespace Actions {
class CompositeActionModel;
}
namespace Conditions {
class CompositeConditionModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model {

/// What missions and tasks share: how far the learner has got with them.
class AssignmentModel : public TriggableModel {
    OBJECT(AssignmentModel, TriggableModel)

public:
    bool IsUnlocked = false;
    /// By the laboratory clock; the smallest date until it is completed.
    DateTime CompletedTime = DateTime::MinValue();
    DateTime StartTime = DateTime::MinValue();
    float SecondsSpent = 0;
    /// The engine's click count at completion.
    int ClicksAttempt = 0;
    bool IsCompleted = false;
    /// Only for the content's own bindings.
    bool IsLogHidden = false;
};

/// One step of a mission: when it starts, is completed, fails or is skipped, and what runs then.
class TaskModel : public AssignmentModel {
    OBJECT(TaskModel, AssignmentModel)

public:
    static constexpr int MaxWeight = 5;

    bool AutoStart = true;
    Ref<Actions::CompositeActionModel> StartActions;
    Ref<Conditions::CompositeConditionModel> CompletedWhen;
    Ref<Actions::CompositeActionModel> CompletedActions;
    Ref<Conditions::CompositeConditionModel> FailedWhen;
    Ref<Actions::CompositeActionModel> FailedActions;
    /// Play the task out when its mission is skipped.
    Ref<Actions::CompositeActionModel> AutoPlayActions;
    Ref<Conditions::CompositeConditionModel> SkippedWhen;
    Ref<Actions::CompositeActionModel> SkippedActions;
    bool IsSkipped = false;
    bool CompletedActionsInvoked = false;
    bool SkippedActionsInvoked = false;
    /// `CompletedWhen` has matched; the next pass completes the task.
    bool IsCompleting = false;
    bool IsSkipping = false;
    bool IsFailing = false;
    /// It has failed since it last started; a resumed game must not fail it again. Unset where a save from before
    /// tasks kept it says nothing of it: there `IsFailing` alone says that it failed.
    std::optional<bool> HasFailed;
    OptionalText Instructions;
    bool IsMuted = false;
    OptionalText VoiceId;
    OptionalText ReadMoreUrl;
    OptionalText ImageId;
    OptionalText WikiMarkdownId = "Markdown1";
    /// Ids of the elements offered to keyboard navigation, separated by ";".
    OptionalText Navigatables;

    /// The task's share of the overall progress, kept between 0 and `MaxWeight`.
    int GetWeight() const { return _weight; }
    void SetWeight(int weight);
    ChildModels GetChildModels() const override;

private:
    std::optional<std::string> GetWeightSerialized() const;
    std::string GetHasFailedSerialized() const;
    void SetHasFailedSerialized(std::string_view text);
    void SetWeightSerialized(std::string_view text);

    int _weight = 3;
};

/// A chapter of the quest, made of tasks.
class MissionModel : public AssignmentModel, public Interfaces::ITaskBasedFlowModel {
    OBJECT(MissionModel, AssignmentModel)

public:
    MissionModel();

    OnDemand<List<TaskModel>> Tasks;
    /// The game is saved just before this mission unlocks.
    bool IsAutoSave = true;
    bool MustStartInOrder = true;

    bool GetMustStartInOrder() const override { return MustStartInOrder; }
    void SetMustStartInOrder(bool value) override { MustStartInOrder = value; }
    ModelLists GetChildModelCollections() const override;
};

/// The learning path of a simulation, made of missions.
class QuestModel : public BaseModel, public Interfaces::ITaskBasedFlowModel {
    OBJECT(QuestModel, BaseModel)

public:
    QuestModel();

    OnDemand<List<MissionModel>> Missions;
    bool MustStartInOrder = true;

    bool GetMustStartInOrder() const override { return MustStartInOrder; }
    void SetMustStartInOrder(bool value) override { MustStartInOrder = value; }
    ModelLists GetChildModelCollections() const override;
};

/// The learner's score, and the points of quizzes that name none of their own.
class ScoreManagerModel : public BaseModel {
    OBJECT(ScoreManagerModel, BaseModel)

public:
    int Score = 0;
    int DefaultQuizMaxPoint = 0;
    int DefaultQuizMinPoint = 0;
    int DefaultQuizPointReduction = 0;
};

} // namespace Zemra::Zarar::Model
