/*
 * Keeps the pages of a screen exclusive through two hooks on IsVisible, installed on load: one
 * refuses to hide a default page, the other hides the other pages when a non-default page appears.
 */
#include "viewmodels/gui/panels/GUIPage.h"

#include "viewmodels/gui/panels/GUIScreen.h"

namespace Zemra::Zarar::ViewModels::GUI {

const Property<bool> GUIPage::IsDefaultProperty{
    {.Flags = Flag::EditorChangeable, .Changed = &GUIPage::IsDefaultChangedHandler}};
const Property<Model::Enums::TrackType> GUIPage::TrackViewAsProperty{{.Flags = Flag::EditorChangeable}};

void GUIPage::Describe(TypeBuilder<GUIPage>& type) {
    type.Property("IsDefault", IsDefaultProperty).Property("TrackViewAs", TrackViewAsProperty);
}

void GUIPage::SetIsVisibleForGUIPage(bool isVisible) {
    // A bound visibility is left to its binding, which a direct write would compete with.
    if (!HasMarkupExtensionForProperty(IsVisibleProperty)) {
        SetIsVisible(isVisible);
    }
}

void GUIPage::OnLoad() {
    Super::OnLoad();
    AddCoerceCallback(IsVisibleProperty, {this, &GUIPage::KeepDefaultPageVisible});
    AddHandler(IsVisibleProperty, {this, &GUIPage::HideOtherPagesWhenVisible});
    // Comes after both hooks, so that a change made here already passes through them.
    ResetIsVisibleForGUIPage();
}

void GUIPage::OnShow() {
    Super::OnShow();
    InvokePropertyChangedHandlersOnce(IsVisibleProperty);
}

void GUIPage::Destroy() {
    // The hooks exist only once OnLoad has run.
    if (IsLoaded() && !IsDestroyed()) {
        RemoveCoerceCallback(IsVisibleProperty);
        RemoveHandler(IsVisibleProperty, {this, &GUIPage::HideOtherPagesWhenVisible});
    }
    Super::Destroy();
}

void GUIPage::IsDefaultChangedHandler() {
    if (IsLoaded()) {
        ResetIsVisibleForGUIPage();
    }
}

bool GUIPage::KeepDefaultPageVisible(bool wasVisible, bool isVisible) const {
    // A default page that is visible stays so, but one that is still hidden is not forced to
    // appear.
    return isVisible || (IsDefault() && wasVisible);
}

void GUIPage::HideOtherPagesWhenVisible(bool isVisible) {
    if (const Ptr<GUIScreen> screen = GetParent<GUIScreen>(); screen && isVisible && !IsDefault()) {
        screen->HideOtherPagesExcept(GetId());
    }
}

} // namespace Zemra::Zarar::ViewModels::GUI
