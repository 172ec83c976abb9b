#pragma once

#include "engine/Forward.h"

// The GUI's classes refer to each other in circles, so their headers declare them through this one.

namespace Zemra::Zarar::Core {
class Command;
}

namespace Zemra::Zarar::Model {
class ConversationModel;
class QuizModel;
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model::GUI {
class GUIButtonModel;
class GUICheckboxModel;
class GUICollectionModel;
class GUIDialogueModel;
class GUIDropDownListModel;
class GUIHelpPanelModel;
class GUIImageModel;
class GUIImageViewerModel;
class GUIItemTemplateModel;
class GUILabelModel;
class GUIMarkdownModel;
class GUIPanelModel;
class GUIPopupModel;
class GUIScreenModel;
class GUIScrollBarModel;
class GUISliderModel;
class GUITableModel;
class GUIViewportModel;
class GUIWidgetModel;
} // namespace Zemra::Zarar::Model::GUI

namespace Zemra::Zarar::ViewModels {
class ConversationOption;
class Screen;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::ViewModels::GUI {
class GUIDialogue;
class GUIImage;
class GUIItemTemplate;
class GUILabel;
class GUIPage;
class GUIPanel;
class GUIPopup;
class GUIScrollBar;
class GUIViewport;
} // namespace Zemra::Zarar::ViewModels::GUI

namespace Zemra::Zarar::ViewModels::GUI::Dialogue {
class IDialogueContent;
class MultipleChoiceQuiz;
} // namespace Zemra::Zarar::ViewModels::GUI::Dialogue
