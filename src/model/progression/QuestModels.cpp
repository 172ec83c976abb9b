/*
 * Describes a quest, its missions and their tasks, and the learner's score, so that they can be
 * read from a lab's files and kept in its saves. Each `Describe` gives the type builder names,
 * members, texts for the author and the values at which an attribute is left out; authored
 * settings and saved progress share one description. The overrides that return children give the
 * structure: a quest yields its missions, a mission its tasks, and a task its actions and
 * conditions. Nothing here runs a quest: the models hold the state, and a task's weight and
 * failure go through accessors that keep their rules.
 */
#include "model/progression/QuestModels.h"

#include "kit/xml/XmlConvert.h"
#include "model/Annotations.h"
#include "model/actions/ActionModel.h"
#include "model/conditions/ConditionModels.h"

namespace Zemra::Zarar::Model {

// The values given to `OmittedAt` match the initial values of the fields in the header, and the
// two must change together. A task with `SecondsSpent` at 0 is saved without the attribute, and a
// load then leaves the field at its initial 0; with another initial value the task would come back
// changed.
void AssignmentModel::Describe(TypeBuilder<AssignmentModel>& type) {
    DescribeElement(type, "The attributes that tasks and missions share.");
    type.Attribute("IsUnlocked", &AssignmentModel::IsUnlocked)
        .OmittedAt(false)
        .With(DescriptionAttribute{"It has been unlocked, so that it can start."});
    // The smallest date stands for "not yet", here and for `StartTime`, so a time needs no flag of
    // its own to say that it is missing.
    type.Attribute("CompletedTime", &AssignmentModel::CompletedTime)
        .OmittedAt(DateTime::MinValue())
        .With(DescriptionAttribute{"Kept by a save: the lab clock's time at completion."});
    type.Attribute("StartTime", &AssignmentModel::StartTime)
        .OmittedAt(DateTime::MinValue())
        .With(DescriptionAttribute{"Kept by a save: the lab clock's time at its start."});
    type.Attribute("SecondsSpent", &AssignmentModel::SecondsSpent)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept by a save: the seconds that the learner spent on it."});
    type.Attribute("ClicksAttempt", &AssignmentModel::ClicksAttempt)
        .OmittedAt(0)
        .With(DescriptionAttribute{
            "Kept by a save: the clicks that the learner made between the completion of the task or mission "
            "before it and its own first completion."});
    type.Attribute("IsCompleted", &AssignmentModel::IsCompleted)
        .OmittedAt(false)
        .With(DescriptionAttribute{"It has been completed."});
    type.Attribute("IsLogHidden", &AssignmentModel::IsLogHidden)
        .OmittedAt(false)
        .With(DescriptionAttribute{"A flag that the lab's GUI may bind to, for hiding it from the log; the player does "
                                   "nothing else with it."});
}

// Matching a condition and acting on it are kept as separate flags, such as `IsCompleting` beside
// `IsCompleted`, because a save can fall between the two. Merging them would lose which step a
// resumed task is at.
void TaskModel::Describe(TypeBuilder<TaskModel>& type) {
    DescribeElement(type, "One instruction to the learner, which completes, fails or is skipped by its conditions.");
    type.Attribute("AutoStart", &TaskModel::AutoStart)
        .OmittedAt(true)
        .With(DescriptionAttribute{
            "A flag kept with the task, which a GUI may bind to; the player does nothing else with it: a task "
            "starts when it is unlocked, whatever it says."});
    type.Element("StartActions", &TaskModel::StartActions)
        .With(DescriptionAttribute{"The actions that run when the task starts."});
    type.Element("CompletedWhen", &TaskModel::CompletedWhen)
        .With(DescriptionAttribute{"The conditions that complete the task."});
    type.Element("CompletedActions", &TaskModel::CompletedActions)
        .With(DescriptionAttribute{"The actions that run when the task completes."});
    type.Element("FailedWhen", &TaskModel::FailedWhen)
        .With(DescriptionAttribute{"The conditions under which the learner has done the task wrongly."});
    type.Element("FailedActions", &TaskModel::FailedActions)
        .With(DescriptionAttribute{"The actions that run when the task fails."});
    type.Element("AutoPlayActions", &TaskModel::AutoPlayActions)
        .With(DescriptionAttribute{"The actions that play the task out when its mission is skipped."});
    type.Element("SkippedWhen", &TaskModel::SkippedWhen)
        .With(DescriptionAttribute{"The conditions that skip the task."});
    type.Element("SkippedActions", &TaskModel::SkippedActions)
        .With(DescriptionAttribute{"The actions that run when the task is skipped."});
    type.Attribute("IsSkipped", &TaskModel::IsSkipped)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: the task was skipped."});
    // Kept apart from `IsCompleted`, since being completed does not by itself say whether the
    // actions have run. With this flag lost, a resumed game could not tell actions still due from
    // actions already done.
    type.Attribute("CompletedActionsInvoked", &TaskModel::CompletedActionsInvoked)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: its `CompletedActions` have run."});
    type.Attribute("SkippedActionsInvoked", &TaskModel::SkippedActionsInvoked)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: its `SkippedActions` have run."});
    type.Attribute("IsCompleting", &TaskModel::IsCompleting)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "Kept by a save: its `CompletedWhen` has matched, and it completes at the next step."});
    type.Attribute("IsSkipping", &TaskModel::IsSkipping)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: its `SkippedWhen` has matched."});
    type.Attribute("IsFailing", &TaskModel::IsFailing)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: its `FailedWhen` has matched."});
    // The field has three states, true, false and unset, which a plain `bool` attribute could not
    // tell apart. It therefore goes through text, where the empty text is the unset state and is
    // left out.
    type.Attribute("HasFailed", &TaskModel::GetHasFailedSerialized, &TaskModel::SetHasFailedSerialized)
        .OmittedAt("")
        .With(DescriptionAttribute{
            "Kept by a save: `true` once it has failed since it last started, so that it fails again only after its "
            "next start; `false` while its `FailedWhen` has matched and its failure is still to come. A save without "
            "it, where `IsFailing` is `true`, is taken as one in which it has failed.",
            "true"});
    type.Attribute("Instructions", &TaskModel::Instructions)
        .With(PunctuationRuleAttribute{PunctuationRule::EndWithPeriodOrOtherMark})
        .With(DescriptionAttribute{"What the learner is told to do; it shows where a widget binds it."});
    type.Attribute("IsMuted", &TaskModel::IsMuted)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Its instructions are not read aloud."});
    // One number is registered twice: as the whole number here, and as text by the attribute
    // below, which takes the same name through `As`. Both setters end in `SetWeight`, so the range
    // holds whichever is used.
    type.Field("Weight", &TaskModel::GetWeight, &TaskModel::SetWeight);
    // The "3" has to stay the text of the initial `_weight`. If the header began at 2 while this
    // stayed "3", a task of weight 3 would be saved without it and come back as 2.
    type.Attribute("WeightSerialized", &TaskModel::GetWeightSerialized, &TaskModel::SetWeightSerialized)
        .As("Weight")
        .OmittedAt("3")
        .With(DescriptionAttribute{
            "A whole number, its share, from 0 to 5, of the lab's progress; a value outside is taken as the nearer "
            "end."});
    type.Attribute("VoiceId", &TaskModel::VoiceId)
        .With(DescriptionAttribute{"The voice that reads its instructions.", "Narrator"});
    type.Attribute("ReadMoreUrl", &TaskModel::ReadMoreUrl)
        .With(DescriptionAttribute{"An address where the learner reads more of it.", "https://example.org/titration"});
    type.Attribute("ImageId", &TaskModel::ImageId)
        .With(DescriptionAttribute{"The `Id` of the picture shown with it.", "EndPointImage"});
    // The field starts as "Markdown1" and not unset, so a task that names no page still refers to
    // that one.
    type.Attribute("WikiMarkdownId", &TaskModel::WikiMarkdownId)
        .OmittedAt("Markdown1")
        .With(DescriptionAttribute{"The `Id` of the theory page shown with it."});
    type.Attribute("Navigatables", &TaskModel::Navigatables)
        .With(DescriptionAttribute{
            "The `Id`s, apart by `;`, of the elements that keyboard navigation offers while it is current."});
}

// These are the same eight members that `Describe` registers with `Element`. One added there but
// not here would be read from the file, yet missed by code that walks the model through its
// children.
ChildModels TaskModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), StartActions, CompletedWhen, CompletedActions, FailedWhen, FailedActions,
                    AutoPlayActions, SkippedWhen, SkippedActions);
}

// A value out of range is moved, not refused: 7 becomes 5, -2 becomes 0, and 4 stays 4. Callers
// need not check first.
void TaskModel::SetWeight(int weight) {
    _weight = std::clamp(weight, 0, MaxWeight);
}

// Three results are possible: "true" once it has failed, whatever `IsFailing` says; "false" when
// it has not but `IsFailing` is set; and otherwise the empty text. An unset `HasFailed` counts
// here as not failed.
std::string TaskModel::GetHasFailedSerialized() const {
    if (HasFailed.value_or(false)) {
        return "true";
    }
    // Said where it is not so only while a failure is still to come, so that a save that says nothing of it is one
    // from before tasks kept it.
    return IsFailing ? "false" : "";
}

// Empty text must give the unset state and not `false`. Beside a true `IsFailing`, unset means
// that the task has already failed, while `false` means that its failure is still due.
void TaskModel::SetHasFailedSerialized(std::string_view text) {
    HasFailed = text.empty() ? std::nullopt : std::optional(XmlConvert::ToBool(text));
}

// The result always holds a text; whether it is written is decided by the comparison with "3" in
// `Describe`, not by an empty optional.
std::optional<std::string> TaskModel::GetWeightSerialized() const {
    return std::to_string(_weight);
}

// The text is clamped after it is converted, so "9" in a file ends as 5.
void TaskModel::SetWeightSerialized(std::string_view text) {
    SetWeight(XmlConvert::ToInt(text));
}

// Defined here, where the headers of the action and condition models are included; the class's own
// header only forward-declares the types that a task refers to.
MissionModel::MissionModel() = default;

void MissionModel::Describe(TypeBuilder<MissionModel>& type) {
    DescribeElement(type,
                    "A list of tasks, which it unlocks in order or all at once; it is completed when each task is.");
    // `OBJECT` names a single base class, so the interface that is the second base has to be
    // registered separately.
    type.Implements<Interfaces::ITaskBasedFlowModel>();
    type.List("Tasks", &MissionModel::Tasks)
        .Item<TaskModel>("Task")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The mission's tasks, in order."});
    // Depends on the quest's `MustStartInOrder`, not on the mission's own flag of that name: where
    // the quest opens its missions all at once, `true` here saves nothing.
    type.Attribute("IsAutoSave", &MissionModel::IsAutoSave)
        .OmittedAt(true)
        .With(DescriptionAttribute{
            "Where missions start in order, `true` saves the game as this mission begins (not the first) and, "
            "on the last mission, once the quest has ended; `false` leaves those saves out."});
    // Orders the tasks inside this mission, while the flag of the same name in `QuestModel` orders
    // the missions. A quest may go mission by mission and still have one whose tasks open
    // together.
    type.Attribute("MustStartInOrder", &MissionModel::MustStartInOrder)
        .OmittedAt(true)
        .With(DescriptionAttribute{
            "`true`: each task opens when the one before it is completed or skipped; `false`: all of them at "
            "once."});
}

// Lists are returned here and single children by `GetChildModels`, so a full walk of the tree has
// to ask for both.
ModelLists MissionModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), Tasks);
}

QuestModel::QuestModel() = default;

void QuestModel::Describe(TypeBuilder<QuestModel>& type) {
    DescribeElement(type, "The lab's quest: its missions, in order.");
    type.Implements<Interfaces::ITaskBasedFlowModel>();
    type.List("Missions", &QuestModel::Missions)
        .Item<MissionModel>("Mission")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The quest's missions, in order."});
    type.Attribute("MustStartInOrder", &QuestModel::MustStartInOrder)
        .OmittedAt(true)
        .With(DescriptionAttribute{"`true`: each mission begins when the one before it has ended, and the game is "
                                   "saved then where the mission's `IsAutoSave` says so; `false`: all of them at once, "
                                   "with no saves."});
}

ModelLists QuestModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), Missions);
}

// A quiz's 0 falls back on the defaults here, and these start at 0 too. A quiz without points of
// its own is thus worth nothing until `DefaultQuizMaxPoint` is set.
void ScoreManagerModel::Describe(TypeBuilder<ScoreManagerModel>& type) {
    DescribeElement(type, "The learner's score over all quizzes.");
    type.Attribute("Score", &ScoreManagerModel::Score)
        .OmittedAt(0)
        .With(DescriptionAttribute{"The learner's score so far."});
    type.Attribute("DefaultQuizMaxPoint", &ScoreManagerModel::DefaultQuizMaxPoint)
        .OmittedAt(0)
        .With(
            DescriptionAttribute{"The `MaxPoint` of a quiz whose own is 0, unless it has a `QuizGroup` or `NoScore`."});
    type.Attribute("DefaultQuizMinPoint", &ScoreManagerModel::DefaultQuizMinPoint)
        .OmittedAt(0)
        .With(DescriptionAttribute{"The `MinPoint` of a quiz whose own is 0."});
    type.Attribute("DefaultQuizPointReduction", &ScoreManagerModel::DefaultQuizPointReduction)
        .OmittedAt(0)
        .With(DescriptionAttribute{"The `PointReduction` of a quiz whose own is 0."});
}

} // namespace Zemra::Zarar::Model
