/*
 * Turns a sprite into textured quads for a widget. Simple and filled sprites are built from pieces
 * whose corners are fractions, applied alike to the widget's area and to the picture. The other
 * types cut each axis into spans and cross the two lists into a grid. Only the grid looks at the
 * borders; pieces use `Outer` alone. Source positions stay in pixels until the texture's size
 * turns them into UVs.
 */
#include "platform/widgets/graphics/SpriteShape.h"

#include <algorithm>

namespace Kelvo {

namespace {

/// Tiles grow rather than exceed this number along one axis.
constexpr float MaxTilesPerAxis = 256;

/// A stretch of one axis of the widget, and the pixels that are drawn on it.
struct Span {
    float Start;
    float Length;
    float SourceStart;
    float SourceLength;
};

void AddTiles(std::vector<Span>& spans, const Span& whole) {
    if (whole.SourceLength <= 0 || whole.Length <= 0) {
        return;
    }
    // A length of 100 with a source of 30 gives tiles of 30, 30, 30 and 10, the last showing only
    // 10 source pixels. A length of 1024 with a source of 2 would need 512 tiles, so each grows to
    // 4 and 256 remain.
    const float tile = std::max(whole.SourceLength, whole.Length / MaxTilesPerAxis);
    for (float done = 0; done < whole.Length; done += tile) {
        const float length = std::min(tile, whole.Length - done);
        spans.push_back({whole.Start + done, length, whole.SourceStart, whole.SourceLength * length / tile});
    }
}

/// Cuts one axis into the spans that the sprite type asks for.
std::vector<Span> Divide(SpriteType type, const Span& whole, float innerStart, float innerLength) {
    std::vector<Span> spans;
    if (type == SpriteType::Tiled) {
        AddTiles(spans, {whole.Start, whole.Length, innerStart, innerLength});
        return spans;
    }
    const float before = innerStart - whole.SourceStart;
    const float after = whole.SourceLength - before - innerLength;
    // Borders that together exceed the length shrink by the same factor. Borders of 10 and 10 on a
    // length of 10 become 5 and 5, and the empty middle is erased below; on a length of 100 they
    // keep their size and the middle gets 80.
    const float squeeze = before + after > whole.Length ? whole.Length / (before + after) : 1;
    const Span middle{whole.Start + before * squeeze, whole.Length - (before + after) * squeeze, innerStart,
                      innerLength};

    spans.push_back({whole.Start, before * squeeze, whole.SourceStart, before});
    if (type == SpriteType::Advanced) {
        AddTiles(spans, middle);
    } else {
        spans.push_back(middle);
    }
    spans.push_back({middle.Start + middle.Length, after * squeeze, innerStart + innerLength, after});
    std::erase_if(spans, [](const Span& span) { return span.Length <= 0; });
    return spans;
}

void FillGrid(const SpriteShape& shape, WidgetGeometry& geometry) {
    const auto& [area, outer, inner] = std::tie(shape.Area, shape.Outer, shape.Inner);
    const Vector2 size = shape.TextureSize;
    const auto columns = Divide(shape.Type, {area.x, area.width, outer.x, outer.width}, inner.x, inner.width);
    for (const Span& row : Divide(shape.Type, {area.y, area.height, outer.y, outer.height}, inner.y, inner.height)) {
        for (const Span& column : columns) {
            const Rect uv{column.SourceStart / size.x, row.SourceStart / size.y, column.SourceLength / size.x,
                          row.SourceLength / size.y};
            geometry.AddRect({column.Start, row.Start, column.Length, row.Length}, uv, shape.Tint);
        }
    }
}

/// Adds a piece of the picture whose corners are given as fractions of it.
void AddPiece(const SpriteShape& shape, const std::array<Vector2, 4>& fractions, WidgetGeometry& geometry) {
    for (const Vector2 fraction : fractions) {
        const Vector2 pixel = shape.Outer.Min() + Vector2::Scale(shape.Outer.Size(), fraction);
        geometry.AddVertex(shape.Area.Min() + Vector2::Scale(shape.Area.Size(), fraction),
                           {pixel.x / shape.TextureSize.x, pixel.y / shape.TextureSize.y}, shape.Tint);
    }
}

/// Draws the sweep as triangles of at most an eighth of a turn, so that each ends on a single edge.
void FillRadially(const SpriteShape& shape, Vector2 center, Vector2 reach, float degrees, WidgetGeometry& geometry) {
    constexpr float Eighth = 45;
    const auto onEdge = [&](float angle) {
        const Vector2 direction{std::sin(angle * Mathf::Deg2Rad), std::cos(angle * Mathf::Deg2Rad)};
        // Dividing by the larger component moves the point from the circle out to the square
        // around it: 30 degrees gives (0.5, 0.87), then (0.58, 1). That component cannot be zero,
        // since sine and cosine do not vanish together.
        return center + Vector2::Scale(direction / std::max(std::abs(direction.x), std::abs(direction.y)), reach);
    };
    const float sweep = degrees * Mathf::Clamp01(shape.FillAmount);
    const float end = shape.IsFillInverted ? degrees : sweep;
    for (float angle = end - sweep; angle < end;) {
        // Stops at multiples of 45 degrees because the corners lie on them, and a triangle
        // spanning a corner would cut it off. Adding 1 after `floor` moves on from an exact
        // multiple, so 45 leads to 90 and the loop ends.
        const float next = std::min(end, (std::floor(angle / Eighth) + 1) * Eighth);
        // A piece has four corners, so the centre is given twice to make a triangle.
        AddPiece(shape, {center, onEdge(angle), onEdge(next), center}, geometry);
        angle = next;
    }
}

void FillPartly(const SpriteShape& shape, WidgetGeometry& geometry) {
    const float amount = Mathf::Clamp01(shape.FillAmount);
    // Inverted, an amount of 0.25 starts at 0.75 and shows the last quarter. The picture is
    // cropped rather than squeezed, as the same fractions select its pixels.
    const float start = shape.IsFillInverted ? 1 - amount : 0;
    switch (shape.FillDirection) {
    case SpriteFillDirection::Horizontal:
        return AddPiece(shape, GetCorners({start, 0, amount, 1}), geometry);
    case SpriteFillDirection::Vertical:
        return AddPiece(shape, GetCorners({0, start, 1, amount}), geometry);
    case SpriteFillDirection::Radial90:
        return FillRadially(shape, {0, 0}, {1, 1}, 90, geometry);
    case SpriteFillDirection::Radial180:
        return FillRadially(shape, {0, 0.5f}, {1, 0.5f}, 180, geometry);
    case SpriteFillDirection::Radial360:
        return FillRadially(shape, {0.5f, 0.5f}, {0.5f, 0.5f}, 360, geometry);
    }
}

} // namespace

void SpriteShape::Fill(WidgetGeometry& geometry) const {
    if (Type == SpriteType::Simple) {
        AddPiece(*this, GetCorners({0, 0, 1, 1}), geometry);
    } else if (Type == SpriteType::Filled) {
        FillPartly(*this, geometry);
    } else {
        FillGrid(*this, geometry);
    }
}

} // namespace Kelvo
