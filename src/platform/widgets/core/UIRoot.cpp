#include "platform/widgets/core/UIRoot.h"

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/events/Dragging.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/layout/UIFooter.h"
#include "platform/widgets/layout/UIScrollView.h"

namespace Kelvo {

namespace {

struct TextPixelDensity {
    float Density = 1;
};

Vector2 GetScreenSize() {
    return {static_cast<float>(Screen::GetWidth()), static_cast<float>(std::max(Screen::GetHeight(), 1))};
}

} // namespace

void UIRoot::Describe(TypeBuilder<UIRoot>& type) {
    type.Field("Scaling", &UIRoot::Scaling)
        .Field("ManualHeight", &UIRoot::ManualHeight)
        .Field("ManualWidth", &UIRoot::ManualWidth)
        .Field("MinimumHeight", &UIRoot::MinimumHeight)
        .Field("MaximumHeight", &UIRoot::MaximumHeight)
        .Field("SmallestUnit", &UIRoot::SmallestUnit)
        .Field("FewestUnits", &UIRoot::FewestUnits)
        .Field("ScrollStep", &UIRoot::ScrollStep);
}

int UIRoot::GetActiveHeight() const {
    if (Scaling == RootScaling::Flexible) {
        return std::max(std::min(std::max(Screen::GetHeight(), MinimumHeight), MaximumHeight), 1);
    }
    const Vector2 screen = GetScreenSize();
    const int widthFitting = screen.x > 0 ? Mathf::CeilToInt(static_cast<float>(ManualWidth) * screen.y / screen.x) : 0;
    const int manual = std::max(ManualHeight, widthFitting);
    if (SmallestUnit <= 0) {
        return std::max(manual, 1);
    }
    return std::max(std::min(manual, Mathf::FloorToInt(screen.y / SmallestUnit)), 1);
}

float UIRoot::GetPixelSizeAdjustment() const {
    return static_cast<float>(GetActiveHeight()) / GetScreenSize().y;
}

float UIRoot::GetPixelSizeAdjustment(const GameObject& object) {
    const Ptr<UIRoot> root = object.GetComponentInParent<UIRoot>();
    return root ? root->GetPixelSizeAdjustment() : 1;
}

Vector2 UIRoot::GetViewSize() const {
    return GetScreenSize() * GetPixelSizeAdjustment();
}

Rect UIRoot::GetScreenRect() const {
    const Vector2 view = GetViewSize();
    const Vector2 half = (SmallestUnit > 0 ? Vector2::Max(view, FewestUnits) : view) / 2;
    return Rect::FromMinMax(-half, half);
}

Vector2 UIRoot::GetViewMiddle() const {
    const Rect reach = GetScrollRect();
    const Vector2 half = GetViewSize() / 2;
    const float pixel = GetPixelSizeAdjustment();
    // Whole pixels, so that what snaps to the pixels of the screen still does, and never past the reach's edge.
    const auto clamp = [&](float middle, float low, float high) {
        const float lowest = std::ceil(std::min(low, 0.0f) / pixel);
        const float highest = std::floor(std::max(high, 0.0f) / pixel);
        return std::clamp(std::round(middle / pixel), lowest, highest) * pixel;
    };
    return {clamp(_viewMiddle.x, reach.x + half.x, reach.Max().x - half.x),
            clamp(_viewMiddle.y, reach.y + half.y, reach.Max().y - half.y)};
}

Rect UIRoot::GetViewRect() const {
    const Vector2 half = GetViewSize() / 2;
    const Vector2 middle = GetViewMiddle();
    return Rect::FromMinMax(middle - half, middle + half);
}

Rect UIRoot::GetScrollRect() const {
    const Rect area = GetScreenRect();
    return Rect::FromMinMax(area.Min() - Vector2{0, std::max(_footBand, _heldBand)}, area.Max());
}

float UIRoot::GetViewBelowTheArea() const {
    return std::max(GetScreenRect().y - GetViewRect().y, 0.0f);
}

bool UIRoot::IsScrolling() const {
    const Vector2 reach = GetScrollRect().Size();
    const Vector2 view = GetViewSize();
    return reach.x > view.x + 0.5f || reach.y > view.y + 0.5f;
}

void UIRoot::SetFootBand(float units) {
    if (SmallestUnit <= 0 || std::abs(units - _footBand) < 0.01f) {
        return;
    }
    // A band taken away leaves the view where it stands, so that nothing moves under the pointer: the view keeps the
    // reach below the area that it stands in until it is scrolled up out of it.
    _heldBand = std::max(_heldBand, GetViewBelowTheArea());
    _footBand = std::max(units, 0.0f);
    PlaceTheView();
}

void UIRoot::ScrollBy(Vector2 units) {
    _viewMiddle = GetViewMiddle() + units;
    _viewMiddle = GetViewMiddle();
    _heldBand = std::min(_heldBand, GetViewBelowTheArea());
    PlaceTheView();
}

void UIRoot::ScrollIntoView(const Rect& rect) {
    // What lies in the band at the view's foot is hidden under what is kept there.
    const Rect whole = GetViewRect();
    const Rect view = Rect::FromMinMax({whole.x, std::min(whole.y + _footBand, whole.Max().y)}, whole.Max());
    // Along one axis: the least move that brings [low, high] into the view's span, or its start where it is longer.
    const auto moveFor = [](float low, float high, float viewLow, float viewHigh, bool fromHigh) {
        if (high - low > viewHigh - viewLow) {
            return fromHigh ? high - viewHigh : low - viewLow;
        }
        return low < viewLow ? low - viewLow : (high > viewHigh ? high - viewHigh : 0.0f);
    };
    ScrollBy({moveFor(rect.x, rect.Max().x, view.x, view.Max().x, false),
              moveFor(rect.y, rect.Max().y, view.y, view.Max().y, true)});
}

void UIRoot::OnUpdate() {
    UpdateScale();
    if (SmallestUnit <= 0) {
        return;
    }
    ScrollByInput();
    ScrollToTheSelection();
    PlaceTheView();
}

void UIRoot::ScrollByInput() {
    if (!IsScrolling()) {
        return;
    }
    const bool isAcrossOnly = IsWheelAcrossWhereOnlyAcross && GetScrollRect().height <= GetViewSize().y + 0.5f;
    Vector2 notches = Input::GetMouseScrollDelta();
    if (Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift)) {
        notches = {notches.x - notches.y, 0};
    } else if (notches.y != 0) {
        // A list that scrolls takes the wheel over it, until it has reached its end that way.
        const Ptr<GameObject> hovered = UICamera::GetHoveredObject();
        const Ptr<UIDragScrollView> list = hovered ? hovered->GetComponentInParent<UIDragScrollView>() : nullptr;
        const Ptr<UIScrollView> view = list ? list->GetScrollView() : nullptr;
        notches.y = view && view->TakesWheel(notches.y) ? 0 : notches.y;
        // A wheel that tilts says itself which way it goes across.
        if (isAcrossOnly && notches.x == 0) {
            notches = {-notches.y, 0};
        }
    }
    const Vector2 size = GetViewSize() * 0.8f;
    const float paged =
        (Input::GetKeyTyped(KeyCode::PageUp) ? 1.0f : 0.0f) - (Input::GetKeyTyped(KeyCode::PageDown) ? 1.0f : 0.0f);
    const Vector2 page = isAcrossOnly ? Vector2{-paged * size.x, 0} : Vector2{0, paged * size.y};
    if (notches != Vector2::Zero || page != Vector2::Zero) {
        ScrollBy(notches * ScrollStep + page);
    }
}

void UIRoot::ScrollToTheSelection() {
    // A field that takes Tab may hand on the selection before this root's update or after it.
    const bool isTabbed = Input::GetKeyDown(KeyCode::Tab) || std::exchange(_wasTabbed, false);
    _wasTabbed = Input::GetKeyDown(KeyCode::Tab);
    const Ptr<GameObject> selected = UICamera::GetSelectedObject();
    if (selected.Get() == _selected.Get()) {
        return;
    }
    _selected = selected.Get();
    // What the pointer selects it has found on the screen; what the keys select may lie anywhere.
    const bool isByKeys = UICamera::GetCurrentScheme() == ControlScheme::Controller || isTabbed;
    // What is kept at the view's foot is always in view.
    if (isByKeys && selected && selected->GetComponentInParent<UIRoot>().Get() == this && IsScrolling() &&
        !selected->GetComponentInParent<UIFooter>()) {
        ScrollIntoView(WidgetTools::ToRect(
            WidgetTools::CalculateRelativeWidgetBounds(GetTransform(), selected->GetTransform(), false)));
    }
}

void UIRoot::PlaceTheView() {
    Transform& transform = GetTransform();
    const Vector3 position =
        Vector3::FromXY(-GetViewMiddle() * transform.GetLocalScale().x, transform.GetLocalPosition().z);
    if (!transform.GetLocalPosition().Equals(position)) {
        transform.SetLocalPosition(position);
    }
}

Vector3 UIRoot::SnapToPixel(Vector3 point) const {
    const Vector2 screen = GetScreenSize();
    const float pixel = 2 / screen.y;
    const Vector2 corner = GetTransform().GetPosition().XY() - screen * (pixel / 2);
    const Vector2 pixels = (point.XY() - corner) / pixel;
    // The bias keeps a point halfway between two pixels from flickering between them.
    const Vector2 snapped{std::floor(pixels.x + 0.51f), std::floor(pixels.y + 0.51f)};
    return Vector3::FromXY(corner + snapped * pixel, point.z);
}

void UIRoot::UpdateScale() {
    const Vector3 scale = Vector3::One * (2 / static_cast<float>(GetActiveHeight()));
    if (!GetTransform().GetLocalScale().Equals(scale)) {
        GetTransform().SetLocalScale(scale);
    }
}

float UIRoot::GetTextPixelDensity() {
    return Global<TextPixelDensity>().Density;
}

void UIRoot::SetTextPixelDensity(float density) {
    Global<TextPixelDensity>().Density = density;
}

} // namespace Kelvo
