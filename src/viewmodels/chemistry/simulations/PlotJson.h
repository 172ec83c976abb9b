#pragma once

#include "kit/json/Json.h"

/// The lenient JSON in which plot data is written.
namespace Zemra::Zarar::ViewModels::Simulators::PlotJson {

/// Single quotes count as double ones, and a label with a colon before a list item is passed over.
Json Parse(std::string_view text);
/// A string without its quotes; anything else as it is written.
std::string TextOf(const Json& value);
/// Throws `FormatException` unless `list` is a list that is long enough.
const Json& ItemOf(const Json& list, size_t index);

} // namespace Zemra::Zarar::ViewModels::Simulators::PlotJson
