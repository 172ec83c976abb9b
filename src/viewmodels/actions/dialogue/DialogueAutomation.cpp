/*
 * Plays the learner's part in a dialogue by finding buttons and clicking them. ChooseOption takes
 * the button from the row of its option and tries again with each update until it has clicked or
 * its time is up. AnswerQuiz turns right or wrong into a row index and drives an inner
 * ChooseOption with it. EndQuiz searches the widgets of the dialogue for the button that carries
 * the next command. What cannot be found is reported by an exception.
 */
#include "viewmodels/actions/dialogue/DialogueAutomation.h"

#include <deque>

#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "engine/services/IPlayHistoryClicker.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "foundation/logging/DebugHelper.h"
#include "model/actions/DialogueActionModels.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/dialogue/IDialogueContent.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"

namespace Zemra::Zarar::ViewModels::Actions {

namespace {

// Must equal the command of the button exactly, or EndQuiz finds nothing and throws.
constexpr std::string_view NextCommandName = "NextConversationCommand";

// Looks at direct children only, so a button inside a further panel of the row is not found.
Ptr<GUI::GUIButton> FindButtonInRow(const GUI::GUIPanel& row) {
    for (const Ptr<GUIBase> child : *row.GetGUIChildren()) {
        if (const auto button = Cast<GUI::GUIButton>(child)) {
            return button;
        }
    }
    return nullptr;
}

/// The one that lies least deep.
Ptr<GUI::GUIButton> FindNextButton(GUI::GUIDialogue& dialogue) {
    // Searches level by level: the front widget is examined, its children join the back of the
    // queue, and then it is removed. A button directly in the dialogue is thus found before one
    // inside a panel, even if the panel comes first.
    for (std::deque<Ptr<GUIBase>> widgets{dialogue}; !widgets.empty(); widgets.pop_front()) {
        if (const auto button = Cast<GUI::GUIButton>(widgets.front());
            button && button->GetCommand() == NextCommandName) {
            return button;
        }
        if (const auto panel = Cast<GUI::GUIPanel>(widgets.front())) {
            widgets.insert(widgets.end(), panel->GetGUIChildren()->begin(), panel->GetGUIChildren()->end());
        }
    }
    return nullptr;
}

// With a clicker, the callback is handed over along with the click. Without one, the button is
// clicked directly and the callback runs before this returns.
void ClickForLearner(const IEngine& engine, GUI::GUIButton& button, const Callback& onFinished) {
    if (const auto clicker = engine.GetPlayHistoryRecorder()->GetPlayHistoryClicker()) {
        clicker->Click(button, Model::HandType::Unknown, onFinished, false);
    } else {
        button.OnGameObjectClick(Model::HandType::Unknown, false);
        onFinished();
    }
}

} // namespace

const Property<int> ChooseOption::OptionIndexProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> ChooseOption::TargetProperty{
    {.Default = "", .Flags = Flag::EditorChangeable | Flag::Internal}};

void ChooseOption::Describe(TypeBuilder<ChooseOption>& type) {
    type.Property("OptionIndex", OptionIndexProperty).Property("Target", TargetProperty);
}

std::string ChooseOption::GetInfo() const {
    return Format(InfoFormat, GetOptionIndex(), GetId());
}

// Throws and does not return null, so callers may dereference the result. Both checks come before
// the caller asks for visibility, so a missing or childless dialogue fails at once and is not
// tried again.
Ptr<GUI::GUIDialogue> ChooseOption::GetGUIDialogue() const {
    const auto dialogue = GetEngineRoot()->GetConversationManager()->SearchGUIDialogue(GetGUIDialogueId());
    if (!dialogue) {
        throw ElementException(this, "Failed to click option, Conversation({0}) was not found", GetGUIDialogueId());
    }
    if (dialogue->GetGUIChildren()->IsEmpty()) {
        throw ElementException(this, "Failed to click option because no children was found in {0}", dialogue->GetId());
    }
    return dialogue;
}

Ptr<GUI::GUIButton> ChooseOption::FindOptionButton(const GUI::GUIDialogue& dialogue) const {
    for (const Ptr<GUIBase> child : *dialogue.GetGUIChildren()) {
        const auto table = Cast<GUI::GUITable>(child);
        // The option index is the row index as it stands, so 2 means the second option. Children
        // that are not tables, and tables that give no row for the index, are passed over.
        const Ptr<GUI::GUIPanel> row = table ? table->GetItems()->GetItem(GetOptionIndex()) : nullptr;
        if (const Ptr<GUI::GUIButton> button = row ? FindButtonInRow(*row) : nullptr) {
            return button;
        }
    }
    return nullptr;
}

bool ChooseOption::FindOptionButtonAndClick(double deltaTime) {
    const GUI::GUIDialogue& dialogue = *GetGUIDialogue();
    // Returns before the countdown below, so time spent hidden is not charged.
    if (!dialogue.IsVisible()) {
        return false;
    }
    if (const Ptr<GUI::GUIButton> button = FindOptionButton(dialogue)) {
        ClickForLearner(*GetEngineRoot(), *button, ClickFinishedAction);
        // Refilled, so that the next use of this action has the full time again.
        _remainingTime = SecondsToFindButton;
        // Completes once the click has been handed over, without waiting for ClickFinishedAction
        // to be called.
        Complete();
        return true;
    }
    DebugHelper::LogWarning(
        LogCategory::ContentOrArt,
        Format("Failed to click Option {0} in conversation {1}, retrying", GetOptionIndex(), dialogue.GetId()));
    _remainingTime -= deltaTime;
    // InvokeImmediately passes 0, which takes off no time and cannot raise the time-out. With
    // steps of 2 seconds the rest goes from 5 to 3, 1 and -1, so the third failed attempt throws.
    if (deltaTime > 0 && _remainingTime <= 0) {
        ThrowButtonNotFound(dialogue);
    }
    return false;
}

void ChooseOption::ThrowButtonNotFound(const GUI::GUIDialogue& dialogue) const {
    const auto body = dialogue.GetDialogueBody();
    throw ElementException(
        this, "Failed to click Option {0} in dialogue {1}{2}, because button was not found : DialogueBody {3}",
        GetOptionIndex(), dialogue.GetId(),
        QuizblockToAnswerId.empty() ? "" : " for conversation " + QuizblockToAnswerId, body ? body->GetId() : "Empty");
}

const Property<bool> AnswerQuiz::IsCorrectAnswerProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void AnswerQuiz::Describe(TypeBuilder<AnswerQuiz>& type) {
    type.Property("IsCorrectAnswer", IsCorrectAnswerProperty);
}

void AnswerQuiz::Activate() {
    // Kept for FindOptionIndex, which reads the options later, at invocation. The id is used as it
    // stands; no default is filled in as EndQuiz does.
    _dialogue = GetEngineRoot()->GetConversationManager()->SearchGUIDialogue(GetGUIDialogueId());
    if (!_dialogue) {
        throw PlatformException("Failed to active AnswerQuiz for {0} dialog. The dialog could not be found.",
                                GetGUIDialogueId());
    }
    Super::Activate();
}

// A button that has not appeared yet is tried again in each step, so that a quiz nobody answered never counts as
// answered.
void AnswerQuiz::DoInvoke() {
    // Made anew for each invocation, because the index depends on the options that the dialogue
    // holds at that moment. If none fits, this throws before the base is invoked.
    _choice = CreateChoice();
    Super::DoInvoke();
    // The base call may already have ended the action, hence the check. If this first attempt
    // fails, InternalUpdate makes the later ones.
    if (IsRunning() && _choice->InvokeImmediately()) {
        Complete();
    }
}

void AnswerQuiz::InternalUpdate(double deltaTime) {
    // The inner choice is activated but not invoked, so its countdown runs on the time passed in
    // here, and its time-out exception comes out of this call.
    if (_choice->FindOptionButtonAndClick(deltaTime)) {
        Complete();
    }
}

int AnswerQuiz::FindOptionIndex() const {
    const auto options = _dialogue->GetOptions();
    // Starts at 1 to pass over the question, which keeps the index in step with the rows of
    // ChooseOption. For a question, a wrong and a right option, asking for the right one gives 2
    // and for a wrong one 1.
    for (int index = 1; index < options->GetCount(); ++index) {
        if (options->GetItem(index)->IsCorrectAnswer() == IsCorrectAnswer()) {
            return index;
        }
    }
    throw PlatformException(
        "Failed to answer quiz for {0} dialog. No option with IsCorrectAnswer={1} could not be found.",
        GetGUIDialogueId(), IsCorrectAnswer());
}

Ref<ChooseOption> AnswerQuiz::CreateChoice() {
    const int index = FindOptionIndex();
    const auto choice = Make<ChooseOption>(*Make<Model::Actions::ChooseOptionModel>(), GetEngineRoot());
    // The model is blank, so the dialogue and the index must be set here, before activation.
    choice->SetGUIDialogueId(GetGUIDialogueId());
    choice->SetOptionIndex(index);
    choice->Activate();
    return choice;
}

void EndQuiz::Activate() {
    UseDefaultDialogueUnlessNamed();
    Super::Activate();
}

void EndQuiz::DoInvoke() {
    const Ptr<GUI::GUIDialogue> dialogue = LookUpDialogue();
    if (!dialogue) {
        throw PlatformException("Failed to end conversation for {0} dialog. The dialog could not be found.",
                                GetGUIDialogueId());
    }
    const Ptr<GUI::GUIButton> button = FindNextButton(*dialogue);
    if (!button) {
        throw PlatformException(
            "Failed to end conversation for {0} dialog. A button for command {1} could not be found.",
            GetGUIDialogueId(), NextCommandName);
    }
    // Comes after both searches, so a missing dialogue or button throws before the base is
    // invoked.
    Super::DoInvoke();
    // Clicks the button directly and does not go through ClickForLearner, so a play history
    // clicker takes no part even if there is one.
    button->OnGameObjectClick(Model::HandType::Unknown, false);
    Complete();
}

} // namespace Zemra::Zarar::ViewModels::Actions
