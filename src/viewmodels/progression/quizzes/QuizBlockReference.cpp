/*
 * Steers a quiz block through a dialogue, from activation to completion. Activate opens the first
 * unanswered quiz and subscribes to the dialogue, whose OnNextConversation then drives the quiz
 * index forward through StartNextQuiz. Running past the last quiz, a timeout or a skip all end in
 * CompleteQuizBlock, which deactivates the reference, runs the completed actions and announces the
 * closing. The parent collection mirrors the current block and quiz index, so the reference must
 * have such a parent before its index or block is set.
 */
#include "viewmodels/progression/quizzes/QuizBlockReference.h"

#include "core/Deserializer.h"
#include "core/attached/AttachedProperties.h"
#include "engine/analytics/IAnalyticsEventManager.h"
#include "engine/managers/ConversationManager.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/Command.h"
#include "model/actions/ActionModel.h"
#include "model/progression/QuizModels.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/dialogue/MultipleChoiceQuiz.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::ViewModels {

using GUI::Dialogue::MultipleChoiceQuiz;

namespace {

// One slot shared by all references, kept in global storage; setting a new handler replaces the
// previous one.
struct QuizAutomation {
    QuizBlockReference::QuizStartedHandler Handler;
};

void ShrinkIdleKivtab(Ptr<Player> player) {
    const Ptr<Hand> hand = player ? player->GetHandHoldingKivtab() : nullptr;
    // Covers a missing player, a player with no such hand, and a kivtab that is not enlarged.
    if (!hand || !hand->IsKivtabEnlarged()) {
        return;
    }
    const auto dialogues = Element::GetGuiDialogues(*hand->GetCurrentElement());
    // One visible dialogue is enough to keep the kivtab enlarged. An empty list counts as none
    // visible, so the kivtab shrinks.
    if (std::ranges::none_of(dialogues, [](auto dialogue) { return dialogue->IsVisible(); })) {
        hand->ShrinkKivtab();
    }
}

} // namespace

const Property<Ref<QuizBlock>> QuizBlockReference::QuizBlockProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected, .Changed = &QuizBlockReference::OnQuizBlockChanged}};
// Starts at -1 because StartNextQuiz increments before it reads, which makes the first quiz index
// 0.
const Property<int> QuizBlockReference::CurrentQuizIndexProperty{
    {.Default = -1, .Flags = Flag::NonPersistent, .Changed = &QuizBlockReference::OnCurrentQuizIndexChanged}};
const Property<std::string> QuizBlockReference::LearningGoalProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> QuizBlockReference::IsCompletedProperty;
const Property<std::string> QuizBlockReference::ExternalQuizBlockPathProperty;
const Property<std::string> QuizBlockReference::GUIDialogueIdProperty;
const Property<int> QuizBlockReference::TimeLimitProperty;
const Property<bool> QuizBlockReference::CanSkipProperty;
const Property<Ref<Actions::CompositeAction>> QuizBlockReference::CompletedActionsProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};

void QuizBlockReference::Describe(TypeBuilder<QuizBlockReference>& type) {
    type.Property("QuizBlock", QuizBlockProperty)
        .Property("CurrentQuizIndex", CurrentQuizIndexProperty)
        .Property("LearningGoal", LearningGoalProperty)
        .Property("IsCompleted", IsCompletedProperty)
        .Property("ExternalQuizBlockPath", ExternalQuizBlockPathProperty)
        .Property("GUIDialogueId", GUIDialogueIdProperty)
        .Property("TimeLimit", TimeLimitProperty)
        .Property("CanSkip", CanSkipProperty)
        .Property("CompletedActions", CompletedActionsProperty)
        .Member("QuizList", &QuizBlockReference::GetQuizList)
        .Member("SkipQuizBlockCommand", &QuizBlockReference::_skipQuizBlockCommand)
        .Method("SkipQuizBlock", &QuizBlockReference::SkipQuizBlock);
}

// Takes effect for references initialized afterwards, because Init adds the handler to the event
// at that moment.
void QuizBlockReference::SetAutomation(QuizStartedHandler automation) {
    Global<QuizAutomation>().Handler = std::move(automation);
}

void QuizBlockReference::Init(Model::QuizBlockReferenceModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    _skipQuizBlockCommand = Core::Command::Create({this, &QuizBlockReference::SkipQuizBlock});
    SynchronizeWithNullableModel(CompletedActionsProperty, false);
    const QuizStartedHandler& automation = Global<QuizAutomation>().Handler;
    // All three conditions are needed: a handler is set, the run is a replay, and the play history
    // is in legacy mode. Otherwise StartNextQuizAction gets no automation.
    if (automation && GetEngineRoot()->GetSetup()->IsPlayHistoryReplayMode() && GetEngineRoot()->IsLegacyPhMode()) {
        StartNextQuizAction += automation;
    }
}

std::vector<Ptr<MultipleChoiceQuiz>> QuizBlockReference::GetQuizList() const {
    return GetQuizBlock() ? GetQuizBlock()->GetQuizzes()->ToVector() : std::vector<Ptr<MultipleChoiceQuiz>>();
}

int QuizBlockReference::GetQuizCount() const {
    // Without a block the count is 0, so starting the next quiz completes the reference at once.
    return GetQuizBlock() ? GetQuizBlock()->GetQuizzes()->GetCount() : 0;
}

Ptr<MultipleChoiceQuiz> QuizBlockReference::GetQuiz(int index) const {
    return GetQuizBlock() ? GetQuizBlock()->GetQuizzes()->GetItem(index) : nullptr;
}

Ptr<GUI::GUIDialogue> QuizBlockReference::GetCurrentGuiDialogue() {
    // The dialogue is held weakly and looked up again once it is gone. While it lives, changing
    // GUIDialogueId does not switch to another dialogue.
    if (!_dialogue) {
        _dialogue = GetEngineRoot()->GetConversationManager()->SearchGUIDialogue(GetGUIDialogueId());
    }
    if (!_dialogue) {
        throw ElementException(this, "Cannot find GUIDialogue with Id '{0}'", GetGUIDialogueId());
    }
    return _dialogue;
}

Ptr<Collections::QuizBlockReferenceCollection> QuizBlockReference::GetParentQuizBlockReferenceCollection() const {
    const auto collection = GetParent<Collections::QuizBlockReferenceCollection>();
    if (!collection) {
        throw ElementException(this, "Cannot find parent QuizBlockCollection for QuizBlock with Id '{0}'", GetId());
    }
    return collection;
}

void QuizBlockReference::LoadQuizBlock(Ptr<QuizBlock> block) {
    // Setting the property runs OnQuizBlockChanged, which copies the block's settings and adds it
    // to the shared collection. A null block clears the property and skips the marking below.
    SetProtected(QuizBlockProperty, block);
    if (block && !GetExternalQuizBlockPath().empty()) {
        Core::AttachedProperties::IsExternal.SetValue(*block, true);
    }
}

void QuizBlockReference::LoadFromXml(const XmlElement& element) {
    const auto model = Core::Deserializer<Model::QuizBlockModel>::GetObjectFromXML(element);
    // The new block gets the shared block collection as its parent; OnQuizBlockChanged then adds
    // it there if it is not yet contained.
    SetProtected(QuizBlockProperty,
                 Make<QuizBlock>(*model, GetParentQuizBlockReferenceCollection()->GetQuizBlockCollection()));
}

void QuizBlockReference::Activate() {
    Super::Activate();
    // A completed reference does not claim the current block id or open a quiz. It still passes
    // through the setup below, and StartNextQuiz then sends it straight to CompleteQuizBlock.
    if (IsCompleted()) {
        DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                Format("Trying to activate a completed quizblock {0}, please check XML", GetId()));
    } else {
        const auto references = GetParentQuizBlockReferenceCollection();
        references->SetCurrentQuizBlockId(GetId());
        references->SetCurrentQuizBlockTotalQuiz(GetQuizCount());
        ShowFirstUnansweredQuiz();
    }

    GUI::GUIDialogue& dialogue = *GetCurrentGuiDialogue();
    // Subscribed only after the first quiz has been opened, so that opening it does not advance
    // the index; StartNextQuiz below does that once.
    dialogue.OnNextConversation += {this, &QuizBlockReference::OnNextConversation};
    dialogue.SetTimeLimit(GetTimeLimit());
    // A timeout ends the whole block, not just the quiz at hand.
    dialogue.OnTimeOut += {this, &QuizBlockReference::SkipQuizBlock};
    dialogue.SetCanSkipQuizBlock(CanSkip());
    GetEngineRoot()->GetAnalyticsManager()->GetSimState()->SendQuizBlockStateSignal(GetId());
    StartNextQuiz();
}

// Leaves the index one short of the quiz it opens, for StartNextQuiz to make up. If only the first
// of three quizzes is answered, the index goes from -1 to 0, quiz 1 opens, and StartNextQuiz sets
// 1. If all three are answered, the index stops at 2, nothing opens, and the step to 3 completes
// the block.
void QuizBlockReference::ShowFirstUnansweredQuiz() {
    while (const Ptr<MultipleChoiceQuiz> next = GetQuiz(GetCurrentQuizIndex() + 1)) {
        if (!next->GetQuizHasBeenAnswered()) {
            GetEngineRoot()->GetConversationManager()->StartConversation(GetGUIDialogueId(), next->GetId(), "", false,
                                                                         nullptr, true);
            return;
        }
        SetCurrentQuizIndex(GetCurrentQuizIndex() + 1);
    }
}

void QuizBlockReference::Deactivate() {
    GUI::GUIDialogue& dialogue = *GetCurrentGuiDialogue();
    // Skipping and the time limit are settings of the dialogue, which can serve other
    // conversations, so they are reset here.
    dialogue.SetCanSkipQuizBlock(false);
    dialogue.OnTimeOut -= {this, &QuizBlockReference::SkipQuizBlock};
    dialogue.SetTimeLimit(0);
    dialogue.OnNextConversation -= {this, &QuizBlockReference::OnNextConversation};
    // When another reference ousts this one, the id is already the other's.
    if (const auto references = GetParentQuizBlockReferenceCollection();
        references->GetCurrentQuizBlockId() == GetId()) {
        references->SetCurrentQuizBlockId(std::nullopt);
    }
    GetEngineRoot()->GetAnalyticsManager()->GetSimState()->SendQuizBlockStateSignal(std::nullopt);
    Super::Deactivate();
}

void QuizBlockReference::Destroy() {
    // The learner may leave in the middle of a block. The dialogue is gone by then, and the block stays current.
    if (IsActive()) {
        Super::Deactivate();
    }
    // The block also belongs to the shared collection and can outlive this reference. A handler
    // left behind would let a later id change call into a destroyed object.
    if (const Ptr<QuizBlock> block = GetQuizBlock()) {
        block->RemoveHandler(IdProperty, {this, &QuizBlockReference::OnQuizBlockIdChanged});
    }
    Super::Destroy();
}

void QuizBlockReference::StartNextQuiz() {
    SetCurrentQuizIndex(GetCurrentQuizIndex() + 1);
    // IsCompleted is tested as well, so a finished reference ends here even if quizzes remain.
    if (GetCurrentQuizIndex() >= GetQuizCount() || IsCompleted()) {
        CompleteQuizBlock();
        return;
    }
    // The bounds check above guarantees a current quiz, which SendCurrentQuizSignal dereferences
    // without a test.
    SendCurrentQuizSignal();
    StartNextQuizAction(*GetEngineRoot(), *this);
}

void QuizBlockReference::SkipQuizBlock() {
    // StartNextQuiz adds one more, so with four quizzes the index goes to 4 and then 5, which
    // always lands in CompleteQuizBlock. Unanswered quizzes do not hold up completion.
    SetCurrentQuizIndex(GetQuizCount());
    StartNextQuiz();
}

void QuizBlockReference::SendCurrentQuizSignal() {
    GetEngineRoot()->GetAnalyticsManager()->GetSimState()->SendQuizStateSignal(GetId(), GetCurrentQuiz()->GetId());
}

void QuizBlockReference::CompleteQuizBlock() {
    IEngine& engine = *GetEngineRoot();
    // The quiz state is cleared before Deactivate clears the block state, so the inner level ends
    // first.
    engine.GetAnalyticsManager()->GetSimState()->SendQuizStateSignal(GetId(), std::nullopt);
    Deactivate();
    RunCompletedActions();
    // Without quizzes there is no conversation to wait for, so completion is immediate. Otherwise
    // IsCompleted is set only when the dialogue reports the end of the conversation.
    if (GetQuizCount() == 0) {
        SetIsCompleted(true);
    } else {
        GetCurrentGuiDialogue()->ConversationEnded += {this, &QuizBlockReference::OnConversationEnded};
    }

    if (engine.GetSetup()->IsPlayHistoryReplayMode()) {
        // In replay completion does not wait for the dialogue's event.
        FinishForReplay();
    } else if (engine.GetSetup()->IsPlayHistoryRecordMode()) {
        // This notification carries no id and comes in addition to the one from BroadcastClosed.
        engine.BroadcastNotification(Model::Enums::Notification::PopupClosed);
    }
}

void QuizBlockReference::RunCompletedActions() {
    const Ptr<Actions::CompositeAction> actions = GetCompletedActions();
    if (!actions) {
        BroadcastClosed();
        return;
    }
    if (!actions->IsActive()) {
        actions->Activate();
    }
    // Assigned rather than added, so a repeated run does not announce the closing twice, and set
    // before Invoke so that actions finishing at once are not missed.
    actions->Completed = {this, &QuizBlockReference::BroadcastClosed};
    actions->Invoke();
}

void QuizBlockReference::BroadcastClosed() {
    GetEngineRoot()->BroadcastNotification(Model::Enums::Notification::PopupClosed, GetId());
}

void QuizBlockReference::FinishForReplay() {
    // Called directly, it removes the subscription made in CompleteQuizBlock and marks the
    // reference completed.
    OnConversationEnded();
    if (GetCurrentGuiDialogue()->IsQuiz()) {
        GetCurrentGuiDialogue()->BroadcastPopupClosed();
    }
    ShrinkIdleKivtab(GetEngineRoot()->GetPlayer());
}

void QuizBlockReference::OnQuizBlockChanged(Ptr<QuizBlock> oldBlock, Ptr<QuizBlock> newBlock) {
    if (newBlock) {
        // The block's values overwrite those on the reference: a limit of 30 set earlier becomes 0
        // if the block has none. To override them, set them after loading.
        SetTimeLimit(newBlock->GetTimeLimit());
        SetCanSkip(newBlock->CanSkip());
        // The same block may already be in the collection, for instance when it was loaded there
        // before; the test avoids a duplicate.
        if (const auto blocks = GetParentQuizBlockReferenceCollection()->GetQuizBlockCollection();
            !blocks->Contains(newBlock)) {
            blocks->Add(newBlock);
        }
        // Later changes of the block's id are carried over, so the reference keeps answering to
        // the same id as its block.
        newBlock->AddHandler(IdProperty, {this, &QuizBlockReference::OnQuizBlockIdChanged});
    }
    if (oldBlock) {
        oldBlock->RemoveHandler(IdProperty, {this, &QuizBlockReference::OnQuizBlockIdChanged});
    }
}

void QuizBlockReference::OnCurrentQuizIndexChanged(int index) {
    // The mirrored value can lie outside the quiz range, such as the quiz count after a normal end
    // or one more after a skip.
    GetParentQuizBlockReferenceCollection()->SetCurrentQuizBlockQuizIndex(index);
}

void QuizBlockReference::OnNextConversation(const std::string& conversationId) {
    // A conversation id that differs from the dialogue's last one means progress: at index 0 of
    // three, the index becomes 1. The same id is a repeat, so the index stays and only the signal
    // is sent again, provided there is a current quiz.
    if (GetCurrentGuiDialogue()->GetLastConversationId() != conversationId) {
        StartNextQuiz();
    } else if (GetCurrentQuiz()) {
        SendCurrentQuizSignal();
    }
}

void QuizBlockReference::OnConversationEnded() {
    // Unsubscribes first, so later conversations in the same dialogue do not reach this reference.
    GetCurrentGuiDialogue()->ConversationEnded -= {this, &QuizBlockReference::OnConversationEnded};
    SetIsCompleted(true);
}

} // namespace Zemra::Zarar::ViewModels
