/*
 * Adds a sprite for the mark to the button and shows it while the box is both checked and visible
 * in the hierarchy. The sprite is made by the first UpdateCheckImage; until then the other update
 * methods find no widget and do nothing. Whatever may switch the mark on or off ends in
 * UpdateCheckVisibility, which works the state out afresh from the view model.
 */
#include "views/gui/controls/GUICheckboxView.h"

#include "platform/scene/Transform.h"
#include "platform/widgets/graphics/UISprite.h"
#include "viewmodels/gui/controls/GUICheckbox.h"
#include "views/common/JvdModelExtensions.h"

namespace Zemra::Zarar::Views::GUI {

using ViewModels::GUI::GUICheckbox;

GUICheckbox& GUICheckboxView::GetViewModel() const {
    return CastOrThrow<GUICheckbox>(GetViewable());
}

void GUICheckboxView::OnShow() {
    Super::OnShow();
    if (!GetGameObject()) {
        return;
    }
    // The mark follows the visibility that holds now, before the first look at `IsChecked`.
    Follow(GUICheckbox::IsCheckedProperty, {this, [this] { UpdateCheckVisibility(); }});
    Follow(GUICheckbox::IsVisibleInHierarchyProperty, {this, [this] { UpdateCheckVisibility(); }});
    // The image comes before the offset because applying it creates the mark; the other way round,
    // the first offset would find no widget and be lost.
    FollowAndApply(GUICheckbox::CheckImageSourceProperty, {this, [this] { UpdateCheckImage(); }});
    FollowAndApply(GUICheckbox::CheckImageOffsetProperty, {this, [this] { UpdateCheckWidgetOffset(); }});
    UpdateCheckVisibility();
}

void GUICheckboxView::InitializeWidget() {
    if (_checkWidget) {
        return;
    }
    Kelvo::GameObject& object = CreateWidgetObject("_check");
    Kelvo::UISprite& sprite = object.AddComponent<Kelvo::UISprite>();
    if (const Ptr<Kelvo::UIAtlas> atlas = GetUIAtlas()) {
        sprite.SetAtlas(atlas);
    }
    sprite.SetColor(Helpers::Extensions::JvdModelExtensions::ToKelvoColor(GetViewModel().GetColor()));
    // One above the box's own depth, the same gap that UpdateDepth keeps later.
    sprite.SetDepth(GetViewModel().GetDepth() + 1);
    _checkWidget = sprite;
}

void GUICheckboxView::UpdateCheckImage() {
    InitializeWidget();
    _checkWidget->SetSpriteName(GetViewModel().GetCheckImageSource());
    // Takes its size from the current sprite, so it has to follow the change of name.
    _checkWidget->MakePixelPerfect();
    UpdateCheckVisibility();
}

void GUICheckboxView::UpdateCheckWidgetOffset() {
    if (!_checkWidget) {
        return;
    }
    const Model::Vector2 offset = GetViewModel().GetCheckImageOffset();
    // The view model counts Y downwards and the transform upwards: an offset of (4, 3) becomes (4,
    // -3, 0).
    _checkWidget->GetTransform().SetLocalPosition({offset.X, -offset.Y, 0});
}

void GUICheckboxView::UpdateCheckVisibility() {
    if (_checkWidget) {
        _checkWidget->SetEnabled(GetViewModel().IsVisibleInHierarchy() && GetViewModel().IsChecked());
    }
}

void GUICheckboxView::SetGameObjectVisible(bool isVisible) {
    Super::SetGameObjectVisible(isVisible);
    // Making the object visible switches every widget on, the mark of an unchecked box included.
    UpdateCheckVisibility();
}

void GUICheckboxView::UpdateDepth() {
    Super::UpdateDepth();
    if (_checkWidget) {
        _checkWidget->SetDepth(GetViewModel().GetDepth() + 1);
    }
}

} // namespace Zemra::Zarar::Views::GUI
