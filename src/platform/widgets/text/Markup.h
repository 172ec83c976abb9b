#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo {

/// The look that inline markup gives to a character.
struct TextStyle {
    enum class Script : std::uint8_t { Normal, Subscript, Superscript };

    /// 0xRRGGBB; it multiplies the colour of the label.
    std::uint32_t Tint = 0xFFFFFF;
    Script Position = Script::Normal;
    bool IsBold = false;
    bool IsItalic = false;
    bool IsUnderlined = false;
    bool IsStruckThrough = false;

    bool operator==(const TextStyle&) const = default;
};

/// One character of a text, with the byte offsets at which it stands with and without the markup.
struct StyledCharacter {
    char32_t Code = 0;
    TextStyle Style;
    std::size_t MarkedIndex = 0;
    std::size_t PlainIndex = 0;
};

/// The inline markup of labels: "[RRGGBB]" pushes a colour and "[-]" pops it; "[b]", "[i]", "[u]", "[s]", "[sub]"
/// and "[sup]" last until their "[/x]" or the end of the text. Any other bracketed text is literal.
namespace Markup {

/// Splits UTF-8 text into characters. Bytes that are not UTF-8 become U+FFFD.
std::vector<StyledCharacter> Parse(std::string_view text, bool hasMarkup = true);

/// The text without its tags.
std::string Strip(std::string_view text);

} // namespace Markup

} // namespace Kelvo
