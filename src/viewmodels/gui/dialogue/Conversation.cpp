/*
 * Fills the dialogue popup with one conversation and leads on to the next. The popup sets itself
 * on the conversation, activates it and calls UpdateConversation, which gives it the rows, the
 * sentence and the button states. A clicked option goes back to the popup's NextConversation,
 * which settles the id that follows and calls NextConversation here; that ends the showing, with
 * its triggers, before the manager starts the successor. Both sides depend on the link
 * CurrentGUIDialogue, which must be set before UpdateConversation, NextConversation or
 * SetExploreButtonVisibility runs.
 */
#include "viewmodels/gui/dialogue/Conversation.h"

#include "core/attached/AttachedProperties.h"
#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/Command.h"
#include "foundation/text/StringExtensions.h"
#include "localization/labels/ConversationLabel.h"
#include "model/progression/ConversationModels.h"
#include "settings/ISetup.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::ViewModels::GUI::Dialogue {

// Setting null stores an empty collection instead, so that UpdateConversation and BuildRows can
// use GetOptions without a null check.
const Property<Ref<BaseCollection<ConversationOption>>> Conversation::OptionsProperty{
    {.Flags = Flag::Internal | Flag::NonPersistentOnPurpose, .Coerce = &Conversation::CoerceOptions}};
// The popup decides from its own copy of this id whether to close, so a change made during the
// showing has to reach it through RefreshDialogue.
const Property<std::string> Conversation::NextConvIdProperty{
    {.Flags = Flag::Internal | Flag::EditorChangeable, .Changed = &Conversation::RefreshDialogue}};
const Property<std::optional<std::string>> Conversation::PreviousQuizIdProperty{
    {.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<std::optional<std::string>> Conversation::NextQuizIdProperty{
    {.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<std::string> Conversation::ReadMoreUrlProperty{
    {.Flags = Flag::Internal | Flag::EditorChangeable, .Changed = &Conversation::RefreshDialogue}};
const Property<std::string> Conversation::ImageIdProperty{
    {.Flags = Flag::Internal | Flag::EditorChangeable, .Changed = &Conversation::RefreshDialogue}};
const Property<std::optional<std::string>> Conversation::CurrentGUIDialogueIdProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal}};
// Weak, so that a conversation does not keep its popup alive.
const Property<Weak<GUIDialogue>> Conversation::CurrentGUIDialogueProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> Conversation::IsContinueProperty{{.Default = true, .Flags = Flag::Internal}};
const Property<bool> Conversation::IsViewTheoryClickedProperty{{.Flags = Flag::Internal}};
const Property<int> Conversation::AttemptCountProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> Conversation::IsExplorableProperty{
    {.Flags = Flag::Internal | Flag::EditorChangeable, .Changed = &Conversation::IsExplorableChangedHandler}};
const Property<bool> Conversation::IsMutedProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<std::string> Conversation::VoiceIdProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<bool> Conversation::VoiceOnceProperty{{.Flags = Flag::Internal | Flag::EditorChangeable}};
const Property<bool> Conversation::AllowSendAnswerDataProperty{
    {.Default = true,
     .Flags = Flag::NonPersistentOnPurpose,
     .Changed = &Conversation::PassAllowSendAnswerDataToOptions}};

void Conversation::Describe(TypeBuilder<Conversation>& type) {
    type.Implements<IDialogueContent>();
    type.Property("Options", OptionsProperty)
        .Property("NextConvId", NextConvIdProperty)
        .Property("PreviousQuizId", PreviousQuizIdProperty)
        .Property("NextQuizId", NextQuizIdProperty)
        .Property("ReadMoreUrl", ReadMoreUrlProperty)
        .Property("ImageId", ImageIdProperty)
        .Property("CurrentGUIDialogueId", CurrentGUIDialogueIdProperty)
        .Property("CurrentGUIDialogue", CurrentGUIDialogueProperty)
        .Property("IsContinue", IsContinueProperty)
        .Property("IsViewTheoryClicked", IsViewTheoryClickedProperty)
        .Property("AttemptCount", AttemptCountProperty)
        .Property("IsExplorable", IsExplorableProperty)
        .Property("IsMuted", IsMutedProperty)
        .Property("VoiceId", VoiceIdProperty)
        .Property("VoiceOnce", VoiceOnceProperty)
        .Property("AllowSendAnswerData", AllowSendAnswerDataProperty)
        .Member("ParentTaskId", &Conversation::GetParentTaskId)
        .Member("NextConversationCommand", &Conversation::_nextConversationCommand);
}

void Conversation::Init(Model::ConversationModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    _nextConversationCommand = Core::Command::Create<std::string>({this, &Conversation::NextConversation});
    int index = 0;
    // Options count from 1, because index 0 goes to the question row that BuildRows adds. The
    // lambda refers to the local index, so it may be called only until Init returns.
    const auto makeOption = [this, &index](Model::ConversationOptionModel& option, IViewModel&) {
        return Make<ConversationOption>(option, this, ++index);
    };
    SetOptions(model.Options ? BaseCollection<ConversationOption>::Create(model.Options, makeOption, this, true)
                             : Make<BaseCollection<ConversationOption>>(this, true));
}

std::string Conversation::GenerateBullet(int index) {
    const auto& bullets = Helpers::ConversationLabel::OptionBullets;
    if (index < 0 || index >= std::ssize(bullets)) {
        return "";
    }
    // Works on code points rather than bytes, so that a letter outside ASCII is not cut in half. A
    // label longer than two keeps its first and last character: "abc)" becomes "a)".
    std::u32string bullet = Text::ToCodePoints(Helpers::Extensions::StringExtensions::Localize(bullets[index]));
    if (bullet.size() > 2) {
        bullet = {bullet.front(), bullet.back()};
    }
    return Text::FromCodePoints(bullet);
}

// Relies on GUIDialogue::TakeAsBody having run just before: it sets the dialogue used here,
// without which the dereference fails, and copies the sentence to it.
void Conversation::UpdateConversation(bool updateLastConversation) {
    OnUpdateConversation();
    GUIDialogue& dialogue = *GetCurrentGUIDialogue();
    // The id recorded here is where GUIDialogue::CheckOpenedConversation picks up when the popup
    // is shown again with no conversation of its own.
    if (updateLastConversation) {
        dialogue.SetLastConversationId(GetId());
    }
    dialogue.UpdateOptions(BuildRows());
    // With options, BuildRows has already put the sentence in the first row, so the popup's
    // separate sentence is blanked.
    if (GetOptions()->HasItems()) {
        dialogue.SetSentence("");
    }
    // The submit button has to be set first, because NextButtonVisibility reads it back from the
    // dialogue.
    dialogue.SetSubmitButton(SubmitButtonVisibility());
    dialogue.SetNextButton(NextButtonVisibility());
    SetExploreButtonVisibility();
}

// Puts the sentence on top as a row that cannot be clicked, followed by the options. Letters count
// the clickable rows alone: options that are clickable, not clickable and clickable get "a)", no
// new bullet and "b)". Without options there are no rows at all, and the sentence stays in the
// popup's own property.
std::vector<Ref<ConversationOption>> Conversation::BuildRows() {
    if (GetOptions()->IsEmpty()) {
        return {};
    }
    // Made from an empty model for this one list and not added to the Options collection, so the
    // next showing builds a fresh one.
    const auto question = Make<ConversationOption>(*Make<Model::ConversationOptionModel>(), this, 0);
    question->SetSentence(GetSentence());
    question->SetIsClickable(false);

    std::vector<Ref<ConversationOption>> rows{question};
    int letter = 0;
    for (const Ptr<ConversationOption> option : GetOrderedOptions()) {
        if (option->IsClickable()) {
            option->SetBullet(GenerateBullet(letter++).append(IndentBetweenBulletAndSentence));
        }
        rows.emplace_back(option);
    }
    return rows;
}

void Conversation::OnUpdateConversation() {
    if (GetEngineRoot()->GetSetup()->IsDebugMode()) {
        DebugHelper::LogFormat(LogCategory::General, "Show conversation with Id=\"{0}\"", GetId());
    }
}

bool Conversation::NextButtonVisibility() const {
    return GetOptions()->IsEmpty() && IsContinue() && !GetCurrentGUIDialogue()->GetSubmitButton();
}

// BuildRows gives out the letters after this call, so an override that reorders the options still
// gets bullets running from the top down.
std::vector<Ptr<ConversationOption>> Conversation::GetOrderedOptions() const {
    return GetOptions()->ToVector();
}

void Conversation::SetExploreButtonVisibility() {
    const Ptr<Player> player = GetEngineRoot()->GetPlayer();
    // Free look makes the conversation explorable even when its own flag is off. The player is
    // tested because there may be none.
    if (IsExplorable() || (player && player->IsFreeLook())) {
        GetCurrentGUIDialogue()->SetAsExplorable(GetId());
    } else {
        GetCurrentGUIDialogue()->RefreshExploreButton();
    }
}

// Goes through the popup rather than straight to NextConversation below, because the popup first
// stops the voice and settles the id. An option whose id is empty or "0" leads to the
// conversation's own NextConvId.
void Conversation::OptionClicked(ConversationOption& option) {
    GetCurrentGUIDialogue()->NextConversation(option.GetNextConvId());
}

// The popup calls this with its own NextConvId as the argument. EndConversation looks at that
// property and not at the argument, so the two must agree for the popup to stay open exactly when
// something follows.
void Conversation::NextConversation(const std::string& nextConversationId) {
    if (GetEngineRoot()->GetSetup()->IsDebugMode()) {
        DebugHelper::LogFormat(LogCategory::General, "NextConversation Id=\"{0}\"", nextConversationId);
    }
    GUIDialogue& dialogue = *GetCurrentGUIDialogue();
    // Ends this showing before the next one starts, because starting replaces the triggers that
    // the dialogue still has to activate for this one.
    dialogue.EndConversation();
    if (nextConversationId.empty()) {
        return;
    }
    const auto manager = GetEngineRoot()->GetConversationManager();
    const Ptr<Conversation> next = manager->GetConversation(nextConversationId);
    // By now the showing has ended and its triggers have run, so an unknown id leaves no
    // conversation to return to.
    if (!next) {
        throw ElementException(GetModel(), "Could not show next conversation. No conversation with ID '{0}' exists.",
                               nextConversationId);
    }
    const std::string dialogueId = next->GetCurrentGUIDialogueId().value_or(dialogue.GetId());
    manager->StartConversation(dialogueId, nextConversationId, "", false, nullptr, true);
}

void Conversation::Activate() {
    Super::Activate();
    GetOptions()->Activate();
}

// Mirrors Activate: the options are activated after the base class and go inactive before it.
void Conversation::Deactivate() {
    GetOptions()->Deactivate();
    Super::Deactivate();
}

void Conversation::Destroy() {
    // Walks a copy of the list, so the loop holds even if destroying an option changes the
    // collection.
    for (const Ptr<ConversationOption> option : GetOptions()->ToVector()) {
        option->Destroy();
    }
    Super::Destroy();
}

void Conversation::UpdateParent(Ptr<IViewModel> newParent) {
    // The mark is inherited, so a quiz would lose it on leaving the file that it came from.
    const bool isExternal = Core::AttachedProperties::IsExternal.GetValue(*this);
    Super::UpdateParent(newParent);
    Core::AttachedProperties::IsExternal.SetValue(*this, isExternal);
}

void Conversation::ParentChangedHandler(Ptr<IViewModel> oldParent, Ptr<IViewModel> newParent) {
    Super::ParentChangedHandler(oldParent, newParent);
    // Init sets the options after the base class has taken the parent, so the second test covers a
    // parent that changes while there is no collection yet.
    if (!newParent || !GetOptions()) {
        return;
    }
    for (const Ptr<ConversationOption> option : *GetOptions()) {
        option->UpdateParent(this);
    }
}

Ptr<BaseCollection<ConversationOption>> Conversation::CoerceOptions(Ptr<BaseCollection<ConversationOption>> options) {
    return options ? options : Make<BaseCollection<ConversationOption>>(this, true).Get();
}

void Conversation::RefreshDialogue() {
    // Only while the popup shows it: a conversation shown earlier would otherwise overwrite the one shown now.
    const Ptr<GUIDialogue> dialogue = GetCurrentGUIDialogue();
    if (dialogue && dialogue->GetDialogueBody() == this) {
        dialogue->SetConversationProperties(*this);
    }
}

void Conversation::IsExplorableChangedHandler() {
    // Before the first showing there is no dialogue, and SetExploreButtonVisibility would
    // dereference null. Nothing is lost, as UpdateConversation sets the button when the
    // conversation is shown.
    if (GetCurrentGUIDialogue()) {
        SetExploreButtonVisibility();
    }
}

// The options carry their own flag, so a change here has to be handed on to them.
void Conversation::PassAllowSendAnswerDataToOptions(bool isAllowed) {
    for (const Ptr<ConversationOption> option : *GetOptions()) {
        option->SetAllowSendAnswerData(isAllowed);
    }
}

} // namespace Zemra::Zarar::ViewModels::GUI::Dialogue
