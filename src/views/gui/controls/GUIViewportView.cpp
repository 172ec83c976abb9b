/*
 * Tracks a frame that lies on a parent image and publishes where it is and how much it covers.
 * Dragging, showing and zooming all end in OnComponentMoved, which stores the fractions, raises
 * OnViewportMove, writes the position to the view model and records it. A change of size takes a
 * shorter way, which renews the rectangle and raises the event but leaves the position alone.
 * Local y grows upwards and the view model's y downwards, so the sign is turned between them.
 */
#include "views/gui/controls/GUIViewportView.h"

#include "engine/IEngine.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "platform/scene/Transform.h"
#include "viewmodels/gui/controls/GUIViewport.h"
#include "viewmodels/gui/widgets/GUIImage.h"
#include "views/gui/helpers/UIViewportDragDrop.h"

namespace Zemra::Zarar::Views::GUI {

using ViewModels::GUI::GUIViewport;

namespace {

// Zero counts as positive, so multiplying by the sign cannot wipe out a position.
float SignOf(float value) {
    return value < 0 ? -1.0f : 1.0f;
}

/// Keeps the window inside its image along one axis as it grows by `growth`.
float KeepInside(float position, float size, float growth, float parentSize) {
    // Takes the growth back first, then whatever still sticks out plus 0.001. With parent 100,
    // size 40 and growth 10, position 70 becomes 60 and fits. Position 90 becomes 80, is still 20
    // too far, and ends at 59.999.
    if (parentSize < std::abs(position) + size) {
        position -= growth;
    }
    if (position + size > parentSize) {
        position -= position + size - parentSize + 0.001f;
    }
    return position;
}

} // namespace

GUIViewport& GUIViewportView::GetViewModel() const {
    return CastOrThrow<GUIViewport>(GetViewable());
}

GUIImageView& GUIViewportView::GetParentImageView() const {
    return CastOrThrow<GUIImageView>(GetParent());
}

void GUIViewportView::OnShow() {
    Super::OnShow();
    if (!GetGameObject()) {
        return;
    }
    auto& dragDrop = GetGameObject()->GetOrAddComponent<Components::UIViewportDragDrop>();
    dragDrop.BackgroundWidget = GetImageWidget();
    dragDrop.ParentWidget = GetParentImageView().GetImageWidget();
    dragDrop.OnMoved -= {this, &GUIViewportView::OnComponentMoved};
    dragDrop.OnMoved += {this, &GUIViewportView::OnComponentMoved};
    // Nothing has been dragged yet, so the starting position is published by hand.
    OnComponentMoved(GetGameObject()->GetTransform().GetLocalPosition());
    Follow(GUIViewport::ZoomProperty, {this, &GUIViewportView::ZoomChangedHandler});
}

void GUIViewportView::OnComponentMoved(Kelvo::Vector3 localPosition) {
    const Model::Vector2 parentSize = GetViewModel().GetParentImage()->GetSize();
    const Model::Vector2 size = GetViewModel().GetSize();
    // On a parent of 200x100, a local position of (50, -30) gives the fractions (0.25, -0.3), and
    // the view model gets 50 and 30.
    _currentRelativePositionToParent = {localPosition.x / parentSize.X, localPosition.y / parentSize.Y};
    const Kelvo::Rect uv = GetParentImageView().GetCurrentUVOffset();
    _relativeRectToParent = {localPosition.x / parentSize.X, localPosition.y / parentSize.Y,
                             size.X / parentSize.X * uv.width, size.Y / parentSize.Y * uv.height};
    // Raised once both fields are set, so a handler that asks for the rectangle gets the new one.
    OnViewportMove(_currentRelativePositionToParent);
    GetViewModel().SetPosition(Model::Vector2{localPosition.x, -localPosition.y}.ToString());
    if (const Ptr<Interfaces::IPlayHistoryRecorder> recorder = GetEngineRoot().GetPlayHistoryRecorder()) {
        recorder->RecordSetterForDependencyPropertyValue(GetViewModel(), ViewModels::GUIBase::PositionProperty);
    }
}

void GUIViewportView::ZoomChangedHandler() {
    GUIViewport& viewport = GetViewModel();
    // Must be read before RecalculateSize, since the growth is the difference of the two sizes.
    const Model::Vector2 oldSize = viewport.GetSize();
    viewport.RecalculateSize();
    const Model::Vector2 newSize = viewport.GetSize();
    const Model::Vector2 parentSize = viewport.GetParentImage()->GetSize();
    Kelvo::Vector3 local = GetGameObject()->GetTransform().GetLocalPosition();
    // A frame as large as the image on even one axis goes back to the origin on both.
    if (parentSize.X <= newSize.X || parentSize.Y <= newSize.Y) {
        local = Kelvo::Vector3::Zero;
    } else {
        Model::Vector2 position = viewport.GetActualPosition();
        position.X = KeepInside(position.X, newSize.X, newSize.X - oldSize.X, parentSize.X);
        position.Y = KeepInside(position.Y, newSize.Y, newSize.Y - oldSize.Y, parentSize.Y);
        // The corrected distance keeps the side it was on: a local y of -30 with a corrected 20
        // becomes -20.
        local.x = SignOf(local.x) * position.X;
        local.y = SignOf(local.y) * position.Y;
        // The position is corrected where it lies, so nothing that follows it moves the window again.
        viewport.ReplaceValueQuietly(ViewModels::GUIBase::ActualPositionProperty, Value(position));
    }
    GetGameObject()->GetTransform().SetLocalPosition(local);
    OnComponentMoved(local);
}

void GUIViewportView::UpdateSize() {
    Super::UpdateSize();
    UpdateRelativeRect({0, 0});
}

void GUIViewportView::UpdateRelativeRect(Model::Vector2 corner) {
    const Ptr<ViewModels::GUI::GUIImage> parent = GetViewModel().GetParentImage();
    const Ptr<GUIImageView> parentView = Cast<GUIImageView>(GetParent());
    // Without a parent image nothing is calculated or raised, where GetParentImageView would throw
    // on a parent of another type.
    if (!parent || !parentView) {
        return;
    }
    const Model::Vector2 parentSize = parent->GetSize();
    const Model::Vector2 size = GetViewModel().GetSize();
    const Kelvo::Rect uv = parentView->GetCurrentUVOffset();
    _relativeRectToParent = {corner.X, corner.Y, size.X / parentSize.X * uv.width, size.Y / parentSize.Y * uv.height};
    OnViewportMove(_currentRelativePositionToParent);
}

} // namespace Zemra::Zarar::Views::GUI
