#pragma once

#include "platform/math/Color.h"
#include "platform/widgets/events/Dragging.h"

namespace Kelvo {
class Collider;
class LineRenderer;
} // namespace Kelvo

namespace Zemra::Zarar::Components {

class DragDropObject;
using DragDropEventHandler = Event<DragDropObject&>;

/// Lets the pointer carry an element's object, optionally with a line back to where the drag began, and notes the
/// placeholder hologram that the object overlaps, on which a drop would land.
class DragDropObject : public Kelvo::UIDragObject {
    OBJECT(DragDropObject, Kelvo::UIDragObject)

public:
    DragDropEventHandler OnDragEventHandler;
    DragDropEventHandler OnDragEndEventHandler;

    /// The hologram under the object; null when it overlaps none.
    Weak<Kelvo::Collider> TouchedCollider;
    bool IsShowingDragLine = false;
    Kelvo::Color DragLineColor = Kelvo::Color::White;
    float DragLineThickness = 0.005f;

    bool IsDragging() const { return _isDragging; }
    /// Puts the object back where the last drag began.
    void SetBackToStartPosition();

protected:
    void OnStart() override;
    void OnDrag(Kelvo::Vector2 delta) override;
    void OnTriggerEnter(Kelvo::Collider& other) override;
    void OnTriggerExit(Kelvo::Collider& other) override;

private:
    void OnDragStart();
    void OnDragEnd();
    Kelvo::Vector3 GetColliderCenter() const;

    std::optional<Kelvo::Vector3> _startPosition;
    Weak<Kelvo::LineRenderer> _dragLine;
    Kelvo::Vector3 _dragLineStartPoint;
    bool _isDragging = false;
};

} // namespace Zemra::Zarar::Components
