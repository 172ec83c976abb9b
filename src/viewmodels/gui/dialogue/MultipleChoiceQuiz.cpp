/*
 * Runs a question from showing to leaving: it draws the order of the answers, links quizzes shown
 * one after another, judges each chosen answer, keeps points and attempts, and runs the correct or
 * wrong actions at the end. OnUpdateConversation starts the clock, OptionClicked records the
 * answer, responds to it and scores it, and NextConversation leaves the quiz. _workingPoints holds
 * what a right answer would add to the score now, and CurrentPoint is the property behind it. The
 * answer order comes from one generator shared by all quizzes, so the draws of one quiz affect the
 * orders in later ones.
 */
#include "viewmodels/gui/dialogue/MultipleChoiceQuiz.h"

#include "content/documents/IQuizBlockLoader.h"
#include "engine/IEngine.h"
#include "engine/analytics/IAnalyticsEventManager.h"
#include "engine/managers/ConversationManager.h"
#include "engine/services/IVoiceManager.h"
#include "foundation/random/RandomFactory.h"
#include "model/actions/ActionModel.h"
#include "model/actions/ActionsModel.h"
#include "model/progression/QuizModels.h"
#include "settings/ISetup.h"
#include "settings/server/IServer.h"
#include "viewmodels/actions/flow/ActionHelper.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/progression/quests/IScoreManager.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>

namespace Zemra::Zarar::ViewModels::GUI::Dialogue {

namespace {

constexpr float PauseBetweenQuizzes = 0.5f;

/// One stream for the answers of all quizzes. It follows the run's seed, so that a replay, which restores the seed of
/// the recorded run, shows the answers in the order the learner saw. The lab's own generator would not do: its low bits
/// repeat, so that the draws for the second place would follow from the first and leave some orders out.
struct AnswerShuffle {
    std::optional<std::mt19937> Generator;
    // The run's seed when the generator was made, kept to notice a change. After SetShuffleSeed it
    // may differ from the seed that the generator itself was given.
    int Seed = 0;
};

std::mt19937& AnswerShuffleGenerator() {
    AnswerShuffle& shuffle = Global<AnswerShuffle>();
    const int seed = Helpers::RandomFactory::GetGlobalSeed();
    if (!shuffle.Generator || shuffle.Seed != seed) {
        shuffle.Generator = Helpers::RandomFactory::MakeSystemRandom("MultipleChoiceQuiz");
        shuffle.Seed = seed;
    }
    return *shuffle.Generator;
}

/// Uniform over [0, count), the same on every standard library: the generator's words above the last whole multiple of
/// `count` are drawn again.
std::size_t DrawIndex(std::mt19937& generator, std::size_t count) {
    const std::uint64_t words = std::uint64_t{1} << 32;
    // Needs a count above 0. For a count of 3, 2^32 % 3 is 1, so the limit is 4294967295 and that
    // one word is drawn again; each index then stands for 1431655765 words.
    const std::uint64_t limit = words - words % count;
    std::uint64_t word = generator();
    while (word >= limit) {
        word = generator();
    }
    return static_cast<std::size_t>(word % count);
}

} // namespace

// Not saved, because Init builds both actions from the model.
const Property<Ref<Action>> MultipleChoiceQuiz::CorrectActionsProperty{{.Flags = Flag::NonPersistent | Flag::Internal}};
const Property<Ref<Action>> MultipleChoiceQuiz::WrongActionsProperty{{.Flags = Flag::NonPersistent | Flag::Internal}};
const Property<std::string> MultipleChoiceQuiz::CorrectMessageProperty{
    {.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<std::string> MultipleChoiceQuiz::WrongMessageProperty{
    {.Flags = Flag::Internal | Flag::EditorChangeable}};
// Zero means not set; ValidateMaxPoint then fills in the default, except for a quiz in a group or
// without score.
const Property<int> MultipleChoiceQuiz::MaxPointProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<int> MultipleChoiceQuiz::MinPointProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<int> MultipleChoiceQuiz::CurrentPointProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<int> MultipleChoiceQuiz::PointReductionProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<float> MultipleChoiceQuiz::StartTimeProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<float> MultipleChoiceQuiz::EndTimeProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> MultipleChoiceQuiz::NoScoreProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<bool> MultipleChoiceQuiz::QuizHasBeenAnsweredProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
// Below 1, the attempts are unlimited.
const Property<int> MultipleChoiceQuiz::MaxAttemptsProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<std::string> MultipleChoiceQuiz::QuizGroupProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<bool> MultipleChoiceQuiz::RandomizeOptionOrderProperty{
    {.Default = true, .Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<std::string> MultipleChoiceQuiz::ChosenAnswerProperty;

void MultipleChoiceQuiz::Describe(TypeBuilder<MultipleChoiceQuiz>& type) {
    type.Property("CorrectActions", CorrectActionsProperty)
        .Property("WrongActions", WrongActionsProperty)
        .Property("CorrectMessage", CorrectMessageProperty)
        .Property("WrongMessage", WrongMessageProperty)
        .Property("MaxPoint", MaxPointProperty)
        .Property("MinPoint", MinPointProperty)
        .Property("CurrentPoint", CurrentPointProperty)
        .Property("PointReduction", PointReductionProperty)
        .Property("StartTime", StartTimeProperty)
        .Property("EndTime", EndTimeProperty)
        .Property("NoScore", NoScoreProperty)
        .Property("QuizHasBeenAnswered", QuizHasBeenAnsweredProperty)
        .Property("MaxAttempts", MaxAttemptsProperty)
        .Property("QuizGroup", QuizGroupProperty)
        .Property("RandomizeOptionOrder", RandomizeOptionOrderProperty)
        .Property("ChosenAnswer", ChosenAnswerProperty)
        .Member("IsSurveyQuiz", &MultipleChoiceQuiz::IsSurveyQuiz);
}

// Records the run's present seed with the generator, so that AnswerShuffleGenerator keeps this
// generator until the run's seed changes.
void MultipleChoiceQuiz::SetShuffleSeed(int seed) {
    Global<AnswerShuffle>() = {.Generator = std::mt19937(static_cast<std::uint32_t>(seed)),
                               .Seed = Helpers::RandomFactory::GetGlobalSeed()};
}

void MultipleChoiceQuiz::Init(Model::QuizModel& model, Ptr<IViewModel> parent) {
    namespace ActionHelper = Helpers::ActionHelper;
    Super::Init(model, parent);
    IEngine& engine = *GetEngineRoot();
    SetCorrectActions(
        ActionHelper::CreateAction(ActionHelper::GetActionModelAllowMultiple(model.CorrectActions), *this, engine));
    SetWrongActions(
        ActionHelper::CreateAction(ActionHelper::GetActionModelAllowMultiple(model.WrongActions), *this, engine));
}

void MultipleChoiceQuiz::OnLoad() {
    Super::OnLoad();
    ValidatePoints();
}

void MultipleChoiceQuiz::Activate() {
    Super::Activate();
    ValidateOptions();
    ValidatePoints();
    AddHandler(MaxPointProperty, {this, &MultipleChoiceQuiz::ValidateMaxAndCurrentPoint});
    AddHandler(NoScoreProperty, {this, &MultipleChoiceQuiz::ValidateMaxAndCurrentPoint});
    AddHandler(MinPointProperty, {this, &MultipleChoiceQuiz::ValidateMinPoint});
    AddHandler(PointReductionProperty, {this, &MultipleChoiceQuiz::ValidatePointReduction});
    AddHandler(QuizGroupProperty, {this, &MultipleChoiceQuiz::ValidateMaxPoint});
}

void MultipleChoiceQuiz::Deactivate() {
    RemoveHandler(MaxPointProperty, {this, &MultipleChoiceQuiz::ValidateMaxAndCurrentPoint});
    RemoveHandler(NoScoreProperty, {this, &MultipleChoiceQuiz::ValidateMaxAndCurrentPoint});
    RemoveHandler(MinPointProperty, {this, &MultipleChoiceQuiz::ValidateMinPoint});
    RemoveHandler(PointReductionProperty, {this, &MultipleChoiceQuiz::ValidatePointReduction});
    RemoveHandler(QuizGroupProperty, {this, &MultipleChoiceQuiz::ValidateMaxPoint});
    Super::Deactivate();
}

void MultipleChoiceQuiz::Destroy() {
    // The actions stay active between showings, so that showing the quiz again does not cut them short.
    for (const Ptr<Action> action : {GetCorrectActions(), GetWrongActions()}) {
        if (!action) {
            continue;
        }
        if (action->IsActive()) {
            action->Deactivate();
        }
        action->Destroy();
    }
    Super::Destroy();
}

int MultipleChoiceQuiz::GetMaxPointOfThisQuiz() const {
    return GetMaxScore(GetEngineRoot()->GetScoreManager()->GetDefaultQuizMaxPoint());
}

// For a default of 10, a quiz without score gives 0, a MaxPoint of 0 gives 10 and a MaxPoint of 5
// gives 5. A grouped quiz, whose MaxPoint may stay 0, is thus still worth the default.
int MultipleChoiceQuiz::GetMaxScore(int defaultQuizMaxPoint) const {
    if (GetNoScore()) {
        return 0;
    }
    return GetMaxPoint() < 1 ? defaultQuizMaxPoint : GetMaxPoint();
}

// A survey and a quiz without options pass. Any other quiz without a correct option throws, which
// ends Activate before its handlers are added.
void MultipleChoiceQuiz::ValidateOptions() const {
    const auto isCorrect = [](Ptr<ConversationOption> option) { return option->IsCorrectAnswer(); };
    if (!IsSurveyQuiz() && GetOptions()->HasItems() && !GetOptions()->AnyItem(isCorrect)) {
        throw ElementException(this, "Quiz {0} has no correct option.", GetId());
    }
}

void MultipleChoiceQuiz::ValidatePoints() {
    ValidateMaxPoint();
    ValidateMinPoint();
    ValidatePointReduction();
    ValidateCurrentPoint();
}

void MultipleChoiceQuiz::ValidateMaxAndCurrentPoint() {
    ValidateMaxPoint();
    ValidateCurrentPoint();
}

void MultipleChoiceQuiz::ValidateMaxPoint() {
    if (GetQuizGroup().empty() && !GetNoScore() && GetMaxPoint() == 0) {
        SetMaxPoint(GetEngineRoot()->GetScoreManager()->GetDefaultQuizMaxPoint());
    }
}

void MultipleChoiceQuiz::ValidateMinPoint() {
    if (GetMinPoint() == 0) {
        SetMinPoint(GetEngineRoot()->GetScoreManager()->GetDefaultQuizMinPoint());
    }
}

void MultipleChoiceQuiz::ValidatePointReduction() {
    if (GetPointReduction() == 0) {
        SetPointReduction(GetEngineRoot()->GetScoreManager()->GetDefaultQuizPointReduction());
    }
}

void MultipleChoiceQuiz::ValidateCurrentPoint() {
    // Zero stands for "not yet set" only until wrong answers may have used the points up.
    if (GetCurrentPoint() == 0 && !HasBeenAttempted()) {
        SetCurrentPoint(GetMaxPointOfThisQuiz());
    }
    // Taken over even when CurrentPoint is 0 after failed attempts, so that a used-up quiz earns
    // nothing.
    _workingPoints = GetCurrentPoint();
}

bool MultipleChoiceQuiz::HasBeenAttempted() const {
    // A save of an earlier version did not hold the number of attempts, but it did hold the time of the last one.
    return GetAttemptCount() > 0 || (GetEngineRoot()->GetSetup()->IsResume() && GetEndTime() > 0);
}

// Draws without putting back: three answers take draws from 3, 2 and 1, which can give all 6
// orders. The last draw has one possible result but still uses a word of the shared generator;
// leaving it out would shift the orders of later quizzes, so that a run recorded before would
// replay differently.
std::vector<Ptr<ConversationOption>> MultipleChoiceQuiz::GetOrderedOptions() const {
    std::vector<Ptr<ConversationOption>> options = Super::GetOrderedOptions();
    if (GetRandomizeOptionOrder() && !GetEngineRoot()->GetSetup()->IsBuilderMode()) {
        std::vector<Ptr<ConversationOption>> shuffled;
        std::mt19937& generator = AnswerShuffleGenerator();
        while (!options.empty()) {
            const auto drawn = options.begin() + static_cast<std::ptrdiff_t>(DrawIndex(generator, options.size()));
            shuffled.push_back(*drawn);
            options.erase(drawn);
        }
        return shuffled;
    }
    return options;
}

void MultipleChoiceQuiz::OnUpdateConversation() {
    Super::OnUpdateConversation();
    if (!GetAllowSendAnswerData()) {
        return;
    }
    GUIDialogue& dialogue = *GetCurrentGUIDialogue();
    // An answered quiz that is shown again does not become the conversation to return to.
    if (!GetQuizHasBeenAnswered()) {
        dialogue.SetLastConversationId(GetId());
    }
    _localStartTime = DateTime::Now();
    SetStartTime(GetEngineRoot()->GetCurrentSecondFixed());
    JoinQuizChain(dialogue);
}

// Shown after A, quiz B becomes A's next and A becomes B's previous, unless these were set before.
// When A is shown again, B is the last quiz, but A already has a next one, so B is not linked back
// and the chain forms no ring.
void MultipleChoiceQuiz::JoinQuizChain(GUIDialogue& dialogue) {
    const Ptr<MultipleChoiceQuiz> last = dialogue.GetLastQuiz();
    if (last && last->GetId() != GetId() && Text::IsNullOrEmpty(last->GetNextQuizId()) && !GetNextQuizId()) {
        last->SetNextQuizId(GetId());
    }
    if (!GetPreviousQuizId()) {
        SetPreviousQuizId(last ? last->GetId() : "");
    }
    dialogue.SetLastQuiz(this);
}

// The order matters: the quiz's state is settled before RespondToAnswer, which may leave the quiz
// at once, and the scoring comes last because EndQuiz needs the end time and the new total.
void MultipleChoiceQuiz::OptionClicked(ConversationOption& option) {
    // Quiz navigation shows answered quizzes again; what is chosen there does not count.
    const bool wasAnswered = GetQuizHasBeenAnswered();
    const bool isCorrect = option.IsCorrectAnswer();
    // A count that a hand-edited save put below none counts from none, and one at the largest number stays there.
    const int answersBefore = std::max(GetAttemptCount(), 0);
    SetAttemptCount(answersBefore < std::numeric_limits<int>::max() ? answersBefore + 1 : answersBefore);
    GetCurrentGUIDialogue()->SetLastChosenOption(IsSurveyQuiz() ? "" : option.GetSentence());

    // With MaxAttempts 2, the first wrong answer brings the count to 1 and the quiz goes on; the
    // second brings it to 2 and fails the quiz. With MaxAttempts 0, no wrong answer fails it.
    const bool hasFailed = !isCorrect && GetMaxAttempts() >= 1 && GetAttemptCount() >= GetMaxAttempts();
    const bool hasPassed = isCorrect && option.GetAllowSendAnswerData();
    if (hasPassed || hasFailed) {
        SetQuizHasBeenAnswered(true);
    }
    // The save keeps the answer being told, so that a lab saved while its message shows, or in the pause before the
    // next quiz, leaves the quiz as the learner would have, once resumed.
    if (!wasAnswered && option.GetAllowSendAnswerData()) {
        SetChosenAnswer(option.GetSentence());
    }
    // A right answer stays on record for InvokeActions even if a wrong one follows when the quiz
    // is shown again.
    _wasAnsweredCorrectly |= hasPassed;

    const int score = isCorrect && !wasAnswered ? _workingPoints : 0;
    GetEngineRoot()->GetAnalyticsManager()->GetSimEvent()->SendQuizAnswer(option, *this, score);
    // A wrong answer with attempts left leads back to this quiz; a right one, or the last wrong
    // one, leads on.
    RespondToAnswer(isCorrect ? GetCorrectMessage() : GetWrongMessage(),
                    isCorrect || hasFailed ? GetSuccessorId(option) : GetId());
    SetEndTime(GetEngineRoot()->GetCurrentSecondFixed());

    if (wasAnswered || !option.GetAllowSendAnswerData()) {
        return;
    }
    CalculateScore(isCorrect);
    // Done after CalculateScore, which would otherwise overwrite the 0 with the reduced points.
    if (hasFailed) {
        _workingPoints = 0;
    }
    EndQuiz(option);
}

std::string MultipleChoiceQuiz::GetSuccessorId(const ConversationOption& option) const {
    return option.GetNextConvId().empty() ? GetNextConvId() : option.GetNextConvId();
}

// A message stays until the learner or the end of its voice moves the dialogue on. Without a
// message, a following quiz comes after a short pause, which includes this same quiz asked again
// after a wrong answer; any other conversation follows at once.
void MultipleChoiceQuiz::RespondToAnswer(const std::string& message, const std::string& nextConversationId) {
    const Ptr<IEngine> engine = GetEngineRoot();
    if (!message.empty()) {
        ShowMessage(message, nextConversationId,
                    GetVoiceId().empty() ? engine->GetVoiceManager()->GetDefaultVoiceId() : GetVoiceId());
    } else if (Is<MultipleChoiceQuiz>(engine->GetConversationManager()->GetConversation(nextConversationId))) {
        engine->StartCoroutine(DelayedNextConversation(nextConversationId));
    } else {
        GetCurrentGUIDialogue()->NextConversation(nextConversationId);
    }
}

void MultipleChoiceQuiz::ShowMessage(const std::string& sentence, const std::string& nextConversationId,
                                     const std::string& voiceId) {
    GetCurrentGUIDialogue()->ShowQuizMessage(sentence, nextConversationId, voiceId);
    SetExploreButtonVisibility();
}

// The popup stays empty for a moment, so that the learner notices that the question is a new one.
Routine MultipleChoiceQuiz::DelayedNextConversation(std::string nextConversationId) {
    ShowMessage("", nextConversationId, "");
    // ShowQuizMessage has turned the Next button on. Left on, it would let the learner move on
    // during the pause, and the routine would then move on a second time.
    GetCurrentGUIDialogue()->SetNextButton(false);
    co_yield WaitForSeconds{PauseBetweenQuizzes};
    if (const Ptr<GUIDialogue> dialogue = GetCurrentGUIDialogue()) {
        dialogue->NextConversation(nextConversationId);
    }
}

void MultipleChoiceQuiz::CalculateScore(bool isCorrect) {
    if (GetNoScore()) {
        return;
    }
    if (isCorrect) {
        GetEngineRoot()->GetScoreManager()->AddScore(_workingPoints);
    } else {
        // The least points hold the value up, but never above what the quiz was still worth.
        const int floor = std::min(GetMinPoint(), GetCurrentPoint());
        // With 10 points, a reduction of 4 and a least of 3, wrong answers give 6, then 3 instead
        // of 2, then 3 again. If the quiz is worth 2 and the least is 3, the floor is 2, so that a
        // wrong answer does not raise the value.
        SetCurrentPoint(std::max(GetCurrentPoint() - GetPointReduction(), floor));
        _workingPoints = GetCurrentPoint();
    }
}

// Runs after each counted answer, also after a wrong one with attempts left. The total score goes
// out for a right answer only, once CalculateScore has added the points; the statistics go out
// either way, with 0 points for a wrong answer.
void MultipleChoiceQuiz::EndQuiz(const ConversationOption& option) {
    const Ptr<IEngine> engine = GetEngineRoot();
    const auto scoreManager = engine->GetScoreManager();
    const bool isCorrect = option.IsCorrectAnswer();
    if (isCorrect) {
        engine->GetServer()->GetAnalytics().SendScore(scoreManager->GetScore());
    }
    engine->GetServer()->GetQuizBlock().SendQuizStatisticData(
        GetId(), engine->GetQuizBlockLoader()->LastActivatedLearningGoal, option.GetSentence(), option.GetIndex(),
        isCorrect, GetAttemptCount(), _localStartTime.ToString("o"), GetEndTime() - GetStartTime(),
        isCorrect ? _workingPoints : 0, GetMaxPointOfThisQuiz(), scoreManager->GetMaxScore(), IsViewTheoryClicked(),
        engine->GetSetup()->GetPlayCount());
}

// Gives the id to go to from an answer that was still being told: this quiz itself after a wrong
// answer with attempts left, otherwise the successor of that answer. If the kept text matches no
// option, the quiz's own successor is used. The result is empty when no answer was being told.
std::string MultipleChoiceQuiz::TakeUpToldAnswer() {
    if (!IsTellingAnAnswer()) {
        return "";
    }
    if (!GetQuizHasBeenAnswered()) {
        return GetId();
    }
    // Only a right answer ends a quiz that is not out of attempts; leaving it runs the correct actions.
    const Ptr<ConversationOption> told = FindOption(GetChosenAnswer());
    _wasAnsweredCorrectly |= told && told->IsCorrectAnswer();
    return told ? GetSuccessorId(*told) : GetNextConvId();
}

// Compares the sentence, which is what ChosenAnswer keeps; of two options with the same sentence
// the first is found.
Ptr<ConversationOption> MultipleChoiceQuiz::FindOption(std::string_view sentence) const {
    for (const Ptr<ConversationOption> option : *GetOptions()) {
        if (option && option->GetSentence() == sentence) {
            return option;
        }
    }
    return nullptr;
}

void MultipleChoiceQuiz::NextConversation(const std::string& nextConversationId) {
    // Cleared before leaving, so that a save made from here on does not take the answer up again.
    SetChosenAnswer("");
    Super::NextConversation(nextConversationId);
    InvokeActions();
}

void MultipleChoiceQuiz::InvokeActions() {
    const Ptr<Action> action = _wasAnsweredCorrectly ? GetCorrectActions() : GetWrongActions();
    const Ptr<Actions::CompositeAction> composite = Cast<Actions::CompositeAction>(action);
    if (!action || action->IsDestroyed() || (composite && composite->GetActions()->IsEmpty())) {
        return;
    }
    // Activated on first use and left active; Destroy deactivates it.
    if (!action->IsActive()) {
        action->Activate();
    }
    action->Invoke();
}

} // namespace Zemra::Zarar::ViewModels::GUI::Dialogue
