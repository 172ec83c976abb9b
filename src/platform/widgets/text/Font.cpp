#include "platform/widgets/text/Font.h"

#include "kit/text/Text.h"
#include "platform/render/textures/Texture.h"
#include "platform/system/Application.h"
#include "platform/widgets/text/FontFace.h"
#include "platform/widgets/text/GlyphAtlas.h"

namespace Kelvo {

namespace {

constexpr int MaxPixelSize = 256;

struct SharedFonts {
    Ref<Font> Default;
    Font::RequestHook Hook;
};

} // namespace

void Font::Init(std::string name, Bytes file) {
    Init(std::move(name), std::make_shared<const FontFace>(std::vector<std::uint8_t>(file.begin(), file.end())));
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
    const bool isBold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    for (const char32_t code : Text::ToCodePoints(text)) {
        GetGlyph({.Code = code, .PixelSize = size, .IsBold = isBold});
    }
}

float Font::GetAdvance(char32_t code) const {
    return _face->GetAdvance(code);
}

float Font::GetKerning(char32_t left, char32_t right) const {
    return _face->GetKerning(left, right);
}

Typeface::InkReach Font::GetInkReach(char32_t code) const {
    return _face->GetInkReach(code);
}

GlyphImage Font::GetGlyph(const GlyphRequest& request) {
    GlyphRequest bounded = request;
    bounded.PixelSize = std::clamp(request.PixelSize, 1, MaxPixelSize);
    return GlyphAtlas::GetShared().GetGlyph(*_face, bounded);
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
