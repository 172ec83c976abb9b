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
    OptionalText ConversationId;
    OptionalText LastConversationId;
    OptionalText LastQuizModelId;
    /// A bare sentence closes by itself once there was time to read it.
    bool IsAutoHide = false;
    /// The theory popup behind the read-more button.
    OptionalText MarkdownId;
    OptionalText ExplorableConversationId;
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
    OptionalText TooltipLabelId;
};

} // namespace Zemra::Zarar::Model::GUI
