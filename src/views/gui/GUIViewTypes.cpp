/*
 * Tells the program which GUI components exist and which view belongs to which view model. The two
 * functions do separate jobs: one registers component types that have no view model of their own
 * in the mappings, the other fills the container it is given with pairs of view model and view.
 * Neither creates a view; they only record types.
 */
#include "views/gui/GUIViewTypes.h"

#include "core/IoCContainer.h"
#include "viewmodels/gui/controls/GUICheckbox.h"
#include "viewmodels/gui/controls/GUIDropDownList.h"
#include "viewmodels/gui/controls/GUIInput.h"
#include "viewmodels/gui/controls/GUIScrollBar.h"
#include "viewmodels/gui/controls/GUISlider.h"
#include "viewmodels/gui/controls/GUIViewport.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/panels/GUIItemTemplate.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/gui/panels/GUITabControl.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/gui/popups/GUIHelpPanel.h"
#include "viewmodels/gui/popups/GUIImageViewer.h"
#include "viewmodels/gui/popups/GUITooltip2D.h"
#include "viewmodels/gui/widgets/GUIMarkdown.h"
#include "viewmodels/gui/widgets/GUIRelativeImage.h"
#include "viewmodels/gui/widgets/GUIVideo.h"
#include "viewmodels/scene/screens/GUIBase.h"
#include "viewmodels/scene/screens/GUIMessageDialog.h"
#include "views/gui/controls/GUICheckboxView.h"
#include "views/gui/controls/GUIDropDownListView.h"
#include "views/gui/controls/GUIInputView.h"
#include "views/gui/controls/GUIScrollBarView.h"
#include "views/gui/controls/GUISliderView.h"
#include "views/gui/controls/GUIViewportView.h"
#include "views/gui/helpers/TabNavigationControl.h"
#include "views/gui/helpers/UIScrollWheelView.h"
#include "views/gui/helpers/UIWidgetBillboardArranger.h"
#include "views/gui/helpers/WexaAutoResizeCollider.h"
#include "views/gui/panels/GUIPopupView.h"
#include "views/gui/panels/GUIScreenView.h"
#include "views/gui/panels/GUITableComponent.h"
#include "views/gui/panels/GUITableView.h"
#include "views/gui/panels/GUITooltip3DView.h"
#include "views/gui/widgets/GUIMarkdownView.h"
#include "views/gui/widgets/GUIRelativeImageView.h"
#include "views/gui/widgets/GUIVideoView.h"
#include "views/gui/widgets/UITiledOffsetSprite.h"

namespace Zemra::Zarar::Views::GUI {

namespace {

// Binds one view model type to one view type under the common IView interface, so whoever asks the
// container need not name the concrete view. The pair is fixed at compile time. The word
// `template` is required because the type of each intermediate result depends on the template's
// parameters, and the compiler would otherwise read `<` as less-than.
template <class ViewModel, class View>
void MapView(Core::IoCContainer& registry) {
    registry.RegisterFor<ViewModel>().template TypeOf<IView>().template To<View>();
}

} // namespace

// None of these types appears in the mappings below, and adding one here does not map it to a view
// model. UIScrollWheelView, for one, is also put on objects directly by
// CheckAndAddUIScrollWheelView.
void RegisterGUIViewTypes() {
    RegisterType<Components::TabNavigationControl, Components::GUITableComponent, Components::UIWidgetBillboardArranger,
                 Components::UISwapButton, Components::UIScrollWheelView, Components::WexaAutoResizeCollider,
                 Helpers::UITiledOffsetSprite, Helpers::UITextureScroller>();
}

void RegisterGUIViewMappings(Core::IoCContainer& registry) {
    using namespace ViewModels::GUI;

    // GUIBase is qualified, as is GUIMessageDialog below, because both live in ViewModels itself
    // and not in the GUI namespace opened above.
    MapView<ViewModels::GUIBase, GUIViewBase>(registry);
    MapView<GUIPanel, GUIPanelView>(registry);
    // A tab control has its own line although it shares the view of a plain panel, so a change to
    // GUIPanelView affects both.
    MapView<GUITabControl, GUIPanelView>(registry);
    MapView<GUIPage, GUIPageView>(registry);
    MapView<GUIItemTemplate, GUIItemTemplateView>(registry);
    MapView<GUIScreen, GUIScreenView>(registry);
    MapView<GUITooltip3D, GUITooltip3DView>(registry);
    MapView<GUITable, GUITableView>(registry);
    MapView<GUIPopup, GUIPopupView>(registry);
    // The image viewer and the help panel share GUIPopupView with the plain popup. Dialogue,
    // message dialog and 2D tooltip are mapped to views of their own, so a change to one of those
    // lines leaves the shared three alone.
    MapView<GUIImageViewer, GUIPopupView>(registry);
    MapView<ViewModels::GUIMessageDialog, GUIMessageDialogView>(registry);
    MapView<GUIHelpPanel, GUIPopupView>(registry);
    MapView<GUIDialogue, GUIDialogueView>(registry);
    MapView<GUITooltip2D, GUITooltip2DView>(registry);
    MapView<GUIImage, GUIImageView>(registry);
    MapView<GUIRelativeImage, GUIRelativeImageView>(registry);
    MapView<GUIVideo, GUIVideoView>(registry);
    MapView<GUIMarkdown, GUIMarkdownView>(registry);
    MapView<GUILabel, GUILabelView>(registry);
    MapView<GUIButton, GUIButtonView>(registry);
    MapView<GUICheckbox, GUICheckboxView>(registry);
    MapView<GUIViewport, GUIViewportView>(registry);
    MapView<GUISlider, GUISliderView>(registry);
    MapView<GUIScrollBar, GUIScrollBarView>(registry);
    MapView<GUIInput, GUIInputView>(registry);
    MapView<GUIDropDownList, GUIDropDownListView>(registry);
}

} // namespace Zemra::Zarar::Views::GUI
