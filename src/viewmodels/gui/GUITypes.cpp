#include "viewmodels/gui/GUITypes.h"

#include "core/IoCContainer.h"
#include "model/gui/GUIControlModels.h"
#include "model/gui/GUIPopupModels.h"
#include "model/progression/QuizModels.h"
#include "viewmodels/gui/controls/GUICheckbox.h"
#include "viewmodels/gui/controls/GUIDropDownList.h"
#include "viewmodels/gui/controls/GUIInput.h"
#include "viewmodels/gui/controls/GUIScrollBar.h"
#include "viewmodels/gui/controls/GUISlider.h"
#include "viewmodels/gui/controls/GUIViewport.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/dialogue/MultipleChoiceQuiz.h"
#include "viewmodels/gui/panels/GUICollection.h"
#include "viewmodels/gui/panels/GUIItemTemplate.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUITabControl.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/gui/popups/GUIHelpPanel.h"
#include "viewmodels/gui/popups/GUIImageViewer.h"
#include "viewmodels/gui/popups/GUITooltip2D.h"
#include "viewmodels/gui/widgets/GUIMarkdown.h"
#include "viewmodels/gui/widgets/GUIRelativeImage.h"
#include "viewmodels/gui/widgets/GUIVideo.h"
#include "viewmodels/scene/screens/GUIMessageDialog.h"

namespace Zemra::Zarar::ViewModels::GUI {

namespace {

template <class ElementModel, class ViewModel>
void MapElement(Core::IoCContainer& registry) {
    registry.RegisterFor<ElementModel>().template TypeOf<GUIBase>().template To<ViewModel>();
}

/// For the panels that may also stand at the top of the GUI.
template <class PanelModel, class ViewModel>
void MapTopLevelPanel(Core::IoCContainer& registry) {
    MapElement<PanelModel, ViewModel>(registry);
    registry.RegisterFor<PanelModel>().template TypeOf<GUIPanel>().template To<ViewModel>();
}

} // namespace

void RegisterGUITypes() {
    RegisterType<GUIWidget, GUIImage, GUIRelativeImage, GUIVideo, GUILabel, GUIMarkdown>();
    RegisterType<GUIPanel, GUIItemTemplate, GUITabControl, GUITable, GUIScreen, GUIPage, GUITooltip3D, GUICollection>();
    RegisterType<GUIPopup, GUIHelpPanel, GUIImageViewer, GUITooltip2D>();
    RegisterType<GUIButton, GUICheckbox, GUIViewport, GUIInput, GUIDropDownList, GUISlider, GUIScrollBar>();
    RegisterType<GUIDialogue, Dialogue::Conversation, Dialogue::MultipleChoiceQuiz>();
}

void RegisterGUIMappings(Core::IoCContainer& registry) {
    using namespace Model::GUI;

    MapTopLevelPanel<GUIPanelModel, GUIPanel>(registry);
    MapTopLevelPanel<GUIScreenModel, GUIScreen>(registry);
    MapTopLevelPanel<GUIPopupModel, GUIPopup>(registry);
    MapTopLevelPanel<GUIDialogueModel, GUIDialogue>(registry);
    MapTopLevelPanel<GUITooltip3DModel, GUITooltip3D>(registry);
    MapTopLevelPanel<GUITooltip2DModel, GUITooltip2D>(registry);
    MapTopLevelPanel<GUIHelpPanelModel, GUIHelpPanel>(registry);
    MapTopLevelPanel<GUIMessageDialogModel, GUIMessageDialog>(registry);

    MapElement<GUITableModel, GUITable>(registry);
    MapElement<GUITabControlModel, GUITabControl>(registry);
    MapElement<GUIImageModel, GUIImage>(registry);
    MapElement<GUIRelativeImageModel, GUIRelativeImage>(registry);
    MapElement<GUILabelModel, GUILabel>(registry);
    MapElement<GUIButtonModel, GUIButton>(registry);
    MapElement<GUIImageViewerModel, GUIImageViewer>(registry);
    MapElement<GUIMarkdownModel, GUIMarkdown>(registry);
    MapElement<GUIDropDownListModel, GUIDropDownList>(registry);
    MapElement<GUISliderModel, GUISlider>(registry);
    MapElement<GUIScrollBarModel, GUIScrollBar>(registry);
    MapElement<GUIVideoModel, GUIVideo>(registry);
    MapElement<GUICheckboxModel, GUICheckbox>(registry);
    MapElement<GUIInputModel, GUIInput>(registry);

    registry.RegisterFor<Model::QuizModel>().TypeOf<Dialogue::Conversation>().To<Dialogue::MultipleChoiceQuiz>();
}

} // namespace Zemra::Zarar::ViewModels::GUI
