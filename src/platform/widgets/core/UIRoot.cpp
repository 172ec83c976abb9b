#include "platform/widgets/core/UIRoot.h"

#include "platform/math/Mathf.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"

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
        .Field("FewestUnits", &UIRoot::FewestUnits);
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
    const int floored = Mathf::FloorToInt(screen.y / SmallestUnit);
    const int fewest =
        Mathf::CeilToInt(std::max(FewestUnits.y, screen.x > 0 ? FewestUnits.x * screen.y / screen.x : 0));
    return std::max(std::min(manual, std::max(floored, fewest)), 1);
}

float UIRoot::GetPixelSizeAdjustment() const {
    return static_cast<float>(GetActiveHeight()) / GetScreenSize().y;
}

float UIRoot::GetPixelSizeAdjustment(const GameObject& object) {
    const Ptr<UIRoot> root = object.GetComponentInParent<UIRoot>();
    return root ? root->GetPixelSizeAdjustment() : 1;
}

Rect UIRoot::GetScreenRect() const {
    const Vector2 half = GetScreenSize() * GetPixelSizeAdjustment() / 2;
    return Rect::FromMinMax(-half, half);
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
