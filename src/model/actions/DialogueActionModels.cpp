#include "model/actions/DialogueActionModels.h"

#include "kit/Guid.h"
#include "model/Annotations.h"
#include "model/progression/ConversationModels.h"

namespace Zemra::Zarar::Model::Actions {

void OpenConversationModel::Describe(TypeBuilder<OpenConversationModel>& type) {
    type.Attribute("Conversation", &OpenConversationModel::Conversation)
        .With(DescriptionAttribute{"The `Id` of the conversation to show."});
    type.Attribute("ConversationSentence", &OpenConversationModel::ConversationSentence)
        .With(PunctuationRuleAttribute{PunctuationRule::EndWithPeriodOrOtherMark});
    type.Attribute("IsMuted", &OpenConversationModel::IsMuted).OmittedAt(false);
    type.Attribute("AllowAutoContinue", &OpenConversationModel::AllowAutoContinue).OmittedAt(true);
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
    type.Attribute("GUIDialogueId", &GUIDialogueActionModel::GUIDialogueId);
}

void ShowLastConversationModel::Describe(TypeBuilder<ShowLastConversationModel>& type) {
    type.Attribute("ShowInMedia", &ShowLastConversationModel::ShowInMedia).OmittedAt(false);
}

void AnswerQuizModel::Describe(TypeBuilder<AnswerQuizModel>& type) {
    type.Attribute("IsCorrectAnswer", &AnswerQuizModel::IsCorrectAnswer);
}

void ChooseOptionModel::Describe(TypeBuilder<ChooseOptionModel>& type) {
    type.Attribute("Target", &ChooseOptionModel::Target).OmittedAt("");
    type.Attribute("OptionIndex", &ChooseOptionModel::OptionIndex);
}

void PopupActionModel::Describe(TypeBuilder<PopupActionModel>& type) {
    type.Attribute("PopupId", &PopupActionModel::PopupId);
}

void ShowMessageDialogModel::Describe(TypeBuilder<ShowMessageDialogModel>& type) {
    type.Element("MessageDialog", &ShowMessageDialogModel::MessageDialog);
}

ChildModels ShowMessageDialogModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {MessageDialog});
}

} // namespace Zemra::Zarar::Model::Actions
