/*
 * Turns drags, wheel turns, scroll bar values and calls from code into one movement: the object
 * shifts and the panel's clip offset shifts against it, so the window stays put while the content
 * passes beneath. Limits come from a cached content rect, which is measured again after the
 * panel's content version or clip region changes. A drag moves the content at once, while the
 * wheel adds to a distance that late updates use up bit by bit. The late update follows content
 * changes before it glides, so that the glide is held to the new range.
 */
#include "platform/widgets/layout/UIScrollView.h"

#include "platform/scene/Time.h"
#include "platform/widgets/controls/Sliders.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/events/UICamera.h"

namespace Kelvo {

namespace {

// A delta of 0.1 at a factor of 0.035 gives 0.1 * 0.035 * 14000 = 49 units.
constexpr float UnitsPerWheelUnit = 14000;
/// The time in which a glide loses all but 1/e of its speed.
constexpr float GlideSeconds = 0.12f;
constexpr float FadeSeconds = 0.2f;
/// Content that sticks out by less than this counts as fitting.
constexpr float FitTolerance = 1;

float Along(Vector2 vector, std::size_t axis) {
    return axis == 0 ? vector.x : vector.y;
}

} // namespace

void UIScrollView::Describe(TypeBuilder<UIScrollView>& type) {
    type.Field("Movement", &UIScrollView::Movement)
        .Field("DragEffect", &UIScrollView::Effect)
        .Field("ScrollWheelFactor", &UIScrollView::ScrollWheelFactor)
        .Field("DisableDragIfFits", &UIScrollView::DisableDragIfFits)
        .Field("ShowScrollBars", &UIScrollView::ShowScrollBars)
        .Field("HorizontalScrollBar", &UIScrollView::GetHorizontalScrollBar, &UIScrollView::SetHorizontalScrollBar)
        .Field("VerticalScrollBar", &UIScrollView::GetVerticalScrollBar, &UIScrollView::SetVerticalScrollBar)
        .Method("ResetPosition", &UIScrollView::ResetPosition);
}

void UIScrollView::SetBar(std::size_t axis, Ptr<UIProgressBar> bar) {
    // The old bar is unsubscribed before the new one is subscribed, so setting the same bar twice
    // does not leave two handlers on it.
    if (const Ptr<UIProgressBar> previous = std::exchange(_bars.at(axis), bar)) {
        previous->Changed -= {this, &UIScrollView::OnScrollBar};
    }
    if (bar) {
        bar->Changed += {this, &UIScrollView::OnScrollBar};
    }
}

UIPanel& UIScrollView::GetPanel() const {
    return GetGameObject().GetOrAddComponent<UIPanel>();
}

Rect UIScrollView::GetContentRect() {
    if (!_contentRect) {
        UIPanel& panel = GetPanel();
        const std::optional<Bounds> widgets = WidgetTools::FindWidgetBounds(GetTransform(), GetTransform());
        const Vector2 excess =
            widgets ? Vector2::Scale(WidgetTools::ToRect(*widgets).Size() - panel.GetClipRect().Size(), GetAxes())
                    : Vector2::Zero;
        // While the widgets have always fitted, the window is where its owner put it, clip offset and all, and
        // that place stays the start of the range once they grow.
        if (!_wasScrollable && excess.x < FitTolerance && excess.y < FitTolerance) {
            _restOffset = panel.ClipOffset;
        }
        const Vector4 region = panel.BaseClipRegion;
        Bounds bounds{{region.x + _restOffset.x, region.y + _restOffset.y, 0}, {region.z, region.w, 0}};
        if (widgets) {
            // Joined to the starting window rather than put in its place, so that the window can
            // still return there when the widgets lie elsewhere.
            bounds.Encapsulate(*widgets);
        }
        _contentRect = WidgetTools::ToRect(bounds);
    }
    return *_contentRect;
}

Vector2 UIScrollView::GetAxes() const {
    return {Movement == ScrollMovement::Vertical ? 0.0f : 1.0f, Movement == ScrollMovement::Horizontal ? 0.0f : 1.0f};
}

Vector2 UIScrollView::GetRange() {
    // Content 900 high behind a window 300 high has a range of 600. An excess of 0.5 counts as 0,
    // and so does a negative one.
    const Vector2 excess = Vector2::Scale(GetContentRect().Size() - GetPanel().GetClipRect().Size(), GetAxes());
    return {excess.x < FitTolerance ? 0 : excess.x, excess.y < FitTolerance ? 0 : excess.y};
}

Vector2 UIScrollView::GetScroll() {
    const Rect content = GetContentRect();
    const Rect window = GetPanel().GetClipRect();
    // y is taken between the tops because positions grow upwards and scroll grows downwards: a
    // content top at 100 and a window top at 40 give 60.
    return {window.x - content.x, content.Max().y - window.Max().y};
}

void UIScrollView::ScrollTo(Vector2 scroll) {
    // The destination is limited, not the step. Asking for the present scroll therefore still
    // brings back a window that lies outside the range, which UpdatePosition and FollowContent
    // rely on.
    const Vector2 step = Vector2::Min(Vector2::Max(scroll, Vector2::Zero), GetRange()) - GetScroll();
    // Content moves against the window: scrolling 50 right shifts it by -50 in x, scrolling 50
    // down by +50 in y.
    const Vector2 offset = Vector2::Scale({-step.x, step.y}, GetAxes());
    if (offset.SqrMagnitude() > 0.0001f) {
        MoveRelative(Vector3::FromXY(offset));
    }
}

void UIScrollView::MoveWithinRange(Vector2 offset) {
    ScrollTo(GetScroll() + Vector2{-offset.x, offset.y});
}

Vector2 UIScrollView::GetDragAmount() {
    const Vector2 range = GetRange();
    const Vector2 scroll = GetScroll();
    // An axis without range reports 0, which also avoids a division by zero.
    return {range.x > 0 ? Mathf::Clamp01(scroll.x / range.x) : 0, range.y > 0 ? Mathf::Clamp01(scroll.y / range.y) : 0};
}

void UIScrollView::SetDragAmount(Vector2 amount) {
    // What is left of a glide would otherwise carry the content away from the place asked for.
    _glide = Vector2::Zero;
    ScrollTo(Vector2::Scale(amount, GetRange()));
}

void UIScrollView::MoveRelative(Vector3 offset) {
    Transform& transform = GetTransform();
    // The offset is in the object's own units, its position in the parent's. At a scale of 2, an
    // offset of 10 moves the object by 20 but the clip offset by 10.
    const Vector3 inParent = transform.GetLocalRotation() * Vector3::Scale(offset, transform.GetLocalScale());
    transform.SetLocalPosition(transform.GetLocalPosition() + inParent);
    GetPanel().ClipOffset -= offset.XY();
    RefreshBars();
}

void UIScrollView::ResetPosition() {
    InvalidateBounds();
    SetDragAmount(Vector2::Zero);
    RefreshBars();
}

void UIScrollView::UpdatePosition() {
    InvalidateBounds();
    ScrollTo(GetScroll());
    RefreshBars();
}

void UIScrollView::UpdateScrollbars() {
    InvalidateBounds();
    RefreshBars();
}

void UIScrollView::CheckScrollbars() {
    UpdateScrollbars();
    FadeBars(1);
}

void UIScrollView::OnScrollBar() {
    // While RefreshBars writes to the bars, a change that they report is not a request to scroll.
    if (_isSettingBars) {
        return;
    }
    const Vector2 current = GetDragAmount();
    const auto amountOn = [&](std::size_t axis) {
        const Ptr<UIProgressBar> bar = _bars.at(axis);
        // SetDragAmount sets both axes, so one without a bar must hand back the amount it already
        // has.
        if (!bar) {
            return Along(current, axis);
        }
        return bar->IsReversed() ? 1 - bar->GetValue() : bar->GetValue();
    };
    SetDragAmount({amountOn(0), amountOn(1)});
}

void UIScrollView::RefreshBars() {
    if (std::exchange(_isSettingBars, true)) {
        return;
    }
    // Lowers the flag however the loop is left, by an exception too; a flag left up would make the
    // view ignore its bars.
    const Finally done([this] { _isSettingBars = false; });
    for (std::size_t axis = 0; axis < _bars.size(); ++axis) {
        const Ptr<UIProgressBar> bar = _bars[axis];
        if (const Ptr<UIScrollBar> scrollBar = Cast<UIScrollBar>(bar)) {
            const float window = std::max(Along(GetPanel().GetClipRect().Size(), axis), 1.0f);
            // A window of 300 with a range of 600 gives a bar size of 1/3, and no range gives 1.
            // The lower limit of 1 on the window keeps the divisor above zero.
            scrollBar->SetBarSize(window / (window + Along(GetRange(), axis)));
        }
        if (bar) {
            const float amount = Along(GetDragAmount(), axis);
            const float value = bar->IsReversed() ? 1 - amount : amount;
            // What rounding does to a value on its way through the window is no change.
            if (std::abs(value - bar->GetValue()) > 0.00001f) {
                bar->SetValue(value);
            }
        }
    }
}

void UIScrollView::FadeBars(float step) {
    if (ShowScrollBars == ScrollBarVisibility::Always) {
        return;
    }
    const bool isMoving = IsDragging() || _glide != Vector2::Zero;
    const bool mayShow = ShowScrollBars == ScrollBarVisibility::OnlyIfNeeded || isMoving;
    for (std::size_t axis = 0; axis < _bars.size(); ++axis) {
        const Ptr<UIProgressBar> bar = _bars[axis];
        // Bars fade per axis: one without range fades out even while the other axis moves.
        const float target = mayShow && Along(GetRange(), axis) > 0 ? 1 : 0;
        if (bar && bar->GetAlpha() != target) {
            bar->SetAlpha(Mathf::MoveTowards(bar->GetAlpha(), target, step));
            (axis == 0 ? HorizontalScrollBarAlphaChanged : VerticalScrollBarAlphaChanged)();
        }
    }
}

void UIScrollView::Press(bool isPressed) {
    if (!isPressed) {
        _dragAnchor.reset();
        // With momentum, the glide gathered during the drag is kept and carries the content on
        // after the release.
        _glide = Effect == DragEffect::Momentum ? _glide : Vector2::Zero;
    } else if (IsActiveAndEnabled() && !(DisableDragIfFits && GetRange() == Vector2::Zero)) {
        _dragAnchor = UICamera::GetPointerOnPlane(GetTransform());
        // A press catches content that is still gliding.
        _glide = Vector2::Zero;
    }
}

void UIScrollView::Drag() {
    const std::optional<Vector2> pointer = UICamera::GetPointerOnPlane(GetTransform());
    if (!_dragAnchor || !pointer) {
        return;
    }
    const Vector2 before = GetPanel().ClipOffset;
    // The held point is in the object's own space, which moves along. The difference is thus what
    // is still to go, and the anchor need not be renewed after a move.
    MoveWithinRange(*pointer - *_dragAnchor);
    // Counts the way really gone, so pulling against an end builds up no momentum.
    _draggedThisFrame += before - GetPanel().ClipOffset;
}

void UIScrollView::Scroll(float delta) {
    // Asked before the frame is noted: once `_wheelFrame` is the current frame, TakesWheel repeats
    // the stored answer.
    _hasTakenWheel = TakesWheel(delta);
    _wheelFrame = Time::GetFrameCount();
    if (_hasTakenWheel) {
        const Vector2 direction = Movement == ScrollMovement::Horizontal ? Vector2::Right : Vector2::Down;
        _glide += direction * (delta * ScrollWheelFactor * UnitsPerWheelUnit);
    }
}

bool UIScrollView::TakesWheel(float delta) {
    if (_wheelFrame == Time::GetFrameCount()) {
        return _hasTakenWheel;
    }
    if (!IsActiveAndEnabled() || delta == 0) {
        return false;
    }
    // Where the content comes to rest once it has gone the way still to go.
    const Vector2 target = GetScroll() + Vector2{-_glide.x, _glide.y};
    const bool isAcross = Movement == ScrollMovement::Horizontal;
    const float along = isAcross ? target.x : target.y;
    const float range = isAcross ? GetRange().x : GetRange().y;
    constexpr float Tolerance = 0.5f;
    // With a range of 600, a scroll of 580 and 20 still to glide, `along` is 600, so a further
    // turn towards the end is not taken.
    return delta > 0 ? along > Tolerance : along < range - Tolerance;
}

void UIScrollView::FollowContent() {
    const std::uint64_t version = GetPanel().GetContentVersion();
    const Vector4 region = GetPanel().BaseClipRegion;
    // Exchanged in its own statement, so that the region is recorded whatever the version check
    // below finds.
    const bool isWindowNew = std::exchange(_seenClipRegion, region) != region;
    if (std::exchange(_seenContentVersion, version) == version && !isWindowNew && _contentRect) {
        return;
    }
    InvalidateBounds();
    // Content that has always fitted stays wherever its owner put it.
    const bool isScrollable = GetRange() != Vector2::Zero;
    // GetRange has to run before the flag is replaced, since GetContentRect reads the old one.
    // Content that scrolled until now but fits from here on is moved one last time, back to its
    // start.
    if (std::exchange(_wasScrollable, isScrollable) || isScrollable) {
        ScrollTo(GetScroll());
    }
    RefreshBars();
}

void UIScrollView::Glide(float seconds) {
    const Vector2 dragged = std::exchange(_draggedThisFrame, Vector2::Zero);
    if (IsDragging()) {
        // A speed that decays this way covers speed times GlideSeconds in all: 10 units dragged in
        // 0.02 seconds promise 60 more. Averaging with the old value evens out jerks, and halves
        // the glide in a frame where the pointer rests.
        _glide = Vector2::Lerp(_glide, dragged * (GlideSeconds / std::max(seconds, 0.001f)), 0.5f);
    } else if (_glide != Vector2::Zero) {
        // The exponential makes the pace independent of the frame rate; of 60 units left, 0.02
        // seconds use about 9. The last half unit goes in one step, so that the glide becomes
        // exactly zero and the bars can count as at rest.
        const Vector2 step = _glide.Magnitude() < 0.5f ? _glide : _glide * (1 - std::exp(-seconds / GlideSeconds));
        _glide -= step;
        // At an end the content stays, but the glide still runs out.
        MoveWithinRange(step);
    }
}

void UIScrollView::OnLateUpdate() {
    FollowContent();
    Glide(Time::GetUnscaledDeltaTime());
    // A frame of 0.05 seconds gives a step of 0.25, so a full fade takes four such frames.
    FadeBars(Time::GetUnscaledDeltaTime() / FadeSeconds);
}

void UIScrollView::OnDisable() {
    // Neither a held point nor a glide lasts until the view is enabled again.
    _dragAnchor.reset();
    _glide = Vector2::Zero;
}

} // namespace Kelvo
