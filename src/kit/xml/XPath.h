#pragma once

#include <string_view>

namespace Kit {

/// The number that an XPath 1.0 expression gives on the empty document "<r/>". Throws `FormatException`
/// for a malformed expression.
double EvaluateXPathNumber(std::string_view expression);

} // namespace Kit
