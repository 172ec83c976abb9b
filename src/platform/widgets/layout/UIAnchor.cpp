#include "platform/widgets/layout/UIAnchor.h"

#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/core/WidgetTools.h"

namespace Kelvo {

namespace {

Bounds MeasureTarget(const Transform& target, const Transform& space) {
    if (const Ptr<UIWidget> widget = target.GetComponent<UIWidget>()) {
        return widget->CalculateBounds(space);
    }
    if (const Ptr<UIPanel> panel = target.GetComponent<UIPanel>(); panel && panel->Clipping != PanelClipping::None) {
        return WidgetTools::TransformRect(panel->GetClipRect(), target, space);
    }
    if (const Ptr<UIRoot> root = target.GetComponentInParent<UIRoot>()) {
        return WidgetTools::TransformRect(root->GetScreenRect(), root->GetTransform(), space);
    }
    return WidgetTools::TransformRect({}, target, space);
}

} // namespace

void UIAnchor::Describe(TypeBuilder<UIAnchor>& type) {
    type.Field("Target", &UIAnchor::Target)
        .Field("AnchorMin", &UIAnchor::AnchorMin)
        .Field("AnchorMax", &UIAnchor::AnchorMax)
        .Field("OffsetMin", &UIAnchor::OffsetMin)
        .Field("OffsetMax", &UIAnchor::OffsetMax);
}

void UIAnchor::Apply() {
    Transform& transform = GetTransform();
    const Ptr<Transform> parent = transform.GetParent();
    if (!parent) {
        return;
    }
    const Rect target = WidgetTools::ToRect(MeasureTarget(Target ? *Target : *parent, *parent));
    const Rect area = Rect::FromMinMax(target.Min() + Vector2::Scale(target.Size(), AnchorMin) + OffsetMin,
                                       target.Min() + Vector2::Scale(target.Size(), AnchorMax) + OffsetMax);
    Vector2 position = area.Center();
    if (const Ptr<UIWidget> widget = GetComponent<UIWidget>()) {
        position = area.Min() + Vector2::Scale(area.Size(), GetPivotOffset(widget->GetPivot()));
        widget->SetDimensions(Mathf::RoundToInt(area.width), Mathf::RoundToInt(area.height));
    }
    if (transform.GetLocalPosition().XY() != position) {
        transform.SetLocalPosition(Vector3::FromXY(position, transform.GetLocalPosition().z));
    }
}

} // namespace Kelvo
