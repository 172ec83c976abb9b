/*
 * Ties a scroll bar to the panel named by its target id and passes its own life cycle on to its
 * two optional images. Init builds the images from the model, and loading resolves the panel and
 * hands it this bar. Activating and showing run the base class first and the images second;
 * deactivating and hiding run in the opposite order.
 */
#include "viewmodels/gui/controls/GUIScrollBar.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "model/gui/GUIControlModels.h"
#include "viewmodels/gui/panels/GUIPanel.h"

namespace Zemra::Zarar::ViewModels::GUI {

const Property<std::string> GUIScrollBar::TargetProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Model::Enums::Direction> GUIScrollBar::DirectionProperty{
    {.Default = Model::Enums::Direction::TopToBottom, .Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Model::Enums::Clipping> GUIScrollBar::ClippingProperty{
    {.Default = Model::Enums::Clipping::SoftClip, .Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Model::Enums::ScrollBarShowCondition> GUIScrollBar::ShowScrollBarProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Ref<GUIImage>> GUIScrollBar::ForegroundProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<Ref<GUIImage>> GUIScrollBar::BackgroundProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};

void GUIScrollBar::Describe(TypeBuilder<GUIScrollBar>& type) {
    type.Property("Target", TargetProperty)
        .Property("Direction", DirectionProperty)
        .Property("Clipping", ClippingProperty)
        .Property("ShowScrollBar", ShowScrollBarProperty)
        .Property("Foreground", ForegroundProperty)
        .Property("Background", BackgroundProperty)
        .Member("TargetPanel", &GUIScrollBar::GetTargetPanel);
}

void GUIScrollBar::Init(Model::GUI::GUIScrollBarModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Either image may be missing from the model. Its property then stays null, and ListImages
    // leaves it out.
    if (model.Foreground) {
        SetProtected(ForegroundProperty, Make<GUIImage>(*model.Foreground, this));
    }
    if (model.Background) {
        SetProtected(BackgroundProperty, Make<GUIImage>(*model.Background, this));
    }
}

void GUIScrollBar::OnLoad() {
    Super::OnLoad();
    if (GetTarget().empty()) {
        throw ElementException(this, "No Target for scrollbar");
    }
    // Loading stops with an exception if the id finds no panel, so a loaded bar has had a target.
    _targetPanel = GetEngineRoot()->GetLookup()->GetValue<GUIPanel>(GetTarget());
    if (!_targetPanel) {
        throw ElementException(this, "GUIScrollBarView: Cannot find target Panel with Id '{0}'", GetTarget());
    }
    // The link runs both ways: the panel learns of its bar here, while the bar holds the panel
    // weakly.
    _targetPanel->SetScrollBar(this);
}

void GUIScrollBar::Activate() {
    Super::Activate();
    for (const Ptr<GUIImage> image : ListImages()) {
        image->Activate();
    }
}

void GUIScrollBar::Deactivate() {
    for (const Ptr<GUIImage> image : ListImages()) {
        image->Deactivate();
    }
    Super::Deactivate();
}

void GUIScrollBar::OnShow() {
    Super::OnShow();
    for (const Ptr<GUIImage> image : ListImages()) {
        image->Show();
    }
    // Raised last, so that handlers find the images already shown.
    OnShowDone();
}

void GUIScrollBar::OnHide() {
    for (const Ptr<GUIImage> image : ListImages()) {
        // An image may have been hidden on its own before the bar is, and is then not hidden
        // twice.
        if (image->IsShown()) {
            image->Hide();
        }
    }
    Super::OnHide();
}

std::vector<Ptr<GUIImage>> GUIScrollBar::ListImages() const {
    std::vector<Ptr<GUIImage>> images{GetForeground(), GetBackground()};
    // Dropping nulls here lets the four life-cycle loops call the images without a check.
    std::erase(images, nullptr);
    return images;
}

} // namespace Zemra::Zarar::ViewModels::GUI
