/*
 * Measures and rasterizes characters with FreeType. FindGlyph settles once which face draws a
 * character, its own or a system one, and caches that choice with the measurements in ems.
 * Advance, kerning, ink reach and Rasterize all start from that entry, so they agree on the face.
 * The library and the system faces are shared by all instances and opened on first need.
 */
#include "platform/widgets/text/FontFace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include "kit/Kit.h"

namespace Kelvo {

namespace {

// FreeType gives outline positions in 64ths of a pixel.
constexpr float SubpixelsPerPixel = 64;

/// In order of preference.
constexpr std::array SystemFonts{
    "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};

std::shared_ptr<FT_LibraryRec_> GetLibrary() {
    static const std::shared_ptr<FT_LibraryRec_> shared = [] {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) {
            throw InvalidOperationException("The font library could not be started.");
        }
        return std::shared_ptr<FT_LibraryRec_>(library, FT_Done_FreeType);
    }();
    return shared;
}

/// Null when that font is not installed.
std::shared_ptr<const FontFace> GetSystemFace(std::size_t rank) {
    // The outer optional tells "not tried yet" from "not installed", which is a null pointer
    // inside it, so a missing font is looked for on disk only once.
    static std::array<std::optional<std::shared_ptr<const FontFace>>, SystemFonts.size()> faces;
    auto& face = faces.at(rank);
    if (!face) {
        const std::filesystem::path path = SystemFonts.at(rank);
        face = std::filesystem::exists(path) ? std::make_shared<FontFace>(path) : nullptr;
    }
    return *face;
}

float ToEms(FT_Face face, FT_Pos fontUnits) {
    // Each face has its own units, so a value must be divided by those of the face it came from:
    // 500 of 1000 and 1024 of 2048 are both 0.5 em.
    return static_cast<float>(fontUnits) / static_cast<float>(face->units_per_EM);
}

} // namespace

// FreeType reads from this buffer while the face is open. Members are destroyed in reverse order
// of declaration, so the face closes before the bytes and the library go.
FontFace::FontFace(std::vector<std::uint8_t> file) : _library(GetLibrary()), _file(std::move(file)) {
    FT_Face face = nullptr;
    const int error = FT_New_Memory_Face(_library.get(), _file.data(), static_cast<FT_Long>(_file.size()), 0, &face);
    Adopt(error, face);
}

FontFace::FontFace(const std::filesystem::path& file) : _library(GetLibrary()) {
    FT_Face face = nullptr;
    const int error = FT_New_Face(_library.get(), file.c_str(), 0, &face);
    Adopt(error, face);
}

void FontFace::Adopt(int error, FT_FaceRec_* face) {
    static std::uint32_t lastId = 0;
    if (error == 0) {
        // Ownership is taken before the checks below, so a face that is opened but refused is
        // still closed when the exception leaves the constructor.
        _face.reset(face, FT_Done_Face);
    }
    if (error != 0 || !FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        throw FormatException("The file is not a scalable font.");
    }
    // Ids start at 1 and are not reused, unlike addresses, so the atlas can key its pictures by
    // them.
    _id = ++lastId;
}

std::shared_ptr<const FontFace> FontFace::GetDefault() {
    for (std::size_t rank = 0; rank < SystemFonts.size(); ++rank) {
        if (auto face = GetSystemFace(rank)) {
            return face;
        }
    }
    throw FileNotFoundException("No font is installed; looked for '{0}'.", SystemFonts.front());
}

const FontFace::Glyph& FontFace::FindGlyph(char32_t code) const {
    if (const auto known = _glyphs.find(code); known != _glyphs.end()) {
        return known->second;
    }
    Glyph glyph{_face.get(), FT_Get_Char_Index(_face.get(), code)};
    // Index 0 is FreeType's missing glyph. The loop ends at the first system face that has the
    // character; if none does, this face's own missing glyph stays and is measured and drawn like
    // any other.
    for (std::size_t rank = 0; glyph.Index == 0 && rank < SystemFonts.size(); ++rank) {
        const auto fallback = GetSystemFace(rank);
        if (const unsigned index = fallback ? FT_Get_Char_Index(fallback->_face.get(), code) : 0) {
            // The bare pointer stays valid because GetSystemFace keeps its faces in a static
            // array.
            glyph = {fallback->_face.get(), index};
        }
    }
    FT_Fixed advance = 0;
    FT_Get_Advance(glyph.Face, glyph.Index, FT_LOAD_NO_SCALE, &advance);
    glyph.Advance = ToEms(glyph.Face, advance);
    FT_BBox box{};
    if (FT_Load_Glyph(glyph.Face, glyph.Index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0 &&
        glyph.Face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
        FT_Outline_Get_BBox(&glyph.Face->glyph->outline, &box) == 0 && box.yMax > box.yMin) {
        // Down is counted as positive: a yMin of -400 at 2000 units per em reaches 0.2 em below
        // the baseline. A glyph without ink, such as a space, keeps the default reach.
        glyph.Reach = {ToEms(glyph.Face, box.yMax), ToEms(glyph.Face, -box.yMin)};
    }
    return _glyphs[code] = glyph;
}

bool FontFace::HasGlyph(char32_t code) const {
    return FT_Get_Char_Index(_face.get(), code) != 0;
}

float FontFace::GetAdvance(char32_t code) const {
    return FindGlyph(code).Advance;
}

float FontFace::GetKerning(char32_t left, char32_t right) const {
    // This reference survives the second lookup even if that one adds an entry, since an
    // unordered_map does not move its elements when it grows.
    const Glyph& first = FindGlyph(left);
    const Glyph& second = FindGlyph(right);
    FT_Vector kerning{};
    if (first.Face == second.Face) {
        FT_Get_Kerning(first.Face, first.Index, second.Index, FT_KERNING_UNSCALED, &kerning);
    }
    return ToEms(first.Face, kerning.x);
}

Typeface::InkReach FontFace::GetInkReach(char32_t code) const {
    return FindGlyph(code).Reach;
}

GlyphBitmap FontFace::Rasterize(char32_t code, int pixelSize, bool isBold, float shift) const {
    const Glyph& glyph = FindGlyph(code);
    // Light hinting only moves points vertically, which keeps the glyph as wide as it was measured.
    if (FT_Set_Pixel_Sizes(glyph.Face, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
        FT_Load_Glyph(glyph.Face, glyph.Index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) {
        return {};
    }
    FT_GlyphSlot slot = glyph.Face->glyph;
    if (isBold) {
        // At 32 pixels this is 0.04 * 32 * 64 = 81.92, rounded to 82, or about 1.3 pixels across
        // and half of that in height.
        const FT_Pos weight = std::lround(BoldWeight * static_cast<float>(pixelSize) * SubpixelsPerPixel);
        FT_Outline_EmboldenXY(&slot->outline, weight, weight / 2);
    }
    // Shifting the outline before it is rendered puts the fraction into the edge coverage: 0.25
    // pixels is 16 units.
    FT_Outline_Translate(&slot->outline, std::lround(shift * SubpixelsPerPixel), 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) {
        return {};
    }

    const FT_Bitmap& source = slot->bitmap;
    GlyphBitmap bitmap{
        slot->bitmap_left, slot->bitmap_top, static_cast<int>(source.width), static_cast<int>(source.rows), {}};
    for (std::ptrdiff_t row = 0; row < bitmap.Height; ++row) {
        // Rows are copied one by one because the pitch, the distance between row starts, may
        // exceed the width. The copy is needed as the slot's bitmap is overwritten by the face's
        // next glyph.
        const std::uint8_t* start = source.buffer + row * source.pitch;
        bitmap.Coverage.insert(bitmap.Coverage.end(), start, start + bitmap.Width);
    }
    return bitmap;
}

} // namespace Kelvo
