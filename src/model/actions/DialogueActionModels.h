#pragma once

#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model {
class MessageDialogModel;
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model::Actions {

/// Opens a conversation in a GUI dialogue.
class OpenConversationModel : public AsyncActionModel {
    OBJECT(OpenConversationModel, AsyncActionModel)

public:
    OptionalText Conversation;
    OptionalText ConversationSentence;
    bool IsMuted = false;
    bool AllowAutoContinue = true;
    OptionalText GUIDialogueId;

    /// A shallow copy of the same class that has a new id and is not running.
    Ref<OpenConversationModel> CreateNewModel() const;
};

/// Starts a conversation.
class StartConversationModel : public OpenConversationModel {
    OBJECT(StartConversationModel, OpenConversationModel)

public:
    /// The script pauses until the conversation has ended.
    bool Wait = false;
};

/// Starts a quiz block.
class StartQuizBlockModel : public StartConversationModel {
    OBJECT(StartQuizBlockModel, StartConversationModel)

public:
    OptionalText TargetQuizBlock;
};

/// An action on a GUI dialogue. All of them are transient.
class GUIDialogueActionModel : public AsyncActionModel {
    OBJECT(GUIDialogueActionModel, AsyncActionModel)

public:
    OptionalText GUIDialogueId;

protected:
    bool IsTransientActionType() const override { return true; }
};

/// Shows the last conversation of a dialogue again.
class ShowLastConversationModel : public GUIDialogueActionModel {
    OBJECT(ShowLastConversationModel, GUIDialogueActionModel)

public:
    bool ShowInMedia = false;
};

/// Ends the conversation of a dialogue.
class EndConversationModel : public GUIDialogueActionModel {
    OBJECT(EndConversationModel, GUIDialogueActionModel)
};

/// Ends the quiz of a dialogue.
class EndQuizModel : public GUIDialogueActionModel {
    OBJECT(EndQuizModel, GUIDialogueActionModel)
};

/// Answers the current quiz, correctly or wrongly.
class AnswerQuizModel : public GUIDialogueActionModel {
    OBJECT(AnswerQuizModel, GUIDialogueActionModel)

public:
    bool IsCorrectAnswer = false;
};

/// Clicks an option of a dialogue. Only recordings make it: editors keep it in the category "Hidden".
class ChooseOptionModel : public GUIDialogueActionModel {
    OBJECT(ChooseOptionModel, GUIDialogueActionModel)

public:
    OptionalText Target = "";
    int OptionIndex = 0;
};

/// An action on one popup.
class PopupActionModel : public ActionModel {
    OBJECT(PopupActionModel, ActionModel)

public:
    OptionalText PopupId;
};

/// Opens a popup.
class OpenPopupModel : public PopupActionModel {
    OBJECT(OpenPopupModel, PopupActionModel)
};

/// Closes a popup.
class ClosePopupModel : public PopupActionModel {
    OBJECT(ClosePopupModel, PopupActionModel)
};

/// Shows a message dialog.
class ShowMessageDialogModel : public ActionModel {
    OBJECT(ShowMessageDialogModel, ActionModel)

public:
    Ref<MessageDialogModel> MessageDialog;

    ChildModels GetChildModels() const override;
};

} // namespace Zemra::Zarar::Model::Actions
