#pragma once

#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace Kelvo {

class UIPanel;
class UIProgressBar;

ENUM(ScrollMovement, Horizontal, Vertical, Unrestricted);
ENUM(DragEffect, None, Momentum);
ENUM(ScrollBarVisibility, Always, OnlyIfNeeded, WhenDragging);

/// Scrolls the widgets under the panel of its object, by moving the object one way and the panel's clip offset
/// the other. The window can go over the widgets and over its own starting place, and no farther.
class UIScrollView : public Component {
    OBJECT(UIScrollView, Component)

public:
    ScrollMovement Movement = ScrollMovement::Vertical;
    DragEffect Effect = DragEffect::Momentum;
    /// At 0.035, a notch of the wheel scrolls about 50 units.
    float ScrollWheelFactor = 0.035f;
    /// A press on content that fits does not count as dragging.
    bool DisableDragIfFits = false;
    ScrollBarVisibility ShowScrollBars = ScrollBarVisibility::OnlyIfNeeded;

    Event<> HorizontalScrollBarAlphaChanged;
    Event<> VerticalScrollBarAlphaChanged;

    Ptr<UIProgressBar> GetHorizontalScrollBar() const { return _bars[0]; }
    void SetHorizontalScrollBar(Ptr<UIProgressBar> bar) { SetBar(0, bar); }
    Ptr<UIProgressBar> GetVerticalScrollBar() const { return _bars[1]; }
    void SetVerticalScrollBar(Ptr<UIProgressBar> bar) { SetBar(1, bar); }

    /// Added if the object has none.
    UIPanel& GetPanel() const;
    /// The widgets together with the starting window, in the panel's space. The starting window is the clip region
    /// moved by the clip offset that the panel had while its widgets fitted.
    Rect GetContentRect();
    /// Has the widgets measured again when that is next needed.
    void InvalidateBounds() { _contentRect.reset(); }
    bool ShouldMoveHorizontally() { return GetRange().x > 0; }
    bool ShouldMoveVertically() { return GetRange().y > 0; }
    bool IsDragging() const { return _dragAnchor.has_value(); }

    /// From (0, 0) with the window at the top left to (1, 1) at the bottom right.
    Vector2 GetDragAmount();
    void SetDragAmount(Vector2 amount);
    /// Moves the content, also beyond its ends until the next frame.
    void MoveRelative(Vector3 offset);
    /// Measures again and goes to the top left.
    void ResetPosition();
    /// Measures again and brings the window back over the content.
    void UpdatePosition();
    /// Measures again and gives the bars their sizes and values.
    void UpdateScrollbars();
    /// The same, and shows or hides the bars without fading.
    void CheckScrollbars();
    /// Follows the values of the bars. The bars that are set call this by themselves.
    void OnScrollBar();

    /// For colliders that pass the pointer on; see `UIDragScrollView`.
    void Press(bool isPressed);
    void Drag();
    /// Positive is towards the start. A content at its end that way, or one that fits, does not move.
    void Scroll(float delta);
    /// Whether a turn of the wheel by `delta` moves the content, as it stood before this frame's turn, whichever of
    /// the list and what holds it hears the wheel first: a list at its end that way leaves the wheel to what holds it.
    bool TakesWheel(float delta);

protected:
    void OnCreate() override { GetPanel(); }
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    void SetBar(std::size_t axis, Ptr<UIProgressBar> bar);
    /// 1 on the axes that scroll, 0 on the others.
    Vector2 GetAxes() const;
    /// How far the window can go, and how far it is from the top left; both grow right and down.
    Vector2 GetRange();
    Vector2 GetScroll();
    void ScrollTo(Vector2 scroll);
    void MoveWithinRange(Vector2 offset);
    void FollowContent();
    void Glide(float seconds);
    void RefreshBars();
    void FadeBars(float step);

    std::array<Weak<UIProgressBar>, 2> _bars;
    std::optional<Rect> _contentRect;
    std::uint64_t _seenContentVersion = 0;
    Vector4 _seenClipRegion;
    Vector2 _restOffset;
    /// The point of the content that the pointer holds.
    std::optional<Vector2> _dragAnchor;
    Vector2 _draggedThisFrame;
    /// The way that momentum and the wheel have still to go.
    Vector2 _glide;
    /// The frame of the last turn of the wheel, and whether it moved the content.
    int _wheelFrame = -1;
    bool _hasTakenWheel = false;
    bool _wasScrollable = false;
    bool _isSettingBars = false;
};

} // namespace Kelvo
