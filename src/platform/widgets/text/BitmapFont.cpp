/*
 * Turns a textual glyph list into lookup tables and answers layout and drawing queries from them.
 * ReadLine stores distances divided by the font's size, so in ems, and texture areas in pixels.
 * Advances and kernings come from those tables alone, while GetGlyph also needs the texture, whose
 * size turns pixels into UVs. The size must come before the characters and pairs, and the baseline
 * before the characters.
 */
#include "platform/widgets/text/BitmapFont.h"

#include <charconv>

#include "kit/text/Text.h"
#include "platform/assets/AssetImporters.h"
#include "platform/render/textures/Texture.h"

namespace Kelvo {

namespace {

/// 0 when the line has no such "key=number".
int ReadNumber(std::string_view line, std::string_view key) {
    // The space and the "=" keep a short key from matching a longer one: "x" finds " x=10" but not
    // " xoffset=2".
    const std::string prefix = " " + std::string(key) + "=";
    int number = 0;
    if (const std::size_t at = line.find(prefix); at != std::string_view::npos) {
        std::from_chars(line.data() + at + prefix.size(), line.data() + line.size(), number);
    }
    return number;
}

} // namespace

void BitmapFont::Describe(TypeBuilder<BitmapFont>& type) {
    const auto setDescription = [](BitmapFont& font, Ptr<DataAsset> file) {
        font._description = file;
        font.Read(file->GetText());
    };
    type.Field("Texture", &BitmapFont::_texture).Field("Description", &BitmapFont::_description, setDescription);
}

void BitmapFont::Init(std::string name, std::string_view description, Texture& texture) {
    SetName(std::move(name));
    _texture = texture;
    Read(description);
}

void BitmapFont::Read(std::string_view description) {
    for (const std::string& line : Text::SplitLines(description)) {
        ReadLine(line);
    }
    if (_size == 0) {
        throw FormatException("The bitmap font '{0}' has no size.", GetName());
    }
}

void BitmapFont::ReadLine(std::string_view line) {
    const auto pixels = [&](std::string_view key) { return static_cast<float>(ReadNumber(line, key)); };
    const auto code = [&](std::string_view key) { return static_cast<char32_t>(ReadNumber(line, key)); };
    if (line.starts_with("info ")) {
        // The sign is dropped: "size=-32" counts as 32.
        _size = std::abs(pixels("size"));
    } else if (line.starts_with("common ")) {
        _baseline = pixels("base");
    } else if (line.starts_with("kerning ") && _size > 0) {
        _kernings[{code("first"), code("second")}] = pixels("amount") / _size;
    } else if (line.starts_with("char ") && _size > 0) {
        const Vector2 size{pixels("width"), pixels("height")};
        // Measured up from the baseline, while yoffset runs down from the top of the line: base
        // 26, yoffset 10 and height 20 give -4, at size 32 -0.125 em.
        const float bottom = _baseline - pixels("yoffset") - size.y;
        const Rect area{pixels("xoffset") / _size, bottom / _size, size.x / _size, size.y / _size};
        _glyphs[code("id")] = {area, {pixels("x"), pixels("y"), size.x, size.y}, pixels("xadvance") / _size};
    }
}

float BitmapFont::GetAdvance(char32_t code) const {
    const auto glyph = _glyphs.find(code);
    return glyph == _glyphs.end() ? 0 : glyph->second.Advance;
}

float BitmapFont::GetKerning(char32_t left, char32_t right) const {
    const auto kerning = _kernings.find({left, right});
    return kerning == _kernings.end() ? 0 : kerning->second;
}

GlyphImage BitmapFont::GetGlyph(const GlyphRequest& request) {
    const auto glyph = _glyphs.find(request.Code);
    if (glyph == _glyphs.end() || !_texture) {
        return {};
    }
    const Rect pixels = glyph->second.Pixels;
    const Vector2 page{static_cast<float>(_texture->GetWidth()), static_cast<float>(_texture->GetHeight())};
    // V runs up while pixel rows run down, so the glyph's lower edge becomes the origin: y 0 and
    // height 64 on a page 256 high give 1 - 64 / 256 = 0.75.
    const Rect uv{pixels.x / page.x, 1 - pixels.Max().y / page.y, pixels.width / page.x, pixels.height / page.y};
    return {glyph->second.Area, uv};
}

Vector2 BitmapFont::GetSolidUv() {
    return GetGlyph({.Code = U'_'}).Uv.Center();
}

} // namespace Kelvo
