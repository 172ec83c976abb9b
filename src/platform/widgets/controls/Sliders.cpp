/*
 * Keeps a bar's value between 0 and 1 and turns it into a drawn stretch of the foreground and a
 * place for the thumb. Pointer and key input becomes a value that passes through SetValue, which
 * redraws and raises Changed. The scroll bar reuses that path and overrides how places, stretches
 * and values are converted. Drawing is repeated in each late update, so fields changed directly
 * also take effect.
 */
#include "platform/widgets/controls/Sliders.h"

#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/events/UIEventListener.h"
#include "platform/widgets/graphics/UIBasicSprite.h"

namespace Kelvo {

namespace {

// Moves a bar without steps from end to end in eight presses.
constexpr float KeyStep = 0.125f;
/// However long the content, the handle stays large enough to be grabbed.
constexpr float SmallestHandle = 0.08f;

} // namespace

void UIProgressBar::Describe(TypeBuilder<UIProgressBar>& type) {
    type.Field("Foreground", &UIProgressBar::Foreground)
        .Field("Background", &UIProgressBar::Background)
        .Field("Thumb", &UIProgressBar::Thumb)
        .Field("FillDirection", &UIProgressBar::FillDirection)
        .Field("NumberOfSteps", &UIProgressBar::NumberOfSteps)
        .Field("Value", &UIProgressBar::GetValue, &UIProgressBar::SetValue);
}

float UIProgressBar::GetValue() const {
    // Five steps give four intervals: 0.6 becomes 2.4, rounds to 2 and reads as 0.5. With none or
    // one the value stays continuous.
    const auto intervals = static_cast<float>(NumberOfSteps) - 1;
    return intervals > 0 ? Mathf::Round(_value * intervals) / intervals : _value;
}

void UIProgressBar::SetValue(float value) {
    // Stepped values are compared, so going from 0.5 to 0.55 with five steps stores 0.55 but
    // redraws nothing and raises no event.
    const float before = GetValue();
    _value = std::isnan(value) ? 0 : Mathf::Clamp01(value);
    if (GetValue() == before) {
        return;
    }
    if (IsActiveAndEnabled()) {
        UpdateWidgets();
    }
    Changed();
}

float UIProgressBar::GetAlpha() const {
    const Ptr<UIWidget> widget = Foreground ? Foreground : Background;
    return widget ? widget->GetAlpha() : 1;
}

void UIProgressBar::SetAlpha(float alpha) {
    const Ptr<UIWidget> thumb = Thumb ? Thumb->GetComponent<UIWidget>() : nullptr;
    for (const Ptr<UIWidget> widget : std::array<Ptr<UIWidget>, 3>{Foreground, Background, thumb}) {
        if (widget) {
            widget->SetAlpha(alpha);
        }
    }
}

float UIProgressBar::Orient(float fraction) const {
    return FillDirection == BarDirection::RightToLeft || FillDirection == BarDirection::TopToBottom ? 1 - fraction
                                                                                                    : fraction;
}

void UIProgressBar::UpdateWidgets() {
    if (!Foreground) {
        return;
    }
    const Stretch stretch = GetDrawnStretch();
    const Ptr<UIBasicSprite> sprite = Cast<UIBasicSprite>(Foreground);
    // A fill amount has one free end, which cannot show a scroll bar's handle that starts part of
    // the way along.
    if (sprite && sprite->GetSpriteType() == SpriteType::Filled && !Is<UIScrollBar>(this)) {
        if (sprite->GetFillDirection() <= SpriteFillDirection::Vertical) {
            sprite->SetFillDirection(IsHorizontal() ? SpriteFillDirection::Horizontal : SpriteFillDirection::Vertical);
            sprite->SetFillInverted(Orient(0) == 1);
        }
        sprite->SetFillAmount(stretch.To);
    } else {
        // Flipping swaps the ends: right to left, 0 to 0.25 becomes 1 and 0.75, so the region
        // starts at 0.75.
        const float start = std::min(Orient(stretch.From), Orient(stretch.To));
        const float length = stretch.To - stretch.From;
        Foreground->SetDrawRegion(IsHorizontal() ? Rect{start, 0, length, 1} : Rect{0, start, 1, length});
    }
    PlaceThumb();
}

void UIProgressBar::PlaceThumb() {
    // UpdateWidgets has checked the foreground. A thumb that is the foreground itself would move
    // the very bar it is placed on.
    if (!Thumb || !Thumb->GetParent() || Thumb == &Foreground->GetTransform()) {
        return;
    }
    const float along = Orient(GetThumbPlace());
    const Rect bar = Foreground->GetLocalRect();
    const Vector2 point =
        bar.Min() + Vector2::Scale(bar.Size(), IsHorizontal() ? Vector2{along, 0.5f} : Vector2{0.5f, along});
    const Matrix4x4 toParent = WidgetTools::GetRelativeMatrix(Foreground->GetTransform(), *Thumb->GetParent());
    const Vector3 position = toParent.MultiplyPoint3x4(Vector3::FromXY(point)).WithZ(Thumb->GetLocalPosition().z);
    if (Vector3::Distance(position, Thumb->GetLocalPosition()) > 0.01f) {
        Thumb->SetLocalPosition(position);
    }
}

void UISlider::Describe(TypeBuilder<UISlider>& type) {
    type.Field("IsLocked", &UISlider::IsLocked)
        .Method("OnPress", &UISlider::OnPress)
        .Method("OnDrag", &UISlider::OnDrag)
        .Method("OnKey", &UISlider::OnKey);
}

void UISlider::OnStart() {
    for (const Ptr<Component> part : std::array<Ptr<Component>, 3>{Foreground, Background, Thumb}) {
        if (part && &part->GetGameObject() != &GetGameObject()) {
            UIEventListener& listener = UIEventListener::Get(part->GetGameObject());
            listener.Pressed += {this, [this](GameObject&, bool isPressed) { OnPress(isPressed); }};
            listener.Dragged += {this, &UISlider::OnDrag};
        }
    }
}

std::optional<float> UISlider::GetPointerPlace() const {
    const std::optional<Vector2> pointer =
        Foreground ? UICamera::GetPointerOnPlane(Foreground->GetTransform()) : std::nullopt;
    if (!pointer || !IsListening()) {
        return std::nullopt;
    }
    const Rect bar = Foreground->GetLocalRect();
    // With the bar starting at -100 and 200 wide, a pointer at -50 gives 0.25, or 0.75 right to
    // left. Past the ends it leaves 0 to 1, and SetValue clamps the result.
    return Orient(IsHorizontal() ? (pointer->x - bar.x) / bar.width : (pointer->y - bar.y) / bar.height);
}

void UISlider::OnPress(bool isPressed) {
    if (const std::optional<float> place = GetPointerPlace(); place && isPressed) {
        // GetValueAt may depend on the grip that Grab records, so Grab comes first.
        Grab(*place);
        SetValue(GetValueAt(*place));
    }
}

void UISlider::OnDrag() {
    if (const std::optional<float> place = GetPointerPlace()) {
        SetValue(GetValueAt(*place));
    }
}

void UISlider::OnKey(KeyCode key) {
    const KeyCode less = IsHorizontal() ? KeyCode::LeftArrow : KeyCode::DownArrow;
    const KeyCode more = IsHorizontal() ? KeyCode::RightArrow : KeyCode::UpArrow;
    if (IsListening() && (key == less || key == more)) {
        const float step = NumberOfSteps > 1 ? 1 / static_cast<float>(NumberOfSteps - 1) : KeyStep;
        // Arrows follow the screen: right to left, 0.25 stands at 0.75, the right arrow moves it
        // to 0.875, and the value becomes 0.125.
        SetValue(Orient(Orient(GetValue()) + (key == more ? step : -step)));
    }
}

void UIScrollBar::Describe(TypeBuilder<UIScrollBar>& type) {
    type.Field("BarSize", &UIScrollBar::GetBarSize, &UIScrollBar::SetBarSize);
}

UIProgressBar::Stretch UIScrollBar::GetDrawnStretch() const {
    const float size = std::max(_barSize, SmallestHandle);
    // The start covers just the room the handle leaves: size 0.2 and value 0.5 give 0.4 to 0.6,
    // and value 1 ends at 1.
    const float start = GetValue() * (1 - size);
    return {start, start + size};
}

float UIScrollBar::GetThumbPlace() const {
    const Stretch handle = GetDrawnStretch();
    return (handle.From + handle.To) / 2;
}

void UIScrollBar::Grab(float place) {
    const Stretch handle = GetDrawnStretch();
    const bool isOnHandle = place >= handle.From && place <= handle.To;
    // On the handle the held point stays under the pointer; elsewhere the handle is taken by its
    // middle. With 0.4 to 0.6, a press at 0.45 gives a grip of 0.05 and leaves the value at 0.5;
    // one at 0.9 gives 0.1 and the value 1.
    _grip = (isOnHandle ? place : GetThumbPlace()) - handle.From;
}

float UIScrollBar::GetValueAt(float place) const {
    const float travel = 1 - std::max(_barSize, SmallestHandle);
    // A handle that fills the bar has no travel to divide by, so the value stays.
    return travel > 0 ? (place - _grip) / travel : GetValue();
}

} // namespace Kelvo
