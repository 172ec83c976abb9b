/*
 * Turns bytes into Base64 or hexadecimal text and back. The Base64 functions push their input
 * through a small bit buffer, taking 8 bits in and 6 out or the reverse, and the TryDecode
 * functions return no value for malformed text.
 */
#include "kit/io/Encoding.h"

#include "kit/Exception.h"

#include <charconv>
#include <cstdint>

namespace Kit {
namespace {

constexpr std::string_view Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view HexDigits = "0123456789abcdef";

} // namespace

std::string Base64::Encode(ByteView data) {
    std::string text;
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const char byte : data) {
        // Bits already written are shifted out at the top or masked off below, so the buffer needs
        // no clearing.
        bits = bits << 8 | static_cast<std::uint8_t>(byte);
        for (bitCount += 8; bitCount >= 6; bitCount -= 6) {
            text += Base64Alphabet[bits >> (bitCount - 6) & 0x3F];
        }
    }
    // One or two bytes left over are filled with zero bits: the byte 0x41 gives 16, "Q", then its
    // last two bits give 16 again, and the fill makes "QQ==".
    if (bitCount > 0) {
        text += Base64Alphabet[bits << (6 - bitCount) & 0x3F];
    }
    text.append((4 - text.size() % 4) % 4, '=');
    return text;
}

std::optional<Bytes> Base64::TryDecode(std::string_view text) {
    std::string symbols{text};
    std::erase_if(symbols,
                  [](char symbol) { return symbol == ' ' || symbol == '\t' || symbol == '\r' || symbol == '\n'; });
    // For text that is empty or only "=", the search gives npos and the sum wraps to 0. An "="
    // before the last symbol stays within the length and fails the alphabet look-up.
    const std::size_t length = symbols.find_last_not_of('=') + 1;
    if (symbols.size() % 4 != 0 || symbols.size() - length > 2) {
        return std::nullopt;
    }

    Bytes data;
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const char symbol : std::string_view{symbols}.substr(0, length)) {
        const std::size_t digit = Base64Alphabet.find(symbol);
        if (digit == std::string_view::npos) {
            return std::nullopt;
        }
        bits = bits << 6 | static_cast<std::uint32_t>(digit);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            // The cast keeps the lowest 8 bits, dropping those of earlier bytes.
            data += static_cast<char>(bits >> bitCount);
        }
    }
    return data;
}

Bytes Base64::Decode(std::string_view text) {
    auto data = TryDecode(text);
    if (!data) {
        throw FormatException("The input is not a valid Base64 text.");
    }
    return std::move(*data);
}

std::string Hex::Encode(ByteView data) {
    std::string text;
    for (const char byte : data) {
        // A char may be signed, so the shift can bring in ones from the left; the mask removes
        // them.
        text += HexDigits[byte >> 4 & 0x0F];
        text += HexDigits[byte & 0x0F];
    }
    return text;
}

std::optional<Bytes> Hex::TryDecode(std::string_view text) {
    Bytes data;
    for (; text.size() >= 2; text.remove_prefix(2)) {
        std::uint8_t byte = 0;
        // Parsing stops at the first character that is no digit, so the end must lie two further:
        // "4g" stops after one and is refused.
        if (std::from_chars(text.data(), text.data() + 2, byte, 16).ptr != text.data() + 2) {
            return std::nullopt;
        }
        data += static_cast<char>(byte);
    }
    // A single digit left over means an odd length, which is refused.
    return text.empty() ? std::optional{data} : std::nullopt;
}

} // namespace Kit
