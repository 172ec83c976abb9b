/*
 * Converts colours between sRGB and linear light, to text and back, and to bytes; the byte form
 * applies no curve, so its channels stay in the space they came in.
 */
#include "platform/math/Color.h"

#include "platform/math/NumberList.h"

namespace Kelvo {
namespace {

float ToLinear(float channel) {
    // Negative channels take the straight part too, so the power never gets a negative base; 0.5
    // gives about 0.214.
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float ToGamma(float channel) {
    return channel <= 0.0031308f ? channel * 12.92f : 1.055f * std::pow(channel, 1 / 2.4f) - 0.055f;
}

std::uint8_t ToByte(float channel) {
    // Clamped before the cast, which would wrap: 1.2 gives 255, where 306 would become 50.
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255));
}

} // namespace

Color Color::Linear() const {
    return {ToLinear(r), ToLinear(g), ToLinear(b), a};
}

Color Color::Gamma() const {
    return {ToGamma(r), ToGamma(g), ToGamma(b), a};
}

std::string Color::ToString() const {
    return "RGBA" + NumberList::Write({r, g, b, a}, 3);
}

Color Color::Parse(std::string_view text) {
    // Alpha starts at 1, so that three numbers alone give an opaque colour.
    float channels[4] = {0, 0, 0, 1};
    NumberList::Read(text, channels, 3);
    return {channels[0], channels[1], channels[2], channels[3]};
}

Color32 Color32::From(Color color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

} // namespace Kelvo
