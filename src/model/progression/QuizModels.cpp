/*
 * Describes quizzes, the blocks that string them together and the references by which a lab names
 * those blocks. Two trees result: a quiz-block file holds blocks, which hold quizzes, while the
 * lab holds references that lead to a block by its `Id` or learning goal. A quiz is a conversation
 * with points, attempts and follow-up actions added, so its sentence and options come from the
 * base classes. Authored settings and the learner's progress sit side by side in the same models,
 * and a save keeps both.
 */
#include "model/progression/QuizModels.h"

#include "model/Annotations.h"
#include "model/actions/ActionModel.h"
#include "model/actions/ActionsModel.h"

namespace Zemra::Zarar::Model {

void QuizModel::Describe(TypeBuilder<QuizModel>& type) {
    DescribeElement(
        type,
        "A conversation whose options are answers: each wrong answer lowers the points that the right one earns.");
    type.XmlRoot("Quiz");
    type.Attribute("CorrectMessage", &QuizModel::CorrectMessage)
        .With(DescriptionAttribute{"Said after a right answer."});
    type.Attribute("WrongMessage", &QuizModel::WrongMessage).With(DescriptionAttribute{"Said after a wrong answer."});
    // Unset while no answer is waiting for the learner to go on. The field is an optional text, so
    // it needs no default value at which to be left out.
    type.Attribute("ChosenAnswer", &QuizModel::ChosenAnswer)
        .With(DescriptionAttribute{"Kept by a save taken while an answer is told, before the learner goes on from "
                                   "it: the answer that the learner chose, from which the resumed lab goes on as the "
                                   "learner would have.",
                                   "Answer1"});
    // With `MaxPoint` 10, `PointReduction` 4 and `MinPoint` 2, a right answer gives 10 at the
    // first try, 6 after one wrong answer and 2 after two. After three it still gives 2, since 10
    // - 12 would fall below the least.
    type.Attribute("MaxPoint", &QuizModel::MaxPoint)
        .OmittedAt(0)
        .With(DescriptionAttribute{
            "The points of a right answer at the first try; 0 takes the `DefaultQuizMaxPoint` of the `ScoreManager`."});
    type.Attribute("MinPoint", &QuizModel::MinPoint)
        .OmittedAt(0)
        .With(DescriptionAttribute{"The least that a right answer after wrong ones still gives; 0 takes the "
                                   "`DefaultQuizMinPoint` of the `ScoreManager`."});
    // Progress and not a setting: this goes down with wrong answers, while `MaxPoint` and
    // `PointReduction` stay as the author wrote them.
    type.Attribute("CurrentPoint", &QuizModel::CurrentPoint)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept by a save: the points that the quiz still gives."});
    // Since 0 means "take the default", a quiz cannot ask for no reduction by writing 0: with a
    // `DefaultQuizPointReduction` of 2, each wrong answer still costs 2.
    type.Attribute("PointReduction", &QuizModel::PointReduction)
        .OmittedAt(0)
        .With(DescriptionAttribute{"What each wrong answer takes off the points that a right one will give; 0 "
                                   "takes the `DefaultQuizPointReduction` of the `ScoreManager`."});
    type.Attribute("StartTime", &QuizModel::StartTime)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept by a save: when, in seconds of play, the quiz began."});
    type.Attribute("EndTime", &QuizModel::EndTime)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept by a save: when, in seconds of play, an answer was chosen."});
    type.Attribute("NoScore", &QuizModel::NoScore)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The quiz gives no points and counts towards no maximum."});
    type.Element("CorrectActions", &QuizModel::CorrectActions)
        .With(DescriptionAttribute{"The actions that run as the learner goes on from the quiz after a right answer."});
    type.Element("WrongActions", &QuizModel::WrongActions)
        .With(DescriptionAttribute{"The actions that run as the learner goes on after a wrong answer: once for each "
                                   "wrong answer, also where the quiz is then asked again."});
    // Not the same as having a `ChosenAnswer`: after a wrong answer with tries left, an answer is
    // chosen while this stays false.
    type.Attribute("QuizHasBeenAnswered", &QuizModel::QuizHasBeenAnswered)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "Kept by a save: the quiz has been answered for good, right or with its tries used up."});
    type.Attribute("MaxAttempts", &QuizModel::MaxAttempts)
        .OmittedAt(0)
        .With(DescriptionAttribute{"After this many wrong answers the quiz ends without points; 0 for no limit. 1 "
                                   "makes it a survey: any answer ends it, and none needs to be right."});
    // Quizzes of a group take the same default maximum, which is what lets the group count once:
    // whichever quiz the learner gets, the greatest score is the same. A `MaxPoint` of one quiz's
    // own would break that.
    type.Attribute("QuizGroup", &QuizModel::QuizGroup)
        .With(DescriptionAttribute{
            "The name of a group of quizzes that count once towards the lab's greatest score, such as quizzes of "
            "which the learner gets one; each gives the `DefaultQuizMaxPoint`, and a quiz of a group that sets its "
            "own `MaxPoint` or `NoScore` stops the lab.",
            "Concentrations"});
    type.Attribute("RandomizeOptionOrder", &QuizModel::RandomizeOptionOrder)
        .OmittedAt(true)
        .With(DescriptionAttribute{"The answers are shown in an order of chance."});
}

// Adds the two sets of actions to what the base class yields. The options are not among them
// because they are a list, and lists go through `GetChildModelCollections`, which
// `ConversationModel` overrides.
ChildModels QuizModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), CorrectActions, WrongActions);
}

QuizBlockModel::QuizBlockModel() = default;

void QuizBlockModel::Describe(TypeBuilder<QuizBlockModel>& type) {
    DescribeElement(type, "A series of quizzes, each of which leads to the next.");
    type.XmlRoot("QuizBlock");
    type.Repeated("Quizzes", &QuizBlockModel::Quizzes).Item<QuizModel>("Quiz");
    // Neither this nor `CanSkip` names a value at which it is left out. The fields start at 0 and
    // false, so a block that sets neither has no time limit and cannot be skipped.
    type.Attribute("TimeLimit", &QuizBlockModel::TimeLimit)
        .With(DescriptionAttribute{"The seconds that the learner has for the block; at 0 there is no limit, and when "
                                   "they run out the rest of the block is skipped."});
    type.Attribute("CanSkip", &QuizBlockModel::CanSkip).With(DescriptionAttribute{"The learner may skip the block."});
}

ModelLists QuizBlockModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), Quizzes);
}

QuizBlockCollectionModel::QuizBlockCollectionModel() = default;

void QuizBlockCollectionModel::Describe(TypeBuilder<QuizBlockCollectionModel>& type) {
    DescribeElement(type, "A quiz-block file: the quiz blocks that it holds.");
    // The plural is the root of a file with several blocks; the singular `QuizBlock` names each
    // item in it and is also the root name that `QuizBlockModel` gives itself.
    type.XmlRoot("QuizBlocks");
    // The member is itself called `List`, which hides the template of that name inside the class;
    // the header therefore writes the type as `Kit::List`.
    type.Repeated("List", &QuizBlockCollectionModel::List).Item<QuizBlockModel>("QuizBlock");
}

ModelLists QuizBlockCollectionModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), List);
}

void QuizBlockReferenceModel::Describe(TypeBuilder<QuizBlockReferenceModel>& type) {
    DescribeElement(type, "A quiz block of the lab, by reference to its quiz-block file or to its learning goal.");
    type.Attribute("GUIDialogueId", &QuizBlockReferenceModel::GUIDialogueId)
        .With(DescriptionAttribute{"The `Id` of the `GUIDialogue` that asks the questions of the block; there is no "
                                   "default, and a block whose dialogue is not found stops the lab when it starts."});
    type.Attribute("LearningGoal", &QuizBlockReferenceModel::LearningGoal)
        .With(DescriptionAttribute{"The learning goal whose quiz blocks the server gives for it.", "acids-and-bases"});
    // The path finds the file and the `Id` finds the block inside it, so both have to be right: a
    // file may hold more than one block.
    type.Attribute("ExternalQuizBlockPath", &QuizBlockReferenceModel::ExternalQuizBlockPath)
        .With(DescriptionAttribute{"The file of quiz blocks that holds the block of this `Id`, in the lab's folder."});
    type.Attribute("IsCompleted", &QuizBlockReferenceModel::IsCompleted)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: the quiz block has been completed."});
    type.Element("CompletedActions", &QuizBlockReferenceModel::CompletedActions)
        .With(DescriptionAttribute{"The actions that run when the quiz block is completed."});
    // Plain fields and not attributes: the author sets both on the block itself, and the values
    // here are copies that last for the run.
    type.Field("TimeLimit", &QuizBlockReferenceModel::TimeLimit);
    type.Field("CanSkip", &QuizBlockReferenceModel::CanSkip);
}

ChildModels QuizBlockReferenceModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), CompletedActions);
}

QuizBlockReferenceCollectionModel::QuizBlockReferenceCollectionModel() = default;

void QuizBlockReferenceCollectionModel::Describe(TypeBuilder<QuizBlockReferenceCollectionModel>& type) {
    DescribeElement(type, "The lab's quiz blocks, by reference to the quiz-block files.");
    type.Repeated("List", &QuizBlockReferenceCollectionModel::List).Item<QuizBlockReferenceModel>("QuizBlockReference");
    // Holds an `Id` and not the model, so it stays meaningful across a save and a load, provided
    // that the reference keeps its `Id`. Unset means that no block is under way.
    type.Attribute("CurrentQuizBlockId", &QuizBlockReferenceCollectionModel::CurrentQuizBlockId)
        .With(DescriptionAttribute{"Kept by a save: the `Id` of the quiz block under way.", "ConcentrationBlock"});
}

// Yields the references, not the blocks that they stand for; the quizzes of a block are reached
// through `QuizBlockModel`.
ModelLists QuizBlockReferenceCollectionModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), List);
}

} // namespace Zemra::Zarar::Model
