/*
 * Registers the document form of the actions that drive dialogues, quizzes and popups, and makes
 * fresh copies of conversation actions. The conversation actions build on one another, from
 * opening to starting to asking a quiz block, and each step inherits the attributes of the one
 * before. The actions on a dialogue share a base that makes them transient, so a play history
 * knows them by id and not by path. Popup and message actions stand apart from both groups: they
 * are neither asynchronous nor transient by type.
 */
#include "model/actions/DialogueActionModels.h"

#include "kit/Guid.h"
#include "model/Annotations.h"
#include "model/progression/ConversationModels.h"

namespace Zemra::Zarar::Model::Actions {

void OpenConversationModel::Describe(TypeBuilder<OpenConversationModel>& type) {
    DescribeElement(type, "Opens a conversation in a dialogue, and ends when it is on screen.");
    type.Attribute("Conversation", &OpenConversationModel::Conversation)
        .With(DescriptionAttribute{"The `Id` of the conversation to show.", "Briefing"});
    // An alternative to `Conversation` for a single line of text, which then needs no conversation
    // with an `Id` of its own.
    type.Attribute("ConversationSentence", &OpenConversationModel::ConversationSentence)
        .With(PunctuationRuleAttribute{PunctuationRule::EndWithPeriodOrOtherMark})
        .With(DescriptionAttribute{
            "A sentence to show in place of a `Conversation`; it ends with a period or another closing mark.",
            "Well done."});
    type.Attribute("IsMuted", &OpenConversationModel::IsMuted)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The conversation is not read aloud."});
    // The default is true, so only a conversation that must wait for the learner has to write this
    // attribute.
    type.Attribute("AllowAutoContinue", &OpenConversationModel::AllowAutoContinue)
        .OmittedAt(true)
        .With(DescriptionAttribute{
            "Hands-free, a conversation without options goes on by itself once it has been read aloud."});
    type.Attribute("GUIDialogueId", &OpenConversationModel::GUIDialogueId)
        .With(DescriptionAttribute{"The `Id` of the `GUIDialogue` that shows it; empty takes the one where "
                                   "conversations appear by default.",
                                   "Dialogue"});
}

// Lets one scripted action serve as the pattern for another run, without changing the original.
Ref<OpenConversationModel> OpenConversationModel::CreateNewModel() const {
    // The copy has the class of the object itself, so a `StartConversationModel` keeps its `Wait`.
    // Being shallow, it shares referenced models such as `Conditions` with the original, and a
    // change inside them shows in both.
    Ref<OpenConversationModel> copy = Cast<OpenConversationModel>(ShallowCopy());
    // The copy would otherwise carry the original's id, and two actions could not be told apart by
    // it.
    copy->Id = OptionalText::OfGuid(Guid::NewGuid());
    // The original may be running when it is copied, and the copy has not started yet.
    copy->IsRunning = false;
    return copy;
}

void StartConversationModel::Describe(TypeBuilder<StartConversationModel>& type) {
    DescribeElement(
        type,
        "Starts a conversation in a dialogue; with `Wait`, the list waits until the conversations that follow it end.");
    // Opening alone ends once the conversation is on screen; this makes the action last through
    // the talk. If conversation A leads to B, the wait goes on until B has ended too.
    type.Attribute("Wait", &StartConversationModel::Wait)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The action lasts until a chain of conversations has ended: the one that it "
                                   "starts, or another that ends first."});
}

// The dialogue, the muting and `Wait` come from the conversation actions it derives from.
void StartQuizBlockModel::Describe(TypeBuilder<StartQuizBlockModel>& type) {
    DescribeElement(type, "Starts a quiz block in a dialogue.");
    type.Attribute("TargetQuizBlock", &StartQuizBlockModel::TargetQuizBlock)
        .With(DescriptionAttribute{"The `Id` of the `QuizBlockReference` whose questions to ask."});
}

// This `GUIDialogueId` belongs to the transient actions; `OpenConversationModel` has a field of
// its own by the same name, so a change to one does not reach the other.
void GUIDialogueActionModel::Describe(TypeBuilder<GUIDialogueActionModel>& type) {
    DescribeElement(type, "The attributes of an action on a dialogue.");
    type.Attribute("GUIDialogueId", &GUIDialogueActionModel::GUIDialogueId)
        .With(DescriptionAttribute{
            "The `Id` of the dialogue; empty takes the one where conversations appear by default.", "Dialogue"});
}

void ShowLastConversationModel::Describe(TypeBuilder<ShowLastConversationModel>& type) {
    DescribeElement(type, "Shows again the last conversation that a dialogue showed.");
    type.Attribute("ShowInMedia", &ShowLastConversationModel::ShowInMedia)
        .OmittedAt(false)
        .With(DescriptionAttribute{"It is shown while a media animation plays too."});
}

void AnswerQuizModel::Describe(TypeBuilder<AnswerQuizModel>& type) {
    DescribeElement(type, "Answers the quiz on screen, right or wrongly, in place of the learner.");
    // No value is left out here, so a wrong answer is written as a plain `false`.
    type.Attribute("IsCorrectAnswer", &AnswerQuizModel::IsCorrectAnswer)
        .With(DescriptionAttribute{"The first right option is chosen, or with `false` the first wrong one."});
}

void ChooseOptionModel::Describe(TypeBuilder<ChooseOptionModel>& type) {
    DescribeElement(type, "Clicks an option of a dialogue in place of the learner.");
    type.Attribute("Target", &ChooseOptionModel::Target)
        .OmittedAt("")
        .With(DescriptionAttribute{"Written by a recorded play history: the conversation whose option was clicked.",
                                   "Briefing"});
    // With three options the valid rows are 1 to 3. The field starts at 0, which is the question
    // and not an option, so a script has to give the row.
    type.Attribute("OptionIndex", &ChooseOptionModel::OptionIndex)
        .With(DescriptionAttribute{"The row of the option, counting from 1; row 0 is the question."});
}

void PopupActionModel::Describe(TypeBuilder<PopupActionModel>& type) {
    DescribeElement(type, "The attributes of an action on a popup.");
    type.Attribute("PopupId", &PopupActionModel::PopupId)
        .With(DescriptionAttribute{"The `Id` of the popup.", "ResultPopup"});
}

void ShowMessageDialogModel::Describe(TypeBuilder<ShowMessageDialogModel>& type) {
    DescribeElement(type, "Shows a message with buttons, each of which may fire a `DialogTrigger`.");
    type.Element("MessageDialog", &ShowMessageDialogModel::MessageDialog)
        .With(DescriptionAttribute{"The message to show."});
}

// The dialog is a single nested model, so it is reported here and not among the child collections.
ChildModels ShowMessageDialogModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), MessageDialog);
}

void OpenPopupModel::Describe(TypeBuilder<OpenPopupModel>& type) {
    DescribeElement(type, "Opens a popup.");
}

void EndConversationModel::Describe(TypeBuilder<EndConversationModel>& type) {
    DescribeElement(type, "Ends the conversation that a dialogue shows.");
}

void ClosePopupModel::Describe(TypeBuilder<ClosePopupModel>& type) {
    DescribeElement(type, "Closes a popup.");
}

// Like ending a conversation, it needs no more than the inherited `GUIDialogueId`.
void EndQuizModel::Describe(TypeBuilder<EndQuizModel>& type) {
    DescribeElement(type, "Presses the button with which a dialogue goes on after a quiz.");
}

} // namespace Zemra::Zarar::Model::Actions
