/*
 * Makes a row template follow the full-screen state of its parent panel from loading on, and
 * raises ShowDone each time its OnShow has run.
 */
#include "viewmodels/gui/panels/GUIItemTemplate.h"

namespace Zemra::Zarar::ViewModels::GUI {

const Property<Model::Vector2> GUIItemTemplate::ItemSizeProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};

void GUIItemTemplate::Describe(TypeBuilder<GUIItemTemplate>& type) {
    type.Property("ItemSize", ItemSizeProperty);
}

void GUIItemTemplate::OnLoad() {
    Super::OnLoad();
    if (const Ptr<GUIPanel> panel = GetParent<GUIPanel>()) {
        // Invoking the handler at once also copies the state the panel already has.
        panel->AddHandlerAndInvokeOnce(IsFullScreenProperty, {this, &GUIItemTemplate::SetIsFullScreen});
    }
}

void GUIItemTemplate::OnShow() {
    Super::OnShow();
    OnShowDone();
}

} // namespace Zemra::Zarar::ViewModels::GUI
