/*
 * Answers a quiz twice, first wrongly and then correctly, in a coroutine that Invoke starts for
 * the block's current quiz. The coroutine waits until the dialogue shows the quiz, chooses an
 * option row and waits again for _isAnswerDone. The choice's finish callback presses the next
 * button, at once or a frame later, and sets that flag. The dialogue and quiz are held weakly
 * across frames, so the coroutine ends when either goes away.
 */
#include "playhistory/replay/QuizBlockAutomation.h"

#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "foundation/logging/DebugHelper.h"
#include "model/actions/DialogueActionModels.h"
#include "playhistory/actions/ButtonSearch.h"
#include "viewmodels/actions/dialogue/DialogueAutomation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/dialogue/MultipleChoiceQuiz.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/progression/quizzes/QuizBlockReference.h"

namespace Zemra::Zarar::Core::PlayHistory {
namespace {

constexpr char NextCommand[] = "NextConversationCommand";

void ClickNextConversation(ViewModels::GUI::GUIDialogue& dialogue) {
    const auto button = FindButton(dialogue, NextCommand, true);
    if (!button) {
        // Throws rather than skips, since a replay without this press would stay on the same quiz.
        throw ElementException(dialogue, "GUIDialogue {0} has no button with {1}.", dialogue.GetId(), NextCommand);
    }
    button->OnGameObjectClick(Model::HandType::Unknown, false);
}

} // namespace

Routine QuizBlockAutomation::ClickNextConversationAfterTheAnswer(Weak<GUIDialogue> dialogue) {
    co_yield NextFrame;
    // The dialogue can go away during the frame that was waited for; the flag is set either way.
    if (dialogue) {
        ClickNextConversation(*dialogue);
    }
    _isAnswerDone = true;
}

// A clicker that first makes sure that nothing covers the option calls back just before it presses it, when the
// answer has not shown the next button yet: the next button is then pressed in the frame after.
void QuizBlockAutomation::ClickNextConversationOnceShown(GUIDialogue& dialogue) {
    if (FindButton(dialogue, NextCommand, true)) {
        ClickNextConversation(dialogue);
        _isAnswerDone = true;
    } else {
        dialogue.GetEngineRoot()->StartCoroutine(ClickNextConversationAfterTheAnswer(dialogue));
    }
}

void QuizBlockAutomation::Invoke(IEngine& engine, ViewModels::QuizBlockReference& reference) {
    const auto dialogue = engine.GetConversationManager()->SearchGUIDialogue(reference.GetGUIDialogueId());
    engine.StartCoroutine(AnswerInTurn(dialogue, reference.GetCurrentQuiz()));
}

Routine QuizBlockAutomation::AnswerInTurn(Weak<GUIDialogue> dialogue, Weak<Quiz> quiz) {
    for (const AnswerType type : {AnswerType::Wrong, AnswerType::Correct}) {
        // In the second pass this waits for the quiz to come back after the wrong answer.
        while (dialogue && quiz && dialogue->GetConversationId() != quiz->GetId()) {
            co_yield NextFrame;
        }
        // A survey quiz gets one answer only, so its second pass ends here.
        if (!dialogue || !quiz || (type == AnswerType::Correct && quiz->IsSurveyQuiz())) {
            co_return;
        }
        // Reset before the choice is invoked: a callback that runs during the invocation would
        // otherwise have its flag wiped out.
        _isAnswerDone = false;
        AnswerQuizBlock(type, *dialogue, *quiz);
        // The quiz is shown again only once the answer and the next button have been pressed.
        while (dialogue && quiz && !quiz->IsSurveyQuiz() && !_isAnswerDone) {
            co_yield NextFrame;
        }
    }
}

void QuizBlockAutomation::AnswerQuizBlock(AnswerType type, GUIDialogue& dialogue, const Quiz& quiz) {
    // The first row is the question.
    const auto& options = *dialogue.GetOptions();
    int position = 1;
    // With the rows question, wrong, correct, the wrong pass stops at 1 and the correct pass moves
    // on to 2.
    while (position < options.GetCount() && options[position]->IsCorrectAnswer() != (type == AnswerType::Correct)) {
        ++position;
    }
    const auto model = Make<Model::Actions::ChooseOptionModel>();
    model->GUIDialogueId = dialogue.GetId();
    model->OptionIndex = position;
    model->IsTransientInstance = true;

    const auto choice = Make<ViewModels::Actions::ChooseOption>(*model, dialogue.GetEngineRoot());
    choice->QuizblockToAnswerId = quiz.GetId();
    // AnswerInTurn does not wait for the flag on a survey quiz, so no callback is set for one.
    if (!quiz.IsSurveyQuiz()) {
        choice->ClickFinishedAction = {this, [this, shown = Weak<GUIDialogue>(dialogue)] {
                                           if (shown) {
                                               ClickNextConversationOnceShown(*shown);
                                           }
                                       }};
    }
    // Keeps the choice alive after this method returns, until the next answer replaces it.
    _lastChoice = choice;
    choice->Activate();
    choice->InvokeImmediately();
    DebugHelper::LogFormat(LogCategory::General, "Invoke {0} option for quiz {1}",
                           type == AnswerType::Wrong ? "wrong" : "correct", quiz.GetId());
}

} // namespace Zemra::Zarar::Core::PlayHistory
