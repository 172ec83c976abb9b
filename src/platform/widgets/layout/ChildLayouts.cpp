/*
 * Arranges the active children of an object in rows, from the top left. `Reposition` picks and
 * sorts the children, settles the column count and leaves the placing to `Arrange`: a table fits
 * columns and rows to their contents, a grid uses cells of one size. Both place the whole around
 * the layout's pivot and keep each child's depth. Requested layouts wait for `OnLateUpdate`.
 */
#include "platform/widgets/layout/ChildLayouts.h"

#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/layout/UIScrollView.h"

namespace Kelvo {

namespace {

/// Where the top left of something of that size lies, seen from its pivot.
Vector2 GetTopLeft(Pivot pivot, Vector2 size) {
    const Rect rect = GetPivotRect(pivot, size);
    return {rect.x, rect.Max().y};
}

/// Turns sizes into the places at which they start, followed by their total.
std::vector<float> Accumulate(const std::vector<float>& sizes) {
    // Sizes 10, 20 and 5 give 0, 10, 30 and 35. The leading 0 means that the result is never
    // empty, so its last element can be read as the total.
    std::vector<float> starts{0};
    for (const float size : sizes) {
        starts.push_back(starts.back() + size);
    }
    return starts;
}

} // namespace

void UIChildLayout::Describe(TypeBuilder<UIChildLayout>& type) {
    type.Field("Columns", &UIChildLayout::Columns)
        .Field("Sorting", &UIChildLayout::Sorting)
        .Field("Pivot", &UIChildLayout::LayoutPivot)
        .Method("Reposition", &UIChildLayout::Reposition);
}

void UIChildLayout::Reposition() {
    // Cleared first, so that a request made during the work still counts for a later update.
    _isRequested = false;
    std::vector<Ptr<Transform>> children = GetTransform().GetChildren();
    std::erase_if(children, [](Ptr<Transform> child) { return !child->GetGameObject().IsActiveSelf(); });
    if (Sorting == LayoutSorting::Alphabetic) {
        // The sort is stable, so children of the same name keep their order in the hierarchy.
        std::ranges::stable_sort(children, {}, [](Ptr<Transform> child) { return std::string_view(child->GetName()); });
    }
    if (!children.empty()) {
        // Without a positive column count everything goes into one row. The count passed on is at
        // least 1, which `Arrange` relies on when it divides by it.
        Arrange(children, Columns > 0 ? std::min(static_cast<std::size_t>(Columns), children.size()) : children.size());
    }
    if (const Ptr<UIScrollView> scrollView = GetComponentInParent<UIScrollView>()) {
        scrollView->InvalidateBounds();
    }
    Repositioned();
}

void UIChildLayout::Move(Transform& child, Vector2 position) {
    child.SetLocalPosition(Vector3::FromXY(position, child.GetLocalPosition().z));
}

void UIChildLayout::OnLateUpdate() {
    if (_isRequested) {
        Reposition();
    }
}

void UITable::Describe(TypeBuilder<UITable>& type) {
    type.Field("Padding", &UITable::Padding);
}

void UITable::Arrange(const std::vector<Ptr<Transform>>& children, std::size_t columns) {
    std::vector<float> widths(columns);
    // Rounds up, so that an unfinished last row counts: 7 children in 3 columns make 3 rows.
    std::vector<float> heights((children.size() + columns - 1) / columns);
    std::vector<Vector2> corners;
    for (std::size_t index = 0; index < children.size(); ++index) {
        const Transform& child = *children[index];
        // The child's position is left out: the bounds are then relative to its own origin, and
        // subtracting their top left corner below puts the visible corner, not the origin, into
        // the cell.
        const Matrix4x4 turnAndScale = Matrix4x4::TRS(Vector3::Zero, child.GetLocalRotation(), child.GetLocalScale());
        const Bounds bounds = WidgetTools::CalculateRelativeWidgetBounds(child).Transformed(turnAndScale);
        corners.push_back({bounds.Min().x, bounds.Max().y});
        widths[index % columns] = std::max(widths[index % columns], bounds.Size.x + Padding.x * 2);
        heights[index / columns] = std::max(heights[index / columns], bounds.Size.y + Padding.y * 2);
    }

    const std::vector<float> lefts = Accumulate(widths);
    const std::vector<float> tops = Accumulate(heights);
    const Vector2 origin = GetTopLeft(LayoutPivot, {lefts.back(), tops.back()});
    for (std::size_t index = 0; index < children.size(); ++index) {
        // Rows run downwards while y points up, hence the minus signs. The padding was counted
        // twice in each size, so one share is left on the far side.
        const Vector2 cell{lefts[index % columns] + Padding.x, -tops[index / columns] - Padding.y};
        Move(*children[index], origin + cell - corners[index]);
    }
}

void UIGrid::Describe(TypeBuilder<UIGrid>& type) {
    type.Field("CellSize", &UIGrid::CellSize);
}

void UIGrid::Arrange(const std::vector<Ptr<Transform>>& children, std::size_t columns) {
    const auto stepsOf = [&](std::size_t column, std::size_t row) {
        return Vector2::Scale({static_cast<float>(column), static_cast<float>(row)}, CellSize);
    };
    // A grid places the children's origins, so its extent runs from the first origin to the last,
    // one step less than the cells. With 5 children in 3 columns of 100 by 50 it is 200 by 50; a
    // central pivot puts the first child at -100, 25 and the fifth at 0, -25.
    const Vector2 origin = GetTopLeft(LayoutPivot, stepsOf(columns - 1, (children.size() - 1) / columns));
    for (std::size_t index = 0; index < children.size(); ++index) {
        const Vector2 steps = stepsOf(index % columns, index / columns);
        Move(*children[index], origin + Vector2{steps.x, -steps.y});
    }
}

} // namespace Kelvo
