/*
 * Picks a face for each character and passes the work on: measurements go to that face, pictures
 * to the atlas that all scalable fonts share. Measuring and drawing both choose through FaceOf, so
 * a glyph is drawn from the face that it was measured with. Clearing the atlas through one font
 * therefore voids the UVs of them all.
 */
#include "platform/widgets/text/Font.h"

#include <fmt/format.h>

#include "kit/text/Text.h"
#include "platform/render/textures/Texture.h"
#include "platform/system/Application.h"
#include "platform/system/Debug.h"
#include "platform/widgets/text/FontFace.h"
#include "platform/widgets/text/GlyphAtlas.h"

namespace Kelvo {

namespace {

constexpr int MaxPixelSize = 256;

/// Characters that steer a text rather than show: breaks, tabs, marks of direction, joiners and soft hyphens.
bool IsWithoutGlyph(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0xAD || (code >= 0x200B && code <= 0x200F) ||
           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x2069) || code == 0xFEFF;
}

struct SharedFonts {
    Ref<Font> Default;
    Font::RequestHook Hook;
};

} // namespace

// The bytes are copied because the face reads from them for as long as it lives. Only this
// overload marks the font for warnings about missing characters.
void Font::Init(std::string name, Bytes file) {
    Init(std::move(name), std::make_shared<const FontFace>(std::vector<std::uint8_t>(file.begin(), file.end())));
    _isTheLabs = true;
}

void Font::Init(std::string name, std::shared_ptr<const FontFace> face) {
    SetName(std::move(name));
    _face = std::move(face);
}

Font& Font::GetDefault() {
    Ref<Font>& font = Global<SharedFonts>().Default;
    if (!font) {
        font = Make<Font>("Default", FontFace::GetDefault());
    }
    return *font;
}

void Font::SetRequestHook(RequestHook hook) {
    Global<SharedFonts>().Hook = std::move(hook);
}

void Font::RebuildTextures() {
    GlyphAtlas::GetShared().Clear();
}

void Font::RequestCharactersInTexture(std::string_view text, int size, FontStyle style) {
    // Filling the texture ahead saves its layout from changing while the learner types. Without a screen
    // nothing is drawn from it, and a glyph is still drawn into it when a text first needs it.
    if (Application::IsHeadless()) {
        return;
    }
    // Slant is not part of a glyph request, so Italic fills the same pictures as Normal, and
    // BoldAndItalic the same as Bold.
    const bool isBold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    for (const char32_t code : Text::ToCodePoints(text)) {
        GetGlyph({.Code = code, .PixelSize = size, .IsBold = isBold});
    }
}

void Font::SetFallback(Ptr<Font> fallback) {
    // Leaning on itself counts as leaning on nothing. Two fonts may lean on each other, as FaceOf
    // looks only one step far and cannot loop.
    _fallback = fallback == this ? nullptr : fallback;
}

const FontFace& Font::FaceOf(char32_t code) const {
    // Steering characters stop here even when the face lacks them, so they neither reach the
    // fallback nor set off the warning.
    if (_face->HasGlyph(code) || IsWithoutGlyph(code)) {
        return *_face;
    }
    const Ptr<Font> fallback = _fallback.Get();
    if (fallback && fallback->_face->HasGlyph(code)) {
        return *fallback->_face;
    }
    // The insertion succeeds only for a character not yet in the set, which limits the warning to
    // one per character and font.
    if (_isTheLabs && _warnedOf.insert(code).second) {
        Debug::LogWarning(fmt::format("The font '{}' has no glyph for '{}' (U+{:04X}){}; the system's fonts draw it, "
                                      "or an empty box where they have none.",
                                      GetName(), Text::FromCodePoints(std::u32string(1, code)),
                                      static_cast<std::uint32_t>(code),
                                      fallback ? fmt::format(", nor has '{}'", fallback->GetName()) : ""));
    }
    // The font's own face is right even without the glyph, since its FindGlyph goes on to search
    // the system's faces.
    return *_face;
}

float Font::GetAdvance(char32_t code) const {
    return FaceOf(code).GetAdvance(code);
}

float Font::GetKerning(char32_t left, char32_t right) const {
    const FontFace& face = FaceOf(left);
    // Kerning is a matter between glyphs of one face, so a pair split between this font and its
    // fallback gets none.
    return &face == &FaceOf(right) ? face.GetKerning(left, right) : 0.0f;
}

Typeface::InkReach Font::GetInkReach(char32_t code) const {
    return FaceOf(code).GetInkReach(code);
}

GlyphImage Font::GetGlyph(const GlyphRequest& request) {
    GlyphRequest bounded = request;
    // Areas are in ems, so the limit costs sharpness but not size: text at 400 pixels uses the
    // picture drawn at 256, stretched.
    bounded.PixelSize = std::clamp(request.PixelSize, 1, MaxPixelSize);
    return GlyphAtlas::GetShared().GetGlyph(FaceOf(request.Code), bounded);
}

Vector2 Font::GetSolidUv() {
    return GlyphAtlas::GetShared().GetSolidUv();
}

Ptr<Texture> Font::GetTexture() {
    return &GlyphAtlas::GetShared().GetTexture();
}

void Font::Prepare(std::string_view text, int pixelSize) {
    Global<SharedFonts>().Hook(*this, std::string(text), pixelSize, FontStyle::Normal);
}

} // namespace Kelvo
