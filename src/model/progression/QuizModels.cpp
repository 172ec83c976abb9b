#include "model/progression/QuizModels.h"

#include "model/Annotations.h"
#include "model/actions/ActionModel.h"
#include "model/actions/ActionsModel.h"

namespace Zemra::Zarar::Model {

void QuizModel::Describe(TypeBuilder<QuizModel>& type) {
    type.XmlRoot("Quiz");
    type.Attribute("CorrectMessage", &QuizModel::CorrectMessage)
        .With(DescriptionAttribute{"Said after a right answer."});
    type.Attribute("WrongMessage", &QuizModel::WrongMessage).With(DescriptionAttribute{"Said after a wrong answer."});
    type.Attribute("ChosenAnswer", &QuizModel::ChosenAnswer);
    type.Attribute("MaxPoint", &QuizModel::MaxPoint).OmittedAt(0);
    type.Attribute("MinPoint", &QuizModel::MinPoint).OmittedAt(0);
    type.Attribute("CurrentPoint", &QuizModel::CurrentPoint).OmittedAt(0);
    type.Attribute("PointReduction", &QuizModel::PointReduction).OmittedAt(0);
    type.Attribute("StartTime", &QuizModel::StartTime).OmittedAt(0);
    type.Attribute("EndTime", &QuizModel::EndTime).OmittedAt(0);
    type.Attribute("NoScore", &QuizModel::NoScore).OmittedAt(false);
    type.Element("CorrectActions", &QuizModel::CorrectActions);
    type.Element("WrongActions", &QuizModel::WrongActions);
    type.Attribute("QuizHasBeenAnswered", &QuizModel::QuizHasBeenAnswered).OmittedAt(false);
    type.Attribute("MaxAttempts", &QuizModel::MaxAttempts).OmittedAt(0);
    type.Attribute("QuizGroup", &QuizModel::QuizGroup);
    type.Attribute("RandomizeOptionOrder", &QuizModel::RandomizeOptionOrder).OmittedAt(true);
}

ChildModels QuizModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {CorrectActions, WrongActions});
}

QuizBlockModel::QuizBlockModel() = default;

void QuizBlockModel::Describe(TypeBuilder<QuizBlockModel>& type) {
    type.XmlRoot("QuizBlock");
    type.Repeated("Quizzes", &QuizBlockModel::Quizzes).Item<QuizModel>("Quiz");
    type.Attribute("TimeLimit", &QuizBlockModel::TimeLimit);
    type.Attribute("CanSkip", &QuizBlockModel::CanSkip);
}

ModelLists QuizBlockModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {Quizzes});
}

QuizBlockCollectionModel::QuizBlockCollectionModel() = default;

void QuizBlockCollectionModel::Describe(TypeBuilder<QuizBlockCollectionModel>& type) {
    type.XmlRoot("QuizBlocks");
    type.Repeated("List", &QuizBlockCollectionModel::List).Item<QuizBlockModel>("QuizBlock");
}

ModelLists QuizBlockCollectionModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {List});
}

void QuizBlockReferenceModel::Describe(TypeBuilder<QuizBlockReferenceModel>& type) {
    type.Attribute("GUIDialogueId", &QuizBlockReferenceModel::GUIDialogueId)
        .With(DescriptionAttribute{"The `Id` of the `GUIDialogue` that asks the questions of the block."});
    type.Attribute("LearningGoal", &QuizBlockReferenceModel::LearningGoal);
    type.Attribute("ExternalQuizBlockPath", &QuizBlockReferenceModel::ExternalQuizBlockPath);
    type.Attribute("IsCompleted", &QuizBlockReferenceModel::IsCompleted).OmittedAt(false);
    type.Element("CompletedActions", &QuizBlockReferenceModel::CompletedActions);
    type.Field("TimeLimit", &QuizBlockReferenceModel::TimeLimit);
    type.Field("CanSkip", &QuizBlockReferenceModel::CanSkip);
}

ChildModels QuizBlockReferenceModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {CompletedActions});
}

QuizBlockReferenceCollectionModel::QuizBlockReferenceCollectionModel() = default;

void QuizBlockReferenceCollectionModel::Describe(TypeBuilder<QuizBlockReferenceCollectionModel>& type) {
    type.Repeated("List", &QuizBlockReferenceCollectionModel::List).Item<QuizBlockReferenceModel>("QuizBlockReference");
    type.Attribute("CurrentQuizBlockId", &QuizBlockReferenceCollectionModel::CurrentQuizBlockId);
}

ModelLists QuizBlockReferenceCollectionModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {List});
}

} // namespace Zemra::Zarar::Model
