/*
 * Collects coloured quads and hands their corners to the geometry when the widget is filled. Every
 * shape goes through `AddQuad`, so `_corners` holds whole groups of four, in drawing order. Lines
 * and sectors get their soft edges from additional quads that fade to transparent, as the texture
 * is plain white. Shapes stay until `Clear`, so a drawing that changes must be cleared before it
 * is added again.
 */
#include "platform/widgets/graphics/UIShapes.h"

#include "platform/render/textures/Texture.h"

namespace Kelvo {

namespace {

/// Edges fade out from this far inside to this far outside.
constexpr float Feather = 0.5f;

} // namespace

Vector2 UIShapes::GetDirection(float angle) {
    return {std::sin(angle * Mathf::Deg2Rad), std::cos(angle * Mathf::Deg2Rad)};
}

void UIShapes::Clear() {
    _corners.clear();
    MarkAsChanged();
}

void UIShapes::AddQuad(const std::array<Corner, 4>& corners) {
    _corners.insert(_corners.end(), corners.begin(), corners.end());
    MarkAsChanged();
}

void UIShapes::AddRect(const Rect& rect, Color color) {
    const auto [a, b, c, d] = GetCorners(rect);
    AddQuad({{{a, color}, {b, color}, {c, color}, {d, color}}});
}

void UIShapes::AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    // The first corner is repeated, because the geometry is kept in fours; the second half of the
    // quad has no area.
    AddQuad({{{a, color}, {b, color}, {c, color}, {a, color}}});
}

void UIShapes::AddLine(Vector2 from, Vector2 to, float width, Color color) {
    const Vector2 along = (to - from).Normalized();
    const Vector2 across{-along.y, along.x};
    const auto addStrip = [&](float near, Color nearColor, float far, Color farColor) {
        AddQuad({{{from + across * near, nearColor},
                  {from + across * far, farColor},
                  {to + across * far, farColor},
                  {to + across * near, nearColor}}});
    };
    const float core = std::max(width / 2 - Feather, 0.0f);
    const float edge = width / 2 + Feather;
    addStrip(-edge, color.WithAlpha(0), -core, color);
    addStrip(-core, color, core, color);
    addStrip(core, color, edge, color.WithAlpha(0));
}

void UIShapes::AddSector(Vector2 center, float radius, float fromAngle, float toAngle, Color color) {
    const float sweep = Mathf::Clamp(toAngle - fromAngle, 0, 360);
    // A full circle takes as many steps as its radius, within 12 to 120: a quarter at radius 40
    // takes 10. An empty or backward sweep takes none and draws nothing.
    const int steps = Mathf::CeilToInt(sweep / 360 * Mathf::Clamp(radius, 12, 120));
    const float core = std::max(radius - Feather, 0.0f);
    const float edge = radius + Feather;
    const Color clear = color.WithAlpha(0);
    for (int step = 0; step < steps; ++step) {
        const Vector2 start = GetDirection(fromAngle + sweep * static_cast<float>(step) / static_cast<float>(steps));
        const Vector2 end = GetDirection(fromAngle + sweep * static_cast<float>(step + 1) / static_cast<float>(steps));
        AddTriangle(center, center + start * core, center + end * core, color);
        AddQuad({{{center + start * core, color},
                  {center + start * edge, clear},
                  {center + end * edge, clear},
                  {center + end * core, color}}});
    }
}

WidgetLook UIShapes::GetLook() const {
    return {.MainTexture = Texture2D::White()};
}

void UIShapes::OnFill(WidgetGeometry& geometry) {
    for (const Corner& corner : _corners) {
        geometry.AddVertex(corner.Position, Vector2::Zero, Color32::From(corner.Tint * GetColor()));
    }
}

} // namespace Kelvo
