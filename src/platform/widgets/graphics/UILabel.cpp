/*
 * Lays text out in a widget's box and draws it. Setters that affect the layout only mark it stale;
 * `ProcessText` makes it again once, when `GetLayout` or `SettleSize` needs it, and may then
 * resize the label to the result. `Wrap`, `BreakIntoLines` and the calculations of what fits build
 * layouts of their own from the same font and box, and leave the cached one alone. `OnFill` paints
 * the cached layout with glyphs in a size chosen for the screen, which does not affect where lines
 * break.
 */
#include "platform/widgets/graphics/UILabel.h"

#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/core/WidgetDrawing.h"
#include "platform/widgets/text/BitmapFont.h"
#include "platform/widgets/text/Font.h"

namespace Kelvo {

namespace {

/// Text in the scene is seen from any distance: its glyphs are made at least this large, and mipmaps do the rest.
constexpr float SceneGlyphPixels = 48;
/// Larger glyphs on the overlay are enlarged from this size.
constexpr float MaxGlyphPixels = 160;

struct LabelEvents {
    Event<UILabel&> Initialized;
};

} // namespace

void UILabel::Describe(TypeBuilder<UILabel>& type) {
    type.Field("Text", &UILabel::GetText, &UILabel::SetText)
        .Field("HasMarkup", &UILabel::HasMarkup, &UILabel::SetHasMarkup)
        .Field("Font", &UILabel::GetFont, &UILabel::SetFont)
        .Field("BitmapFont", &UILabel::GetBitmapFont, &UILabel::SetBitmapFont)
        .Field("Material", &UILabel::GetMaterial, &UILabel::SetMaterial)
        .Field("FontSize", &UILabel::GetFontSize, &UILabel::SetFontSize)
        .Field("SpacingX", &UILabel::GetSpacingX, &UILabel::SetSpacingX)
        .Field("SpacingY", &UILabel::GetSpacingY, &UILabel::SetSpacingY)
        .Field("FractionalSpacing", &UILabel::GetFractionalSpacing, &UILabel::SetFractionalSpacing)
        .Field("Alignment", &UILabel::GetAlignment, &UILabel::SetAlignment)
        .Field("Overflow", &UILabel::GetOverflow, &UILabel::SetOverflow)
        .Field("MaxLineCount", &UILabel::GetMaxLineCount, &UILabel::SetMaxLineCount)
        .Field("Effect", &UILabel::GetEffect, &UILabel::SetEffect)
        .Field("EffectColor", &UILabel::GetEffectColor, &UILabel::SetEffectColor)
        .Field("EffectDistance", &UILabel::GetEffectDistance, &UILabel::SetEffectDistance);
}

Event<UILabel&>& UILabel::Initialized() {
    return Global<LabelEvents>().Initialized;
}

void UILabel::SetText(std::string text) {
    // Setting the same text again ends here and raises no `TextChanged`.
    if (!ChangeLayout(_text, std::move(text))) {
        return;
    }
    // Lays the text out now instead of on demand, so that a label that grows with its text has its
    // new size before `TextChanged` is raised.
    if (AutoResizeBoxCollider) {
        SettleSize();
    }
    TextChanged();
}

void UILabel::SetFont(Ptr<Font> font) {
    // Only a real font drops the other kind: setting null on a label with a bitmap font leaves
    // that one in use. So at most one of the two is set through these methods.
    if (ChangeLayout(_font, font) && font) {
        _bitmapFont = nullptr;
    }
}

void UILabel::SetBitmapFont(Ptr<BitmapFont> font) {
    if (ChangeLayout(_bitmapFont, font) && font) {
        _font = nullptr;
    }
}

void UILabel::SetMaterial(Ptr<Material> material) {
    Change(_material, material);
}

GlyphSource& UILabel::GetGlyphSource() const {
    if (_bitmapFont) {
        return *_bitmapFont;
    }
    return _font ? *_font : Font::GetDefault();
}

TextBox UILabel::GetOpenBox() const {
    const Vector2 wholeSpacing{static_cast<float>(_spacingX), static_cast<float>(_spacingY)};
    // Only a label that resizes freely has endless lines; with every other overflow, lines end at
    // the stored width.
    const float width = _overflow == TextOverflow::ResizeFreely ? Mathf::Infinity : GetStoredSize().x;
    return {static_cast<float>(_fontSize), _fractionalSpacing.value_or(wholeSpacing), {width, Mathf::Infinity}};
}

TextLayout UILabel::LayOutOpenly(std::string_view text) const {
    return {Markup::Parse(text, _hasMarkup), GetGlyphSource(), GetOpenBox()};
}

TextLayout UILabel::LayOutWithin(std::string_view text, float width) const {
    TextBox box = GetOpenBox();
    box.Size.x = width;
    return {Markup::Parse(text, _hasMarkup), GetGlyphSource(), box};
}

void UILabel::ProcessText() {
    // The flag is cleared before the work, so a nested call returns at once unless something has
    // marked the layout stale again.
    if (!std::exchange(_isLayoutStale, false)) {
        return;
    }
    const bool growsInHeight = _overflow == TextOverflow::ResizeFreely || _overflow == TextOverflow::ResizeHeight;
    TextBox box = GetOpenBox();
    box.MaxLines = _maxLineCount;
    // With an endless height, the line limit is all that can still cut the text short.
    box.Size.y = growsInHeight ? Mathf::Infinity : GetStoredSize().y;
    const std::vector<StyledCharacter> text = Markup::Parse(_text, _hasMarkup);
    _layout = _overflow == TextOverflow::ShrinkContent ? TextLayout::ShrinkToFit(text, GetGlyphSource(), box)
                                                       : TextLayout(text, GetGlyphSource(), box);

    // A freely resizing label was laid out at infinite width, against which nothing can be
    // aligned. Its printed width, rounded up, takes that place: 103.2 becomes 104, which is also
    // the width that the label gets below. With `ResizeHeight` the stored width is kept and only
    // the height follows the text.
    const float width = _overflow == TextOverflow::ResizeFreely ? std::ceil(_layout.GetSize().x) : box.Size.x;
    _layout.Align(_alignment == TextAlignment::Automatic ? GetAlignmentAt(GetPivot()) : _alignment, width);
    if (growsInHeight) {
        Resize(Mathf::CeilToInt(width), Mathf::CeilToInt(_layout.GetSize().y));
    }
}

void UILabel::SettleSize() const {
    // The layout is a cache: to whoever asks, the label has had this size since its last change.
    const_cast<UILabel*>(this)->ProcessText();
}

void UILabel::OnRectChanged() {
    // Width and height enter the layout through its box, and the pivot through the automatic
    // alignment, so a new rectangle needs a new layout.
    _isLayoutStale = true;
    MarkAsChanged();
}

const TextLayout& UILabel::GetLayout() const {
    SettleSize();
    return _layout;
}

Vector2 UILabel::GetTextOrigin() const {
    // The pivot places the printed text vertically, while the left edge is the label's own,
    // because the lines were already aligned within its width. With a central pivot, a label 200
    // wide and text 40 high, the origin is at -100, 20.
    const float top = GetPivotRect(GetPivot(), GetPrintedSize()).Max().y;
    return {GetLocalRect().x, top};
}

float UILabel::GetPreferredHeight() const {
    // The open box has neither a height nor a line limit, so this can exceed what the label shows.
    return LayOutOpenly(_text).GetSize().y;
}

std::string UILabel::Wrap(std::string_view text) const {
    const TextLayout layout = LayOutOpenly(text);
    const auto& characters = layout.GetCharacters();
    std::string wrapped;
    std::size_t copied = 0;
    for (const TextLayout::Line& line : layout.GetLines()) {
        // Line feeds that the text already has are copied along with it; only breaks made for lack
        // of width, with more text after them, get a new one.
        if (!line.IsWrapped || line.Next == characters.size()) {
            continue;
        }
        // The line feed takes the place of a blank where there is one, which keeps the indices of the text.
        const StyledCharacter& last = characters[line.Next - 1];
        // Indices into the marked text keep the tags in the copy. If "ab cd" breaks before the
        // "c", `end` is 2 and copying goes on at 3, which gives "ab\ncd". If "abcd" breaks at the
        // same letter there is no blank to replace: `end` and `copied` are both 2, and the line
        // feed makes the text one byte longer.
        const bool replacesBlank = last.Code == U' ';
        const std::size_t end = replacesBlank ? last.MarkedIndex : characters[line.Next].MarkedIndex;
        wrapped.append(text.substr(copied, end - copied)) += '\n';
        copied = replacesBlank ? end + 1 : end;
    }
    return wrapped.append(text.substr(copied));
}

int UILabel::CalculateOffsetToFit(std::string_view text) const {
    return static_cast<int>(LayOutOpenly(text).GetOffsetToFit());
}

int UILabel::CalculateOffsetToFit(std::string_view text, float width) const {
    return static_cast<int>(LayOutWithin(text, width).GetOffsetToFit());
}

int UILabel::CalculateCountToFit(std::string_view text, float width) const {
    return static_cast<int>(LayOutWithin(text, width).GetCountToFit());
}

std::string UILabel::BreakIntoLines(const std::function<std::string(const LineFits& fits)>& breakLines) const {
    // Makes the test for one line: it fits when nothing has to be cut from its start. Height and
    // line count are lifted so that only width decides, and the test holds its own copy of the
    // box.
    const auto fitsIn = [this](TextBox open) {
        open.Size.y = Mathf::Infinity;
        open.MaxLines = 0;
        return [this, open](std::string_view line) {
            return TextLayout(Markup::Parse(line, _hasMarkup), GetGlyphSource(), open).GetOffsetToFit() == 0;
        };
    };
    TextBox box = GetOpenBox();
    if (_overflow != TextOverflow::ShrinkContent) {
        return breakLines(fitsIn(box));
    }
    box.MaxLines = _maxLineCount;
    box.Size.y = GetStoredSize().y;
    std::string broken;
    std::vector<StyledCharacter> parsed;
    // A smaller size lets more text into each line, so the breaks are made anew for each box that
    // is tried. `parsed` lives outside the callback, which returns a reference to it, and `broken`
    // ends up with the breaks of the last box tried.
    TextLayout::ShrinkToFit(
        [&](const TextBox& tried) -> const std::vector<StyledCharacter>& {
            broken = breakLines(fitsIn(tried));
            parsed = Markup::Parse(broken, _hasMarkup);
            return parsed;
        },
        GetGlyphSource(), box);
    return broken;
}

std::vector<Rect> UILabel::GetSelectionRects(std::size_t begin, std::size_t end, TextIndexing indexing) const {
    std::vector<Rect> rects = GetLayout().GetSelectionRects(begin, end, indexing);
    const Vector2 origin = GetTextOrigin();
    for (Rect& rect : rects) {
        rect = Rect::FromMinMax(rect.Min() + origin, rect.Max() + origin);
    }
    return rects;
}

WidgetLook UILabel::GetLook() const {
    return {.MainTexture = GetGlyphSource().GetTexture(), .CustomMaterial = _material};
}

void UILabel::OnPlacementChanged() {
    const float pixelsPerUnit = WidgetDrawing::GetScreenPixelsPerUnit(GetTransform());
    // The tolerance is relative: at 2 pixels per unit, a difference up to 0.0002 is ignored. When
    // the label leaves the overlay the new value is 0, and so is the tolerance, so that change
    // gets through. The layout does not depend on this value and stays valid.
    if (std::abs(pixelsPerUnit - _screenPixelsPerUnit) > pixelsPerUnit * 0.0001f) {
        Change(_screenPixelsPerUnit, pixelsPerUnit);
    }
}

void UILabel::OnStart() {
    Initialized()(*this);
}

void UILabel::OnFill(WidgetGeometry& geometry) {
    const float fontSize = _layout.GetFontSize();
    if (_text.empty() || fontSize <= 0 || GetAlpha() <= 0) {
        return;
    }
    TextPainter painter{GetTextOrigin(), GetColor(), _effect, _effectColor, _effectDistance, _screenPixelsPerUnit};
    if (_screenPixelsPerUnit == 0) {
        const float density = Mathf::Clamp(UIRoot::GetTextPixelDensity(), 0.5f, 1);
        // Off the overlay there is no screen size to match. At font size 16 and density 1 this
        // gives 48 / 1 / 16 = 3 pixels per unit; density 0.5 doubles it to 6.
        painter.PixelsPerUnit = std::max(SceneGlyphPixels, fontSize) / density / fontSize;
    }
    // At font size 40, the limit is 160 / 40 = 4 pixels per unit, whatever the screen would ask
    // for.
    painter.PixelsPerUnit = std::min(painter.PixelsPerUnit, MaxGlyphPixels / fontSize);
    // The exact comparison is intended: the values are equal only if neither the scene's size nor
    // the limit above has replaced the screen's own.
    painter.IsOnPixelGrid = painter.PixelsPerUnit == _screenPixelsPerUnit;

    GlyphSource& font = GetGlyphSource();
    // The font has to be prepared before painting, at the same pixel size. Tags are stripped
    // because they are not drawn and need no glyphs.
    font.Prepare(_hasMarkup ? Markup::Strip(_text) : _text, painter.GetPixelSize(fontSize));
    painter.Paint(_layout, font, geometry);
}

void TextMesh::Init() {
    SetHasMarkup(false);
    SetOverflow(TextOverflow::ResizeFreely);
}

void UIFont::Describe(TypeBuilder<UIFont>& type) {
    type.Field("Font", &UIFont::DynamicFont).Field("Material", &UIFont::FontMaterial);
}

void GUIText::Describe(TypeBuilder<GUIText>& type) {
    type.Field("Font", &GUIText::TextFont).Field("Text", &GUIText::Text);
}

} // namespace Kelvo
