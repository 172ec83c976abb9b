#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/text/OptionalText.h"

/// Operations on UTF-8 text. Positions are byte offsets unless the name says "Utf16". White space,
/// letters and case follow Unicode, independently of the device's locale.
namespace Kit::Text {

enum class SplitOptions { KeepEmpty, RemoveEmpty };

enum class Comparison { Ordinal, OrdinalIgnoreCase, Culture, CultureIgnoreCase };

/// True for an unset or empty text.
inline bool IsNullOrEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}
template <std::same_as<OptionalText> T>
bool IsNullOrEmpty(const T& text) {
    return !text || text->empty();
}

/// True for a text that is empty or all white space.
bool IsBlank(std::string_view text);

std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);

/// These remove any of the given characters instead of white space.
std::string Trim(std::string_view text, std::string_view characters);
std::string TrimStart(std::string_view text, std::string_view characters);
std::string TrimEnd(std::string_view text, std::string_view characters);

/// Trims white space without copying; the result points into `text`.
std::string_view TrimView(std::string_view text);

/// With `KeepEmpty` the empty text gives one empty piece.
std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options = SplitOptions::KeepEmpty);
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               SplitOptions options = SplitOptions::KeepEmpty);

/// Splits at each of the given ASCII characters.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators,
                                  SplitOptions options = SplitOptions::KeepEmpty);

/// Splits at "\n", "\r\n" and "\r". A final line end starts no further line.
std::vector<std::string> SplitLines(std::string_view text);

/// Joins the texts that `toText` gives for the items.
template <typename Items, typename Projection>
std::string Join(std::string_view separator, const Items& items, Projection toText) {
    std::string result;
    bool isFirst = true;
    for (const auto& item : items) {
        if (!isFirst) {
            result += separator;
        }
        result += toText(item);
        isFirst = false;
    }
    return result;
}

template <typename Texts = std::vector<std::string>>
std::string Join(std::string_view separator, const Texts& texts) {
    return Join(separator, texts, [](const auto& text) -> const auto& { return text; });
}

/// Replaces every occurrence, left to right. An empty `from` is refused.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
std::string ReplaceFirst(std::string_view text, std::string_view from, std::string_view to);

std::string Repeat(std::string_view text, int count);

/// The width counts UTF-16 units.
std::string PadLeft(std::string_view text, int width, char padding = ' ');
std::string PadRight(std::string_view text, int width, char padding = ' ');

/// Case is mapped character by character, so the number of characters never changes.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

/// Capitalizes each word and lowers the rest of it; words that are all capitals stay as they are.
std::string ToTitleCase(std::string_view text);

bool Equals(std::string_view left, std::string_view right, Comparison comparison);
bool EqualsIgnoreCase(std::string_view left, std::string_view right);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
bool Contains(std::string_view text, std::string_view part, Comparison comparison);

inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}
inline bool Contains(std::string_view text, char character) {
    return text.find(character) != std::string_view::npos;
}

/// The byte offset of the first occurrence at or after `start`, or `npos`.
std::size_t FindIgnoreCase(std::string_view text, std::string_view part, std::size_t start = 0);

/// The comparisons give -1, 0 or 1. The ordinal one orders by UTF-16 units.
int CompareOrdinal(std::string_view left, std::string_view right);
int Compare(std::string_view left, std::string_view right, Comparison comparison);

/// Dictionary order: "a" < "A" < "b".
int Collate(std::string_view left, std::string_view right);

/// Lengths and positions as documents observe them.
int Utf16Length(std::string_view text);

/// A range outside the text throws; a surrogate pair that the range would cut is left out.
std::string Utf16Substring(std::string_view text, int start);
std::string Utf16Substring(std::string_view text, int start, int length);

/// At most the first `maxLength` units.
std::string Utf16Truncate(std::string_view text, int maxLength);

/// -1 when there is none.
int Utf16IndexOf(std::string_view text, std::string_view part, int start = 0);

/// The byte offset of a UTF-16 position, rounded down to a whole character and limited to the text.
std::size_t Utf16ToByteOffset(std::string_view text, int position);

std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view text);
std::u32string ToCodePoints(std::string_view text);
std::string FromCodePoints(std::u32string_view codePoints);

/// Reads the character at `offset` and moves past it. Malformed bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& offset);
void AppendCodePoint(std::string& text, char32_t codePoint);

bool IsValidUtf8(std::string_view bytes);

/// Turns the bytes of a file or a reply into text: honours and drops a UTF-8 or UTF-16 byte-order
/// mark, and replaces malformed sequences.
std::string Decode(std::string_view bytes);

bool IsWhiteSpace(char32_t character);
bool IsLetter(char32_t character);
bool IsDigit(char32_t character);
bool IsLetterOrDigit(char32_t character);
bool IsPunctuation(char32_t character);
bool IsUpper(char32_t character);
bool IsLower(char32_t character);

constexpr bool IsAsciiDigit(char character) {
    return character >= '0' && character <= '9';
}

constexpr bool IsAsciiLetter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

} // namespace Kit::Text
