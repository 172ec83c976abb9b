/*
 * Shows a text in one shared tooltip. The component enters itself in a global when it is created,
 * and the static `Show` finds it there, sets the text, fits the background and then places the
 * whole, in that order, since each step measures the result of the one before. `OnUpdate` fades
 * the panel and ends the display once the pointer is over another object than at the time of
 * `Show`.
 */
#include "platform/widgets/controls/UITooltip.h"

#include "platform/render/components/Camera.h"
#include "platform/scene/Time.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"

namespace Kelvo {

namespace {

constexpr float FadeSeconds = 0.12f;
constexpr float Gap = 6;

struct CurrentTooltip {
    Weak<UITooltip> Tooltip;
};

/// The screen point at the bottom left of the target's widgets.
Vector2 FindScreenPoint(Ptr<Transform> target) {
    const Ptr<UICamera> events = target ? UICamera::FindCameraForLayer(target->GetGameObject().GetLayer()) : nullptr;
    if (!events) {
        return UICamera::GetLastEventPosition();
    }
    const Vector3 corner = target->TransformPoint(WidgetTools::CalculateRelativeWidgetBounds(*target).Min());
    return events->GetComponent<Camera>()->WorldToScreenPoint(corner).XY();
}

} // namespace

void UITooltip::Describe(TypeBuilder<UITooltip>& type) {
    type.Field("Text", &UITooltip::TextLabel).Field("Background", &UITooltip::Background);
}

void UITooltip::Show(const std::string& text, Ptr<Transform> target) {
    const Ptr<UITooltip> tooltip = Global<CurrentTooltip>().Tooltip;
    if (!tooltip) {
        return;
    }
    tooltip->_isShown = !text.empty() && tooltip->TextLabel;
    // When hiding, the old text and place are left alone, so the tooltip fades out as it was.
    if (tooltip->_isShown) {
        tooltip->_hovered = UICamera::GetHoveredObject();
        tooltip->TextLabel->SetText(text);
        tooltip->FitBackground();
        tooltip->MoveBeside(target);
    }
}

bool UITooltip::IsShown() {
    const Ptr<UITooltip> tooltip = Global<CurrentTooltip>().Tooltip;
    return tooltip && tooltip->_isShown;
}

void UITooltip::OnCreate() {
    Global<CurrentTooltip>().Tooltip = this;
    GetGameObject().GetOrAddComponent<UIPanel>().SetAlpha(0);
}

void UITooltip::OnUpdate() {
    _isShown = _isShown && UICamera::GetHoveredObject() == _hovered;
    auto& panel = GetGameObject().GetOrAddComponent<UIPanel>();
    // Unscaled time keeps the fade going while the game's time is slowed or stopped. A frame of
    // 0.03 s moves the alpha by 0.25, so a full fade takes four of them.
    panel.SetAlpha(Mathf::MoveTowards(panel.GetAlpha(), _isShown ? 1 : 0, Time::GetUnscaledDeltaTime() / FadeSeconds));
}

void UITooltip::FitBackground() {
    if (!Background) {
        return;
    }
    const Bounds label = TextLabel->CalculateBounds(Background->GetTransform());
    const Rect frame = Background->GetLocalRect();
    // The margin at the left and top is repeated at the right and bottom: a label of 100 by 20
    // that begins 8 from the left and 6 from the top gives 116 by 32.
    const Vector2 margin{label.Min().x - frame.x, frame.Max().y - label.Max().y};
    const Vector2 size = label.Size.XY() + margin * 2;
    Background->SetDimensions(Mathf::CeilToInt(size.x), Mathf::CeilToInt(size.y));
}

void UITooltip::MoveBeside(Ptr<Transform> target) {
    const Ptr<UIRoot> root = GetComponentInParent<UIRoot>();
    if (!root) {
        GetTransform().SetPosition((target ? *target : GetTransform()).GetPosition());
        return;
    }
    // What the screen shows of a root that scrolls.
    const Rect screen = root->GetViewRect();
    const Rect own =
        WidgetTools::ToRect(WidgetTools::CalculateRelativeWidgetBounds(root->GetTransform(), GetTransform()));
    const Vector2 topLeft =
        screen.Min() + FindScreenPoint(target) * root->GetPixelSizeAdjustment() + Vector2::Down * Gap;
    // From the top left corner to the bottom left, as y points up.
    const Vector2 wanted = topLeft + Vector2::Down * own.height;
    // On a screen from 0 to 800 a tooltip 200 wide that wants to begin at 700 is moved back to
    // 600. The lower limit is applied last, so one larger than the screen keeps its bottom left
    // corner in view.
    const Vector2 onScreen = Vector2::Max(screen.Min(), Vector2::Min(wanted, screen.Max() - own.Size()));
    // Moved by a difference and not set to a position, because the object's origin need not be the
    // corner of its widgets.
    GetTransform().Translate(root->GetTransform().TransformVector(Vector3::FromXY(onScreen - own.Min())), Space::World);
}

} // namespace Kelvo
