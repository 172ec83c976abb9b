/*
 * Breaks styled characters into lines and answers where they stand, for painting, carets and
 * selections. The constructor measures advances and ink, then repeats three steps: find the end of
 * a line, place its characters, and set its distance from the line above. Tops start at 0 and
 * fall, as y points up. Alignment is a separate step that moves the characters, so positions asked
 * for before it do not match the aligned text.
 */
#include "platform/widgets/text/TextLayout.h"

#include <algorithm>

#include <unicode/uchar.h>

#include "platform/widgets/text/FontFace.h"

namespace Kelvo {

namespace {

/// A text that was measured to fit must still fit after rounding.
constexpr float Tolerance = 0.01f;
constexpr float SpacesPerTab = 4;
/// Two lines whose ink together reaches no further than this, in ems, only touch, as the tails of Latin letters touch
/// the tops of the next line's: they stay one font size apart.
constexpr float TouchingReach = 1.02f;
/// What lines that would overlap are given between their ink, in ems.
constexpr float InkGap = 0.08f;

bool IsBlank(char32_t code) {
    return code == U' ' || code == U'\t' || code == U'\u200B' || code == U'\u3000';
}

bool HasNoWidth(char32_t code) {
    return code < U' ' || u_hasBinaryProperty(static_cast<UChar32>(code), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

int GetBreakClass(char32_t code) {
    return u_getIntPropertyValue(static_cast<UChar32>(code), UCHAR_LINE_BREAK);
}

/// Chinese and Japanese have no blanks: they break between any two characters, except beside punctuation.
bool CanBreakBetween(char32_t left, char32_t right) {
    if (IsBlank(left)) {
        return true;
    }
    const int before = GetBreakClass(left);
    const int after = GetBreakClass(right);
    if (after == U_LB_IDEOGRAPHIC) {
        return before != U_LB_OPEN_PUNCTUATION;
    }
    // Two Latin letters match neither rule, so words stay whole, even at a hyphen. A closing
    // bracket stays with the ideograph before it.
    return before == U_LB_IDEOGRAPHIC && (after == U_LB_ALPHABETIC || after == U_LB_OPEN_PUNCTUATION);
}

} // namespace

TextLayout::TextLayout(const std::vector<StyledCharacter>& text, const Typeface& face, const TextBox& box) : _box(box) {
    _characters.reserve(text.size());
    for (const StyledCharacter& character : text) {
        _characters.push_back({character});
    }
    Measure(face);

    const std::size_t limit = GetLineLimit();
    bool hasMore = true;
    while (hasMore && _lines.size() < limit) {
        Line line = BreakLine(_lines.empty() ? 0 : _lines.back().Next, _lines.size() + 1 == limit);
        Place(line);
        // Place must come first: it fills in the reach from which the distance is found.
        const float top = _lines.empty() ? 0 : _tops.back() - GetDistance(_lines.back(), line);
        // A line pushed down by the ink of the one above may no longer fit.
        if (!_lines.empty() && _box.FontSize - top > _box.Size.y + Tolerance) {
            break;
        }
        _lines.push_back(line);
        _tops.push_back(top);
        // A text that ends in a line feed gets one more, empty line, on which a caret can stand.
        const bool endsWithLineFeed = !line.IsWrapped && line.Next > line.End;
        hasMore = line.Next < _characters.size() || endsWithLineFeed;
    }
    _isComplete = _lines.back().Next == _characters.size();
}

TextLayout TextLayout::ShrinkToFit(const std::vector<StyledCharacter>& text, const Typeface& face, TextBox box) {
    return ShrinkToFit([&text](const TextBox&) -> const std::vector<StyledCharacter>& { return text; }, face, box);
}

TextLayout TextLayout::ShrinkToFit(const std::function<const std::vector<StyledCharacter>&(const TextBox&)>& textAt,
                                   const Typeface& face, TextBox box) {
    const auto fits = [&](const TextLayout& layout) {
        // The first line is kept even when it is too tall for the box, so the height of one line
        // needs its own test here.
        return layout._isComplete && !layout._hasBrokenWord && layout.GetFontSize() <= box.Size.y + Tolerance;
    };
    const TextBox full = box;
    TextLayout layout(textAt(box), face, box);
    // From 40 it tries 39, 38 and so on; a text that still does not fit comes back at size 1, cut
    // short, too tall or with a broken word.
    while (!fits(layout) && box.FontSize >= 2) {
        // Small sizes are tried one by one, huge ones in strides.
        box.FontSize -= std::max(1.0f, std::floor(box.FontSize / 32));
        // Scaled from the full size and not from the last step, so that rounding does not pile up.
        box.Spacing = full.Spacing * (box.FontSize / full.FontSize);
        layout = TextLayout(textAt(box), face, box);
    }
    return layout;
}

bool TextLayout::IsInked(char32_t code) {
    return !IsBlank(code) && !HasNoWidth(code);
}

std::size_t TextLayout::GetLineLimit() const {
    int limit = _box.MaxLines > 0 ? _box.MaxLines : std::numeric_limits<int>::max();
    if (GetLineHeight() > 0) {
        // The last line needs no spacing under it, hence the spacing added to the height: size 16
        // with spacing 4 in a height of 36 gives 40 / 20, or 2 lines.
        limit = std::min(limit, Mathf::FloorToInt((_box.Size.y + _box.Spacing.y + Tolerance) / GetLineHeight()));
    }
    return static_cast<std::size_t>(std::max(limit, 1));
}

float TextLayout::GetLineTop(std::size_t line) const {
    if (line < _tops.size()) {
        return _tops[line];
    }
    const std::size_t last = _tops.empty() ? 0 : _tops.size() - 1;
    return (_tops.empty() ? 0 : _tops.back()) - static_cast<float>(line - last) * GetLineHeight();
}

float TextLayout::GetDistance(const Line& above, const Line& below) const {
    const float reach = above.Reach.Below + below.Reach.Above;
    if (reach <= TouchingReach) {
        return GetLineHeight();
    }
    // Ink of 0.3 below and 0.9 above needs 1.28 ems: at size 20 that is 25.6, which wins over a
    // line height of 22.
    return std::max(GetLineHeight(), (reach + InkGap) * _box.FontSize);
}

void TextLayout::Measure(const Typeface& face) {
    for (std::size_t index = 0; index < _characters.size(); ++index) {
        Character& character = _characters[index];
        if (character.Code != U'\t' && HasNoWidth(character.Code)) {
            continue;
        }
        if (IsInked(character.Code)) {
            character.Reach = face.GetInkReach(character.Code);
            if (character.Style.Position == TextStyle::Script::Subscript) {
                character.Reach = {character.Reach.Above * ScriptScale - SubscriptDrop,
                                   character.Reach.Below * ScriptScale + SubscriptDrop};
            } else if (character.Style.Position == TextStyle::Script::Superscript) {
                character.Reach = {character.Reach.Above * ScriptScale + SuperscriptRise,
                                   character.Reach.Below * ScriptScale - SuperscriptRise};
            }
        }
        float ems = character.Code == U'\t' ? face.GetAdvance(U' ') * SpacesPerTab : face.GetAdvance(character.Code);
        if (index + 1 < _characters.size() && IsInked(character.Code) && IsInked(_characters[index + 1].Code)) {
            ems += face.GetKerning(character.Code, _characters[index + 1].Code);
        }
        if (character.Style.IsBold && ems > 0) {
            ems += FontFace::BoldWeight;
        }
        if (character.Style.Position != TextStyle::Script::Normal) {
            // Scaled after kerning and bold weight, so that both shrink with the script. An
            // advance of 0.5 ems at size 20 with spacing 1 becomes 0.35 * 20 + 1 = 8.
            ems *= ScriptScale;
        }
        character.Advance = ems * _box.FontSize + _box.Spacing.x;
    }
}

TextLayout::Line TextLayout::BreakLine(std::size_t begin, bool isLast) {
    std::optional<Line> atLastChance;
    std::size_t inkEnd = begin;
    float pen = 0;
    for (std::size_t index = begin; index < _characters.size(); ++index) {
        const Character& character = _characters[index];
        if (character.Code == U'\n') {
            return {.Begin = begin, .End = index, .Next = index + 1};
        }
        pen += character.Advance;
        // Blanks may hang over the edge: the width test below is for ink.
        if (!IsInked(character.Code)) {
            continue;
        }
        if (inkEnd > begin && CanBreakBetween(_characters[index - 1].Code, character.Code)) {
            // In "ab cd" the chance noted at "c" has End 2 and Next 3, which leaves the blank out.
            // It is noted before the width test, so it also serves when "c" itself is too wide.
            atLastChance = Line{.Begin = begin, .End = inkEnd, .Next = index, .IsWrapped = true};
        }
        if (pen - _box.Spacing.x > _box.Size.x + Tolerance) {
            // The last line that fits shows as much as it can.
            if (atLastChance && !isLast) {
                return *atLastChance;
            }
            _hasBrokenWord = true;
            // One character is taken even when it is too wide, or the constructor would keep
            // breaking at the same place.
            const std::size_t end = std::max(index, begin + 1);
            return {.Begin = begin, .End = end, .Next = end, .IsWrapped = true};
        }
        inkEnd = index + 1;
    }
    return {.Begin = begin, .End = _characters.size(), .Next = _characters.size()};
}

void TextLayout::Place(Line& line) {
    float pen = 0;
    for (std::size_t index = line.Begin; index < line.Next; ++index) {
        Character& character = _characters[index];
        character.X = pen;
        pen += character.Advance;
        // Characters without an advance are passed over: a line of nothing else would get a width
        // of minus the spacing.
        if (index < line.End && character.Advance != 0) {
            line.Width = pen - _box.Spacing.x;
        }
        if (index < line.End) {
            line.Reach.Above = std::max(line.Reach.Above, character.Reach.Above);
            line.Reach.Below = std::max(line.Reach.Below, character.Reach.Below);
        }
    }
}

void TextLayout::Align(TextAlignment alignment, float width) {
    const auto isGap = [](const Character& character) { return IsBlank(character.Code); };
    for (Line& line : _lines) {
        const std::span characters = std::span(_characters).subspan(line.Begin, line.Next - line.Begin);
        const auto gaps = std::ranges::count_if(characters.first(line.End - line.Begin), isGap);
        const float slack = width - line.Width;
        float gapGrowth = 0;
        if (alignment == TextAlignment::Center) {
            line.Left = slack / 2;
        } else if (alignment == TextAlignment::Right) {
            line.Left = slack;
        } else if (alignment == TextAlignment::Justified && line.IsWrapped && gaps > 0) {
            // A line that ends at a line feed or at the end of the text is not stretched. Slack of
            // 12 over 3 blanks widens each by 4, and the shift below carries the growth to the
            // characters that follow.
            gapGrowth = slack / static_cast<float>(gaps);
            line.Width = width;
        }

        float shift = line.Left;
        for (Character& character : characters) {
            character.X += shift;
            if (isGap(character)) {
                character.Advance += gapGrowth;
                shift += gapGrowth;
            }
        }
    }
}

Vector2 TextLayout::GetSize() const {
    if (_lines.empty()) {
        return {};
    }
    // Tops are negative: a last line at -20 with size 16 gives a height of 36. The margin that
    // alignment puts on the left is not counted.
    return {std::ranges::max(_lines, {}, &Line::Width).Width, -GetLineTop(_lines.size() - 1) + _box.FontSize};
}

float TextLayout::GetCaretX(const Line& line, std::size_t character) const {
    return character < line.End ? _characters[character].X : line.Left + line.Width;
}

std::vector<Rect> TextLayout::GetSelectionRects(std::size_t begin, std::size_t end, TextIndexing indexing) const {
    const auto byteOf = indexing == TextIndexing::WithMarkup ? &Character::MarkedIndex : &Character::PlainIndex;
    const auto numberAt = [&](std::size_t byte) {
        // The search relies on the characters being in byte order. An offset inside a character or
        // a tag moves on to the next character.
        return static_cast<std::size_t>(std::ranges::lower_bound(_characters, byte, {}, byteOf) - _characters.begin());
    };
    std::vector<Rect> rects;
    for (std::size_t row = 0; row < _lines.size(); ++row) {
        const Line& line = _lines[row];
        // The blanks at a break lie past the line's end and are not covered; an empty line gives
        // no rectangle.
        const std::size_t first = std::max(numberAt(begin), line.Begin);
        const std::size_t last = std::min(numberAt(end), line.End);
        if (first < last) {
            const float top = GetLineTop(row);
            rects.push_back(
                Rect::FromMinMax({GetCaretX(line, first), top - _box.FontSize}, {GetCaretX(line, last), top}));
        }
    }
    return rects;
}

Rect TextLayout::GetCaretRect(std::size_t character) const {
    std::size_t row = 0;
    // A caret at a break belongs to the start of the next line, hence `Next` and not `End`.
    while (row + 1 < _lines.size() && character >= _lines[row].Next) {
        ++row;
    }
    const float x = _lines.empty() ? 0 : GetCaretX(_lines[row], character);
    return {x, GetLineTop(row) - _box.FontSize, 0, _box.FontSize};
}

std::size_t TextLayout::GetCaretAt(Vector2 point) const {
    if (_lines.empty()) {
        return 0;
    }
    std::size_t row = 0;
    // A gap between lines belongs to the upper one. Points above or below the text fall to the
    // first or the last line.
    while (row + 1 < _lines.size() && point.y <= _tops[row + 1]) {
        ++row;
    }
    const Line& line = _lines[row];
    std::size_t index = line.Begin;
    // Past its middle, the caret goes behind a character: with X 10 and advance 8, a click at 15
    // does so and one at 13 does not.
    while (index < line.End && point.x > _characters[index].X + _characters[index].Advance / 2) {
        ++index;
    }
    return index;
}

std::size_t TextLayout::GetOffsetToFit() const {
    float room = _box.Size.x + _box.Spacing.x + Tolerance;
    std::size_t offset = _characters.size();
    // Counts back from the end: with a width of 20, no spacing and three advances of 8, two fit
    // and the offset is 1. The spacing added to `room` makes up for the one that the final
    // character carries behind it.
    while (offset > 0 && _characters[offset - 1].Advance <= room) {
        room -= _characters[--offset].Advance;
    }
    return offset;
}

std::size_t TextLayout::GetCountToFit() const {
    float room = _box.Size.x + _box.Spacing.x + Tolerance;
    std::size_t count = 0;
    while (count < _characters.size() && _characters[count].Advance <= room) {
        room -= _characters[count++].Advance;
    }
    return count;
}

} // namespace Kelvo
