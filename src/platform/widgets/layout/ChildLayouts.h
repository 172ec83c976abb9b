#pragma once

#include "platform/scene/Component.h"
#include "platform/widgets/core/Pivot.h"

namespace Kelvo {

/// `Alphabetic` compares the names of the children's objects byte by byte.
ENUM(LayoutSorting, None, Alphabetic);

/// Puts the active children of its object in rows, from the top left: once before its first frame, and then
/// when it is told to.
class UIChildLayout : public Component {
    OBJECT(UIChildLayout, Component)

public:
    /// 0 puts all children in one row.
    int Columns = 0;
    LayoutSorting Sorting = LayoutSorting::None;
    /// The point of the whole that lies at the object's origin.
    Pivot LayoutPivot = Pivot::TopLeft;
    Event<> Repositioned;

    void Reposition();
    /// Repositions late in this frame, or when the component is next enabled.
    void RequestReposition() { _isRequested = true; }

protected:
    virtual void Arrange(const std::vector<Ptr<Transform>>& children, std::size_t columns) = 0;
    static void Move(Transform& child, Vector2 position);

    void OnStart() override { Reposition(); }
    void OnLateUpdate() override;

private:
    bool _isRequested = false;
};

/// Each column is as wide, and each row as high, as the widgets of its largest child.
class UITable : public UIChildLayout {
    OBJECT(UITable, UIChildLayout)

public:
    /// On each side of each cell.
    Vector2 Padding;

protected:
    void Arrange(const std::vector<Ptr<Transform>>& children, std::size_t columns) override;
};

/// The origins of the children lie at even steps.
class UIGrid : public UIChildLayout {
    OBJECT(UIGrid, UIChildLayout)

public:
    Vector2 CellSize{200, 200};

protected:
    void Arrange(const std::vector<Ptr<Transform>>& children, std::size_t columns) override;
};

} // namespace Kelvo
