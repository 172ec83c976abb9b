#include "model/values/Color.h"

#include "kit/text/Number.h"
#include "kit/text/Text.h"

#include <array>
#include <cmath>

namespace Zemra::Zarar::Model {
namespace {

constexpr std::pair<std::string_view, Color> NamedColors[] = {
    {"black", Color::Black()},     {"blue", Color::Blue()},   {"cyan", Color::Cyan()},
    {"gray", Color::Gray()},       {"grey", Color::Grey()},   {"green", Color::Green()},
    {"magenta", Color::Magenta()}, {"red", Color::Red()},     {"white", Color::White()},
    {"yellow", Color::Yellow()},   {"clear", Color::Clear()}, {"whiteclear", Color::WhiteClear()},
};

/// The numbers of a text of them with commas between, each from 0 to 255, and how many there are: the first four
/// are kept, which is all that a color may have, and the text is read to its end so that a number out of range
/// anywhere is the fault reported. A substance type's color is read this way each time a lab starts.
struct Bytes {
    std::array<std::uint8_t, 4> Values{};
    std::size_t Count = 0;
};

Bytes ParseBytes(std::string_view text) {
    Bytes bytes;
    for (std::string_view rest = text;;) {
        const std::size_t comma = rest.find(',');
        const std::optional<int> value = Number::TryParseInt(rest.substr(0, comma));
        if (!value || *value < 0 || *value > 255) {
            throw Exception("Could not parse the Color with value '{0}'. Please make sure the color is provided in RGB "
                            "format, range 0 - 255.",
                            text);
        }
        if (bytes.Count < bytes.Values.size()) {
            bytes.Values[bytes.Count] = static_cast<std::uint8_t>(*value);
        }
        ++bytes.Count;
        if (comma == std::string_view::npos) {
            return bytes;
        }
        rest.remove_prefix(comma + 1);
    }
}

} // namespace

void Color::Describe(TypeBuilder<Color>& type) {
    type.Member("R", &Color::R).Member("G", &Color::G).Member("B", &Color::B).Member("A", &Color::A);
}

Color Color::Parse(std::string_view text) {
    const std::string lowerCase = Text::ToLower(text);
    for (const auto& [name, color] : NamedColors) {
        if (name == lowerCase) {
            return color;
        }
    }
    // The messages quote the text as the author wrote it.
    const auto [bytes, count] = ParseBytes(text);
    if (count != 3 && count != 4) {
        throw Exception("Could not parse color from string '{0}'", text);
    }
    return FromBytes(bytes[0], bytes[1], bytes[2], count == 4 ? bytes[3] : 255);
}

Color Color::TryParse(std::string_view text, Color defaultColor) {
    try {
        return text.empty() ? defaultColor : Parse(text);
    } catch (const Exception&) {
        return defaultColor;
    }
}

std::string Color::ToString() const {
    return Text::Join(",", ToColor32(), [](int component) { return std::to_string(component); });
}

std::array<std::uint8_t, 4> Color::ToColor32() const {
    return {FloatToByte(R), FloatToByte(G), FloatToByte(B), FloatToByte(A)};
}

bool Color::Equals(Color other) const {
    const auto isNear = [](float a, float b) { return std::abs(a - b) <= Epsilon; };
    return isNear(R, other.R) && isNear(G, other.G) && isNear(B, other.B) && isNear(A, other.A);
}

Color Color::operator+(Color other) const {
    return {Clamp01(R + other.R), Clamp01(G + other.G), Clamp01(B + other.B), Clamp01(A + other.A)};
}

Color Color::operator*(double factor) const {
    const float scale = Clamp01(static_cast<float>(factor));
    return {R * scale, G * scale, B * scale, A * scale};
}

std::uint8_t Color::FloatToByte(float value) {
    return static_cast<std::uint8_t>(Number::RoundToInt(Clamp01(value) * 255));
}

} // namespace Zemra::Zarar::Model
