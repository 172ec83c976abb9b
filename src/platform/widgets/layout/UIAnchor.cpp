/*
 * Fits an object to a part of a target, working throughout in the space of the object's parent.
 * The target is measured as a box in that space, the fractions and offsets cut an area out of it,
 * and the object is moved there and, if it has a widget, resized to match. The component searches
 * behind the measure are kept and repeated when the hierarchy version or the measured transform
 * changes.
 */
#include "platform/widgets/layout/UIAnchor.h"

#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/core/WidgetTools.h"

namespace Kelvo {

namespace {

Bounds MeasureTarget(const Transform& target, const Transform& space, Ptr<UIWidget> widget, Ptr<UIPanel> panel,
                     Ptr<UIRoot> root) {
    if (widget) {
        return widget->CalculateBounds(space);
    }
    // A panel that does not clip has no window to measure, so the choice falls through to the
    // root.
    if (panel && panel->Clipping != PanelClipping::None) {
        return WidgetTools::TransformRect(panel->GetClipRect(), target, space);
    }
    if (root) {
        return WidgetTools::TransformRect(root->GetScreenRect(), root->GetTransform(), space);
    }
    // An empty rect leaves just the target's origin: the fractions then change nothing, and the
    // offsets alone span the area.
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

const UIAnchor::Found& UIAnchor::FindAround(Transform& target) {
    const std::uint64_t version = GameObject::GetHierarchyVersion();
    if (_found.HierarchyVersion == version && _found.Target == &target) {
        return _found;
    }
    _found.HierarchyVersion = version;
    _found.Target = &target;
    _found.TargetWidget = target.GetComponent<UIWidget>();
    _found.TargetPanel = target.GetComponent<UIPanel>();
    _found.TargetRoot = target.GetComponentInParent<UIRoot>();
    _found.Widget = GetComponent<UIWidget>();
    return _found;
}

void UIAnchor::Apply() {
    Transform& transform = GetTransform();
    const Ptr<Transform> parent = transform.GetParent();
    if (!parent) {
        return;
    }
    Transform& measured = Target ? *Target : *parent;
    const Found& found = FindAround(measured);
    const Rect target =
        WidgetTools::ToRect(MeasureTarget(measured, *parent, found.TargetWidget, found.TargetPanel, found.TargetRoot));
    // A target from 0 to 200 with fractions 0 and 1 and offsets 10 and -10 gives an area from 10
    // to 190.
    const Rect area = Rect::FromMinMax(target.Min() + Vector2::Scale(target.Size(), AnchorMin) + OffsetMin,
                                       target.Min() + Vector2::Scale(target.Size(), AnchorMax) + OffsetMax);
    Vector2 position = area.Center();
    if (const Ptr<UIWidget> widget = found.Widget) {
        // The widget's origin lies at its pivot, so a pivot offset of (0.5, 0.5) gives the area's
        // middle and (0, 0) its bottom left corner.
        position = area.Min() + Vector2::Scale(area.Size(), GetPivotOffset(widget->GetPivot()));
        widget->SetDimensions(Mathf::RoundToInt(area.width), Mathf::RoundToInt(area.height));
    }
    // Written only when x or y differs, and with the old z, so the depth is kept.
    if (transform.GetLocalPosition().XY() != position) {
        transform.SetLocalPosition(Vector3::FromXY(position, transform.GetLocalPosition().z));
    }
}

} // namespace Kelvo
