#pragma once

#include "platform/widgets/core/WidgetGeometry.h"
#include "platform/widgets/text/TextLayout.h"

namespace Kelvo {

class GlyphSource;

ENUM(TextEffect, None, Shadow, Outline);

/// Turns a laid-out text into quads.
struct TextPainter {
    /// Where the top left of the text's box goes.
    Vector2 Origin;
    Color Tint = Color::White;
    TextEffect Effect = TextEffect::None;
    Color EffectColor = Color::Black;
    Vector2 EffectDistance = Vector2::One;
    /// How many pixels of glyph picture a unit of the layout gets.
    float PixelsPerUnit = 1;
    /// True when those are the screen's own pixels, on which the glyphs are then put exactly.
    bool IsOnPixelGrid = true;

    int GetPixelSize(float fontSize) const;
    void Paint(const TextLayout& layout, GlyphSource& font, WidgetGeometry& geometry) const;
};

} // namespace Kelvo
