/*
 * Holds the rectangle of a widget, its link to a panel and the cached geometry that it is drawn
 * with. A change of size, pivot, color or draw region marks that geometry stale and tells the
 * panel, but nothing is rebuilt until `GetGeometry` is called, so several changes in between cost
 * one build. Readers of the size call `SettleSize` first, while setters work on the stored size.
 * The panel link is renewed when the widget is enabled or its parent changes, and dropped when it
 * is disabled.
 */
#include "platform/widgets/core/UIWidget.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/WidgetDrawing.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/layout/UIAnchor.h"

namespace Kelvo {

void UIWidget::Describe(TypeBuilder<UIWidget>& type) {
    type.Field("Width", &UIWidget::GetWidth, &UIWidget::SetWidth)
        .Field("Height", &UIWidget::GetHeight, &UIWidget::SetHeight)
        .Field("AspectRule", &UIWidget::GetAspectRule, &UIWidget::SetAspectRule)
        .Field("Pivot", &UIWidget::GetPivot, &UIWidget::SetPivot)
        .Field("Depth", &UIWidget::GetDepth, &UIWidget::SetDepth)
        .Field("Color", &UIWidget::GetColor, &UIWidget::SetColor)
        .Field("AutoResizeBoxCollider", &UIWidget::AutoResizeBoxCollider)
        .Member("Alpha", &UIWidget::GetAlpha, &UIWidget::SetAlpha);
}

int UIWidget::GetWidth() const {
    SettleSize();
    return _width;
}

// Under `BasedOnHeight` the stored height wins: a 100 by 100 widget of ratio 1 asked for a width
// of 300 stays 100 wide.
void UIWidget::SetWidth(int width) {
    SetDimensions(width, _height);
}

int UIWidget::GetHeight() const {
    SettleSize();
    return _height;
}

void UIWidget::SetHeight(int height) {
    SetDimensions(_width, height);
}

void UIWidget::SetDimensions(int width, int height) {
    if (width != _width || height != _height) {
        OnRectChanged();
        Resize(width, height);
    }
}

// The minimum is applied after the ratio and may break it: at a ratio of 100, a width of 100 gives
// a height of 1, which is raised to 2. Both sides are stored before the collider and the listeners
// hear of it, so neither sees a half-changed size.
void UIWidget::Resize(int width, int height) {
    if (_aspectRule == AspectRule::BasedOnWidth) {
        height = Mathf::RoundToInt(static_cast<float>(width) / _aspectRatio);
    } else if (_aspectRule == AspectRule::BasedOnHeight) {
        width = Mathf::RoundToInt(static_cast<float>(height) * _aspectRatio);
    }
    const bool isWidthNew = Change(_width, std::max(width, MinimumSize));
    const bool isHeightNew = Change(_height, std::max(height, MinimumSize));
    if (isWidthNew || isHeightNew) {
        FollowWithCollider();
        DimensionsChanged();
    }
}

Vector2 UIWidget::GetLocalSize() const {
    SettleSize();
    return GetStoredSize();
}

void UIWidget::SetAspectRule(AspectRule rule) {
    _aspectRule = rule;
    // `Resize` keeps both stored sides at the minimum size or above, so this never divides by
    // zero.
    _aspectRatio = GetStoredSize().x / GetStoredSize().y;
}

void UIWidget::SetPivot(Pivot pivot) {
    if (Change(_pivot, pivot)) {
        OnRectChanged();
        FollowWithCollider();
    }
}

// Depth affects only the order within the panel, so the geometry stays valid.
void UIWidget::SetDepth(int depth) {
    if (std::exchange(_depth, depth) != depth && _panel) {
        _panel->GetBatcher().MarkOrderChanged();
    }
}

void UIWidget::SetDrawRegion(Rect region) {
    if (Change(_drawRegion, region)) {
        FollowWithCollider();
    }
}

Rect UIWidget::GetLocalRect() const {
    return GetPivotRect(_pivot, GetLocalSize());
}

// For a rectangle from -50 to 50 across, a region from 0 to 0.5 gives -50 to 0.
Rect UIWidget::GetDrawRect() const {
    const Rect rect = GetLocalRect();
    return Rect::FromMinMax(rect.Min() + Vector2::Scale(rect.Size(), _drawRegion.Min()),
                            rect.Min() + Vector2::Scale(rect.Size(), _drawRegion.Max()));
}

std::array<Vector3, 4> UIWidget::GetWorldCorners() const {
    std::array<Vector3, 4> corners;
    std::ranges::transform(GetCorners(GetLocalRect()), corners.begin(),
                           [&](Vector2 corner) { return GetTransform().TransformPoint(Vector3::FromXY(corner)); });
    return corners;
}

Bounds UIWidget::CalculateBounds(const Transform& relativeTo) const {
    return WidgetTools::TransformRect(GetLocalRect(), GetTransform(), relativeTo);
}

void UIWidget::SetAnchors(Ptr<Transform> target, float left, float bottom, float right, float top) {
    auto& anchor = GetGameObject().GetOrAddComponent<UIAnchor>();
    anchor.Target = target;
    anchor.OffsetMin = {left, bottom};
    anchor.OffsetMax = {right, top};
    // Without a target the anchor component stays on the object, disabled.
    anchor.SetEnabled(static_cast<bool>(target));
    if (target) {
        anchor.Apply();
    }
}

void UIWidget::MakePixelPerfect() {
    const Vector3 position = GetTransform().GetLocalPosition();
    GetTransform().SetLocalPosition({Mathf::Round(position.x), Mathf::Round(position.y), position.z});
}

void UIWidget::ResizeCollider() {
    if (const Ptr<BoxCollider> box = GetComponent<BoxCollider>()) {
        const Rect rect = GetDrawRect();
        box->SetCenter(Vector3::FromXY(rect.Center()));
        box->SetSize(Vector3::FromXY(rect.Size()));
    }
    ColliderResized();
}

void UIWidget::FollowWithCollider() {
    // Before `OnCreate` there is no object to search for a collider; sizes set until then reach it
    // from there.
    if (AutoResizeBoxCollider && _isOnObject && IsIntact()) {
        ResizeCollider();
    }
}

void UIWidget::RefindPanel() {
    const Ptr<UIPanel> panel = IsActiveAndEnabled() ? UIPanel::Find(GetGameObject()) : nullptr;
    // This comes before the comparison below, because a widget that had no panel and still finds
    // none would return there without being handed over.
    if (IsActiveAndEnabled() && !panel) {
        WidgetDrawing::GetShared().AddOrphan(*this);
    }
    if (panel == _panel) {
        return;
    }
    if (_panel) {
        _panel->Remove(*this);
    }
    _panel = panel;
    if (panel) {
        panel->Add(*this);
    }
}

void UIWidget::MarkAsChanged() {
    _isGeometryStale = true;
    if (_panel) {
        _panel->MarkContentChanged();
    }
}

const WidgetGeometry& UIWidget::GetGeometry() {
    // Settling may change the size and so make the geometry stale, which the check below must
    // still see.
    SettleSize();
    // The flag is cleared before `OnFill`, so a change made during the fill leads to another build
    // at the next call.
    if (std::exchange(_isGeometryStale, false)) {
        ++_geometryVersion;
        _geometry.Clear();
        OnFill(_geometry);
    }
    return _geometry;
}

void UIWidget::OnCreate() {
    // Must be set before the collider is fitted, or `FollowWithCollider` does nothing.
    _isOnObject = true;
    WatchTransform(true);
    FollowWithCollider();
}

void UIWidget::OnEnable() {
    RefindPanel();
}

void UIWidget::OnDisable() {
    if (const Ptr<UIPanel> panel = std::exchange(_panel, nullptr)) {
        panel->Remove(*this);
    }
}

void UIWidget::OnParentChanged() {
    RefindPanel();
}

// Geometry is in the widget's own space, so a move does not make it stale; the panel alone has to
// take note.
void UIWidget::OnTransformChanged() {
    _hasMoved = true;
    if (_panel) {
        _panel->MarkContentChanged();
    }
}

} // namespace Kelvo
