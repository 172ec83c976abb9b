#pragma once

#include "model/Annotations.h"
#include "model/BaseModel.h"
#include "model/ScopeableModel.h"

namespace Zemra::Zarar::Model {
namespace Actions {
class CompositeActionModel;
}
namespace Triggers {
class DialogTriggerModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model {

/// Something that is said: by the simulation, or by the learner in reply.
class SentenceModel : public TriggableModel {
    OBJECT(SentenceModel, TriggableModel)

public:
    OptionalText Sentence;
};

/// One of the learner's possible answers.
class ConversationOptionModel : public SentenceModel {
    OBJECT(ConversationOptionModel, SentenceModel)

public:
    OptionalText NextConvId;
    bool IsClickable = true;
    bool IsCorrectAnswer = false;
    Ref<Actions::CompositeActionModel> Actions;

    ChildModels GetChildModels() const override;
};

/// One turn of a dialogue, with the answers on offer.
class ConversationModel : public SentenceModel {
    OBJECT(ConversationModel, SentenceModel)

public:
    static constexpr RequireIdAttribute RequireId{};

    ConversationModel();

    OnDemand<List<ConversationOptionModel>> Options;
    OptionalText NextConvId;
    OptionalText PreviousQuizId;
    OptionalText NextQuizId;
    OptionalText ReadMoreUrl;
    OptionalText ImageId;
    OptionalText CurrentGUIDialogueId;
    /// Without options, it offers a button to go on.
    bool IsContinue = true;
    bool IsViewTheoryClicked = false;
    int AttemptCount = 0;
    bool IsExplorable = false;
    bool IsMuted = false;
    OptionalText VoiceId;
    bool VoiceOnce = false;

    ModelLists GetChildModelCollections() const override;
};

/// A message with buttons, and what each button does.
class MessageDialogModel : public BaseModel {
    OBJECT(MessageDialogModel, BaseModel)

public:
    MessageDialogModel();

    OptionalText Title;
    OptionalText Text;
    /// Names of `MessageDialogButtons` in any case, separated by commas. None means "Ok".
    OptionalText Buttons;
    OnDemand<List<Triggers::DialogTriggerModel>> Triggers;

    ModelLists GetChildModelCollections() const override;
};

/// A button of a message dialog, made at run time.
class MessageDialogButtonModel : public BaseModel {
    PLAIN_OBJECT(MessageDialogButtonModel, BaseModel)
};

} // namespace Zemra::Zarar::Model
