#pragma once

#include <string>
#include <string_view>

/// The text form of a vector's components.
namespace Zemra::Zarar::Model::Helpers::ModelParsingHelper {

inline constexpr std::string_view InfinityString = "Infinity";

float ParseFloatWithInfinity(std::string_view text);

/// At most 7 significant digits. Infinity means "not set", so both infinities are written alike.
std::string FloatWithInfinityToString(float value);

} // namespace Zemra::Zarar::Model::Helpers::ModelParsingHelper
