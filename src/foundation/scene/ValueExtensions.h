#pragma once

#include "platform/math/Color.h"
#include "platform/math/Geometry.h"

#include <span>

/// Colours, angles, numbers and rectangles as content writes them, and the constants of the build.
namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {

/// "r,g,b,a"
std::string ConvertToString(Kelvo::Color color);
/// "RRGGBB", without "#" and without alpha; the second reads the same form.
std::string ToHex(Kelvo::Color color);
Kelvo::Color HexToColor(std::string_view hex);

/// The same angle within [-180, 180].
float ConvertAngleTo180(float angle);
Kelvo::Vector3 ConvertAngleTo180(Kelvo::Vector3 angles);

/// Halves go to the even neighbour.
float RoundToDecimalPoint(float value, int decimals);
/// The float is widened first, so 1.2 at one decimal gives 1.3. Play histories hold such values.
float CeilingToDecimalPoint(float value, int decimals);

/// Reads "(x:1.00, y:2.00, width:3.00, height:4.00)".
Kelvo::Rect FromString(std::string_view rectangleText);
float ConvertValueFromRectStringSplitsToFloatByLabel(std::span<const std::string> pieces, std::string_view label);

/// The file type of voice clips, without its dot.
constexpr const char* GetAudioFileType() {
    return "mp3";
}
/// What content is built for. To decide by the running platform, ask `KelvoHelper`.
constexpr bool IsAndroid() {
    return true;
}
constexpr bool IsIos() {
    return false;
}

} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
