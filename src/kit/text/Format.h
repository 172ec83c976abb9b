#pragma once

#include <span>
#include <string>
#include <string_view>

#include "kit/object/Value.h"

namespace Kit {

/// Fills the placeholders `{index[,alignment][:specifier]}` of a composite format, in the invariant culture.
/// Throws FormatException for a malformed placeholder or an index without an argument.
std::string FormatValues(std::string_view format, std::span<const Value> arguments);

template <class... Args>
std::string Format(std::string_view format, const Args&... arguments) {
    const Value values[] = {Value(arguments)..., Value()};
    return FormatValues(format, std::span(values, sizeof...(Args)));
}

/// The default text of a value, in the invariant culture; empty for null.
std::string ToText(const Value& value);

} // namespace Kit
