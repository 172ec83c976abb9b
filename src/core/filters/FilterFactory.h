#pragma once

#include "core/filters/IFilter.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

namespace FilterFactory {

/// A new filter of a short name such as "Take"; an unknown name throws `KeyNotFoundException`.
Ref<IFilter> GetFilter(std::string_view name, Ptr<ExpressionDebugging::DebugNode> parentDebugNode = nullptr);

/// The short names, in registration order.
std::vector<std::string> GetFilterNames();

} // namespace FilterFactory

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
