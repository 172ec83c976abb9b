#include "model/progression/ConversationModels.h"

#include "model/Annotations.h"
#include "model/actions/ActionModel.h"
#include "model/conditions/TriggerModels.h"

namespace Zemra::Zarar::Model {

void SentenceModel::Describe(TypeBuilder<SentenceModel>& type) {
    type.Attribute("Sentence", &SentenceModel::Sentence)
        .With(DescriptionAttribute{"The text that is shown, or its translation's English."});
}

void ConversationOptionModel::Describe(TypeBuilder<ConversationOptionModel>& type) {
    type.Attribute("NextConvId", &ConversationOptionModel::NextConvId)
        .With(DescriptionAttribute{
            "The conversation that follows this answer, in place of the conversation's own `NextConvId`."});
    type.Attribute("IsClickable", &ConversationOptionModel::IsClickable).OmittedAt(true);
    type.Attribute("IsCorrectAnswer", &ConversationOptionModel::IsCorrectAnswer)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Marks a right answer of a quiz."});
    type.Element("Actions", &ConversationOptionModel::Actions);
}

ChildModels ConversationOptionModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {Actions});
}

ConversationModel::ConversationModel() = default;

void ConversationModel::Describe(TypeBuilder<ConversationModel>& type) {
    type.List("Options", &ConversationModel::Options)
        .Item<ConversationOptionModel>("Option")
        .OmittedWhen(IsEmptyWhileSaving);
    type.Attribute("NextConvId", &ConversationModel::NextConvId)
        .With(DescriptionAttribute{"The `Id` of the conversation or quiz that follows this one."});
    type.Attribute("PreviousQuizId", &ConversationModel::PreviousQuizId);
    type.Attribute("NextQuizId", &ConversationModel::NextQuizId);
    type.Attribute("ReadMoreUrl", &ConversationModel::ReadMoreUrl);
    type.Attribute("ImageId", &ConversationModel::ImageId);
    type.Attribute("CurrentGUIDialogueId", &ConversationModel::CurrentGUIDialogueId);
    type.Attribute("IsContinue", &ConversationModel::IsContinue).OmittedAt(true);
    type.Field("IsViewTheoryClicked", &ConversationModel::IsViewTheoryClicked);
    type.Field("AttemptCount", &ConversationModel::AttemptCount);
    type.Attribute("IsExplorable", &ConversationModel::IsExplorable).OmittedAt(false);
    type.Attribute("IsMuted", &ConversationModel::IsMuted).OmittedAt(false);
    type.Attribute("VoiceId", &ConversationModel::VoiceId);
    type.Attribute("VoiceOnce", &ConversationModel::VoiceOnce).OmittedAt(false);
}

ModelLists ConversationModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {Options});
}

MessageDialogModel::MessageDialogModel() = default;

void MessageDialogModel::Describe(TypeBuilder<MessageDialogModel>& type) {
    type.Attribute("Title", &MessageDialogModel::Title);
    type.Attribute("Text", &MessageDialogModel::Text);
    type.Attribute("Buttons", &MessageDialogModel::Buttons);
    type.List("Triggers", &MessageDialogModel::Triggers)
        .Item<Triggers::DialogTriggerModel>("DialogTrigger")
        .OmittedWhen(IsEmptyWhileSaving);
}

ModelLists MessageDialogModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {Triggers});
}

} // namespace Zemra::Zarar::Model
