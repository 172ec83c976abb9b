#pragma once

#include "platform/widgets/events/Dragging.h"

namespace Kelvo {
class UIWidget;
}

namespace Zemra::Zarar::Components {

/// An image that can be dragged about strictly inside another. Both have their pivot at the top left.
class UIViewportDragDrop : public Kelvo::UIDragDropItem {
    PLAIN_OBJECT(UIViewportDragDrop, Kelvo::UIDragDropItem)

public:
    /// The image that moves.
    Weak<Kelvo::UIWidget> BackgroundWidget;
    Weak<Kelvo::UIWidget> ParentWidget;
    /// With the new local position.
    Event<Kelvo::Vector3> OnMoved;

protected:
    void OnDragDropMove(Kelvo::Vector2 delta) override;

private:
    bool FitsAt(Kelvo::Vector2 topLeft) const;
};

} // namespace Zemra::Zarar::Components
