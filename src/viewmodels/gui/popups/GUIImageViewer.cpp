/*
 * Switches the popup between its ordinary view and a single image chosen by id. One command takes
 * the id, finds the image in the engine's lookup and publishes it with its title and URL through
 * properties; the other ends the single view. A flag property tells bindings which of the two
 * applies.
 */
#include "viewmodels/gui/popups/GUIImageViewer.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "engine/managers/ClickCounter.h"
#include "foundation/scheduling/Command.h"
#include "foundation/text/StringExtensions.h"
#include "model/gui/GUIPopupModels.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/media/MediaCenter.h"

namespace Zemra::Zarar::ViewModels::GUI {

const Property<bool> GUIImageViewer::IsViewSingleItemProperty{{.Flags = Flag::NonPersistent}};
const Property<Weak<IViewModel>> GUIImageViewer::CurrentItemProperty{{.Flags = Flag::NonPersistent}};
const Property<std::string> GUIImageViewer::CurrentItemTitleProperty{{.Flags = Flag::NonPersistent}};
const Property<std::string> GUIImageViewer::CurrentItemURLProperty{{.Flags = Flag::NonPersistent}};

void GUIImageViewer::Describe(TypeBuilder<GUIImageViewer>& type) {
    type.Property("IsViewSingleItem", IsViewSingleItemProperty)
        .Property("CurrentItem", CurrentItemProperty)
        .Property("CurrentItemTitle", CurrentItemTitleProperty)
        .Property("CurrentItemURL", CurrentItemURLProperty)
        .Member("ViewSingleItemCommand", &GUIImageViewer::_viewSingleItemCommand)
        .Member("CloseViewSingleItemCommand", &GUIImageViewer::_closeViewSingleItemCommand);
}

void GUIImageViewer::Init(Model::GUI::GUIImageViewerModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    _viewSingleItemCommand = Core::Command::Create<std::string>({this, &GUIImageViewer::ViewSingleItem});
    _closeViewSingleItemCommand = Core::Command::Create({this, &GUIImageViewer::CloseViewSingleItem});
}

void GUIImageViewer::ViewSingleItem(const std::string& id) {
    // The lookup comes before any change, so an unknown id throws and leaves the item, title, URL,
    // flag and click count as they were.
    const Ptr<Image> image = GetEngineRoot()->GetLookup()->GetValue<Image>(id);
    if (!image) {
        throw KeyNotFoundException("Lookup doesn't contain key: {0}", id);
    }
    SetCurrentItem(image);
    SetCurrentItemTitle(Helpers::Extensions::StringExtensions::Localize(image->GetTitle()));
    SetCurrentItemURL(image->GetURL());
    GetEngineRoot()->GetClickCounter()->IncreaseTheoryClicks();
    // Raised last, so that whatever reacts to the flag finds the item, title and URL of this image
    // in place.
    SetIsViewSingleItem(true);
}

void GUIImageViewer::CloseViewSingleItem() {
    // The item, its title and its URL keep their last values; only the flag says that they are no
    // longer on view.
    SetIsViewSingleItem(false);
    CloseFullScreen();
}

} // namespace Zemra::Zarar::ViewModels::GUI
