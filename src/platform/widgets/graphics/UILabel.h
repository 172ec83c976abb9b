#pragma once

#include <functional>

#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/text/TextPainter.h"

namespace Kelvo {

class BitmapFont;
class Font;

/// What gives when the text does not fit: its size, its end, both sides of the label, or the label's height.
ENUM(TextOverflow, ShrinkContent, ClampContent, ResizeFreely, ResizeHeight);

/// Text with inline markup (see `Markup`). Whatever is asked of it reflects every setting made so far: the text
/// is laid out when it is first needed, not in a later frame.
class UILabel : public UIWidget {
    OBJECT(UILabel, UIWidget)

public:
    Event<> TextChanged;
    /// Raised by each label before its first frame.
    static Event<UILabel&>& Initialized();

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    bool HasMarkup() const { return _hasMarkup; }
    void SetHasMarkup(bool hasMarkup) { ChangeLayout(_hasMarkup, hasMarkup); }

    /// Setting one kind of font drops the other. With neither, the default font is used.
    Ptr<Font> GetFont() const { return _font; }
    void SetFont(Ptr<Font> font);
    Ptr<BitmapFont> GetBitmapFont() const { return _bitmapFont; }
    void SetBitmapFont(Ptr<BitmapFont> font);
    /// Gives the shader; the texture is always the font's.
    Ptr<Material> GetMaterial() const { return _material; }
    void SetMaterial(Ptr<Material> material);
    int GetFontSize() const { return _fontSize; }
    void SetFontSize(int size) { ChangeLayout(_fontSize, std::clamp(size, 0, MaxFontSize)); }

    /// Extra room between characters and between lines.
    int GetSpacingX() const { return _spacingX; }
    void SetSpacingX(int spacing) { ChangeLayout(_spacingX, spacing); }
    int GetSpacingY() const { return _spacingY; }
    void SetSpacingY(int spacing) { ChangeLayout(_spacingY, spacing); }
    /// While it is set, it stands in for the whole-number spacing.
    std::optional<Vector2> GetFractionalSpacing() const { return _fractionalSpacing; }
    void SetFractionalSpacing(std::optional<Vector2> spacing) { ChangeLayout(_fractionalSpacing, spacing); }

    TextAlignment GetAlignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { ChangeLayout(_alignment, alignment); }
    TextOverflow GetOverflow() const { return _overflow; }
    void SetOverflow(TextOverflow overflow) { ChangeLayout(_overflow, overflow); }
    /// 0 for no limit.
    int GetMaxLineCount() const { return _maxLineCount; }
    void SetMaxLineCount(int count) { ChangeLayout(_maxLineCount, count); }

    TextEffect GetEffect() const { return _effect; }
    void SetEffect(TextEffect effect) { Change(_effect, effect); }
    Color GetEffectColor() const { return _effectColor; }
    void SetEffectColor(Color color) { Change(_effectColor, color); }
    Vector2 GetEffectDistance() const { return _effectDistance; }
    void SetEffectDistance(Vector2 distance) { Change(_effectDistance, distance); }

    /// Lays the text out, and resizes the label if its overflow says so.
    void ProcessText();
    const TextLayout& GetLayout() const;
    /// Where the layout's origin lies in the label's space.
    Vector2 GetTextOrigin() const;
    Vector2 GetPrintedSize() const { return GetLayout().GetSize(); }
    int GetLineCount() const { return static_cast<int>(GetLayout().GetLines().size()); }
    /// The height that the whole text needs at the label's width and font size.
    float GetPreferredHeight() const;
    /// `text` with a line feed wherever the label would break it.
    std::string Wrap(std::string_view text) const;
    /// How many leading characters of `text` must go for the rest to fit on one line of the label.
    int CalculateOffsetToFit(std::string_view text) const;
    /// The same, and how many leading characters fit, on one line `width` wide.
    int CalculateOffsetToFit(std::string_view text, float width) const;
    int CalculateCountToFit(std::string_view text, float width) const;
    /// Whether a line of text fits on one line of the label at the size of the box that it is measured in.
    using LineFits = std::function<bool(std::string_view line)>;
    /// The text that `breakLines` breaks into lines by the measure that it is given, at the size at which the label
    /// draws it: a label that shrinks its content breaks it at the largest size at which the lines so broken fit,
    /// where lines broken at the full size would be shrunk to fit as many lines as they were broken into.
    std::string BreakIntoLines(const std::function<std::string(const LineFits& fits)>& breakLines) const;
    /// In the label's space, one for each line that the bytes of its text from `begin` up to `end` touch.
    std::vector<Rect> GetSelectionRects(std::size_t begin, std::size_t end, TextIndexing indexing) const;

    WidgetLook GetLook() const override;
    bool IsText() const override { return true; }
    void OnPlacementChanged() override;

protected:
    void OnStart() override;
    void OnFill(WidgetGeometry& geometry) override;
    void SettleSize() const override;
    void OnRectChanged() override;

private:
    static constexpr int MaxFontSize = 256;

    template <class Field, class NewValue>
    bool ChangeLayout(Field& field, NewValue&& value) {
        const bool isChanged = Change(field, std::forward<NewValue>(value));
        _isLayoutStale |= isChanged;
        return isChanged;
    }

    GlyphSource& GetGlyphSource() const;
    /// As wide as the label lets a line be, and of any height.
    TextBox GetOpenBox() const;
    TextLayout LayOutOpenly(std::string_view text) const;
    TextLayout LayOutWithin(std::string_view text, float width) const;

    std::string _text;
    Ref<Font> _font;
    Ref<BitmapFont> _bitmapFont;
    Ref<Material> _material;
    int _fontSize = 16;
    int _spacingX = 0;
    int _spacingY = 0;
    std::optional<Vector2> _fractionalSpacing;
    TextAlignment _alignment = TextAlignment::Automatic;
    TextOverflow _overflow = TextOverflow::ShrinkContent;
    int _maxLineCount = 0;
    bool _hasMarkup = true;
    TextEffect _effect = TextEffect::None;
    Color _effectColor = Color::Black;
    Vector2 _effectDistance = Vector2::One;

    TextLayout _layout;
    bool _isLayoutStale = true;
    /// The screen's pixels in a unit of the label; 0 when the label is not on the overlay.
    float _screenPixelsPerUnit = 0;
};

/// Text without markup that takes the room it needs: a caption on an object of the scene.
class TextMesh : public UILabel {
    PLAIN_OBJECT(TextMesh, UILabel)

public:
    void Init();
};

/// The component of a font's template.
class UIFont : public Component {
    OBJECT(UIFont, Component)

public:
    Ref<Font> DynamicFont;
    Ref<Material> FontMaterial;
};

/// A line of text laid over the screen without a widget root, as older bundles carry it. It only holds its
/// font and text; nothing draws it.
class GUIText : public Component {
    OBJECT(GUIText, Component)

public:
    Ref<Font> TextFont;
    std::string Text;
};

} // namespace Kelvo
