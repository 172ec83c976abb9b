/*
 * Turns a finished layout into textured quads. The glyphs and rules are built in a geometry of
 * their own, from which copies for a shadow or an outline, and then the text itself, are appended
 * to the caller's. Places come from the layout and pictures from the font. The script scale and
 * the bold weight are the constants with which the layout measured, so a change to either must
 * suit both.
 */
#include "platform/widgets/text/TextPainter.h"

#include "platform/widgets/text/FontFace.h"
#include "platform/widgets/text/GlyphSource.h"

namespace Kelvo {

namespace {

// In ems.
constexpr float ItalicSlant = 0.2f;
constexpr float UnderlineHeight = -0.14f;
constexpr float StrikeHeight = 0.26f;
constexpr float RuleThickness = 0.06f;

/// Paints the characters of one text, without effects.
class Brush {
public:
    Brush(const TextPainter& painter, GlyphSource& font, float fontSize, WidgetGeometry& geometry)
        : _painter(painter), _font(font), _fontSize(fontSize), _geometry(geometry) {}

    void Paint(const TextLayout::Character& character, float baseline) {
        const TextStyle& style = character.Style;
        const Color32 color = GetColor(style);
        const Vector2 pen = _painter.Origin + Vector2{character.X, baseline};
        if (TextLayout::IsInked(character.Code)) {
            PaintGlyph(character, pen, color);
        }
        // Blanks get rules too. Each rule is as long as its character's advance, so that
        // neighbours join into one line.
        if (style.IsUnderlined) {
            PaintRule(pen + Vector2::Up * (UnderlineHeight * _fontSize), character.Advance, color);
        }
        if (style.IsStruckThrough) {
            PaintRule(pen + Vector2::Up * (StrikeHeight * _fontSize), character.Advance, color);
        }
    }

private:
    Color32 GetColor(const TextStyle& style) const {
        // The cast keeps the lowest 8 bits: 0xFF8000 shifted by 8 is 0xFF80, which gives 0x80.
        const auto channel = [&](int shift) { return static_cast<std::uint8_t>(style.Tint >> shift); };
        return Color32::From(_painter.Tint * Color32{channel(16), channel(8), channel(0)}.ToColor());
    }

    float Snap(float units) const {
        return _painter.IsOnPixelGrid ? Mathf::Round(units * _painter.PixelsPerUnit) / _painter.PixelsPerUnit : units;
    }

    void PaintGlyph(const TextLayout::Character& character, Vector2 pen, Color32 color) {
        const TextStyle& style = character.Style;
        float em = _fontSize;
        if (style.Position != TextStyle::Script::Normal) {
            em *= TextLayout::ScriptScale;
            // The shift is in ems of the full font size, as in the layout's ink reach, and not of
            // the reduced one.
            pen.y += _fontSize * (style.Position == TextStyle::Script::Subscript ? -TextLayout::SubscriptDrop
                                                                                 : TextLayout::SuperscriptRise);
        }

        GlyphRequest request{character.Code, _painter.GetPixelSize(em), style.IsBold};
        if (_painter.IsOnPixelGrid && _font.IsScalable()) {
            // Counts in thirds of a pixel, then splits off the whole pixels: 10.4 gives 31 steps,
            // so pixel 10 and phase 1, while 10.9 gives 33 and carries over to pixel 11, phase 0.
            // Rounding down keeps the phase between 0 and 2 for negative places too.
            const float steps = Mathf::Round(pen.x * _painter.PixelsPerUnit * GlyphRequest::Phases);
            const float pixel = std::floor(steps / GlyphRequest::Phases);
            request.Phase = Mathf::RoundToInt(steps - pixel * GlyphRequest::Phases);
            pen = {pixel / _painter.PixelsPerUnit, Snap(pen.y)};
            // The quad takes the rounded size for which the glyph was requested; the unrounded one
            // would stretch the picture slightly.
            em = static_cast<float>(request.PixelSize) / _painter.PixelsPerUnit;
        }

        const GlyphImage glyph = _font.GetGlyph(request);
        AddGlyph(glyph, pen, em, style.IsItalic, color);
        // There is one picture for both weights here, so bold is a second copy, moved right by the
        // weight that the layout added to the advance.
        if (style.IsBold && !_font.IsScalable()) {
            AddGlyph(glyph, pen + Vector2::Right * (FontFace::BoldWeight * em), em, style.IsItalic, color);
        }
    }

    void AddGlyph(const GlyphImage& glyph, Vector2 pen, float em, bool isItalic, Color32 color) {
        std::array<Vector2, 4> corners = GetCorners(glyph.Area);
        for (Vector2& corner : corners) {
            // The slant leaves the baseline in place: at size 20 a corner 0.7 ems up moves 2.8
            // units right, and one below the baseline moves left.
            corner.x += isItalic ? corner.y * ItalicSlant : 0;
            corner = pen + corner * em;
        }
        _geometry.AddQuad(corners, GetCorners(glyph.Uv), color);
    }

    void PaintRule(Vector2 start, float length, Color32 color) {
        // At size 8 with one pixel to a unit, 0.48 would round to 0 and the rule would vanish, so
        // one pixel is the least.
        const float thickness = std::max(Snap(RuleThickness * _fontSize), 1 / _painter.PixelsPerUnit);
        const Vector2 solid = _font.GetSolidUv();
        _geometry.AddRect({start.x, Snap(start.y), length, thickness}, {solid.x, solid.y, 0, 0}, color);
    }

    const TextPainter& _painter;
    GlyphSource& _font;
    float _fontSize;
    WidgetGeometry& _geometry;
};

void AddCopy(const WidgetGeometry& source, Vector2 offset, std::optional<Color32> color, WidgetGeometry& geometry) {
    for (std::size_t index = 0; index < source.Vertices.size(); ++index) {
        geometry.AddVertex(source.Vertices[index].XY() + offset, source.Uvs[index],
                           color.value_or(source.Colors[index]));
    }
}

} // namespace

int TextPainter::GetPixelSize(float fontSize) const {
    return std::max(1, Mathf::RoundToInt(fontSize * PixelsPerUnit));
}

void TextPainter::Paint(const TextLayout& layout, GlyphSource& font, WidgetGeometry& geometry) const {
    WidgetGeometry text;
    Brush brush(*this, font, layout.GetFontSize(), text);
    for (std::size_t row = 0; row < layout.GetLines().size(); ++row) {
        const TextLayout::Line& line = layout.GetLines()[row];
        const float baseline = layout.GetLineTop(row) - TextLayout::Ascent * layout.GetFontSize();
        for (std::size_t index = line.Begin; index < line.End; ++index) {
            brush.Paint(layout.GetCharacters()[index], baseline);
        }
    }

    // A shadow lies at the first of these, an outline at all.
    constexpr std::array<Vector2, 4> directions{{{1, -1}, {-1, -1}, {-1, 1}, {1, 1}}};
    const std::size_t copies = Effect == TextEffect::Outline ? directions.size() : Effect == TextEffect::Shadow ? 1 : 0;
    // The tint's alpha fades the effect along with the text: 0.5 times 0.5 leaves 0.25.
    const Color32 effectColor = Color32::From(EffectColor.WithAlpha(EffectColor.a * Tint.a));
    for (const Vector2 direction : std::span(directions).first(copies)) {
        AddCopy(text, Vector2::Scale(direction, EffectDistance), effectColor, geometry);
    }
    // The text goes in after its effect, so that it is drawn over the copies; without a colour of
    // its own this copy keeps the tints of the characters.
    AddCopy(text, Vector2::Zero, std::nullopt, geometry);
}

} // namespace Kelvo
