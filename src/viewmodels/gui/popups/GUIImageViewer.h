/*
 * Declares a popup whose single-image view is described by four properties: a flag, and the image
 * with its title and URL. ViewSingleItem fills them and CloseViewSingleItem lowers only the flag,
 * so the other three have to be read together with it.
 */
#pragma once

#include "viewmodels/gui/popups/GUIPopup.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// A popup that shows one of the engine's images with its title.
class GUIImageViewer : public GUIPopup {
    OBJECT(GUIImageViewer, GUIPopup)

public:
    static const Property<bool> IsViewSingleItemProperty;
    // Weak, so showing an image does not keep it alive, and GetCurrentItem can give null once its
    // owners let it go.
    static const Property<Weak<IViewModel>> CurrentItemProperty;
    static const Property<std::string> CurrentItemTitleProperty;
    static const Property<std::string> CurrentItemURLProperty;

    void Init(Model::GUI::GUIImageViewerModel& model, Ptr<IViewModel> parent);

    bool IsViewSingleItem() const { return Get(IsViewSingleItemProperty); }
    void SetIsViewSingleItem(bool value) { Set(IsViewSingleItemProperty, value); }
    Ptr<IViewModel> GetCurrentItem() const { return Get(CurrentItemProperty); }
    void SetCurrentItem(Ptr<IViewModel> value) { Set(CurrentItemProperty, value); }
    std::string GetCurrentItemTitle() const { return Get(CurrentItemTitleProperty); }
    void SetCurrentItemTitle(const std::string& value) { Set(CurrentItemTitleProperty, value); }
    std::string GetCurrentItemURL() const { return Get(CurrentItemURLProperty); }
    void SetCurrentItemURL(const std::string& value) { Set(CurrentItemURLProperty, value); }

    // Throws KeyNotFoundException when the engine's lookup gives no image for the id.
    void ViewSingleItem(const std::string& id);
    void CloseViewSingleItem();

private:
    Ref<Core::Command> _viewSingleItemCommand;
    Ref<Core::Command> _closeViewSingleItemCommand;
};

} // namespace Zemra::Zarar::ViewModels::GUI
