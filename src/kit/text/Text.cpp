/*
 * Trims, splits, replaces and pads UTF-8 text. Trimming decodes whole code points and narrows a
 * view from either end until a predicate refuses one, whereas splitting and replacing search for
 * bytes. The split functions differ only in the finder that they hand to `SplitAt`, which cuts the
 * pieces. Nothing is kept between calls, and the results are strings of their own, except for
 * `TrimView`, whose result points into the caller's text.
 */
#include "kit/text/Text.h"

#include "kit/Exception.h"

#include <algorithm>

namespace Kit::Text {
namespace {

constexpr std::size_t NotFound = std::string_view::npos;

template <typename Predicate>
std::string_view DropLeading(std::string_view text, Predicate isDropped) {
    // `NextCodePoint` moves `length` from 0 to the end of the first character; it must be back at
    // 0 for the next round, as the text has been shortened by then.
    for (std::size_t length = 0; !text.empty() && isDropped(NextCodePoint(text, length)); length = 0) {
        text.remove_prefix(length);
    }
    return text;
}

template <typename Predicate>
std::string_view DropTrailing(std::string_view text, Predicate isDropped) {
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        // Steps back over continuation bytes (binary 10xxxxxx) to the first byte of the last
        // character: for "é", bytes C3 A9, from A9 to C3.
        while (start > 0 && (text[start] & 0xC0) == 0x80) {
            --start;
        }
        std::size_t end = start;
        // A character that does not reach exactly to the end of the text is malformed, and
        // trimming stops there.
        if (!isDropped(NextCodePoint(text, end)) || end != text.size()) {
            break;
        }
        text = text.substr(0, start);
    }
    return text;
}

// Comparing code points rather than bytes keeps a character from being dropped because it shares a
// byte with one in the set.
auto IsOneOf(std::string_view characters) {
    return [set = ToCodePoints(characters)](char32_t character) { return set.find(character) != NotFound; };
}

template <typename Finder>
std::vector<std::string> SplitAt(std::string_view text, Finder findSeparator, std::size_t separatorSize,
                                 SplitOptions options) {
    std::vector<std::string> pieces;
    while (true) {
        // The finder gets only the remaining text and returns an offset within it, or `NotFound`
        // for the last piece. With empty pieces kept, n separators give n + 1 pieces: "a,,b" gives
        // "a", "", "b", and an empty text gives one empty piece.
        const std::size_t end = findSeparator(text);
        const std::string_view piece = text.substr(0, end);
        if (!piece.empty() || options == SplitOptions::KeepEmpty) {
            pieces.emplace_back(piece);
        }
        if (end == NotFound) {
            return pieces;
        }
        text.remove_prefix(end + separatorSize);
    }
}

// The width counts UTF-16 units, not bytes: "é" padded to 3 gets 2 characters, though it takes 2
// bytes. A text that is already wide enough gets none and is not cut.
std::string Padding(std::string_view text, int width, char padding) {
    const int length = Utf16Length(text);
    return std::string(width > length ? width - length : 0, padding);
}

} // namespace

bool IsBlank(std::string_view text) {
    return DropLeading(text, IsWhiteSpace).empty();
}

std::string_view TrimView(std::string_view text) {
    return DropTrailing(DropLeading(text, IsWhiteSpace), IsWhiteSpace);
}
std::string Trim(std::string_view text) {
    return std::string{TrimView(text)};
}
std::string TrimStart(std::string_view text) {
    return std::string{DropLeading(text, IsWhiteSpace)};
}
std::string TrimEnd(std::string_view text) {
    return std::string{DropTrailing(text, IsWhiteSpace)};
}

std::string Trim(std::string_view text, std::string_view characters) {
    return TrimEnd(DropLeading(text, IsOneOf(characters)), characters);
}

std::string TrimStart(std::string_view text, std::string_view characters) {
    return std::string{DropLeading(text, IsOneOf(characters))};
}

std::string TrimEnd(std::string_view text, std::string_view characters) {
    return std::string{DropTrailing(text, IsOneOf(characters))};
}

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options) {
    return Split(text, std::string_view{&separator, 1}, options);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitOptions options) {
    const auto find = [separator](std::string_view rest) {
        // An empty separator would be found at 0 over and over without the text getting shorter,
        // so it counts as not found and the text stays whole.
        return separator.empty() ? NotFound : rest.find(separator);
    };
    return SplitAt(text, find, separator.size(), options);
}

// Each byte of `separators` separates by itself, so they have to be ASCII characters.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, SplitOptions options) {
    const auto find = [separators](std::string_view rest) { return rest.find_first_of(separators); };
    return SplitAt(text, find, 1, options);
}

std::vector<std::string> SplitLines(std::string_view text) {
    // Pairs are joined first, or "\r\n" would count as two line ends with an empty line between.
    auto lines = SplitAny(Replace(text, "\r\n", "\n"), "\r\n");
    // Drops only the empty piece after a final line end: "a\n\n" still gives "a" and "".
    if (lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) {
        throw ArgumentException("The text to replace cannot be empty.");
    }
    std::string result;
    result.reserve(text.size());
    // The search goes on behind each replaced part, so inserted text is not searched again:
    // replacing "aa" by "b" in "aaa" gives "ba".
    for (std::size_t found = text.find(from); found != NotFound; found = text.find(from)) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    result += text;
    return result;
}

// Unlike `Replace`, takes an empty `from`: it is found at 0, so `to` is put in front.
std::string ReplaceFirst(std::string_view text, std::string_view from, std::string_view to) {
    std::string result{text};
    if (const std::size_t found = text.find(from); found != NotFound) {
        result.replace(found, from.size(), to);
    }
    return result;
}

// A count of zero or less gives an empty text.
std::string Repeat(std::string_view text, int count) {
    std::string result;
    for (int index = 0; index < count; ++index) {
        result += text;
    }
    return result;
}

std::string PadLeft(std::string_view text, int width, char padding) {
    return Padding(text, width, padding).append(text);
}

std::string PadRight(std::string_view text, int width, char padding) {
    return std::string{text} + Padding(text, width, padding);
}

} // namespace Kit::Text
