/*
 * Starts conversations and quiz blocks, and completes when a matching notification arrives.
 * DoInvoke subscribes to the engine's notifications before it calls the virtual InvokeStart, so an
 * announcement made during the start is not missed. OnNotification filters by kind and by
 * parameter and then calls Finish, which unsubscribes and completes. StartConversation hands the
 * opening to a separate OpenConversation and, with Wait, stays until a popup closes.
 * StartQuizBlock activates a block instead and matches on the ids of that block and its current
 * quiz.
 */
#include "viewmodels/actions/dialogue/ConversationActions.h"

#include "content/documents/IQuizBlockLoader.h"
#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "foundation/logging/DebugHelper.h"
#include "model/actions/DialogueActionModels.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/dialogue/DialogueActions.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/actions/triggers/ConditionTriggers.h"
#include "viewmodels/actions/triggers/EventTrigger.h"
#include "viewmodels/actions/values/ActionTargets.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/dialogue/MultipleChoiceQuiz.h"
#include "viewmodels/progression/quizzes/QuizBlockReference.h"
#include "viewmodels/scene/elements/Element.h"

namespace Zemra::Zarar::ViewModels::Actions {

namespace {

void WarnOfOverriding(const GUI::GUIDialogue& dialogue, const std::string& conversationId) {
    DebugHelper::LogWarning(LogCategory::ContentOrArt,
                            Format("Overriding conversation in {0}:{1}, with {2}\nThis sometimes break play history.",
                                   dialogue.GetId(), dialogue.GetConversationId(), conversationId));
}

} // namespace

const Property<Weak<GUI::Dialogue::Conversation>> OpenConversation::ConversationProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> OpenConversation::ConversationSentenceProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<bool> OpenConversation::IsMutedProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<bool> OpenConversation::AllowAutoContinueProperty{
    {.Default = true, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> OpenConversation::GUIDialogueIdProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void OpenConversation::Describe(TypeBuilder<OpenConversation>& type) {
    type.Property("Conversation", ConversationProperty)
        .Property("ConversationSentence", ConversationSentenceProperty)
        .Property("IsMuted", IsMutedProperty)
        .Property("AllowAutoContinue", AllowAutoContinueProperty)
        .Property("GUIDialogueId", GUIDialogueIdProperty);
}

std::string OpenConversation::GetInfoFor(std::string_view verb) const {
    const std::string name = GetConversation() ? GetConversation()->GetId() : GetConversationSentence();
    return Format("{0} Conversation {1} in {2}, {3}", verb, name, GetGUIDialogueId(), GetId());
}

// Climbs past nested actions to the first ancestor that is not an action. The runtime type is
// compared exactly, so a type derived from AutoTrigger does not count. For an AutoTrigger that
// holds an action that holds this one, the walk passes the middle action and gives true.
bool OpenConversation::IsInvokedFromAutoTrigger() const {
    Ptr<IViewModel> ancestor = GetParent();
    while (Is<Action>(ancestor)) {
        ancestor = ancestor->GetParent();
    }
    return ancestor && &ancestor->AsDependencyObject().RuntimeType() == &TypeOf<Triggers::AutoTrigger>();
}

// In a chain where A leads to B, A does not qualify, because its next id is B; B qualifies once
// its id is among the shown conversations.
bool OpenConversation::IsLastConversationShown(const GUI::Dialogue::Conversation& conversation) const {
    return conversation.GetNextConvId().empty() &&
           std::ranges::count(GetEngineRoot()->GetConversationManager()->GetShownConversations(),
                              conversation.GetId()) > 0;
}

void OpenConversation::DoInvoke() {
    // Calls Action directly, so whatever AsyncAction does in its own DoInvoke is passed over.
    Action::DoInvoke();
    Listen();
    InvokeStart();
}

void OpenConversation::InvokeStart() {
    const IEngine& engine = *GetEngineRoot();
    Interfaces::IConversationManager& conversations = *engine.GetConversationManager();
    const std::string conversationId = GetConversation() ? GetConversation()->GetId() : "";
    const std::string dialogueId = GetDialogueIdOrDefault(engine, GetGUIDialogueId());
    // With no id, not even a default one, the search is skipped and the pointer stays null;
    // completion is then left to the notification.
    const Ptr<GUI::GUIDialogue> dialogue = dialogueId.empty() ? nullptr : conversations.SearchGUIDialogue(dialogueId);

    conversations.SetIsWaiting(true);
    // Asked before the start, while visibility still tells whether another conversation is about
    // to be replaced.
    if (engine.GetSetup()->IsPlayHistoryReplayMode() && dialogue && dialogue->IsVisible()) {
        WarnOfOverriding(*dialogue, conversationId);
    }
    conversations.StartConversation(dialogueId, conversationId, GetConversationSentence(), IsMuted(),
                                    FindTargetElement(), GetAllowAutoContinue());
    // A dialogue that was open already announces nothing.
    if (dialogue && dialogue->IsVisible()) {
        Finish();
    }
}

// From an AutoTrigger the target is the element that contains this action. Otherwise it is the
// drop target of the enclosing event trigger, or null when there is no such trigger.
Ptr<Element> OpenConversation::FindTargetElement() const {
    if (IsInvokedFromAutoTrigger()) {
        return GetParentElement();
    }
    const auto trigger = GetParent<Triggers::EventTrigger>();
    return trigger ? Cast<Element>(trigger->GetDropTarget()) : nullptr;
}

bool OpenConversation::CheckNotification(Notification notification, const std::string&) const {
    return notification == Notification::PopupOpened;
}

void OpenConversation::OnNotification(Notification notification, const std::string& parameter) {
    if (CheckNotification(notification, parameter) && IsAwaited(parameter)) {
        Finish();
    }
}

// A popup that announces itself without a parameter matches whichever of the three is unset.
bool OpenConversation::IsAwaited(const std::string& parameter) const {
    if (parameter == GetParameter() || parameter == GetConversationSentence() || parameter == GetGUIDialogueId()) {
        return true;
    }
    // Failing a direct match, the parameter is taken as a conversation id. That need not be the
    // conversation of this action: the last one of any chain that has been shown will do.
    const auto conversation = GetEngineRoot()->GetConversationManager()->GetConversation(parameter);
    return conversation && (IsLastConversationShown(*conversation) || IsOwnBareSentence(*conversation));
}

// A bare sentence is shown as a conversation of its own with a generated id, which the list of shown conversations
// leaves out; it ends under that id.
bool OpenConversation::IsOwnBareSentence(const GUI::Dialogue::Conversation& conversation) const {
    return !GetConversation() && !GetConversationSentence().empty() &&
           conversation.GetSentence() == GetConversationSentence() && conversation.GetNextConvId().empty();
}

// Earlier subscriptions are removed first, so that invoking or resuming again leaves one handler
// and not two.
void OpenConversation::Listen() {
    GetEngineRoot()->Notification.RemoveAllOf(*this);
    GetEngineRoot()->Notification += {this, &OpenConversation::OnNotification};
}

// Can be reached twice for one start, by a notification and again by the visibility check in
// InvokeStart; the running check keeps Complete from being called on an action that has already
// ended. Unsubscribing comes first, so that notifications raised by the completion do not lead
// back here.
void OpenConversation::Finish() {
    GetEngineRoot()->Notification.RemoveAllOf(*this);
    if (IsRunning()) {
        Complete();
    }
}

const Property<bool> StartConversation::WaitProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void StartConversation::Describe(TypeBuilder<StartConversation>& type) {
    type.Property("Wait", WaitProperty);
}

// The dialogue comes back from a saved game with its conversation, so the end is still to come.
bool StartConversation::TryResume() {
    if (GetWait()) {
        // Renews the subscription and starts nothing, since starting again would replace the
        // restored conversation.
        Listen();
    }
    return GetWait();
}

void StartConversation::DoInvoke() {
    Super::DoInvoke();
    // The base has subscribed and started by now. Without Wait the subscription is dropped at
    // once, and the action completes whether or not the opening has finished.
    if (!GetWait()) {
        Finish();
    }
}

// Closings without a parameter are turned away here, because IsAwaited would match the empty text
// with any field that is unset.
bool StartConversation::CheckNotification(Notification notification, const std::string& parameter) const {
    return notification == Notification::PopupClosed && !parameter.empty();
}

// The opening is an action of its own, because play histories record it as one.
void StartConversation::InvokeStart() {
    // Finished openings are dropped at the next start, not when they finish. One that still waits
    // for its popup stays in the list, which keeps it alive.
    std::erase_if(_openings, [](const Ref<OpenConversation>& opening) { return !opening->IsRunning(); });
    const auto model = GetModel<Model::Actions::OpenConversationModel>().CreateNewModel();
    // Gets the parent of this action, not the action itself, so that its search for a trigger
    // climbs from the same place.
    const auto opening = Make<OpenConversation>(*model, GetParent());
    _openings.push_back(opening);
    opening->Activate();
    opening->Invoke();
}

const Property<Weak<QuizBlockReference>> StartQuizBlock::TargetQuizBlockProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable | Flag::Internal}};

void StartQuizBlock::Describe(TypeBuilder<StartQuizBlock>& type) {
    type.Property("TargetQuizBlock", TargetQuizBlockProperty);
}

bool StartQuizBlock::HasCurrentQuizBeenAnswered(const QuizBlockReference& block, std::string_view quizId) {
    const auto quiz = block.GetCurrentQuiz();
    return quiz && quiz->GetId() == quizId && quiz->GetQuizHasBeenAnswered();
}

void StartQuizBlock::ActivateQuizBlock() {
    const Ptr<QuizBlockReference> target = GetTargetQuizBlock();
    if (!target) {
        // Quotes the authored text, because the property holds no object whose id could be shown.
        throw ElementException(this,
                               "StartQuizBlock: The target with Id '{0}' either does not exist or not a quiz block",
                               GetAuthoredText(*this, TargetQuizBlockProperty));
    }
    // A resumed game has started the block again before the task that started it does.
    if (target->IsActive()) {
        return;
    }
    // A block without a learning goal is activated directly; one with a goal is handed to the
    // loader and not activated here.
    if (target->GetLearningGoal().empty()) {
        target->Activate();
    } else {
        GetEngineRoot()->GetQuizBlockLoader()->GetQuizBlocks(*target);
    }
}

void StartQuizBlock::OnLoad() {
    Super::OnLoad();
    BindUnlessAuthored(*this, TargetQuizBlockProperty);
}

// Replaces the base version entirely, so no OpenConversation is made. The remembered learning goal
// is cleared before the block starts, so that clearing cannot wipe out anything the start itself
// records.
void StartQuizBlock::InvokeStart() {
    if (const auto loader = GetEngineRoot()->GetQuizBlockLoader()) {
        loader->LastActivatedLearningGoal.clear();
    }
    ActivateQuizBlock();
}

// Replaces the matching of the base, so the end of an ordinary conversation does not finish this
// action. For a block "b1" whose current quiz is "q3", a closing that names "b1" counts at once,
// while one that names "q3" counts only when that quiz has been answered.
void StartQuizBlock::OnNotification(Notification notification, const std::string& parameter) {
    const Ptr<QuizBlockReference> target = GetTargetQuizBlock();
    if (CheckNotification(notification, parameter) && target &&
        (parameter == target->GetId() || HasCurrentQuizBeenAnswered(*target, parameter))) {
        Finish();
    }
}

} // namespace Zemra::Zarar::ViewModels::Actions
