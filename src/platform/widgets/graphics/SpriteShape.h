#pragma once

#include "platform/widgets/core/WidgetGeometry.h"

namespace Kelvo {

/// How a picture covers its widget. `Sliced` keeps the borders and stretches the middle, `Tiled` repeats the
/// middle, `Filled` shows a part, and `Advanced` keeps the corners and repeats the edges and the middle.
ENUM(SpriteType, Simple, Sliced, Tiled, Filled, Advanced);

/// The radial fills sweep clockwise from the top, about the bottom left corner (90), the middle of the left
/// edge (180) or the centre (360).
ENUM(SpriteFillDirection, Horizontal, Vertical, Radial90, Radial180, Radial360);

/// Everything that decides the quads of a sprite.
struct SpriteShape {
    Rect Area;
    /// The picture and its part within the borders, in pixels from the bottom left of the texture.
    Rect Outer;
    Rect Inner;
    Vector2 TextureSize = Vector2::One;
    Color32 Tint;
    SpriteType Type = SpriteType::Simple;
    SpriteFillDirection FillDirection = SpriteFillDirection::Horizontal;
    float FillAmount = 1;
    bool IsFillInverted = false;

    void Fill(WidgetGeometry& geometry) const;
};

} // namespace Kelvo
