#pragma once

#include "platform/math/Geometry.h"

namespace Kelvo {

/// The point of a widget's rectangle that lies at the origin of its transform.
ENUM(Pivot, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

/// From (0, 0) for the bottom left to (1, 1) for the top right.
constexpr Vector2 GetPivotOffset(Pivot pivot) {
    const int column = static_cast<int>(pivot) % 3;
    const int row = static_cast<int>(pivot) / 3;
    return {static_cast<float>(column) / 2, 1 - static_cast<float>(row) / 2};
}

/// From (-1, -1) for the bottom left to (1, 1) for the top right.
constexpr Vector2 GetPivotDirection(Pivot pivot) {
    return GetPivotOffset(pivot) * 2 - Vector2::One;
}

/// The rectangle of that size whose pivot is the origin.
constexpr Rect GetPivotRect(Pivot pivot, Vector2 size) {
    const Vector2 offset = Vector2::Scale(GetPivotOffset(pivot), size);
    return {-offset.x, -offset.y, size.x, size.y};
}

} // namespace Kelvo
