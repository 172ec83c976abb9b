#pragma once

#include "model/BaseModel.h"
#include "model/ScopeableModel.h"
#include "model/progression/ConversationModels.h"

namespace Zemra::Zarar::Model {
class ActionsModel;
namespace Actions {
class CompositeActionModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model {

/// A multiple-choice question. Points left at 0 are taken from the score manager.
class QuizModel : public ConversationModel {
    OBJECT(QuizModel, ConversationModel)

public:
    OptionalText CorrectMessage;
    OptionalText WrongMessage;
    OptionalText ChosenAnswer;
    int MaxPoint = 0;
    int MinPoint = 0;
    /// What a correct answer would still give.
    int CurrentPoint = 0;
    /// Taken off for each wrong answer.
    int PointReduction = 0;
    /// In seconds of engine time.
    float StartTime = 0;
    float EndTime = 0;
    bool NoScore = false;
    Ref<ActionsModel> CorrectActions;
    Ref<ActionsModel> WrongActions;
    bool QuizHasBeenAnswered = false;
    /// One attempt makes it a survey, without right or wrong.
    int MaxAttempts = 0;
    /// Quizzes of one group share their points.
    OptionalText QuizGroup;
    bool RandomizeOptionOrder = true;

    ChildModels GetChildModels() const override;
};

/// Quizzes that are asked in a row.
class QuizBlockModel : public BaseModel {
    OBJECT(QuizBlockModel, BaseModel)

public:
    QuizBlockModel();

    OnDemand<List<QuizModel>> Quizzes;
    int TimeLimit = 0;
    bool CanSkip = false;

    ModelLists GetChildModelCollections() const override;
};

/// The root of a quiz-block document.
class QuizBlockCollectionModel : public BaseModel {
    OBJECT(QuizBlockCollectionModel, BaseModel)

public:
    QuizBlockCollectionModel();

    OnDemand<Kit::List<QuizBlockModel>> List;

    ModelLists GetChildModelCollections() const override;
};

/// Stands in the engine document for the quiz block of the same id.
class QuizBlockReferenceModel : public TriggableModel {
    OBJECT(QuizBlockReferenceModel, TriggableModel)

public:
    OptionalText GUIDialogueId;
    OptionalText LearningGoal;
    OptionalText ExternalQuizBlockPath;
    bool IsCompleted = false;
    Ref<Actions::CompositeActionModel> CompletedActions;
    /// Copied from the block at run time.
    int TimeLimit = 0;
    /// Copied from the block at run time.
    bool CanSkip = false;

    ChildModels GetChildModels() const override;
};

/// The quiz blocks that a simulation uses, and which of them is in progress.
class QuizBlockReferenceCollectionModel : public BaseModel {
    OBJECT(QuizBlockReferenceCollectionModel, BaseModel)

public:
    QuizBlockReferenceCollectionModel();

    OnDemand<Kit::List<QuizBlockReferenceModel>> List;
    OptionalText CurrentQuizBlockId;

    ModelLists GetChildModelCollections() const override;
};

} // namespace Zemra::Zarar::Model
