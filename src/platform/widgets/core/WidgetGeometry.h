#pragma once

#include <array>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Geometry.h"

namespace Kelvo {

/// Bottom left, top left, top right, bottom right.
constexpr std::array<Vector2, 4> GetCorners(const Rect& rect) {
    const Vector2 min = rect.Min();
    const Vector2 max = rect.Max();
    return {min, Vector2{min.x, max.y}, max, Vector2{max.x, min.y}};
}

/// What a widget draws, in its own space: every four vertices make a quad, and later quads cover earlier ones.
struct WidgetGeometry {
    std::vector<Vector3> Vertices;
    std::vector<Vector2> Uvs;
    std::vector<Color32> Colors;

    void AddVertex(Vector2 position, Vector2 uv, Color32 color);
    void AddQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs, Color32 color);
    void AddRect(const Rect& area, const Rect& uv, Color32 color) { AddQuad(GetCorners(area), GetCorners(uv), color); }
    void Clear();
};

} // namespace Kelvo
