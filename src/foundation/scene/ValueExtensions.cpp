/*
 * Converts colours, angles, decimals and rectangles between their text and number forms, without
 * shared state. A malformed colour or a missing rectangle label throws instead of giving a
 * default.
 */
#include "foundation/scene/ValueExtensions.h"

#include "kit/text/Number.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {

using namespace Kelvo;

std::string ConvertToString(Color color) {
    return Format("{0},{1},{2},{3}", color.r, color.g, color.b, color.a);
}

std::string ToHex(Color color) {
    const Color32 bytes = Color32::From(color);
    return Format("{0:X2}{1:X2}{2:X2}", int{bytes.r}, int{bytes.g}, int{bytes.b});
}

Color HexToColor(std::string_view hex) {
    const auto readChannel = [hex](std::size_t offset) {
        // The length is checked before the cut, because `substr` throws its own exception past the
        // end. Text after the sixth digit is not read.
        const auto channel = hex.size() >= offset + 2 ? Number::TryParseHex(hex.substr(offset, 2)) : std::nullopt;
        if (!channel) {
            throw FormatException("'{0}' is not a colour of six hexadecimal digits.", hex);
        }
        return static_cast<std::uint8_t>(*channel);
    };
    return Color32{readChannel(0), readChannel(2), readChannel(4)}.ToColor();
}

float ConvertAngleTo180(float angle) {
    // `fmod` keeps the sign and leaves less than a full turn, so one correction is enough: 630
    // becomes 270, then -90. Both 180 and -180 stay as they are.
    const float reduced = std::fmod(angle, 360.0f);
    if (reduced > 180) {
        return reduced - 360;
    }
    return reduced < -180 ? reduced + 360 : reduced;
}

Vector3 ConvertAngleTo180(Vector3 angles) {
    return {ConvertAngleTo180(angles.x), ConvertAngleTo180(angles.y), ConvertAngleTo180(angles.z)};
}

float RoundToDecimalPoint(float value, int decimals) {
    const auto factor = static_cast<float>(std::pow(10.0, decimals));
    return Mathf::Round(value * factor) / factor;
}

float CeilingToDecimalPoint(float value, int decimals) {
    // In double, 1.2f times 10 lies just above 12 and goes up to 13; a float product would round
    // to 12 and change the result.
    const double factor = std::pow(10.0, decimals);
    return static_cast<float>(std::ceil(value * factor) / factor);
}

Rect FromString(std::string_view rectangleText) {
    // Drops the first and last character, the brackets, whatever they are.
    std::vector<std::string> pieces =
        Text::Split(Text::Utf16Substring(rectangleText, 1, Text::Utf16Length(rectangleText) - 2), ',');
    for (std::string& piece : pieces) {
        piece = Text::Trim(piece);
    }
    const auto read = [&](const char* label) { return ConvertValueFromRectStringSplitsToFloatByLabel(pieces, label); };
    return {read("x"), read("y"), read("width"), read("height")};
}

float ConvertValueFromRectStringSplitsToFloatByLabel(std::span<const std::string> pieces, std::string_view label) {
    const std::string token = std::string(label) + ':';
    for (const std::string& piece : pieces) {
        // Pieces are found by label, so their order is free; the first match wins.
        if (Text::Contains(piece, token)) {
            return Number::ParseFloat(Text::Replace(piece, token, ""));
        }
    }
    throw InvalidOperationException("The rectangle text has no '{0}'.", token);
}

} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
