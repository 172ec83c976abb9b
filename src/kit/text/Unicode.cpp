// The operations of Text.h that need Unicode's tables or encodings.
#include "kit/text/Text.h"

#include "kit/Exception.h"

#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace Kit::Text {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

/// Negative for a malformed sequence.
UChar32 ReadSequence(std::string_view text, std::size_t& offset) {
    // The macro reads a byte without checking, so `offset` must lie inside the text. It moves
    // `offset` on even for a malformed sequence, which is why loops over bad input still end.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    UChar32 codePoint = 0;
    U8_NEXT(bytes, offset, text.size(), codePoint);
    return codePoint;
}

// Since all output goes through AppendCodePoint, the result is well-formed whatever the input. It
// can outgrow the reserved size, as one bad byte becomes the three bytes of U+FFFD.
template <typename Mapping>
std::string MapCharacters(std::string_view text, Mapping map) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        AppendCodePoint(result, map(NextCodePoint(text, offset)));
    }
    return result;
}

/// Where the run of ASCII characters that starts at `offset` ends; eight bytes are looked at together.
std::size_t EndOfAscii(std::string_view text, std::size_t offset) {
    constexpr std::uint64_t HighBits = 0x8080808080808080;
    for (std::uint64_t word = 0; offset + sizeof word <= text.size(); offset += sizeof word) {
        // The copy avoids reading a word from an unaligned address. Byte order is irrelevant, as
        // the mask tests the top bit of all eight bytes alike.
        std::memcpy(&word, text.data() + offset, sizeof word);
        if (word & HighBits) {
            break;
        }
    }
    // This finds the exact byte in the word that stopped the loop above, and covers a tail shorter
    // than a word: of ten ASCII bytes, eight go as a word and two here.
    while (offset < text.size() && static_cast<unsigned char>(text[offset]) < 0x80) {
        ++offset;
    }
    return offset;
}

/// As MapCharacters, with a direct mapping for the ASCII range, where a whole document may lie: a run of it is
/// copied at once and mapped where it lies.
template <char (*MapAscii)(char), typename Mapping>
std::string MapCharactersFast(std::string_view text, Mapping map) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t end = EndOfAscii(text, offset);
        const std::size_t start = result.size();
        result.append(text.substr(offset, end - offset));
        // Only the run just appended is mapped; what lies before `start` is already done.
        std::transform(result.begin() + static_cast<std::ptrdiff_t>(start), result.end(),
                       result.begin() + static_cast<std::ptrdiff_t>(start), MapAscii);
        offset = end;
        // The run ended at a non-ASCII byte or at the end of the text. Taking that one character
        // here means that each round moves forward even when its run is empty.
        if (offset < text.size()) {
            AppendCodePoint(result, map(NextCodePoint(text, offset)));
        }
    }
    return result;
}

char LowerAscii(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}
char UpperAscii(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

// The dotted and dotless i of Turkish keep their case, as they have no partner in other languages.
char32_t Lower(char32_t character) {
    // The plain mapping would give an ASCII i.
    return character == U'İ' ? character : u_tolower(character);
}
char32_t Upper(char32_t character) {
    // The plain mapping would give I, and the comparisons that ignore case, which compare upper
    // case, would then take ı for i.
    return character == U'ı' ? character : u_toupper(character);
}

// The apostrophe keeps "don't" one word, so that its t is not capitalized.
bool ContinuesWord(char32_t character) {
    return character == U'\'' || (U_GET_GC_MASK(character) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

// String comparisons may give a number of any size: 5 becomes 1 - 0 = 1, and -3 becomes 0 - 1 =
// -1.
int Sign(int order) {
    return (order > 0) - (order < 0);
}

// The root locale keeps the order the same on every device. The strength decides which differences
// count: SECONDARY stops at accents, TERTIARY also tells case apart.
std::unique_ptr<icu::Collator> CreateCollator(icu::Collator::ECollationStrength strength) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator{icu::Collator::createInstance(icu::Locale::getRoot(), status)};
    if (U_FAILURE(status)) {
        throw InvalidOperationException("Collation is not available: {0}", u_errorName(status));
    }
    collator->setStrength(strength);
    return collator;
}

// The collator's result is already -1, 0 or 1, so it needs no Sign.
int CollateWith(const icu::Collator& collator, std::string_view left, std::string_view right) {
    UErrorCode status = U_ZERO_ERROR;
    return collator.compareUTF8(left, right, status);
}

/// Composes accents, so that both spellings of a letter are the same bytes.
std::string Normalize(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this shared instance; it must not be deleted.
    const auto* normalizer = icu::Normalizer2::getNFCInstance(status);
    std::string result;
    return normalizer->normalize(icu::UnicodeString::fromUTF8(text), status).toUTF8String(result);
}

/// Moves past `prefix` when the text has it at `offset`, in any case.
bool SkipIgnoringCase(std::string_view text, std::size_t& offset, std::string_view prefix) {
    const auto isAscii = [](char byte) { return static_cast<unsigned char>(byte) < 0x80; };
    const auto asciiUpper = [](char byte) { return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 32) : byte; };
    for (std::size_t prefixOffset = 0; prefixOffset < prefix.size();) {
        if (offset == text.size()) {
            return false;
        }
        // Two ASCII characters are compared without the Unicode tables, which map them alike. Any other
        // character may still match an ASCII one (the long s is an S in upper case).
        if (isAscii(text[offset]) && isAscii(prefix[prefixOffset])) {
            if (asciiUpper(text[offset++]) != asciiUpper(prefix[prefixOffset++])) {
                return false;
            }
        } else if (Upper(NextCodePoint(text, offset)) != Upper(NextCodePoint(prefix, prefixOffset))) {
            return false;
        }
    }
    return true;
}

std::string DecodeUtf16(std::string_view bytes, bool isBigEndian) {
    std::u16string units;
    // A last odd byte has no partner and is dropped. The bytes 20 AC give the unit 0x20AC in
    // big-endian order and 0xAC20 in little-endian order.
    for (std::size_t index = 0; index + 1 < bytes.size(); index += 2) {
        const auto first = static_cast<std::uint8_t>(bytes[index]);
        const auto second = static_cast<std::uint8_t>(bytes[index + 1]);
        units += static_cast<char16_t>(isBigEndian ? first << 8 | second : second << 8 | first);
    }
    return FromUtf16(units);
}

} // namespace

// Throws at the end of the text instead of returning a marker, so loops must test `offset` against
// the size before each call.
char32_t NextCodePoint(std::string_view text, std::size_t& offset) {
    if (offset >= text.size()) {
        throw ArgumentOutOfRangeException("The argument 'offset' is out of range.");
    }
    const UChar32 codePoint = ReadSequence(text, offset);
    return codePoint < 0 ? ReplacementCharacter : codePoint;
}

void AppendCodePoint(std::string& text, char32_t codePoint) {
    // The macro below encodes without checking. A surrogate written as it is would make the text
    // invalid UTF-8.
    if (codePoint > 0x10FFFF || U_IS_SURROGATE(codePoint)) {
        codePoint = ReplacementCharacter;
    }
    char bytes[U8_MAX_LENGTH];
    std::size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, codePoint);
    text.append(bytes, length);
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t offset = 0; offset < bytes.size();) {
        // ReadSequence is used because NextCodePoint can't tell a malformed sequence from a U+FFFD
        // that is really in the text.
        if (ReadSequence(bytes, offset) < 0) {
            return false;
        }
    }
    return true;
}

std::string Decode(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        // The first byte of the mark tells the order: FE FF is big-endian, FF FE little-endian.
        return DecodeUtf16(bytes.substr(2), bytes.front() == '\xFE');
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    // Valid bytes, the usual case, are copied whole; only others are rebuilt character by
    // character, with U+FFFD for each malformed sequence.
    return IsValidUtf8(bytes) ? std::string{bytes} : MapCharacters(bytes, std::identity{});
}

std::u32string ToCodePoints(std::string_view text) {
    std::u32string result;
    for (std::size_t offset = 0; offset < text.size();) {
        result += NextCodePoint(text, offset);
    }
    return result;
}

std::string FromCodePoints(std::u32string_view codePoints) {
    std::string result;
    for (const char32_t codePoint : codePoints) {
        AppendCodePoint(result, codePoint);
    }
    return result;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string result;
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t codePoint = NextCodePoint(text, offset);
        // Characters above U+FFFF need a surrogate pair: U+1F600 becomes D83D DE00.
        if (U16_LENGTH(codePoint) == 1) {
            result += static_cast<char16_t>(codePoint);
        } else {
            result += U16_LEAD(codePoint);
            result += U16_TRAIL(codePoint);
        }
    }
    return result;
}

std::string FromUtf16(std::u16string_view text) {
    std::string result;
    for (std::size_t index = 0; index < text.size();) {
        char32_t codePoint = 0;
        // A proper pair is read as one character. A lone surrogate comes out unchanged, and
        // AppendCodePoint then turns it into U+FFFD.
        U16_NEXT(text, index, text.size(), codePoint);
        AppendCodePoint(result, codePoint);
    }
    return result;
}

int Utf16Length(std::string_view text) {
    int length = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        // A malformed sequence counts as one unit, the same as the U+FFFD that ToUtf16 writes for
        // it.
        length += U16_LENGTH(NextCodePoint(text, offset));
    }
    return length;
}

std::size_t Utf16ToByteOffset(std::string_view text, int position) {
    std::size_t offset = 0;
    while (offset < text.size() && position > 0) {
        std::size_t next = offset;
        position -= U16_LENGTH(NextCodePoint(text, next));
        // A negative rest means that the position falls inside a surrogate pair, so the offset
        // stays before that character. In "a😀b", position 2 gives byte 1 and position 3 gives byte
        // 5.
        if (position >= 0) {
            offset = next;
        }
    }
    return offset;
}

std::string Utf16Substring(std::string_view text, int start) {
    // The limit keeps the subtraction from overflowing for a very negative start; the other
    // overload then refuses that start.
    return Utf16Substring(text, start, Utf16Length(text) - std::max(start, 0));
}

std::string Utf16Substring(std::string_view text, int start, int length) {
    const int total = Utf16Length(text);
    if (start < 0 || start > total) {
        throw ArgumentOutOfRangeException("The argument 'start' is out of range.");
    }
    // Comparing with `total - start` avoids the overflow that `start + length` could have.
    if (length < 0 || length > total - start) {
        throw ArgumentOutOfRangeException("The argument 'length' is out of range.");
    }
    std::size_t begin = Utf16ToByteOffset(text, start);
    // The offset was rounded down, so fewer units than `start` before it mean that the range
    // begins inside a pair. The whole character is then skipped: "a😀b" from 2 begins at byte 5,
    // the "b".
    if (Utf16Length(text.substr(0, begin)) < start) {
        NextCodePoint(text, begin);
    }
    // Without the maximum, an empty range inside a pair would end before it begins: start 2 and
    // length 0 in "a😀b" give begin 5 and end 1.
    const std::size_t end = std::max(begin, Utf16ToByteOffset(text, start + length));
    return std::string{text.substr(begin, end - begin)};
}

// A pair that straddles the limit is dropped whole: "a😀" cut to 2 units gives "a". Zero or a
// negative limit gives an empty text.
std::string Utf16Truncate(std::string_view text, int maxLength) {
    return std::string{text.substr(0, Utf16ToByteOffset(text, maxLength))};
}

int Utf16IndexOf(std::string_view text, std::string_view part, int start) {
    // The search runs on bytes, and the hit is then turned into units counted from the start of
    // the text, not from `start`.
    const std::size_t offset = text.find(part, Utf16ToByteOffset(text, start));
    return offset == std::string_view::npos ? -1 : Utf16Length(text.substr(0, offset));
}

std::string ToLower(std::string_view text) {
    // The text may be cut into ASCII runs because LowerAscii and Lower agree on that range; a
    // change to one must keep them in step. The same holds for the upper-case pair.
    return MapCharactersFast<LowerAscii>(text, Lower);
}
std::string ToUpper(std::string_view text) {
    return MapCharactersFast<UpperAscii>(text, Upper);
}

std::string ToTitleCase(std::string_view text) {
    std::u32string characters = ToCodePoints(text);
    auto word = std::ranges::find_if(characters, IsLetter);
    while (word != characters.end()) {
        const auto end = std::find_if_not(word, characters.end(), ContinuesWord);
        // One lower-case letter is enough to recast the word: "NASA" stays, while "nASA" becomes
        // "Nasa".
        if (std::any_of(word, end, IsLower)) {
            // The first letter is lowered too and then gets its title form, which differs from
            // upper case for digraphs: ǆ becomes ǅ, not Ǆ.
            std::transform(word, end, word, Lower);
            *word = u_totitle(*word);
        }
        word = std::find_if(end, characters.end(), IsLetter);
    }
    return FromCodePoints(characters);
}

bool Equals(std::string_view left, std::string_view right, Comparison comparison) {
    return Compare(left, right, comparison) == 0;
}

bool EqualsIgnoreCase(std::string_view left, std::string_view right) {
    std::size_t offset = 0;
    // The second test refuses a longer left text: "abc" against "ab" stops at offset 2 of 3. Sizes
    // can't be compared beforehand, as two cases of a letter may differ in bytes.
    return SkipIgnoringCase(left, offset, right) && offset == left.size();
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    std::size_t offset = 0;
    return SkipIgnoringCase(text, offset, prefix);
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    // Both texts are mapped whole because the byte where a match would begin can't be told from
    // the suffix's size.
    return ToUpper(text).ends_with(ToUpper(suffix));
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return FindIgnoreCase(text, part) != std::string_view::npos;
}

bool Contains(std::string_view text, std::string_view part, Comparison comparison) {
    switch (comparison) {
    case Comparison::Ordinal:
        return Contains(text, part);
    case Comparison::OrdinalIgnoreCase:
        return ContainsIgnoreCase(text, part);
    case Comparison::Culture:
        // Composing both sides lets é written as one character match e followed by an accent. The
        // collator plays no part here, unlike in Compare.
        return Contains(Normalize(text), Normalize(part));
    case Comparison::CultureIgnoreCase:
        return ContainsIgnoreCase(Normalize(text), Normalize(part));
    }
    throw ArgumentOutOfRangeException("The argument 'comparison' is out of range.");
}

std::size_t FindIgnoreCase(std::string_view text, std::string_view part, std::size_t start) {
    // Moving by whole characters keeps a match from starting in the middle of one.
    for (; start < text.size(); NextCodePoint(text, start)) {
        if (StartsWithIgnoreCase(text.substr(start), part)) {
            return start;
        }
    }
    // The loop never tries the end of the text, where an empty part still matches. A start beyond
    // the end finds nothing.
    return part.empty() && start == text.size() ? start : std::string_view::npos;
}

int CompareOrdinal(std::string_view left, std::string_view right) {
    // Byte order and UTF-16 order only disagree about characters from U+E000 up.
    const auto [leftAt, rightAt] = std::ranges::mismatch(left, right);
    const auto isHigh = [](char lead) { return static_cast<std::uint8_t>(lead) >= 0xEE; };
    // Lead bytes EE and EF begin U+E000 to U+FFFF, F0 and up the characters beyond. U+FFFD sorts
    // before U+1F600 by bytes (EF < F0) but after it by units (FFFD > D83D). Only such pairs pay
    // for the conversion.
    if (leftAt != left.end() && rightAt != right.end() && isHigh(*leftAt) && isHigh(*rightAt)) {
        return Sign(ToUtf16(left).compare(ToUtf16(right)));
    }
    return Sign(left.compare(right));
}

int Compare(std::string_view left, std::string_view right, Comparison comparison) {
    switch (comparison) {
    case Comparison::Ordinal:
        return CompareOrdinal(left, right);
    case Comparison::OrdinalIgnoreCase:
        // Upper case decides where the signs between the two ASCII alphabets sort: "_" (5F) comes
        // after "a", which is compared as "A" (41).
        return CompareOrdinal(ToUpper(left), ToUpper(right));
    case Comparison::Culture:
        return Collate(left, right);
    case Comparison::CultureIgnoreCase: {
        // Made on first use and then shared by all threads. If creation throws, the next call
        // tries again.
        static const auto collator = CreateCollator(icu::Collator::SECONDARY);
        return CollateWith(*collator, left, right);
    }
    }
    throw ArgumentOutOfRangeException("The argument 'comparison' is out of range.");
}

int Collate(std::string_view left, std::string_view right) {
    // Case counts only when letters and accents are equal, so "a" < "A" < "b".
    static const auto collator = CreateCollator(icu::Collator::TERTIARY);
    return CollateWith(*collator, left, right);
}

bool IsWhiteSpace(char32_t character) {
    return u_isUWhiteSpace(character);
}
bool IsLetter(char32_t character) {
    return u_isalpha(character);
}
bool IsDigit(char32_t character) {
    // True for decimal digits of every script, so it doesn't promise '0' to '9'; IsAsciiDigit
    // does.
    return u_isdigit(character);
}
bool IsLetterOrDigit(char32_t character) {
    return u_isalnum(character);
}
bool IsPunctuation(char32_t character) {
    // Symbols such as "+" and "$" are not punctuation in Unicode.
    return u_ispunct(character);
}
bool IsUpper(char32_t character) {
    // Title-case letters such as ǅ are neither upper nor lower case.
    return u_isupper(character);
}
bool IsLower(char32_t character) {
    return u_islower(character);
}

} // namespace Kit::Text
