#pragma once

#include "platform/widgets/core/UIWidget.h"

namespace Kelvo {

/// Draws flat shapes in its own space, in the order in which they were added and with smooth edges.
/// Its colour multiplies theirs; its size only matters to layout.
class UIShapes : public UIWidget {
    PLAIN_OBJECT(UIShapes, UIWidget)

public:
    /// The angle is in degrees, clockwise from the top.
    static Vector2 GetDirection(float angle);

    void Clear();
    void AddRect(const Rect& rect, Color color);
    void AddLine(Vector2 from, Vector2 to, float width, Color color);
    void AddDisc(Vector2 center, float radius, Color color) { AddSector(center, radius, 0, 360, color); }
    void AddSector(Vector2 center, float radius, float fromAngle, float toAngle, Color color);
    void AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color);

    WidgetLook GetLook() const override;

protected:
    void OnFill(WidgetGeometry& geometry) override;

private:
    struct Corner {
        Vector2 Position;
        Color Tint;
    };

    void AddQuad(const std::array<Corner, 4>& corners);

    std::vector<Corner> _corners;
};

} // namespace Kelvo
