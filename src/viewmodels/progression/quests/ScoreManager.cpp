/*
 * Adds up the points won and works out the most that can be won, and keeps a "score / maximum"
 * text in step with both. Activate gathers the quizzes from the engine's quiz block references and
 * stores their total. Whichever of the two numbers changes, the shared change handler rebuilds the
 * text.
 */
#include "viewmodels/progression/quests/ScoreManager.h"

#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "kit/text/Number.h"
#include "model/progression/QuestModels.h"
#include "viewmodels/gui/dialogue/MultipleChoiceQuiz.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"

namespace Zemra::Zarar::ViewModels {

const Property<int> ScoreManager::ScoreProperty{{.Changed = &ScoreManager::ScorePropertyChangedHandler}};
const Property<int> ScoreManager::MaxScoreProperty{
    {.Flags = Flag::NonPersistent, .Changed = &ScoreManager::ScorePropertyChangedHandler}};
const Property<std::string> ScoreManager::ScoreStatusProperty{{.Default = "", .Flags = Flag::NonPersistent}};
const Property<int> ScoreManager::DefaultQuizMaxPointProperty;
const Property<int> ScoreManager::DefaultQuizMinPointProperty;
const Property<int> ScoreManager::DefaultQuizPointReductionProperty;

void ScoreManager::Describe(TypeBuilder<ScoreManager>& type) {
    type.Implements<Interfaces::IScoreManager>();
    type.Property("Score", ScoreProperty)
        .Property("MaxScore", MaxScoreProperty)
        .Property("ScoreStatus", ScoreStatusProperty)
        .Property("DefaultQuizMaxPoint", DefaultQuizMaxPointProperty)
        .Property("DefaultQuizMinPoint", DefaultQuizMinPointProperty)
        .Property("DefaultQuizPointReduction", DefaultQuizPointReductionProperty);
}

void ScoreManager::Init(Model::ScoreManagerModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // The text is built once here, so that it does not stay empty until one of the numbers first
    // changes.
    SetScoreStatusProperty();
}

// An ungrouped quiz worth 5 and three quizzes of one group, the first worth 10, give 15: the set
// accepts the group's name once, and the other two add nothing. A grouped quiz with points or a
// NoScore of its own throws, even when its group has been counted already.
int ScoreManager::GetQuizTotalMaxPoint(const std::vector<Ptr<GUI::Dialogue::MultipleChoiceQuiz>>& quizzes) {
    std::set<std::string> countedGroups;
    int total = 0;
    for (const auto quiz : quizzes) {
        const std::string group = quiz->GetQuizGroup();
        if (!group.empty() && (quiz->GetNoScore() || quiz->GetMaxPoint() > 0)) {
            throw PlatformException(
                "QuizModel '{0}' is part of QuizGroup, which should not define its own MaxPoint or NoScore.",
                quiz->GetId());
        }
        if (group.empty() || countedGroups.insert(group).second) {
            const int defaultMaxPoint = quiz->GetEngineRoot()->GetScoreManager()->GetDefaultQuizMaxPoint();
            total = Number::WrappingAdd(total, quiz->GetMaxScore(defaultMaxPoint));
        }
    }
    return total;
}

void ScoreManager::Activate() {
    Super::Activate();
    SetMaxScore();
}

// The sum is not held to the maximum, and a negative point lowers the score.
void ScoreManager::AddScore(int point) {
    Set(ScoreProperty, Number::WrappingAdd(GetScore(), point));
}

void ScoreManager::SetMaxScore() {
    const IEngine& engine = *GetEngineRoot();
    std::vector<Ptr<GUI::Dialogue::MultipleChoiceQuiz>> quizzes;
    // When this test fails the list stays empty, so the maximum becomes 0 and does not keep an
    // earlier value.
    if (engine.GetConversationManager()->GetConversationsWithoutQuizzes() && engine.GetQuizBlockReferences()) {
        for (const Ptr<QuizBlockReference> reference : *engine.GetQuizBlockReferences()) {
            std::ranges::copy(reference->GetQuizList(), std::back_inserter(quizzes));
        }
    }
    SetMaxScore(GetQuizTotalMaxPoint(quizzes));
}

void ScoreManager::SetScoreStatusProperty() {
    Set(ScoreStatusProperty, Format("{0} / {1}", GetScore(), GetMaxScore()));
}

} // namespace Zemra::Zarar::ViewModels
