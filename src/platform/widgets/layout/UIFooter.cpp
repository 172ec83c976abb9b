/*
 * Places a widget at the bottom middle of the root's view, measured in the parent's space, and
 * tells the root how high a band it takes up. The width is settled first, because the position
 * depends on the size. The anchors below are applied last, so that they measure the footer where
 * it now lies. Disabling sets the band back to 0.
 */
#include "platform/widgets/layout/UIFooter.h"

#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/layout/UIAnchor.h"

namespace Kelvo {

void UIFooter::Describe(TypeBuilder<UIFooter>& type) {
    type.Field("Width", &UIFooter::Width).Field("Margin", &UIFooter::Margin);
}

void UIFooter::Apply() {
    const Ptr<UIRoot> root = GetGameObject().GetComponentInParent<UIRoot>();
    const Ptr<UIWidget> widget = GetComponent<UIWidget>();
    Transform& transform = GetTransform();
    const Ptr<Transform> parent = transform.GetParent();
    if (!root || !widget || !parent) {
        return;
    }
    const Rect view =
        WidgetTools::ToRect(WidgetTools::TransformRect(root->GetViewRect(), root->GetTransform(), *parent));
    // In a view 500 wide with a margin of 10, a Width of 640 becomes 480. The outer max keeps the
    // width at 1 where the margins use up the whole view.
    const int width = std::max(std::min(Width, Mathf::FloorToInt(view.width - 2 * Margin)), 1);
    if (widget->GetWidth() != width) {
        widget->SetDimensions(width, widget->GetHeight());
    }
    const Vector2 size{static_cast<float>(width), static_cast<float>(widget->GetHeight())};
    const Vector2 corner{view.Center().x - size.x / 2, view.y + Margin};
    const Vector2 position = corner + Vector2::Scale(size, GetPivotOffset(widget->GetPivot()));
    if (transform.GetLocalPosition().XY() != position) {
        transform.SetLocalPosition(Vector3::FromXY(position, transform.GetLocalPosition().z));
    }
    // The band, in the root's units, from the view's foot to a margin above the top, whatever the view shows.
    const float toRoot = parent->GetLossyScale().y / std::max(root->GetTransform().GetLossyScale().y, 1e-9f);
    // A height of 80 and a margin of 10 give a band of 100 when parent and root have the same
    // scale.
    root->SetFootBand((size.y + 2 * Margin) * toRoot);
    for (const Ptr<UIAnchor>& anchor : GetGameObject().GetComponentsInChildren<UIAnchor>()) {
        // An anchor on the footer's own object is passed over, as applying it would replace the
        // position just set.
        if (anchor.Get() != GetComponent<UIAnchor>().Get()) {
            anchor->Apply();
        }
    }
}

void UIFooter::OnDisable() {
    if (const Ptr<UIRoot> root = GetGameObject().GetComponentInParent<UIRoot>()) {
        root->SetFootBand(0);
    }
}

} // namespace Kelvo
