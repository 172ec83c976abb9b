#include "model/values/Color.h"

#include "kit/text/Number.h"
#include "kit/text/Text.h"

#include <cmath>

namespace Zemra::Zarar::Model {
namespace {

constexpr std::pair<std::string_view, Color> NamedColors[] = {
    {"black", Color::Black()},     {"blue", Color::Blue()},   {"cyan", Color::Cyan()},
    {"gray", Color::Gray()},       {"grey", Color::Grey()},   {"green", Color::Green()},
    {"magenta", Color::Magenta()}, {"red", Color::Red()},     {"white", Color::White()},
    {"yellow", Color::Yellow()},   {"clear", Color::Clear()}, {"whiteclear", Color::WhiteClear()},
};

std::vector<std::uint8_t> ParseBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    for (const std::string& part : Text::Split(text, ',')) {
        const std::optional<int> value = Number::TryParseInt(part);
        if (!value || *value < 0 || *value > 255) {
            throw Exception("Could not parse the Color with value '{0}'. Please make sure the color is provided in RGB "
                            "format, range 0 - 255.",
                            text);
        }
        bytes.push_back(static_cast<std::uint8_t>(*value));
    }
    return bytes;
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
    const std::vector<std::uint8_t> bytes = ParseBytes(text);
    if (bytes.size() != 3 && bytes.size() != 4) {
        throw Exception("Could not parse color from string '{0}'", text);
    }
    return FromBytes(bytes[0], bytes[1], bytes[2], bytes.size() == 4 ? bytes[3] : 255);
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
