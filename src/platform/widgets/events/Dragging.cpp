/*
 * Turns pointer messages into movement in three ways. UIDragObject fixes a plane at the press and
 * moves its target by the distance between successive hits of the pointer's ray on it.
 * UIDragDropItem keeps a flag from start to end of a drag and leaves the outcome to virtual hooks.
 * UIDragScrollView passes the messages on to a scroll view.
 */
#include "platform/widgets/events/Dragging.h"

#include "platform/render/components/Camera.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/layout/UIScrollView.h"

namespace Kelvo {

void UIDragObject::Describe(TypeBuilder<UIDragObject>& type) {
    type.Field("Target", &UIDragObject::Target)
        .Field("Scale", &UIDragObject::Scale)
        .Field("DragThreshold", &UIDragObject::DragThreshold)
        .Field("RestrictWithinPanel", &UIDragObject::RestrictWithinPanel)
        .Method("OnPress", &UIDragObject::OnPress)
        .Method("OnDrag", &UIDragObject::OnDrag);
}

void UIDragObject::OnPress(bool isPressed) {
    // Dropped first, so that a release or a refused press leaves no plane, without which OnDrag
    // does nothing.
    _plane.reset();
    const Ptr<Camera> camera = UICamera::GetCurrentCamera();
    if (!isPressed || !IsEnabled() || !Target || !camera) {
        return;
    }
    // A widget slides along its panel, anything else across the view.
    const Ptr<UIPanel> panel = UIPanel::Find(Target->GetGameObject());
    // The touched point is both on the plane and the start of the first movement, so the target
    // does not jump when the drag begins.
    _lastPoint = UICamera::GetLastHit().Point;
    _plane = Plane((panel ? panel->GetTransform() : camera->GetTransform()).GetForward(), _lastPoint);
    _heldBack = Vector3::Zero;
    _hasLeftDeadZone = false;
}

void UIDragObject::OnDrag(Vector2 /*delta*/) {
    const Ray ray = UICamera::GetCurrentRay();
    const std::optional<float> distance = _plane ? _plane->Raycast(ray) : std::nullopt;
    if (!distance || !IsEnabled() || !Target) {
        return;
    }
    const Vector3 point = ray.GetPoint(*distance);
    // Taken into the target's own axes for Scale and back again: with Scale (1, 0, 0), a movement
    // of (3, 2, 0) keeps only (3, 0, 0).
    const Vector3 movement = Target->InverseTransformDirection(point - std::exchange(_lastPoint, point));
    _heldBack += Target->TransformDirection(Vector3::Scale(movement, Scale));
    // Measures the net pull, not the path. With a threshold of 5, three pulls of 2 along one line
    // add up to 2, 4 and 6, and the third moves the target by all 6. Once left, the dead zone
    // stays left until the next press.
    _hasLeftDeadZone |= _heldBack.Magnitude() >= DragThreshold;
    if (_hasLeftDeadZone) {
        Target->SetPosition(Target->GetPosition() + std::exchange(_heldBack, Vector3::Zero));
        KeepWithinPanel();
    }
}

void UIDragObject::KeepWithinPanel() {
    const Ptr<Transform> parent = Target->GetParent();
    // The search starts at the parent, so a panel on the target itself is not taken for its
    // window.
    const Ptr<UIPanel> panel = RestrictWithinPanel && parent ? UIPanel::Find(parent->GetGameObject()) : nullptr;
    if (!panel || panel->Clipping == PanelClipping::None) {
        return;
    }
    const Rect content =
        WidgetTools::ToRect(WidgetTools::CalculateRelativeWidgetBounds(panel->GetTransform(), *Target));
    const Vector2 toMin = panel->GetClipRect().Min() - content.Min();
    const Vector2 toMax = panel->GetClipRect().Max() - content.Max();
    // Zero is clamped between the two shifts, on each axis. In a window from 0 to 100, content
    // from 90 to 120 moves by -20 to end at 100. Content from 20 to 150 is larger than the window,
    // so it also moves by -20 and then covers it from 0 to 130.
    const Vector2 shift =
        Vector2::Min(Vector2::Max(Vector2::Zero, Vector2::Min(toMin, toMax)), Vector2::Max(toMin, toMax));
    Target->SetPosition(Target->GetPosition() + panel->GetTransform().TransformVector(Vector3::FromXY(shift)));
}

void UIDragDropItem::Describe(TypeBuilder<UIDragDropItem>& type) {
    type.Method("OnDragStart", &UIDragDropItem::OnDragStart)
        .Method("OnDrag", &UIDragDropItem::OnDrag)
        .Method("OnDragEnd", &UIDragDropItem::OnDragEnd);
}

void UIDragDropItem::OnDragStart() {
    if (IsEnabled() && !std::exchange(_isDragging, true)) {
        OnDragDropStart();
    }
}

void UIDragDropItem::OnDrag(Vector2 delta) {
    if (IsEnabled() && _isDragging) {
        OnDragDropMove(delta * UIRoot::GetPixelSizeAdjustment(GetGameObject()));
    }
}

void UIDragDropItem::OnDragEnd() {
    // Does not ask whether the item is enabled, so one disabled in mid-drag still gets its
    // release, and a second end does nothing.
    if (std::exchange(_isDragging, false)) {
        const Ptr<UICamera::MouseOrTouch> touch = UICamera::GetCurrentTouch();
        // A cancelled touch releases over nothing, whatever lies under it.
        OnDragDropRelease(touch && touch->canceled ? nullptr : UICamera::GetHoveredObject());
    }
}

void UIDragDropItem::OnDragDropMove(Vector2 delta) {
    GetTransform().SetLocalPosition(GetTransform().GetLocalPosition() + Vector3::FromXY(delta));
}

void UIDragScrollView::Describe(TypeBuilder<UIDragScrollView>& type) {
    type.Field("ScrollView", &UIDragScrollView::GetScrollView, &UIDragScrollView::SetScrollView)
        .Method("OnPress", &UIDragScrollView::OnPress)
        .Method("OnDrag", &UIDragScrollView::OnDrag)
        .Method("OnScroll", &UIDragScrollView::OnScroll);
}

void UIDragScrollView::SetScrollView(Ptr<UIScrollView> scrollView) {
    _scrollView = scrollView;
}

void UIDragScrollView::FindScrollView() {
    if (!_scrollView) {
        SetScrollView(GetComponentInParent<UIScrollView>());
    }
}

void UIDragScrollView::OnPress(bool isPressed) {
    // A release goes through even when this is disabled, so that the scroll view is not left
    // pressed.
    if (_scrollView && (IsEnabled() || !isPressed)) {
        _scrollView->Press(isPressed);
    }
}

void UIDragScrollView::OnDrag(Vector2 /*delta*/) {
    if (_scrollView && IsEnabled()) {
        _scrollView->Drag();
    }
}

void UIDragScrollView::OnScroll(float delta) {
    if (_scrollView && IsEnabled()) {
        _scrollView->Scroll(delta);
    }
}

} // namespace Kelvo
