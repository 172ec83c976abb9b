/*
 * Gathers the widgets below an object, works out their clipping and alpha and keeps a renderer for
 * their batches. Widgets and nested panels find their panel by walking up the hierarchy with
 * `Find`, and alpha, clipping and content versions follow the same chain. Adding, removing or
 * changing a widget merely marks the panel; `PrepareForDrawing` then updates the batcher, creates
 * or switches the renderer and reports the change to the panels outside.
 */
#include "platform/widgets/core/UIPanel.h"

#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "platform/widgets/core/PanelRenderer.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/core/WidgetDrawing.h"
#include "platform/widgets/core/WidgetTools.h"

namespace Kelvo {

namespace {

Rect Intersect(const Rect& first, const Rect& second) {
    const Vector2 min = Vector2::Max(first.Min(), second.Min());
    // Rectangles that do not meet give an empty one and not a negative size: 0 to 10 and 20 to 30
    // become 20 to 20.
    return Rect::FromMinMax(min, Vector2::Max(min, Vector2::Min(first.Max(), second.Max())));
}

} // namespace

void UIPanel::Describe(TypeBuilder<UIPanel>& type) {
    type.Field("Depth", &UIPanel::GetDepth, &UIPanel::SetDepth)
        .Field("Alpha", &UIPanel::GetAlpha, &UIPanel::SetAlpha)
        .Field("WidgetsAreStatic", &UIPanel::WidgetsAreStatic)
        .Field("StartingRenderQueue", &UIPanel::StartingRenderQueue)
        .Field("IgnoresOuterClipping", &UIPanel::IgnoresOuterClipping)
        .Field("Clipping", &UIPanel::Clipping)
        .Field("BaseClipRegion", &UIPanel::BaseClipRegion)
        .Field("ClipOffset", &UIPanel::ClipOffset)
        .Field("ClipSoftness", &UIPanel::ClipSoftness);
}

Ptr<UIPanel> UIPanel::Find(const GameObject& object) {
    for (Ptr<Transform> node = &object.GetTransform(); node; node = node->GetParent()) {
        const Ptr<UIPanel> panel = node->GetComponent<UIPanel>();
        // An implicit panel serves just the objects of its own layer; one placed by hand serves
        // all layers below it. A panel that is no longer intact is passed over, which lets
        // `OnDestroy` hand its widgets on.
        const bool serves = panel && (!panel->_isImplicit || node->GetGameObject().GetLayer() == object.GetLayer());
        if (serves && panel->IsIntact()) {
            return panel;
        }
    }
    return nullptr;
}

UIPanel& UIPanel::CreateImplicit(GameObject& object) {
    Ptr<Transform> top = &object.GetTransform();
    // Climbs while the layer stays the same, so that one implicit panel can serve the whole
    // branch.
    while (top->GetParent() && top->GetParent()->GetGameObject().GetLayer() == object.GetLayer()) {
        top = top->GetParent();
    }
    const Ref<UIPanel> panel = Make<UIPanel>();
    // Marked before it is attached, so that a search made during attaching already sees it as
    // implicit.
    panel->_isImplicit = true;
    top->GetGameObject().Attach(*panel);
    return *panel;
}

Ptr<UIPanel> UIPanel::GetParentPanel() const {
    const Ptr<Transform> parent = GetTransform().GetParent();
    return parent ? Find(parent->GetGameObject()) : nullptr;
}

float UIPanel::GetFinalAlpha() const {
    const Ptr<UIPanel> parent = GetParentPanel();
    // Alphas multiply along the chain: 0.5 inside 0.5 gives 0.25.
    return parent ? _alpha * parent->GetFinalAlpha() : _alpha;
}

Rect UIPanel::GetClipRect() const {
    // The region holds a centre in x and y and a size in z and w: {100, -60, 200, 120} without an
    // offset spans 0 to 200 and -120 to 0.
    const Vector2 center = Vector2{BaseClipRegion.x, BaseClipRegion.y} + ClipOffset;
    const Vector2 half = Vector2{BaseClipRegion.z, BaseClipRegion.w} / 2;
    return Rect::FromMinMax(center - half, center + half);
}

std::optional<Rect> UIPanel::GetVisibleRect() const {
    // Stays without a value when no panel clips, which is not the same as an empty rectangle,
    // where nothing is visible.
    std::optional<Rect> visible;
    for (Ptr<const UIPanel> panel = this; panel; panel = panel->GetParentPanel()) {
        if (panel->Clipping == PanelClipping::SoftClip) {
            // Brought into this panel's space first, since rectangles of different panels cannot
            // be intersected directly.
            const Bounds bounds =
                WidgetTools::TransformRect(panel->GetClipRect(), panel->GetTransform(), GetTransform());
            const Rect clip = WidgetTools::ToRect(bounds);
            visible = visible ? Intersect(*visible, clip) : clip;
        }
        // Tested after the panel's own clip has been counted, so such a panel drops the clipping
        // outside it but not its own.
        if (panel->IgnoresOuterClipping) {
            break;
        }
    }
    return visible;
}

bool UIPanel::IsVisible(Vector3 worldPoint) const {
    const std::optional<Rect> visible = GetVisibleRect();
    return GetFinalAlpha() > 0 &&
           (!visible || visible->Contains(GetTransform().InverseTransformPoint(worldPoint).XY()));
}

void UIPanel::MarkContentChanged() {
    _batcher.MarkChanged();
    _hasUnreportedChange = true;
}

void UIPanel::PrepareForDrawing() {
    if (!Application::IsDrawn()) {
        KeepUpWithoutDrawing();
        return;
    }
    if (IsActiveAndEnabled()) {
        _batcher.Update(GetTransform(), WidgetDrawing::GetScreenPixelsPerUnit(GetTransform(), IsUnderRoot()));
    }
    const bool isDrawn = IsActiveAndEnabled() && !_batcher.GetBatches().empty();
    // The renderer is created when there is first something to draw, and is afterwards switched on
    // and off.
    if (isDrawn && !_renderer) {
        _renderer = PanelRenderer::Create(*this);
    }
    if (_renderer) {
        _renderer->SetEnabled(isDrawn);
        // The renderer sits on an object of its own, which would not follow a change of the
        // panel's layer.
        _renderer->GetGameObject().SetLayer(GetGameObject().GetLayer());
    }
    ReportContentChange();
}

/// Where nothing is drawn no geometry is built; what the lab can see of the widgets still happens when it would on a
/// screen: sizes settle, moves are reported again, and the content version grows.
void UIPanel::KeepUpWithoutDrawing() {
    if (IsActiveAndEnabled()) {
        _batcher.Settle();
    }
    if (_renderer) {
        _renderer->SetEnabled(false);
    }
    ReportContentChange();
}

bool UIPanel::IsUnderRoot() {
    const std::uint64_t version = GameObject::GetHierarchyVersion();
    // The search up the hierarchy is repeated only when the version differs from the one stored
    // last time.
    if (std::exchange(_rootSearchVersion, version) != version) {
        _isUnderRoot = GetComponentInParent<UIRoot>() != nullptr;
    }
    return _isUnderRoot;
}

void UIPanel::ReportContentChange() {
    // However many changes were marked since the last report, the version grows by one for them,
    // here and in each panel outside.
    if (!std::exchange(_hasUnreportedChange, false)) {
        return;
    }
    for (Ptr<UIPanel> panel = this; panel; panel = panel->GetParentPanel()) {
        ++panel->_contentVersion;
    }
}

void UIPanel::Add(UIWidget& widget) {
    _batcher.Add(widget);
    MarkContentChanged();
}

void UIPanel::Remove(UIWidget& widget) {
    _batcher.Remove(widget);
    MarkContentChanged();
}

void UIPanel::ReassignWidgets() {
    // This also reaches widgets of panels further down; they search again and find the nearest one
    // that serves them.
    for (const Ptr<UIWidget> widget : GetComponentsInChildren<UIWidget>()) {
        widget->RefindPanel();
    }
}

void UIPanel::OnCreate() {
    WidgetDrawing::GetShared().AddPanel(*this);
    ReassignWidgets();
}

void UIPanel::OnDestroy() {
    // The widgets look for another panel while the batcher still holds them, and only then is it
    // emptied.
    ReassignWidgets();
    _batcher = {};
    if (_renderer) {
        _renderer->GetGameObject().Destroy();
    }
}

void UIPanel::OnParentChanged() {
    // An implicit panel only stands in where there is no other, so it goes once its object is
    // moved below a panel.
    if (_isImplicit && GetParentPanel()) {
        DestroyImmediate();
    }
}

} // namespace Kelvo
