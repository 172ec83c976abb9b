#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/widgets/text/Typeface.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace Kelvo {

/// The coverage of one glyph, top row first, and the place of its top left corner seen from the pen (y up).
struct GlyphBitmap {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Coverage;
};

/// A scalable font file. Characters that it lacks come from the system's faces, which cover symbols, Arabic,
/// Chinese, Japanese and Korean and are opened on first need.
class FontFace final : public Typeface {
public:
    /// How much a synthesized bold widens a glyph, in ems.
    static constexpr float BoldWeight = 0.04f;

    /// Throws `FormatException` when the bytes are not a scalable font.
    explicit FontFace(std::vector<std::uint8_t> file);
    explicit FontFace(const std::filesystem::path& file);

    /// The sans-serif face of the system. Throws `FileNotFoundException` when no font is installed.
    static std::shared_ptr<const FontFace> GetDefault();

    /// Tells faces apart for the whole run, also after one of them is gone.
    std::uint32_t GetId() const { return _id; }

    /// Whether this face itself draws the character, without the system's faces.
    bool HasGlyph(char32_t code) const;

    float GetAdvance(char32_t code) const override;
    float GetKerning(char32_t left, char32_t right) const override;
    InkReach GetInkReach(char32_t code) const override;
    /// `shift` moves the glyph to the right by a fraction of a pixel.
    GlyphBitmap Rasterize(char32_t code, int pixelSize, bool isBold, float shift) const;

private:
    struct Glyph {
        FT_FaceRec_* Face = nullptr;
        unsigned Index = 0;
        float Advance = 0;
        InkReach Reach;
    };

    void Adopt(int error, FT_FaceRec_* face);
    const Glyph& FindGlyph(char32_t code) const;

    std::shared_ptr<FT_LibraryRec_> _library;
    std::vector<std::uint8_t> _file;
    std::shared_ptr<FT_FaceRec_> _face;
    std::uint32_t _id = 0;
    mutable std::unordered_map<char32_t, Glyph> _glyphs;
};

} // namespace Kelvo
