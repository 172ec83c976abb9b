#pragma once

#include "model/gui/GUIPanelModels.h"

namespace Zemra::Zarar::Model::GUI {

/// A panel that opens and closes.
class GUIPopupModel : public GUIPanelModel {
    OBJECT(GUIPopupModel, GUIPanelModel)

public:
    int TimesOpened = 0;
    int TimesClosed = 0;
    bool HideCursorElement = false;
    /// Its opening and closing are broadcast.
    bool IsNotificationPopup = true;
};

/// The popup that shows conversations and quizzes.
class GUIDialogueModel : public GUIPopupModel {
    OBJECT(GUIDialogueModel, GUIPopupModel)

public:
    std::optional<std::string> ConversationId;
    std::optional<std::string> LastConversationId;
    std::optional<std::string> LastQuizModelId;
    /// A bare sentence closes by itself once there was time to read it.
    bool IsAutoHide = false;
    /// The theory popup behind the read-more button.
    std::optional<std::string> MarkdownId;
    std::optional<std::string> ExplorableConversationId;
};

/// The popup that shows message dialogs.
class GUIMessageDialogModel : public GUIPopupModel {
    OBJECT(GUIMessageDialogModel, GUIPopupModel)
};

/// The form on which the learner asks for help.
class GUIHelpPanelModel : public GUIPopupModel {
    OBJECT(GUIHelpPanelModel, GUIPopupModel)
};

/// Shows an image full screen.
class GUIImageViewerModel : public GUIPopupModel {
    OBJECT(GUIImageViewerModel, GUIPopupModel)
};

/// A tooltip on the learner's screen.
class GUITooltip2DModel : public GUIPopupModel {
    OBJECT(GUITooltip2DModel, GUIPopupModel)

public:
    std::optional<std::string> TooltipLabelId;
};

} // namespace Zemra::Zarar::Model::GUI
