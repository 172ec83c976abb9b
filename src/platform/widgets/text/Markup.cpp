/*
 * Turns marked-up text into styled characters, or into the same text without its tags. Both routes
 * walk from the left with a tag reader: a non-zero length means that a tag was applied and is to
 * be skipped, zero that the next character is literal. The reader keeps the current style and a
 * stack of outer tints, so it must meet the tags in order and serve a single text.
 */
#include "platform/widgets/text/Markup.h"

#include <algorithm>
#include <charconv>

#include <unicode/utf8.h>

namespace Kelvo::Markup {

namespace {

constexpr std::size_t ColorDigits = 6;

std::optional<std::uint32_t> ParseColor(std::string_view digits) {
    std::uint32_t color = 0;
    const char* end = digits.data() + digits.size();
    // The length is checked because the number parser would take a shorter one; comparing the end
    // pointer turns down a partial number such as "12345g".
    if (digits.size() != ColorDigits || std::from_chars(digits.data(), end, color, 16).ptr != end) {
        return std::nullopt;
    }
    return color;
}

/// Follows the tags of one text from left to right.
class TagReader {
public:
    const TextStyle& GetStyle() const { return _style; }

    /// Applies the tag with which `text` begins and returns its length, or 0 when there is no tag.
    std::size_t Read(std::string_view text) {
        if (!text.starts_with('[')) {
            return 0;
        }
        // Eight bytes hold the longest tag, a colour with its brackets, so a stray bracket costs a
        // short search and not one to the end of the text.
        const std::size_t close = text.substr(0, ColorDigits + 2).find(']');
        if (close == std::string_view::npos) {
            return 0;
        }
        const std::string_view name = text.substr(1, close - 1);
        return ApplyColor(name) || ApplyStyle(name) ? close + 1 : 0;
    }

private:
    bool ApplyColor(std::string_view name) {
        if (const auto color = ParseColor(name)) {
            _outerTints.push_back(_style.Tint);
            _style.Tint = *color;
            return true;
        }
        if (name == "-" && !_outerTints.empty()) {
            _style.Tint = _outerTints.back();
            _outerTints.pop_back();
        }
        // A pop with no colour pushed is still a tag: it is swallowed and the tint stays.
        return name == "-";
    }

    bool ApplyStyle(std::string_view name) {
        const bool opens = !name.starts_with('/');
        name.remove_prefix(opens ? 0 : 1);
        if (name == "b") {
            _style.IsBold = opens;
        } else if (name == "i") {
            _style.IsItalic = opens;
        } else if (name == "u") {
            _style.IsUnderlined = opens;
        } else if (name == "s") {
            _style.IsStruckThrough = opens;
        } else if (name == "sub") {
            _style.Position = opens ? TextStyle::Script::Subscript : TextStyle::Script::Normal;
        } else if (name == "sup") {
            _style.Position = opens ? TextStyle::Script::Superscript : TextStyle::Script::Normal;
        } else {
            return false;
        }
        return true;
    }

    TextStyle _style;
    std::vector<std::uint32_t> _outerTints;
};

} // namespace

std::vector<StyledCharacter> Parse(std::string_view text, bool hasMarkup) {
    std::vector<StyledCharacter> characters;
    characters.reserve(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    TagReader tags;
    std::size_t tagBytes = 0;
    for (std::size_t index = 0; index < text.size();) {
        if (const std::size_t length = hasMarkup ? tags.Read(text.substr(index)) : 0) {
            index += length;
            tagBytes += length;
            continue;
        }
        const std::size_t start = index;
        UChar32 code = 0;
        U8_NEXT_OR_FFFD(bytes, index, text.size(), code);
        // In "[b]H[/b]i" the "i" stands at byte 8, after 7 bytes of tags, so its plain index is 1.
        characters.push_back({static_cast<char32_t>(code), tags.GetStyle(), start, start - tagBytes});
    }
    return characters;
}

std::string Strip(std::string_view text) {
    std::string plain;
    TagReader tags;
    while (!text.empty()) {
        const std::size_t length = tags.Read(text);
        if (length == 0) {
            // Copying single bytes keeps longer UTF-8 characters whole, since "[" cannot occur
            // inside one.
            plain += text.front();
        }
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return plain;
}

} // namespace Kelvo::Markup
