#include "platform/widgets/text/ArabicShaper.h"

#include <algorithm>
#include <vector>

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ushape.h>

#include "kit/Kit.h"

namespace Kelvo::ArabicShaper {

namespace {

/// While a line is reordered, one of these private-use characters stands in for each tag. They count as
/// left-to-right letters, so a tag stays beside the Latin word or the formula that it belongs to.
constexpr char16_t FirstStandIn = 0xF000;
constexpr std::size_t StandInCount = 0x800;
constexpr std::size_t LongestTag = 8;

bool IsStandIn(char16_t unit) {
    return unit >= FirstStandIn && unit < FirstStandIn + StandInCount;
}

/// Word characters of any script (letters, non-spacing marks, decimal digits, joining punctuation), "/" and "-", so
/// that a tag written in Arabic letters keeps its spelling as a Latin one does.
bool IsTagLetter(char16_t unit) {
    constexpr std::uint32_t WordMask = U_GC_L_MASK | U_GC_MN_MASK | U_GC_ND_MASK | U_GC_PC_MASK;
    return unit == u'/' || unit == u'-' || (U_GET_GC_MASK(static_cast<UChar32>(unit)) & WordMask) != 0;
}

std::size_t TagLength(std::u16string_view text) {
    const std::size_t close = text.starts_with(u'[') ? text.substr(0, LongestTag).find(u']') : text.npos;
    if (close == text.npos || close < 2 || !std::ranges::all_of(text.substr(1, close - 1), IsTagLetter)) {
        return 0;
    }
    return close + 1;
}

std::u16string HideTags(std::u16string_view text, std::vector<std::u16string>& tags) {
    std::u16string result;
    while (!text.empty()) {
        // A private-use character of the text itself is hidden too, so that it cannot be taken for a tag.
        const std::size_t length = IsStandIn(text.front()) ? 1 : TagLength(text);
        if (length > 0 && tags.size() < StandInCount) {
            result += static_cast<char16_t>(FirstStandIn + tags.size());
            tags.emplace_back(text.substr(0, length));
            text.remove_prefix(length);
        } else {
            result += text.front();
            text.remove_prefix(1);
        }
    }
    return result;
}

std::u16string RestoreTags(std::u16string_view text, const std::vector<std::u16string>& tags) {
    std::u16string result;
    for (const char16_t unit : text) {
        if (IsStandIn(unit)) {
            result += tags[unit - FirstStandIn];
        } else {
            result += unit;
        }
    }
    return result;
}

void Check(UErrorCode status) {
    if (U_FAILURE(status)) {
        throw InvalidOperationException("Right-to-left text could not be shaped: {0}", u_errorName(status));
    }
}

/// The shaper writes a vowel mark as a presentation form of its own, a glyph as wide as a letter that often carries a
/// stretch of joining line; the combining mark that it stands for takes no room and is drawn on the letter beside it.
char16_t CombiningMarkOf(char16_t unit) {
    constexpr char16_t Marks[] = {u'\u064B', u'\u064B', u'\u064C', 0,         u'\u064D', 0,
                                  u'\u064E', u'\u064E', u'\u064F', u'\u064F', u'\u0650', u'\u0650',
                                  u'\u0651', u'\u0651', u'\u0652', u'\u0652'};
    constexpr char16_t First = u'\uFE70';
    const char16_t mark = unit >= First && unit < First + std::size(Marks) ? Marks[unit - First] : 0;
    return mark ? mark : unit;
}

std::u16string JoinLetters(const std::u16string& text) {
    const auto length = static_cast<std::int32_t>(text.size());
    std::u16string result(text.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t written =
        u_shapeArabic(text.data(), length, result.data(), length, U_SHAPE_LETTERS_SHAPE, &status);
    Check(status);
    result.resize(static_cast<std::size_t>(written));
    std::ranges::transform(result, result.begin(), CombiningMarkOf);
    return result;
}

bool IsNoBreakSpace(char16_t unit) {
    return unit == u'\u00A0' || unit == u'\u2007' || unit == u'\u202F';
}

/// A number that a no-break space binds to a Latin unit or name ("200 mL", "0.1 M") reads as one left-to-right
/// phrase, as it would be written alone; by itself an Arabic line would part the two and put the unit first.
std::u16string HoldQuantitiesTogether(std::u16string_view text) {
    const auto direction = [&](std::size_t at) { return u_charDirection(static_cast<UChar32>(text[at])); };
    std::u16string result;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at;
        while (end < text.size() && (direction(end) == U_EUROPEAN_NUMBER ||
                                     (end > at && (text[end] == u'.' || text[end] == u',') && end + 1 < text.size() &&
                                      direction(end + 1) == U_EUROPEAN_NUMBER))) {
            ++end;
        }
        if (end == at) {
            result += text[at++];
            continue;
        }
        if (end + 1 < text.size() && IsNoBreakSpace(text[end]) && direction(end + 1) == U_LEFT_TO_RIGHT) {
            result += u'\u200E';
        }
        result.append(text.substr(at, end - at));
        at = end;
    }
    return result;
}

std::u16string ToVisualOrder(const std::u16string& text) {
    const auto length = static_cast<std::int32_t>(text.size());
    const icu::LocalUBiDiPointer bidi(ubidi_open());
    std::u16string result(text.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    ubidi_setPara(bidi.getAlias(), text.data(), length, UBIDI_RTL, nullptr, &status);
    const std::int32_t written = ubidi_writeReordered(bidi.getAlias(), result.data(), length,
                                                      UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS, &status);
    Check(status);
    result.resize(static_cast<std::size_t>(written));
    return result;
}

} // namespace

std::string Shape(std::string_view line) {
    if (line.empty()) {
        return {};
    }
    const icu::UnicodeString logical = icu::UnicodeString::fromUTF8(line);
    std::vector<std::u16string> tags;
    const std::u16string hidden = HideTags({logical.getBuffer(), static_cast<std::size_t>(logical.length())}, tags);
    const std::u16string visual = RestoreTags(ToVisualOrder(HoldQuantitiesTogether(JoinLetters(hidden))), tags);

    std::string result;
    icu::UnicodeString(visual.data(), static_cast<std::int32_t>(visual.size())).toUTF8String(result);
    return result;
}

} // namespace Kelvo::ArabicShaper
