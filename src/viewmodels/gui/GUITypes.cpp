/*
 * Tells the IoC container and the type system which GUI view models exist and which model each one
 * is built from. RegisterGUITypes enters the view model classes themselves, while
 * RegisterGUIMappings fills one mapping table per call. The two templates in the unnamed namespace
 * test the table, so the list of pairs can be run for whichever table is asked for. Adding a
 * control such as GUISlider takes a line in both functions.
 */
#include "viewmodels/gui/GUITypes.h"

#include "core/IoCContainer.h"
#include "engine/startup/MappingTable.h"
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

// Adds the pair only while the table of elements inside a panel is being filled, and does nothing
// for another table. The view model is registered under GUIBase, the type by which a parent asks
// for its children.
template <class ElementModel, class ViewModel>
void MapElement(Core::IoCContainer& registry, Core::MappingTable table) {
    if (table == Core::MappingTable::GuiViewBaseModelToGuiBase) {
        // RegisterFor's result depends on ElementModel, so the compiler needs the word template
        // before TypeOf and To to read them as member templates.
        registry.RegisterFor<ElementModel>().template TypeOf<GUIBase>().template To<ViewModel>();
    }
}

/// For the panels that may also stand at the top of the GUI.
template <class PanelModel, class ViewModel>
void MapTopLevelPanel(Core::IoCContainer& registry, Core::MappingTable table) {
    // The same panel can also be nested in another one, so it gets the element mapping as well.
    // GUIScreenModel, for example, leads to GUIScreen as a GUIBase in one table and as a GUIPanel
    // in the other; one call never adds both, since table has a single value.
    MapElement<PanelModel, ViewModel>(registry, table);
    if (table == Core::MappingTable::GuiModelToGui) {
        registry.RegisterFor<PanelModel>().template TypeOf<GUIPanel>().template To<ViewModel>();
    }
}

} // namespace

// Needs neither a registry nor a table, because it enters classes and not pairs of model and view
// model.
void RegisterGUITypes() {
    RegisterType<GUIWidget, GUIImage, GUIRelativeImage, GUIVideo, GUILabel, GUIMarkdown>();
    RegisterType<GUIPanel, GUIItemTemplate, GUITabControl, GUITable, GUIScreen, GUIPage, GUITooltip3D, GUICollection>();
    RegisterType<GUIPopup, GUIHelpPanel, GUIImageViewer, GUITooltip2D>();
    RegisterType<GUIButton, GUICheckbox, GUIViewport, GUIInput, GUIDropDownList, GUISlider, GUIScrollBar>();
    RegisterType<GUIDialogue, Dialogue::Conversation, Dialogue::MultipleChoiceQuiz>();
}

void RegisterGUIMappings(Core::IoCContainer& registry, Core::MappingTable table) {
    using namespace Model::GUI;

    // These models are entered in both GUI tables, so they may stand at the top or inside another
    // panel.
    MapTopLevelPanel<GUIPanelModel, GUIPanel>(registry, table);
    MapTopLevelPanel<GUIScreenModel, GUIScreen>(registry, table);
    MapTopLevelPanel<GUIPopupModel, GUIPopup>(registry, table);
    MapTopLevelPanel<GUIDialogueModel, GUIDialogue>(registry, table);
    MapTopLevelPanel<GUITooltip3DModel, GUITooltip3D>(registry, table);
    MapTopLevelPanel<GUITooltip2DModel, GUITooltip2D>(registry, table);
    MapTopLevelPanel<GUIHelpPanelModel, GUIHelpPanel>(registry, table);
    MapTopLevelPanel<GUIMessageDialogModel, GUIMessageDialog>(registry, table);

    // From here on the models are entered as elements only; for GuiModelToGui these calls add
    // nothing, so such a model needs a panel around it.
    MapElement<GUITableModel, GUITable>(registry, table);
    MapElement<GUITabControlModel, GUITabControl>(registry, table);
    MapElement<GUIImageModel, GUIImage>(registry, table);
    MapElement<GUIRelativeImageModel, GUIRelativeImage>(registry, table);
    MapElement<GUILabelModel, GUILabel>(registry, table);
    MapElement<GUIButtonModel, GUIButton>(registry, table);
    MapElement<GUIImageViewerModel, GUIImageViewer>(registry, table);
    MapElement<GUIMarkdownModel, GUIMarkdown>(registry, table);
    MapElement<GUIDropDownListModel, GUIDropDownList>(registry, table);
    MapElement<GUISliderModel, GUISlider>(registry, table);
    MapElement<GUIScrollBarModel, GUIScrollBar>(registry, table);
    MapElement<GUIVideoModel, GUIVideo>(registry, table);
    MapElement<GUICheckboxModel, GUICheckbox>(registry, table);
    MapElement<GUIInputModel, GUIInput>(registry, table);

    // A quiz is registered under Conversation, so whoever asks for the conversation of a QuizModel
    // receives a MultipleChoiceQuiz.
    if (table == Core::MappingTable::ModelsToViewModels) {
        registry.RegisterFor<Model::QuizModel>().TypeOf<Dialogue::Conversation>().To<Dialogue::MultipleChoiceQuiz>();
    }
}

} // namespace Zemra::Zarar::ViewModels::GUI
