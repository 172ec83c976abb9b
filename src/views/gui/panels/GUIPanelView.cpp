/*
 * Binds panel view models to scene objects: drawing panel, clip region, scroll view and the
 * collider that catches drags. OnShow creates the drawing panel, and SetupScrollBar later adds
 * clipping and scrolling to it, so it needs a view that has been shown with a panel. The parts are
 * held weakly and tested before use in the update methods, which lets pages and item templates
 * share the base without a panel of their own. Layout is put off while a panel is hidden and done
 * when it is next seen.
 */
#include "views/gui/panels/GUIPanelView.h"

#include "core/bindings/BindingHelper.h"
#include "engine/IEngine.h"
#include "foundation/Exceptions.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/controls/Sliders.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/layout/ChildLayouts.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/panels/GUIItemTemplate.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIPanel.h"
#include "views/common/WexaEnumExtensions.h"
#include "views/gui/bindings/WexaUtils.h"
#include "views/gui/bindings/properties/WexaColliderBinding.h"
#include "views/gui/controls/GUIButtonView.h"
#include "views/gui/controls/GUIScrollBarView.h"
#include "views/gui/document/MarkdownBinding.h"

namespace Zemra::Zarar::Views {

using Helpers::Extensions::WexaEnumExtensions::ToWexaEnum;
using ViewModels::GUI::GUIPanel;

// The region is measured from the pivot, so the centre lies half the size away, against the
// pivot's direction. For a direction of (-1, 1) and a size of 200 by 100 the centre is (100, -50).
// A number outside the enum's range throws before a direction is looked up.
Kelvo::Vector4 GUIPanelView::CalculateClipRegion(Kelvo::Pivot pivot, Kelvo::Vector2 size) {
    if (static_cast<int>(pivot) < 0 || static_cast<int>(pivot) > static_cast<int>(Kelvo::Pivot::BottomRight)) {
        throw PlatformException(
            "There's something wrong when calculating UIPanel clip region. Pivot: '{0}' Size: '{1}'",
            static_cast<int>(pivot), Format("({0}, {1})", size.x, size.y));
    }
    const Kelvo::Vector2 direction = Kelvo::GetPivotDirection(pivot);
    return {-direction.x * size.x / 2, -direction.y * size.y / 2, size.x, size.y};
}

ViewModels::GUI::GUIPanel& GUIPanelView::GetViewModel() const {
    return CastOrThrow<GUIPanel>(GetViewable());
}

void GUIPanelView::OnShow() {
    Super::OnShow();
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (!object) {
        return;
    }
    // Where this is false, _uiPanel stays null: depth and alignment updates then stop at the base
    // class's work, and SetupScrollBar throws.
    if (UsesPanel()) {
        Kelvo::UIPanel& panel = object->GetOrAddComponent<Kelvo::UIPanel>();
        _uiPanel = panel;
        panel.SetDepth(GetViewModel().GetDepth());
        panel.WidgetsAreStatic = GetViewModel().IsStatic();
        UpdateUIPanelDepth();
    }
    GetGUITransform()->SetLocalScale(Kelvo::Vector3::One);
    UpdateColliderBinding(GetViewModel().GetColliderBinding());
    // Followed last, so that a refresh it sets off finds the panel, its depth and the collider
    // binding in place.
    FollowAndApply(GUIPanel::IsVisibleInHierarchyProperty, {this, &GUIPanelView::RefreshWhenDirty});
}

void GUIPanelView::UpdateUIPanelDepth() {
    if (_uiPanel) {
        UpdateZOffset();
    }
}

// The drawing panel keeps a depth of its own, so a change in the view model has to be copied to it
// as well; the Z offset is then brought up to date.
void GUIPanelView::UpdateDepth() {
    Super::UpdateDepth();
    if (_uiPanel) {
        _uiPanel->SetDepth(GetViewModel().GetDepth());
        UpdateUIPanelDepth();
    }
}

void GUIPanelView::UpdateAlign(Kelvo::Pivot pivot) {
    Super::UpdateAlign(pivot);
    if (!_uiPanel) {
        return;
    }
    // Another pivot moves the centre of the clip region even when the size is unchanged.
    const Model::Vector2 size = GetViewModel().GetSize();
    _uiPanel->BaseClipRegion = CalculateClipRegion(pivot, {size.X, size.Y});
    // The catcher is a separate object beside the panel, so its collider has to be moved along
    // with the region by hand.
    if (_dragScrollGameObject) {
        if (const Ptr<Kelvo::BoxCollider> collider = _dragScrollGameObject->GetComponent<Kelvo::BoxCollider>()) {
            collider->SetCenter({_uiPanel->BaseClipRegion.x, _uiPanel->BaseClipRegion.y, 0});
        }
    }
}

void GUIPanelView::SetupScrollBar(Model::Enums::Clipping clipping, Model::Enums::ScrollBarShowCondition showCondition,
                                  Ptr<Kelvo::UIProgressBar> horizontalScrollBar,
                                  Ptr<Kelvo::UIProgressBar> verticalScrollBar) {
    if (!_uiPanel) {
        throw ElementException(this, "Panel '{0}' has no clipping panel, so no scroll bar can target it",
                               GetViewModel().GetId());
    }
    // The order from here on matters: CreateDragScroll reads the clip region for its collider's
    // centre and dereferences the scroll view, so both must be set before it runs.
    Kelvo::UIPanel& panel = *_uiPanel;
    panel.Clipping = ToWexaEnum(clipping);
    const Model::Vector2 size = GetViewModel().GetSize();
    panel.BaseClipRegion = CalculateClipRegion(GetPivot(), {size.X, size.Y});
    panel.ClipSoftness = Kelvo::Vector2::Zero;
    // Without clipping there is nothing to scroll, so neither a scroll view nor a catcher is made.
    if (panel.Clipping == Kelvo::PanelClipping::None) {
        return;
    }
    CreateScrollView(showCondition, horizontalScrollBar, verticalScrollBar);
    panel.ClipOffset = Kelvo::Vector2::Zero;
    CreateDragScroll();
    UpdatePosition(GetViewModel().GetActualPosition());
}

void GUIPanelView::CreateScrollView(Model::Enums::ScrollBarShowCondition showCondition,
                                    Ptr<Kelvo::UIProgressBar> horizontalScrollBar,
                                    Ptr<Kelvo::UIProgressBar> verticalScrollBar) {
    Kelvo::UIScrollView& scrollView = GetGameObject()->GetOrAddComponent<Kelvo::UIScrollView>();
    _uiScrollView = scrollView;
    scrollView.ShowScrollBars = ToWexaEnum(showCondition);
    if (horizontalScrollBar) {
        scrollView.SetHorizontalScrollBar(horizontalScrollBar);
    }
    if (verticalScrollBar) {
        scrollView.SetVerticalScrollBar(verticalScrollBar);
    }
    scrollView.Effect = Kelvo::DragEffect::Momentum;
    scrollView.ScrollWheelFactor = 0.035f;
    scrollView.DisableDragIfFits = true;
    scrollView.CheckScrollbars();
    // Read from the scroll view, not from the arguments, so that bars given in earlier calls
    // count. A call with only a horizontal bar allows horizontal movement; a second with only a
    // vertical one finds both and makes it unrestricted. With no bar at all, Movement keeps its
    // value.
    const bool isHorizontal = scrollView.GetHorizontalScrollBar() != nullptr;
    const bool isVertical = scrollView.GetVerticalScrollBar() != nullptr;
    if (isHorizontal || isVertical) {
        scrollView.Movement = isHorizontal && isVertical ? Kelvo::ScrollMovement::Unrestricted
                              : isHorizontal             ? Kelvo::ScrollMovement::Horizontal
                                                         : Kelvo::ScrollMovement::Vertical;
    }
    EnsureScrollViewOnChildren(scrollView);
}

void GUIPanelView::CreateDragScroll() {
    Kelvo::GameObject& object = *GetGameObject();
    // Repeated calls share one catcher; it is made anew only if the earlier one is gone.
    if (!_dragScrollGameObject) {
        Kelvo::GameObject& catcher = Kelvo::GameObject::Create(object.GetName() + "_DragScroll");
        // The parent is set before the pose and scale are copied, because a local scale means the
        // same size only under the same parent.
        catcher.GetTransform().SetParent(object.GetTransform().GetParent(), false);
        catcher.GetTransform().ResetLocal();
        catcher.GetTransform().SetPositionAndRotation(object.GetTransform().GetPosition(),
                                                      object.GetTransform().GetRotation());
        catcher.GetTransform().SetLocalScale(object.GetTransform().GetLocalScale());
        catcher.SetLayer(object.GetLayer());
        _dragScrollGameObject = catcher;
    }
    GUI::GUIScrollBarView::SetupScrollWheelComponent(*_dragScrollGameObject, *_uiScrollView, true);
    // The collider is added once and covers the panel's size around the centre of the clip region.
    // UpdateAlign later moves that centre.
    if (!_dragScrollGameObject->GetComponent<Kelvo::BoxCollider>()) {
        Kelvo::BoxCollider& collider = _dragScrollGameObject->AddComponent<Kelvo::BoxCollider>();
        const Model::Vector2 size = GetViewModel().GetSize();
        collider.SetCenter({_uiPanel->BaseClipRegion.x, _uiPanel->BaseClipRegion.y, 0});
        collider.SetSize({size.X, size.Y, 0});
    }
    // Made after the panel's visibility was applied: its colliders start as those of the panel.
    if (IsShown()) {
        Helpers::Ploma::WexaUtils::SetWexaVisible(*_dragScrollGameObject, GetViewModel().IsVisibleInHierarchy());
    }
}

void GUIPanelView::SetGameObjectVisible(bool isVisible) {
    Super::SetGameObjectVisible(isVisible);
    // Before the view is shown the catcher is left alone. CreateDragScroll makes the same IsShown
    // test and applies the current visibility itself when it makes one later.
    if (const Ptr<Kelvo::GameObject> catcher = _dragScrollGameObject; catcher && IsShown()) {
        Helpers::Ploma::WexaUtils::SetWexaVisible(*catcher, isVisible);
    }
}

// A hook for derived views whose buttons are not direct children of the panel's view model.
void GUIPanelView::EnsureScrollViewOnChildren(Kelvo::UIScrollView& scrollView) {
    EnsureScrollViewOnButtons(GetViewModel(), scrollView);
}

// Walks one level of children without descending. Buttons that have no view or no scene object yet
// are passed over, so they are not tied to the scroll view by this call.
void GUIPanelView::EnsureScrollViewOnButtons(const GUIPanel& panel, Kelvo::UIScrollView& scrollView) {
    const auto children = panel.GetGUIChildren();
    if (!children) {
        return;
    }
    for (const auto& child : *children) {
        if (!Is<ViewModels::GUI::GUIButton>(child)) {
            continue;
        }
        if (const Ptr<GUI::GUIButtonView> button = Cast<GUI::GUIButtonView>(child->GetView());
            button && button->GetGameObject()) {
            button->SetupScroll(scrollView);
        }
    }
}

void GUIPanelView::UpdateScrollbars() const {
    if (_uiScrollView) {
        _uiScrollView->UpdateScrollbars();
    }
}

void GUIPanelView::UpdateColliderBinding(const std::string& value) {
    if (value.empty() || !GetGameObject()) {
        return;
    }
    const std::optional<Core::MarkupExtensions::RawParameters> parameters =
        Helpers::Ploma::BindingHelper::TryGetBindingInfo(value);
    // A string that does not parse as a binding leaves the collider as it is.
    if (!parameters) {
        return;
    }
    UpdateWexaBooleanBinding<Helpers::Ploma::WexaColliderBinding>(*GetGameObject(), *parameters, GetEngineRoot());
}

// A panel marked dirty while hidden keeps the mark, and the handler refreshes it once it becomes
// visible. The mark is cleared after the refresh, so one that throws leaves the panel dirty.
void GUIPanelView::RefreshWhenDirty() {
    GUIPanel& panel = GetViewModel();
    if (panel.IsPanelViewDirty() && panel.IsVisibleInHierarchy()) {
        Refresh();
        panel.SetIsPanelViewDirty(false);
    }
}

void GUIPanelView::Refresh() const {
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (!object) {
        return;
    }
    // Labels come before tables, so that tables are repositioned around text already processed.
    // Labels that shrink their content are left out of all four steps.
    for (const Ptr<Kelvo::UILabel>& label : object->GetComponentsInChildren<Kelvo::UILabel>()) {
        if (label->GetOverflow() == Kelvo::TextOverflow::ShrinkContent) {
            continue;
        }
        label->MakePixelPerfect();
        label->ResizeCollider();
        label->RefindPanel();
        label->ProcessText();
    }
    const std::vector<Ptr<Kelvo::UITable>> tables = object->GetComponentsInChildren<Kelvo::UITable>();
    // Walked backwards: where the list has parents before their children, inner tables are placed
    // first, and an outer one is then arranged around their final layout.
    for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
        (*table)->Reposition();
    }
    for (const Ptr<Helpers::Ploma::MarkdownBinding>& document :
         object->GetComponentsInChildren<Helpers::Ploma::MarkdownBinding>()) {
        document->UpdateBinding();
        document->CheckResetScroll();
    }
}

void GUIPageView::OnShow() {
    Super::OnShow();
    // The base already follows visibility in the hierarchy for refreshing; this follows the page's
    // own flag, for its colliders.
    FollowAndApply(ViewModels::GUI::GUIPage::IsVisibleProperty, {this, &GUIPageView::IsVisibleChangedHandler});
}

void GUIPageView::IsVisibleChangedHandler(bool isVisible) {
    if (const Ptr<Kelvo::GameObject> object = GetGameObject()) {
        // Recursive, because the clickable colliders sit on objects below the page and not just on
        // the page itself.
        Helpers::Ploma::WexaUtils::SetColliderEnabledRecursive(*object, isVisible);
    }
}

void GUIItemTemplateView::Init(ViewModels::GUI::GUIItemTemplate& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    // ShowDone is followed from Init, before OnShow can run, so the end of the first showing is
    // not missed.
    viewModel.ShowDone += {this, &GUIItemTemplateView::ShowDoneHandler};
}

void GUIItemTemplateView::OnShow() {
    Super::OnShow();
    // Until ShowDone deactivates it, the template is still an active object; the far position
    // keeps it out of view meanwhile.
    GetViewModel().SetPosition("1000,1000");
}

void GUIItemTemplateView::ShowDoneHandler() {
    if (const Ptr<Kelvo::GameObject> object = GetGameObject()) {
        // Deactivating waits for ShowDone, so the object stays active while the template is being
        // shown.
        object->SetActive(false);
    }
}

} // namespace Zemra::Zarar::Views
