#pragma once

#include "core/debugging/DebugNode.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {
class IFilter;
}

namespace Zemra::Zarar::Core::MarkupExtensions::ExpressionDebugging::DebugFormatHelper {

/// A short text for a value in a log: "2.5", "<null>", "<Element:Beaker1>".
std::string GetDisplayValue(const Value& value);

DebugData GetDefaultFilterData(const Bindings::Filters::IFilter& filter);

} // namespace Zemra::Zarar::Core::MarkupExtensions::ExpressionDebugging::DebugFormatHelper
