#pragma once

namespace Kelvo {

/// The measures that text layout needs of a font, in ems. They never depend on the size at which glyphs are
/// drawn, so a text wraps the same on every screen and without one.
class Typeface {
public:
    /// How far the ink of a glyph reaches above and below its baseline, in ems.
    struct InkReach {
        float Above = 0;
        float Below = 0;
    };

    virtual ~Typeface() = default;

    virtual float GetAdvance(char32_t code) const = 0;
    virtual float GetKerning(char32_t left, char32_t right) const = 0;
    /// None where the font does not tell, as the pictures of a bitmap font do not.
    virtual InkReach GetInkReach(char32_t /*code*/) const { return {}; }
};

} // namespace Kelvo
