/*
 * Converts a float to and from text, with a fixed word standing for infinity.
 */
#include "model/values/ModelParsingHelper.h"

#include "kit/text/Number.h"

#include <cmath>
#include <limits>

namespace Zemra::Zarar::Model::Helpers::ModelParsingHelper {

float ParseFloatWithInfinity(std::string_view text) {
    // The match is exact, so a caller must trim surrounding spaces first.
    return text == InfinityString ? std::numeric_limits<float>::infinity() : Kit::Number::ParseFloat(text);
}

std::string FloatWithInfinityToString(float value) {
    return std::isinf(value) ? std::string(InfinityString) : Kit::Number::ToString(value);
}

} // namespace Zemra::Zarar::Model::Helpers::ModelParsingHelper
