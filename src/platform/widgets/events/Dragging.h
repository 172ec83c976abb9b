#pragma once

#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace Kelvo {

class UIScrollView;

/// Moves a transform with the pointer that drags this object. It stops when the pointer does.
class UIDragObject : public Component {
    OBJECT(UIDragObject, Component)

public:
    Weak<Transform> Target;
    /// Multiplies the movement along the target's own axes; 0 locks one.
    Vector3 Scale{1, 1, 0};
    /// The target stays until the pointer has pulled it this far, in world units.
    float DragThreshold = 0;
    /// Keeps the target's widgets inside the window of the panel above it, if there is one that clips.
    bool RestrictWithinPanel = false;

protected:
    virtual void OnPress(bool isPressed);
    virtual void OnDrag(Vector2 delta);

private:
    void KeepWithinPanel();

    /// Set while the object is pressed.
    std::optional<Plane> _plane;
    Vector3 _lastPoint;
    Vector3 _heldBack;
    bool _hasLeftDeadZone = false;
};

/// A widget that can be carried around by the pointer.
class UIDragDropItem : public Component {
    OBJECT(UIDragDropItem, Component)

public:
    bool IsDragging() const { return _isDragging; }

protected:
    virtual void OnDragDropStart() {}
    /// `delta` is in the units of the overlay.
    virtual void OnDragDropMove(Vector2 delta);
    /// `surface` is what the pointer is over.
    virtual void OnDragDropRelease(Ptr<GameObject> /*surface*/) {}

private:
    void OnDragStart();
    void OnDrag(Vector2 delta);
    void OnDragEnd();

    bool _isDragging = false;
};

/// Lets presses, drags and the wheel on this object's collider move a scroll view.
class UIDragScrollView : public Component {
    OBJECT(UIDragScrollView, Component)

public:
    Ptr<UIScrollView> GetScrollView() const { return _scrollView; }
    virtual void SetScrollView(Ptr<UIScrollView> scrollView);

protected:
    /// Takes the nearest scroll view above this object, unless one is set.
    virtual void FindScrollView();
    virtual void OnPress(bool isPressed);
    virtual void OnDrag(Vector2 delta);
    virtual void OnScroll(float delta);

    void OnStart() override { FindScrollView(); }

private:
    Weak<UIScrollView> _scrollView;
};

} // namespace Kelvo
