/*
 * Tests each drag step before the base class carries it out, then reports the new position. A step
 * that would reach or cross the edge is dropped whole, not shortened.
 */
#include "views/gui/helpers/UIViewportDragDrop.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIWidget.h"
#include "views/player/relative/ScreenScaleRoot.h"

namespace Zemra::Zarar::Components {

void UIViewportDragDrop::OnDragDropMove(Kelvo::Vector2 delta) {
    // On a screen that stands in the lab, the pointer's pixels are worth that screen's scale.
    const Ptr<Kelvo::Transform> parent = GetTransform().GetParent();
    if (const Ptr<ScreenScaleRoot> root = parent ? parent->GetComponentInParent<ScreenScaleRoot>(true) : nullptr) {
        delta = delta * root->GetWorldScreenScaleAdjustment();
    }
    const Kelvo::Vector3 position = GetTransform().GetLocalPosition();
    if (FitsAt({position.x + delta.x, position.y + delta.y})) {
        Super::OnDragDropMove(delta);
        OnMoved(GetTransform().GetLocalPosition());
    }
}

// Local y grows upwards, so the inset from the top is corner.y minus topLeft.y. With the parent's
// corner at (0, 0), sizes of 100 by 80 and 40 by 30 leave room of (60, 50): (10, -20) fits, (0,
// -20) does not. Without both widgets nothing fits, so nothing moves.
bool UIViewportDragDrop::FitsAt(Kelvo::Vector2 topLeft) const {
    if (!BackgroundWidget || !ParentWidget) {
        return false;
    }
    const Kelvo::Vector3 corner = ParentWidget->GetTransform().GetLocalPosition();
    const Kelvo::Vector2 room = ParentWidget->GetLocalSize() - BackgroundWidget->GetLocalSize();
    const Kelvo::Vector2 inset{topLeft.x - corner.x, corner.y - topLeft.y};
    return inset.x > 0 && inset.x < room.x && inset.y > 0 && inset.y < room.y;
}

} // namespace Zemra::Zarar::Components
