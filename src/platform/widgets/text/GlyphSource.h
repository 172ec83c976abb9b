#pragma once

#include "platform/math/Geometry.h"
#include "platform/widgets/text/Typeface.h"

namespace Kelvo {

class Texture;

struct GlyphRequest {
    /// Text on the screen's pixel grid is prepared at this many places within a pixel.
    static constexpr int Phases = 3;

    char32_t Code = 0;
    int PixelSize = 0;
    bool IsBold = false;
    int Phase = 0;
};

/// The picture of a glyph: where it lies from the pen, in ems with y up, and where in the texture.
struct GlyphImage {
    Rect Area;
    Rect Uv;
};

/// A font as drawing sees it.
class GlyphSource : public Typeface {
public:
    /// True when glyphs are made to the request; otherwise there is one picture of each.
    virtual bool IsScalable() const = 0;
    virtual GlyphImage GetGlyph(const GlyphRequest& request) = 0;
    /// An opaque spot of the texture, for underlines.
    virtual Vector2 GetSolidUv() = 0;
    virtual Ptr<Texture> GetTexture() = 0;
    /// Announces a text before its glyphs are asked for.
    virtual void Prepare(std::string_view /*text*/, int /*pixelSize*/) {}
};

} // namespace Kelvo
