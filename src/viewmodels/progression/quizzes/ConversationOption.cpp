/*
 * Turns one conversation option into a clickable view model and carries out the learner's choice.
 * While active, it follows its own bullet and correctness and the conversation manager's setting
 * for showing correct answers, and refreshes the sentence display when they change. A choice runs
 * through NextConversation, which records it, informs the dialogue, then restarts the triggers and
 * invokes the actions. The dialogue is reached through the parent, so the option must sit in a
 * Conversation that has its dialogue set.
 */
#include "viewmodels/progression/quizzes/ConversationOption.h"

#include "engine/analytics/IAnalyticsEventManager.h"
#include "engine/managers/ClickCounter.h"
#include "engine/managers/ConversationManager.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "foundation/scheduling/Command.h"
#include "model/actions/ActionModel.h"
#include "model/progression/ConversationModels.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"

namespace Zemra::Zarar::ViewModels {

const Property<bool> ConversationOption::IsCorrectAnswerProperty{{.Flags = Flag::EditorChangeable}};
const Property<std::string> ConversationOption::NextConvIdProperty{{.Flags = Flag::EditorChangeable}};
const Property<bool> ConversationOption::IsClickableProperty{{.Default = true}};
const Property<Ref<Actions::CompositeAction>> ConversationOption::ActionsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<std::string> ConversationOption::BulletProperty{{.Flags = Flag::NonPersistent | Flag::Internal}};
const Property<bool> ConversationOption::IsCorrectAnswerShownProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void ConversationOption::Describe(TypeBuilder<ConversationOption>& type) {
    type.Implements<Interfaces::IContextElement>();
    type.Property("IsCorrectAnswer", IsCorrectAnswerProperty)
        .Property("NextConvId", NextConvIdProperty)
        .Property("IsClickable", IsClickableProperty)
        .Property("Actions", ActionsProperty)
        .Property("Bullet", BulletProperty)
        .Property("IsCorrectAnswerShown", IsCorrectAnswerShownProperty)
        .Member("Index", &ConversationOption::GetIndex)
        .Member("AllowSendAnswerData", &ConversationOption::GetAllowSendAnswerData)
        .Member("CurrentGUIDialogue", &ConversationOption::GetCurrentGUIDialogue)
        .Member("NextConversationCommand", &ConversationOption::_nextConversationCommand)
        .Method("NextConversation", &ConversationOption::NextConversation);
}

void ConversationOption::Init(Model::ConversationOptionModel& model, Ptr<IViewModel> parent, int index) {
    Super::Init(model, parent);
    _index = index;
    // The command and the exposed method share one handler, so a choice has the same effects
    // whichever of the two is used.
    _nextConversationCommand = Core::Command::Create({this, &ConversationOption::NextConversation});
    // Actions are optional, which is why the methods below test GetActions() for null.
    SynchronizeWithNullableModel(ActionsProperty, false);
}

Ptr<GUI::GUIDialogue> ConversationOption::GetCurrentGUIDialogue() const {
    // A parent that is not a Conversation already throws in this cast; the check below covers a
    // Conversation without a dialogue.
    const auto dialogue = CastOrThrow<GUI::Dialogue::Conversation>(GetParent()).GetCurrentGUIDialogue();
    if (!dialogue) {
        throw PlatformException("Inaccesible property CurrentGUIDialogue. No GUIDialogue defined for option {0}.",
                                GetId());
    }
    return dialogue;
}

std::string ConversationOption::GetSentencePrefix() const {
    // With the bullet "a) ", a correct answer that is being shown yields "[b][i]a) ", and any
    // other option just "a) ".
    return std::string(IsCorrectAnswerShown() ? CorrectAnswerPrefix : "") + GetBullet();
}

void ConversationOption::Activate() {
    Super::Activate();
    UpdateSentenceDisplay();
    // Both display handlers are attached before UpdateIsCorrectAnswerShown runs, so a change made
    // by that call refreshes the sentence that was set up above.
    AddHandler(BulletProperty, {this, &ConversationOption::UpdateSentenceDisplay});
    AddHandler(IsCorrectAnswerShownProperty, {this, &ConversationOption::UpdateSentenceDisplay});
    UpdateIsCorrectAnswerShown();
    AddHandler(IsCorrectAnswerProperty, {this, &ConversationOption::UpdateIsCorrectAnswerShown});
    // The manager's setting can change while the option is active, and it affects the result as
    // much as the option's own property does.
    GetEngineRoot()->GetConversationManager()->AddHandler(Core::ConversationManager::IsCorrectAnswerShownProperty,
                                                          {this, &ConversationOption::UpdateIsCorrectAnswerShown});
    if (GetActions() && !GetActions()->IsActive()) {
        GetActions()->Activate();
    }
}

// Removes the four handlers that Activate added. A handler added there needs its counterpart here,
// or it would outlast the activation.
void ConversationOption::Deactivate() {
    RemoveHandler(BulletProperty, {this, &ConversationOption::UpdateSentenceDisplay});
    RemoveHandler(IsCorrectAnswerShownProperty, {this, &ConversationOption::UpdateSentenceDisplay});
    RemoveHandler(IsCorrectAnswerProperty, {this, &ConversationOption::UpdateIsCorrectAnswerShown});
    GetEngineRoot()->GetConversationManager()->RemoveHandler(Core::ConversationManager::IsCorrectAnswerShownProperty,
                                                             {this, &ConversationOption::UpdateIsCorrectAnswerShown});
    if (GetActions() && GetActions()->IsActive()) {
        GetActions()->Deactivate();
    }
    Super::Deactivate();
}

void ConversationOption::NextConversation() {
    const IEngine& engine = *GetEngineRoot();
    GUI::GUIDialogue& dialogue = *GetCurrentGUIDialogue();
    if (!dialogue.IsQuiz()) {
        engine.GetAnalyticsManager()->GetSimEvent()->SendConversationOption(*this);
    }
    engine.GetPlayHistoryRecorder()->RecordClick(*this);
    engine.GetClickCounter()->IncreaseElementClicks();
    // Index 0 is the question line. Choosing it is still recorded and still runs triggers and
    // actions, but the dialogue is not told of an answer.
    if (_index > 0) {
        dialogue.OptionClicked(*this);
    }
    // An option can be chosen again, as a wrong answer or in a conversation that is shown twice.
    if (const auto triggers = GetTriggers()) {
        if (triggers->IsActive()) {
            triggers->Deactivate();
        }
        triggers->Activate();
    }
    if (const auto actions = GetActions()) {
        // Unlike the triggers, actions that are already active are not restarted, only invoked
        // again.
        if (!actions->IsActive()) {
            actions->Activate();
        }
        actions->Invoke();
    }
}

void ConversationOption::ParentChangedHandler(Ptr<IViewModel> oldParent, Ptr<IViewModel> newParent) {
    Super::ParentChangedHandler(oldParent, newParent);
    if (newParent) {
        // This can switch clickability off but never on: an unclickable option stays so, and a
        // clickable one becomes unclickable if the dialogue's last quiz has been answered. The
        // lookup throws when the new parent has no dialogue, so the parent needs one before it
        // receives options.
        SetIsClickable(IsClickable() && !GetCurrentGUIDialogue()->GetLastQuizHasBeenAnswered());
    }
}

void ConversationOption::UpdateIsCorrectAnswerShown() {
    // Both conditions must hold, so a wrong answer stays unmarked even while the manager shows
    // correct answers.
    SetProtected(IsCorrectAnswerShownProperty,
                 IsCorrectAnswer() && GetEngineRoot()->GetConversationManager()->IsCorrectAnswerShown());
}

} // namespace Zemra::Zarar::ViewModels
