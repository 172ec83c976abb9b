#include "model/actions/DialogueActionModels.h"

#include "kit/Guid.h"
#include "model/Annotations.h"
#include "model/progression/ConversationModels.h"

namespace Zemra::Zarar::Model::Actions {

void OpenConversationModel::Describe(TypeBuilder<OpenConversationModel>& type) {
    type.Attribute("Conversation", &OpenConversationModel::Conversation)
        .With(DescriptionAttribute{"The `Id` of the conversation to show."});
    type.Attribute("ConversationSentence", &OpenConversationModel::ConversationSentence)
        .With(PunctuationRuleAttribute{PunctuationRule::EndWithPeriodOrOtherMark})
        .With(DescriptionAttribute{
            "A sentence to show in place of a `Conversation`; it ends with a period or another closing mark."});
    type.Attribute("IsMuted", &OpenConversationModel::IsMuted)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The conversation is not read aloud."});
    type.Attribute("AllowAutoContinue", &OpenConversationModel::AllowAutoContinue)
        .OmittedAt(true)
        .With(DescriptionAttribute{
            "Hands-free, a conversation without options goes on by itself once it has been read aloud."});
    type.Attribute("GUIDialogueId", &OpenConversationModel::GUIDialogueId)
        .With(DescriptionAttribute{"The `Id` of the `GUIDialogue` that shows it."});
}

Ref<OpenConversationModel> OpenConversationModel::CreateNewModel() const {
    Ref<OpenConversationModel> copy = Cast<OpenConversationModel>(ShallowCopy());
    copy->Id = Guid::NewGuid().ToString();
    copy->IsRunning = false;
    return copy;
}

void StartConversationModel::Describe(TypeBuilder<StartConversationModel>& type) {
    type.Attribute("Wait", &StartConversationModel::Wait)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The action lasts until the conversation is closed."});
}

void StartQuizBlockModel::Describe(TypeBuilder<StartQuizBlockModel>& type) {
    type.Attribute("TargetQuizBlock", &StartQuizBlockModel::TargetQuizBlock)
        .With(DescriptionAttribute{"The `Id` of the `QuizBlockReference` whose questions to ask."});
}

void GUIDialogueActionModel::Describe(TypeBuilder<GUIDialogueActionModel>& type) {
    type.Attribute("GUIDialogueId", &GUIDialogueActionModel::GUIDialogueId)
        .With(DescriptionAttribute{
            "The `Id` of the dialogue; empty takes the one where conversations appear by default."});
}

void ShowLastConversationModel::Describe(TypeBuilder<ShowLastConversationModel>& type) {
    type.Attribute("ShowInMedia", &ShowLastConversationModel::ShowInMedia)
        .OmittedAt(false)
        .With(DescriptionAttribute{"It is shown while a media animation plays too."});
}

void AnswerQuizModel::Describe(TypeBuilder<AnswerQuizModel>& type) {
    type.Attribute("IsCorrectAnswer", &AnswerQuizModel::IsCorrectAnswer)
        .With(DescriptionAttribute{"The first right option is chosen, or with `false` the first wrong one."});
}

void ChooseOptionModel::Describe(TypeBuilder<ChooseOptionModel>& type) {
    type.Attribute("Target", &ChooseOptionModel::Target)
        .OmittedAt("")
        .With(DescriptionAttribute{"Written by a recorded play history: the conversation whose option was clicked."});
    type.Attribute("OptionIndex", &ChooseOptionModel::OptionIndex)
        .With(DescriptionAttribute{"The row of the option, counting from 1; row 0 is the question."});
}

void PopupActionModel::Describe(TypeBuilder<PopupActionModel>& type) {
    type.Attribute("PopupId", &PopupActionModel::PopupId).With(DescriptionAttribute{"The `Id` of the popup."});
}

void ShowMessageDialogModel::Describe(TypeBuilder<ShowMessageDialogModel>& type) {
    type.Element("MessageDialog", &ShowMessageDialogModel::MessageDialog);
}

ChildModels ShowMessageDialogModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {MessageDialog});
}

} // namespace Zemra::Zarar::Model::Actions
