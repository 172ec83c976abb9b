#pragma once

#include <functional>

#include "platform/widgets/core/Pivot.h"
#include "platform/widgets/text/Markup.h"
#include "platform/widgets/text/Typeface.h"

namespace Kelvo {

/// `Automatic` follows the column of the label's pivot.
ENUM(TextAlignment, Automatic, Left, Center, Right, Justified);

constexpr TextAlignment GetAlignmentAt(Pivot pivot) {
    constexpr std::array columns{TextAlignment::Left, TextAlignment::Center, TextAlignment::Right};
    return columns.at(static_cast<std::size_t>(pivot) % columns.size());
}

/// Whether an index into a text counts the bytes of its tags.
enum class TextIndexing { WithMarkup, WithoutMarkup };

/// The room that a text has, and its size. A line is as high as the font size, plus the vertical spacing, unless the
/// letters that reach below it would meet those of the next line that reach above theirs.
struct TextBox {
    float FontSize = 16;
    Vector2 Spacing;
    Vector2 Size{Mathf::Infinity, Mathf::Infinity};
    /// 0 for no limit.
    int MaxLines = 0;
};

/// A text broken into lines, with the place of each character. The origin is the top left of the box, y up.
class TextLayout {
public:
    /// The size of subscripts and superscripts, and the part of a line above its baseline, in ems.
    static constexpr float ScriptScale = 0.7f;
    /// How far a subscript drops below the baseline and a superscript rises above it, in ems.
    static constexpr float SubscriptDrop = 0.15f;
    static constexpr float SuperscriptRise = 0.35f;
    static constexpr float Ascent = 0.82f;
    /// How far below the baseline the tails of letters such as "g" and "p" reach, in ems: a little past the line.
    static constexpr float Descent = 0.26f;

    struct Character : StyledCharacter {
        float X = 0;
        float Advance = 0;
        /// In ems of the font size, scripts raised or lowered.
        Typeface::InkReach Reach;
    };

    /// The characters from `End` to `Next` are the blanks or the line feed at which the line was broken.
    struct Line {
        std::size_t Begin = 0;
        std::size_t End = 0;
        std::size_t Next = 0;
        float Left = 0;
        float Width = 0;
        bool IsWrapped = false;
        /// How far the ink of its characters reaches, in ems.
        Typeface::InkReach Reach;
    };

    TextLayout() = default;
    /// Lines that do not fit the box are left out, but never the first.
    TextLayout(const std::vector<StyledCharacter>& text, const Typeface& face, const TextBox& box);

    /// Lowers the font size until the whole text fits the box with no word broken.
    static TextLayout ShrinkToFit(const std::vector<StyledCharacter>& text, const Typeface& face, TextBox box);
    /// The same for a text whose own line breaks depend on the size that it is drawn at: `textAt` gives it for each
    /// box tried, from the largest down.
    static TextLayout ShrinkToFit(const std::function<const std::vector<StyledCharacter>&(const TextBox&)>& textAt,
                                  const Typeface& face, TextBox box);

    /// Moves the lines, which start at the left, to their place within `width`. Call it once.
    void Align(TextAlignment alignment, float width);

    const std::vector<Character>& GetCharacters() const { return _characters; }
    const std::vector<Line>& GetLines() const { return _lines; }
    float GetFontSize() const { return _box.FontSize; }
    /// Lines after the last would follow one font size and the spacing apart.
    float GetLineTop(std::size_t line) const;
    Vector2 GetSize() const;
    bool IsComplete() const { return _isComplete; }

    /// One rectangle for each line that the bytes from `begin` up to `end` touch.
    std::vector<Rect> GetSelectionRects(std::size_t begin, std::size_t end, TextIndexing indexing) const;
    /// The line, of no width, in front of the character with that number.
    Rect GetCaretRect(std::size_t character) const;
    /// The number of the character in front of which a click on `point` puts the caret.
    std::size_t GetCaretAt(Vector2 point) const;
    /// How many leading characters must go for the rest to fit on one line of the box.
    std::size_t GetOffsetToFit() const;
    /// How many leading characters fit on one line of the box.
    std::size_t GetCountToFit() const;

    /// False for blanks and control characters.
    static bool IsInked(char32_t code);

private:
    float GetLineHeight() const { return _box.FontSize + _box.Spacing.y; }
    float GetDistance(const Line& above, const Line& below) const;
    std::size_t GetLineLimit() const;
    void Measure(const Typeface& face);
    Line BreakLine(std::size_t begin, bool isLast);
    void Place(Line& line);
    float GetCaretX(const Line& line, std::size_t character) const;

    TextBox _box;
    std::vector<Character> _characters;
    std::vector<Line> _lines;
    std::vector<float> _tops;
    bool _isComplete = true;
    bool _hasBrokenWord = false;
};

} // namespace Kelvo
