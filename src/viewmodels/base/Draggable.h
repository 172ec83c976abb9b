#pragma once

#include "model/values/Color.h"
#include "viewmodels/base/Focusable.h"

namespace Zemra::Zarar::Model {
class DraggableModel;
}

namespace Zemra::Zarar::ViewModels {

/// A focusable that the learner can drag. It holds the drag settings, knows whether dragging is allowed at
/// the moment, and tells the player what is being dragged.
class Draggable : public Focusable {
    OBJECT(Draggable, Focusable)

public:
    static const Property<bool> IsDraggableProperty;
    /// As of the last `UpdateDragEnabledState`.
    static const Property<bool> IsDragEnabledProperty;
    static const Property<bool> TargetHighlightProperty;
    /// How far the pointer travels before a press becomes a drag.
    static const Property<float> DragModeThresholdProperty;
    static const Property<Model::Vector3> DragSpeedProperty;
    static const Property<bool> DragLineOnProperty;
    static const Property<float> DragLineThicknessProperty;
    static const Property<Model::Color> DragLineColorProperty;
    static const Property<bool> IsOnDraggingProperty;

    void Init(Model::DraggableModel& model, Ptr<IViewModel> parent);

    bool IsDraggable() const { return Get(IsDraggableProperty); }
    void SetIsDraggable(bool value) { Set(IsDraggableProperty, value); }
    bool IsDragEnabled() const { return Get(IsDragEnabledProperty); }
    bool GetTargetHighlight() const { return Get(TargetHighlightProperty); }
    void SetTargetHighlight(bool value) { Set(TargetHighlightProperty, value); }
    float GetDragModeThreshold() const { return Get(DragModeThresholdProperty); }
    void SetDragModeThreshold(float value) { Set(DragModeThresholdProperty, value); }
    Model::Vector3 GetDragSpeed() const { return Get(DragSpeedProperty); }
    void SetDragSpeed(Model::Vector3 value) { Set(DragSpeedProperty, value); }
    bool GetDragLineOn() const { return Get(DragLineOnProperty); }
    void SetDragLineOn(bool value) { Set(DragLineOnProperty, value); }
    float GetDragLineThickness() const { return Get(DragLineThicknessProperty); }
    void SetDragLineThickness(float value) { Set(DragLineThicknessProperty, value); }
    Model::Color GetDragLineColor() const { return Get(DragLineColorProperty); }
    void SetDragLineColor(Model::Color value) { Set(DragLineColorProperty, value); }
    bool IsOnDragging() const { return Get(IsOnDraggingProperty); }
    void SetIsOnDragging(bool value) { Set(IsOnDraggingProperty, value); }

    virtual bool CalculateDragEnabledState() const;
    void UpdateDragEnabledState() { SetProtected(IsDragEnabledProperty, CalculateDragEnabledState()); }

    void Activate() override;
    void Deactivate() override;

private:
    void IsOnDraggingChangedHandler(bool wasDragging, bool isDragging);

    /// While active, it answers a drag's start and end; the class's handler asks this, so that no object needs a
    /// handler of its own.
    bool _isFollowingDragging = false;
};

} // namespace Zemra::Zarar::ViewModels
