#include "localization/rtl/RightToLeftText.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <set>

#include "kit/Kit.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "platform/widgets/text/ArabicShaper.h"

namespace Zemra::Zarar::Helpers::RightToLeftText {

namespace {

using Tags = std::deque<std::string>;

constexpr size_t NotFound = std::string::npos;
/// As long as "[ff0000]".
constexpr int ColorTagLength = 8;
/// The largest count that a pattern may hold.
constexpr int LongestLine = 65535;
/// Ends the colour that the last colour tag began.
constexpr std::string_view ColorEnd = "[-]";

/// A "[", word characters of any script and slashes, and a "]".
Tags FindTags(std::string_view line) {
    static const Regex tag(R"(\[[\w/]+\])");
    Tags tags;
    for (const RegexMatch& match : tag.Matches(line)) {
        tags.push_back(match.Value);
    }
    return tags;
}

bool IsEndTag(std::string_view tag) {
    return tag.starts_with("[/");
}

/// Lengths count characters as the label does, so that a tag in Arabic letters is not measured in bytes.
bool IsColorTag(std::string_view tag) {
    return !IsEndTag(tag) && Text::Utf16Length(tag) == ColorTagLength;
}

bool IsBeginTag(std::string_view tag) {
    return !IsEndTag(tag) && Text::Utf16Length(tag) < ColorTagLength;
}

std::string EndTagOf(const std::string& beginTag) {
    return "[/" + beginTag.substr(1);
}

std::string BeginTagOf(const std::string& endTag) {
    return "[" + endTag.substr(2);
}

Tags FindColorTags(std::string_view line) {
    Tags tags = FindTags(line);
    std::erase_if(tags, std::not_fn(IsColorTag));
    return tags;
}

std::string EncloseMarked(std::string line, std::string_view marker, const std::string& beginTag) {
    for (size_t at = line.find(marker); at != NotFound && at + marker.size() < line.size();
         at = line.find(marker, at)) {
        size_t end = at + marker.size();
        Text::NextCodePoint(line, end);
        line.insert(end, EndTagOf(beginTag));
        line.replace(at, marker.size(), beginTag);
    }
    return line;
}

/// Whether the tag at `self` has its partner among those up to `end`, which may lie in either direction.
template <class Iterator>
bool HasPartner(Iterator self, Iterator end, const std::string& partner) {
    const Iterator first = std::next(self);
    if (std::find(first, end, partner) < std::find(first, end, *self)) {
        return true;
    }
    std::ptrdiff_t unmatched = 1;
    Iterator last = self;
    for (Iterator other = first; other != end; ++other) {
        if (*other == *self) {
            ++unmatched;
            last = other;
        }
    }
    return std::count(last, end, partner) >= unmatched;
}

/// Each line is reordered by itself, so a style that spans a line break must end and begin again there.
std::string BalanceTags(std::string line) {
    Tags tags = FindTags(line);
    std::ptrdiff_t index = 0;
    for (size_t remaining = tags.size(); remaining > 0; --remaining, ++index) {
        const auto self = tags.begin() + index;
        if (IsBeginTag(*self) && !HasPartner(self, tags.end(), EndTagOf(*self))) {
            tags.push_back(EndTagOf(*self));
            line += tags.back();
        } else if (IsEndTag(*self) && !HasPartner(std::reverse_iterator(self + 1), tags.rend(), BeginTagOf(*self))) {
            tags.push_front(BeginTagOf(*self));
            line.insert(0, tags.front());
            ++index;
        }
    }
    return line;
}

/// Reordering puts most end tags before their begin tags. From the left, they must again take turns.
std::string FixSymbolsInSentence(std::string line) {
    for (const std::string& beginTag : FindTags(line)) {
        if (!IsBeginTag(beginTag)) {
            continue;
        }
        const std::string endTag = EndTagOf(beginTag);
        line = Text::Replace(line, endTag, beginTag);
        bool isOpen = false;
        for (size_t at = line.find(beginTag); at != NotFound; at = line.find(beginTag, at + 1)) {
            if (isOpen) {
                line.replace(at, beginTag.size(), endTag);
            }
            isOpen = !isOpen;
        }
    }
    return line;
}

/// Reordering leaves each colour at the right end of its words, so each takes the place of the one to its left.
/// A colour that has stayed to the left of its words, as it does beside Latin ones, is not moved. With
/// `isEndedInPlace`, the first colour of the line ends where its tag stood, which is the left end of the words before
/// it.
std::string FixColorPlacements(std::string line, const Tags& colors, bool isEndedInPlace) {
    size_t searchStart = 0;
    for (auto color = colors.rbegin(); color != colors.rend(); ++color) {
        const size_t position = line.find(*color, searchStart);
        if (position == NotFound) {
            continue;
        }
        if (color == colors.rbegin()) {
            line.insert(0, *color);
        } else if (const size_t previous = line.substr(0, position).rfind(*std::prev(color)); previous != NotFound) {
            line.replace(previous, std::prev(color)->size(), *color);
        }
        searchStart = position + color->size();
        if (std::next(color) == colors.rend()) {
            line.replace(line.find(*color, position), color->size(), isEndedInPlace ? ColorEnd : "");
        }
    }
    return line;
}

/// A Latin letter or a digit: the shaper keeps such a run in reading order, and a tag beside it with it.
bool IsLeftToRight(char32_t code) {
    const bool isDigit =
        (code >= U'0' && code <= U'9') || (code >= 0x660 && code <= 0x669) || (code >= 0x6F0 && code <= 0x6F9);
    const bool isLatin = (code >= U'A' && code <= U'Z') || (code >= U'a' && code <= U'z') ||
                         (code >= 0xC0 && code < 0x590 && code != 0xD7 && code != 0xF7);
    return isDigit || isLatin;
}

/// A colour's tag, or the "[-]" that ends one, where it stands in a line.
struct ColorMark {
    size_t Position;
    std::string Tag;
};

/// The colour tags and colour ends of a line, in the order in which they stand.
std::vector<ColorMark> FindColorMarks(std::string_view line, const Tags& colors) {
    std::vector<ColorMark> marks;
    const auto findAll = [&](const std::string& tag) {
        for (size_t at = line.find(tag); at != NotFound; at = line.find(tag, at + tag.size())) {
            marks.push_back({at, tag});
        }
    };
    for (const std::string& color : std::set<std::string>(colors.begin(), colors.end())) {
        findAll(color);
    }
    findAll(std::string(ColorEnd));
    std::ranges::sort(marks, {}, &ColorMark::Position);
    return marks;
}

/// Whether a mark was kept beside a Latin word or a number, which the shaper does not turn round: a colour before
/// its first letter, or an end after its last one.
bool IsBesideLeftToRightText(std::string_view line, const ColorMark& mark) {
    if (mark.Tag == ColorEnd) {
        if (mark.Position == 0) {
            return false;
        }
        size_t lastLetter = mark.Position - 1;
        while (lastLetter > 0 && (static_cast<unsigned char>(line[lastLetter]) & 0xC0) == 0x80) {
            --lastLetter;
        }
        return IsLeftToRight(Text::NextCodePoint(line, lastLetter));
    }
    size_t after = mark.Position + mark.Tag.size();
    return after < line.size() && IsLeftToRight(Text::NextCodePoint(line, after));
}

/// In display order each colour tag, and each "[-]" that ended a colour, stands at the right end of the words it
/// began, so each moves to their left end. The words right of the last mark are the line's first, which no colour
/// held: a colour still open before them ends there. Empty when a mark was kept beside Latin words, whose places
/// this does not know.
std::optional<std::string> PlaceColorsAndEnds(const std::string& line, const Tags& colors) {
    const std::vector<ColorMark> marks = FindColorMarks(line, colors);
    if (std::ranges::any_of(marks, [&](const ColorMark& mark) { return IsBesideLeftToRightText(line, mark); })) {
        return std::nullopt;
    }
    std::string placed;
    size_t wordsStart = 0;
    for (const ColorMark& mark : marks) {
        placed += mark.Tag;
        placed.append(line, wordsStart, mark.Position - wordsStart);
        wordsStart = mark.Position + mark.Tag.size();
    }
    const std::string_view firstWords = std::string_view(line).substr(wordsStart);
    if (!marks.empty() && marks.back().Tag != ColorEnd && firstWords.find_first_not_of(' ') != NotFound) {
        placed += ColorEnd;
    }
    return placed.append(firstWords);
}

/// "[-]" ends a colour. Put in display order, the end of a line comes first, where a "[-]" that closed the line's
/// colour would close it before any of its words; the colour lasts to the end of the line without it.
std::string DropClosingColorEnds(std::string line) {
    for (size_t end = line.find_last_not_of(' ') + 1; std::string_view(line).substr(0, end).ends_with(ColorEnd);
         end = line.find_last_not_of(' ', end - ColorEnd.size() - 1) + 1) {
        line.erase(end - ColorEnd.size(), ColorEnd.size());
    }
    return line;
}

/// The shaper moves a tag as one unit and keeps its spelling, so only the tags' places need mending. A colour that
/// closes with the line colours the whole line when it opens it; a single colour that opens after the first words
/// ends again before them. Where colours follow one another in the line, a closing colour keeps its end.
std::string FixSingleLineRtl(const std::string& line) {
    const Tags colors = FindColorTags(line);
    const bool isColorOpeningTheLine = !colors.empty() && line.starts_with(colors.front());
    const std::string unclosed = (isColorOpeningTheLine || colors.size() == 1) ? DropClosingColorEnds(line) : line;
    const std::string shaped = FixSymbolsInSentence(Kelvo::ArabicShaper::Shape(BalanceTags(unclosed)));
    // A colour that ends before the line does bounds the words it holds on both sides.
    if (!colors.empty() && Text::Contains(unclosed, ColorEnd)) {
        if (std::optional<std::string> placed = PlaceColorsAndEnds(shaped, colors)) {
            return *std::move(placed);
        }
    }
    return FixColorPlacements(shaped, colors, !isColorOpeningTheLine && unclosed.size() != line.size());
}

/// Starts the line in the colour in which the one before ended, and gives the colour to carry on.
std::string CarryColor(std::string& line, const std::string& carried) {
    const Tags colors = FindColorTags(line);
    if (colors.empty() || (!line.starts_with(colors.front()) && colors.front() != carried)) {
        line.insert(0, carried);
    }
    return colors.empty() ? "" : colors.back();
}

/// Reorders each line by itself, each starting in the colour in which the one above ended.
std::string FixLines(std::vector<std::string> lines) {
    std::string color;
    for (std::string& line : lines) {
        color = CarryColor(line, color);
        line = FixSingleLineRtl(line);
    }
    return Text::Join("\n", lines);
}

} // namespace

std::string FixRtl(std::string_view text, int maxCharacters) {
    return FixLines(Text::Split(ApplyMultiline(ReplaceSubscriptAndSuperscriptSymbols(text), maxCharacters), '\n'));
}

std::string FixRtl(std::string_view text, const std::function<bool(std::string_view shownLine)>& fits) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : Text::Split(ReplaceSubscriptAndSuperscriptSymbols(text), '\n')) {
        // One word to a piece, with the white space after it: pieces join again into the paragraph.
        std::string line;
        for (const std::string& piece : Text::Split(ApplyMultiline(paragraph, 1), '\n')) {
            const std::string longer = Text::TrimEnd(line + piece);
            if (!line.empty() && !fits(FixSingleLineRtl(longer))) {
                lines.push_back(Text::TrimEnd(line));
                line.clear();
            }
            line += piece;
        }
        lines.push_back(Text::TrimEnd(line));
    }
    return FixLines(std::move(lines));
}

std::string ReplaceSubscriptAndSuperscriptSymbols(std::string_view line) {
    return EncloseMarked(EncloseMarked(std::string(line), "^b", "[sub]"), "^p", "[sup]");
}

std::string ApplyMultiline(std::string_view line, int maxCharacters) {
    if (maxCharacters < 1) {
        return std::string(line);
    }
    // A no-break space holds a number to its unit or the parts of a name together: it is white space, but no break.
    const Regex piece(".{0," + std::to_string(std::min(maxCharacters, LongestLine)) + "}([^\\S\u00A0\u2007\u202F]+|$)",
                      RegexOptions::Multiline);
    std::string lines = piece.Replace(line, "$&\n");
    if (lines.ends_with("\n\n")) {
        lines.resize(lines.size() - 2);
    }
    return Text::Replace(lines, "\n\n", "\n");
}

} // namespace Zemra::Zarar::Helpers::RightToLeftText
