/*
 * Describes dialogues: conversations and quizzes with their options, and the message dialog with
 * its buttons and triggers. Turns are linked by id and not by reference, and the follower named by
 * a chosen option goes before the one named by its conversation. Beside what an author writes, a
 * conversation holds state that a save keeps, such as the quiz links and the number of answers
 * given. Options, their actions and the triggers are reported as children, so a walk over child
 * models gets from a conversation to its options and on to their actions.
 */
#include "model/progression/ConversationModels.h"

#include "model/Annotations.h"
#include "model/actions/ActionModel.h"
#include "model/conditions/TriggerModels.h"

namespace Zemra::Zarar::Model {

void SentenceModel::Describe(TypeBuilder<SentenceModel>& type) {
    DescribeElement(type, "The attributes of what a dialogue says or offers: a conversation, a quiz or an option.");
    type.Attribute("Sentence", &SentenceModel::Sentence)
        .With(DescriptionAttribute{"The text that is shown, or its translation's English."});
}

void ConversationOptionModel::Describe(TypeBuilder<ConversationOptionModel>& type) {
    DescribeElement(
        type, "One answer of a conversation or quiz; the dialogue shows the `Sentence` of the conversation as a row "
              "above them, so every option written is an answer.");
    // Without this attribute the option falls back to the follower of its conversation. If the
    // conversation names `Summary` and one of its three options names `Explain`, that option leads
    // to `Explain` and the other two lead to `Summary`.
    type.Attribute("NextConvId", &ConversationOptionModel::NextConvId)
        .With(DescriptionAttribute{
            "The conversation that follows this answer, in place of the conversation's own `NextConvId`.", "Explain"});
    // Only an option that is blocked carries the attribute, as it is left out at true.
    type.Attribute("IsClickable", &ConversationOptionModel::IsClickable)
        .OmittedAt(true)
        .With(DescriptionAttribute{"The learner may choose the option."});
    // Left out at false, so a quiz in which no option is marked has no right answer.
    type.Attribute("IsCorrectAnswer", &ConversationOptionModel::IsCorrectAnswer)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Marks a right answer of a quiz."});
    // One element that holds the actions, not a list owned by the option, which is why it is
    // reported through `GetChildModels` and not as a collection.
    type.Element("Actions", &ConversationOptionModel::Actions)
        .With(DescriptionAttribute{"The actions that run when the learner chooses the option."});
}

ChildModels ConversationOptionModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), Actions);
}

ConversationModel::ConversationModel() = default;

void ConversationModel::Describe(TypeBuilder<ConversationModel>& type) {
    DescribeElement(type,
                    "One turn of a dialogue: a sentence, the answers on offer and the conversation that follows.");
    type.List("Options", &ConversationModel::Options)
        .Item<ConversationOptionModel>("Option")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The answers that the learner may choose."});
    // Applies when the chosen option names no follower of its own. The end marker stands in the
    // same attribute as an id, so that text cannot serve as the `Id` of a conversation.
    type.Attribute("NextConvId", &ConversationModel::NextConvId)
        .With(
            DescriptionAttribute{"The `Id` of the conversation or quiz that follows this one; `{End}` marks the end."});
    // This link and the next one serve moving between quizzes already shown and do not decide what
    // follows an answer. When quiz A is shown and then quiz B, A gets B as its next quiz and B
    // gets A as its previous one.
    type.Attribute("PreviousQuizId", &ConversationModel::PreviousQuizId)
        .With(DescriptionAttribute{
            "Kept by a save: the quiz before this one in its dialogue's quiz navigation; the player links each quiz "
            "to the one shown before it.",
            "ConcentrationQuiz"});
    type.Attribute("NextQuizId", &ConversationModel::NextQuizId)
        .With(DescriptionAttribute{
            "Kept by a save: the quiz after this one in its dialogue's quiz navigation, which the player fills in; "
            "`NextConvId` says what follows.",
            "LayersQuiz"});
    type.Attribute("ReadMoreUrl", &ConversationModel::ReadMoreUrl)
        .With(DescriptionAttribute{"An address where the learner reads more of it.", "https://example.org/titration"});
    // Takes the `Id` of the picture's element, not the path of its file.
    type.Attribute("ImageId", &ConversationModel::ImageId)
        .With(DescriptionAttribute{
            "The `Id` of the `Image` shown with it, which showing it unlocks among the learner's pictures; an `Id` of "
            "something else stops the lab.",
            "EndPointImage"});
    type.Attribute("CurrentGUIDialogueId", &ConversationModel::CurrentGUIDialogueId)
        .With(DescriptionAttribute{"Kept by a save: the dialogue that shows it.", "Dialogue"});
    // Has an effect only where there are no options. It is left out at true, so a plain sentence
    // gets its button without asking for it, and a document writes the attribute to take the
    // button away.
    type.Attribute("IsContinue", &ConversationModel::IsContinue)
        .OmittedAt(true)
        .With(DescriptionAttribute{"Without options, it shows a button to go on."});
    type.Attribute("IsViewTheoryClicked", &ConversationModel::IsViewTheoryClicked)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: the learner read the theory while the conversation was shown, so "
                                   "that a quiz resumed meanwhile posts it with its answer."});
    // Counts the answers given, not those left. Where a quiz allows 3 attempts, a kept 2 leaves 1;
    // without the count, a resumed lab would grant all 3 again.
    type.Attribute("AttemptCount", &ConversationModel::AttemptCount)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Kept by a save: how many answers the learner has given to the quiz, so that a "
                                   "resumed lab allows only the attempts that are left."});
    // False does not rule out exploring: in free look the offer is made whatever this says.
    type.Attribute("IsExplorable", &ConversationModel::IsExplorable)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The dialogue offers to explore while it is shown; the player keeps the learner in "
                                   "free look, in which every conversation offers it anyway."});
    type.Attribute("IsMuted", &ConversationModel::IsMuted)
        .OmittedAt(false)
        .With(DescriptionAttribute{"It is not read aloud."});
    type.Attribute("VoiceId", &ConversationModel::VoiceId)
        .With(DescriptionAttribute{"The voice that reads it aloud.", "Narrator"});
    // Limits the reading but does not turn it on: a conversation with `IsMuted` set is not read
    // the first time either.
    type.Attribute("VoiceOnce", &ConversationModel::VoiceOnce)
        .OmittedAt(false)
        .With(DescriptionAttribute{"It is read aloud only the first time that it is shown in a run."});
}

// `Options` is the list of models owned here. The following conversation and the linked quizzes
// are held as ids and are not reported, so a walk over child models does not run in circles
// through dialogues that lead back to each other.
ModelLists ConversationModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), Options);
}

MessageDialogModel::MessageDialogModel() = default;

void MessageDialogModel::Describe(TypeBuilder<MessageDialogModel>& type) {
    DescribeElement(type, "The message that `ShowMessageDialog` shows: its title, text and buttons.");
    type.Attribute("Title", &MessageDialogModel::Title)
        .With(DescriptionAttribute{"The dialog's title.", "Leave the lab?"});
    type.Attribute("Text", &MessageDialogModel::Text)
        .With(DescriptionAttribute{"The dialog's message.", "What you did so far is kept."});
    // One text and not a list: `Yes,No` gives two buttons, split at the comma.
    type.Attribute("Buttons", &MessageDialogModel::Buttons)
        .With(DescriptionAttribute{"Its buttons, apart by commas, such as `Yes,No`; none gives `Ok` alone.", "Yes,No"});
    // A button that runs no actions needs no entry, so there may be fewer triggers than buttons.
    type.List("Triggers", &MessageDialogModel::Triggers)
        .Item<Triggers::DialogTriggerModel>("DialogTrigger")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"A trigger for each button that runs actions."});
}

// Adds the triggers to the base's collections; the buttons are only text and have no models to
// report.
ModelLists MessageDialogModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), Triggers);
}

} // namespace Zemra::Zarar::Model
