/*
 * Draws wrapped text as overlay quads, without widgets. The text is laid out to the rectangle's
 * width and painted into a temporary geometry with y up; its glyph quads are then turned over to y
 * down and handed to the frame renderer. Measuring shares the layout step, so its size agrees with
 * what is drawn.
 */
#include "platform/widgets/text/ScreenText.h"

#include "platform/render/materials/Material.h"
#include "platform/render/pipeline/FrameRenderer.h"
#include "platform/render/pipeline/Overlay.h"
#include "platform/render/textures/Texture.h"
#include "platform/widgets/text/Font.h"
#include "platform/widgets/text/TextPainter.h"

namespace Kelvo::ScreenText {

namespace {

/// In ems.
constexpr float LineGap = 0.3f;

TextLayout Lay(const Rect& rect, std::string_view text, const ScreenTextStyle& style, Font& font) {
    const auto size = static_cast<float>(style.FontSize);
    // Markup is off, so brackets show as written. The height is unlimited, so a long text may run
    // past the rectangle.
    return {Markup::Parse(text, false), font, {size, {0, size * LineGap}, {rect.width, Mathf::Infinity}}};
}

/// With y up, so that the top of the screen is 0 and all else lies below.
WidgetGeometry Paint(const Rect& rect, std::string_view text, const ScreenTextStyle& style, Font& font) {
    TextLayout layout = Lay(rect, text, style, font);
    layout.Align(GetAlignmentAt(style.Anchor), rect.width);
    // The anchor shares out the spare height: in 100 pixels, a text 40 high with an offset of 0.5
    // starts 30 below the rectangle's top.
    const float top = rect.y + (rect.height - layout.GetSize().y) * (1 - GetPivotOffset(style.Anchor).y);

    WidgetGeometry geometry;
    TextPainter{.Origin = {rect.x, -top}}.Paint(layout, font, geometry);
    return geometry;
}

} // namespace

Vector2 Measure(const Rect& rect, std::string_view text, const ScreenTextStyle& style) {
    return Lay(rect, text, style, style.TextFont ? *style.TextFont : Font::GetDefault()).GetSize();
}

void Label(const Rect& rect, std::string_view text, const ScreenTextStyle& style) {
    FrameRenderer* renderer = FrameRenderer::Find();
    if (!renderer) {
        return;
    }
    Font& font = style.TextFont ? *style.TextFont : Font::GetDefault();
    const WidgetGeometry glyphs = Paint(rect, text, style, font);
    const Ptr<Texture> atlas = font.GetTexture();
    if (!atlas) {
        return;
    }
    // Four vertices make a quad, with opposite corners at 0 and 2. An area from -30 to -20 becomes
    // a quad at 20 with height 10.
    for (std::size_t first = 0; first < glyphs.Vertices.size(); first += 4) {
        const Rect area = Rect::FromMinMax(glyphs.Vertices[first].XY(), glyphs.Vertices[first + 2].XY());
        const Vector2 offset = glyphs.Uvs[first];
        const Vector2 scale = glyphs.Uvs[first + 2] - glyphs.Uvs[first];
        renderer->AddOverlayQuad({area.x, -area.Max().y, area.width, area.height}, *atlas, style.TextColor,
                                 {scale.x, scale.y, offset.x, offset.y});
    }
}

bool Button(const Rect& rect, std::string_view caption, ScreenTextStyle style) {
    const bool isClicked = Overlay::Button(rect, {});
    style.Anchor = Pivot::Center;
    Label(rect, caption, style);
    return isClicked;
}

} // namespace Kelvo::ScreenText
