/*
 * Turns fills, labels, boxes and buttons into textured quads that all pass through `DrawTexture`
 * into the renderer's overlay list. Nothing is drawn until the renderer composes its picture,
 * where later calls lie over earlier ones. `FrameRenderer::BeginFrame` empties the list, so what
 * should stay on screen must be asked for again each frame.
 */
#include "platform/render/pipeline/Overlay.h"

#include "kit/text/Text.h"
#include "platform/input/Input.h"
#include "platform/render/materials/Material.h"
#include "platform/render/pipeline/FrameRenderer.h"
#include "platform/render/textures/Texture.h"
#include "platform/system/Screen.h"
#include "platform/widgets/text/FontFace.h"

namespace Kelvo::Overlay {
namespace {

constexpr float LineHeight = 1.35f;
constexpr int CaptionSize = 14;
constexpr Color BoxColor{0, 0, 0, 0.55f};
constexpr Color ButtonColor{0.22f, 0.24f, 0.28f, 0.9f};
constexpr Color HoveredButtonColor{0.33f, 0.37f, 0.44f, 0.95f};

struct Glyph {
    // The glyph's box relative to the pen on the baseline, in pixels with y downwards.
    Rect FromPen;
    Ref<Texture2D> Picture;
};

/// Overlay texts are a few short lines, so each glyph is a texture of its own.
struct Brushes {
    std::map<std::pair<char32_t, int>, Glyph> Glyphs;
};

Glyph Rasterize(char32_t code, int size) {
    const GlyphBitmap bitmap = FontFace::GetDefault()->Rasterize(code, size, false, 0);
    // Without coverage the glyph has no picture, and `Label` only moves the pen on.
    if (bitmap.Coverage.empty()) {
        return {};
    }
    Image image(bitmap.Width, bitmap.Height);
    for (int y = 0; y < bitmap.Height; y++) {
        for (int x = 0; x < bitmap.Width; x++) {
            // The rows are turned over: of 10 rows, row 0 goes to row 9. White with the coverage
            // as alpha lets the tint give the colour.
            image.At(x, bitmap.Height - 1 - y) = {255, 255, 255, bitmap.Coverage[y * bitmap.Width + x]};
        }
    }
    const Rect fromPen{static_cast<float>(bitmap.Left), static_cast<float>(-bitmap.Top),
                       static_cast<float>(bitmap.Width), static_cast<float>(bitmap.Height)};
    return {fromPen, Make<Texture2D>(std::move(image), false)};
}

const Glyph& GetGlyph(char32_t code, int size) {
    // Glyphs without a picture are kept too, so they are not rasterized again. The returned
    // reference survives later insertions, as a map's entries don't move.
    const auto [entry, isNew] = Global<Brushes>().Glyphs.try_emplace({code, size});
    if (isNew) {
        entry->second = Rasterize(code, size);
    }
    return entry->second;
}

void DrawCaption(const Rect& rect, std::string_view caption) {
    if (!FrameRenderer::Find()) {
        return;
    }
    // Measured as a single line, 14 * 1.35 = 18.9 pixels high.
    Vector2 size{0, CaptionSize * LineHeight};
    for (size_t offset = 0; offset < caption.size();) {
        size.x += FontFace::GetDefault()->GetAdvance(Text::NextCodePoint(caption, offset)) * CaptionSize;
    }
    Label(Rect::FromMinMax(rect.Center() - size / 2, rect.Center() + size / 2), caption, Color::White, CaptionSize);
}

} // namespace

void Fill(const Rect& rect, const Color& color) {
    DrawTexture(rect, Texture2D::White(), color);
}

void DrawTexture(const Rect& rect, Texture& texture, const Color& tint) {
    FrameRenderer* renderer = FrameRenderer::Find();
    if (!renderer || tint.a <= 0) {
        return;
    }
    renderer->AddOverlayQuad(rect, texture, tint);
}

void Label(const Rect& rect, std::string_view text, const Color& color, int fontSize) {
    if (!FrameRenderer::Find()) {
        return;
    }
    const auto size = static_cast<float>(fontSize);
    // The pen stands on the baseline, one font size below the top: at y 100 and size 14 the lines
    // lie at 114 and 132.9. The rectangle's width and height neither wrap nor clip.
    Vector2 pen{rect.x, rect.y + size};
    for (size_t offset = 0; offset < text.size();) {
        const char32_t code = Text::NextCodePoint(text, offset);
        if (code == '\n') {
            pen = {rect.x, pen.y + size * LineHeight};
            continue;
        }
        if (const auto& [box, picture] = GetGlyph(code, fontSize); picture) {
            // Only the drawn place is rounded to whole pixels; the pen keeps its fraction, so
            // rounding errors don't add up along a line.
            DrawTexture({Mathf::Round(pen.x) + box.x, Mathf::Round(pen.y) + box.y, box.width, box.height}, *picture,
                        color);
        }
        pen.x += FontFace::GetDefault()->GetAdvance(code) * size;
    }
}

void Box(const Rect& rect, std::string_view caption) {
    Fill(rect, BoxColor);
    DrawCaption(rect, caption);
}

bool Button(const Rect& rect, std::string_view caption) {
    const Vector2 mouse = Input::GetMousePosition();
    // The mouse counts y from the bottom, the rectangle from the top: on a screen 720 high, 700
    // becomes 20.
    const bool isHovered = rect.Contains({mouse.x, static_cast<float>(Screen::GetHeight()) - mouse.y});
    Fill(rect, isHovered ? HoveredButtonColor : ButtonColor);
    DrawCaption(rect, caption);
    return isHovered && Input::GetMouseButtonReleased(0);
}

} // namespace Kelvo::Overlay
