#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::ViewModels {
class QuizBlockReference;
namespace GUI {
class GUIDialogue;
namespace Dialogue {
class MultipleChoiceQuiz;
}
} // namespace GUI
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Core::PlayHistory {

/// Answers the quizzes of a quiz block in a replay of the older form, which cannot know which quizzes the block
/// will draw: each first wrongly and then correctly.
class QuizBlockAutomation : public Object {
public:
    NESTED_ENUM(AnswerType, Wrong, Correct);

    /// For each quiz as it starts.
    void Invoke(IEngine& engine, ViewModels::QuizBlockReference& reference);

private:
    using GUIDialogue = ViewModels::GUI::GUIDialogue;
    using Quiz = ViewModels::GUI::Dialogue::MultipleChoiceQuiz;

    Routine AnswerInTurn(Weak<GUIDialogue> dialogue, Weak<Quiz> quiz);
    void AnswerQuizBlock(AnswerType type, GUIDialogue& dialogue, const Quiz& quiz);
    void ClickNextConversationOnceShown(GUIDialogue& dialogue);
    Routine ClickNextConversationAfterTheAnswer(Weak<GUIDialogue> dialogue);

    Ref<ViewModels::Action> _lastChoice;
    bool _isAnswerDone = false;
};

} // namespace Zemra::Zarar::Core::PlayHistory
