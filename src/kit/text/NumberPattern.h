#pragma once

#include "kit/text/DecimalDigits.h"

namespace Kit {

class Culture;

/// Writes a number by a custom pattern: the placeholders "0" and "#", ".", "," (grouping, or scaling
/// by a thousand right before the point), "%", "E+0", quoted and escaped literals, and up to three
/// sections divided by ";" for positive numbers, negative numbers and zero.
std::string FormatByPattern(const DecimalDigits& number, std::string_view pattern, const Culture& culture);

} // namespace Kit
