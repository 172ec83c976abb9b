#pragma once

#include "migration/markup/ParameterMap.h"

/// Reads and writes binding texts without evaluating them; also used outside the migration.
namespace Zemra::Zarar::Converter::Helpers::BindingHelper {

bool IsBindingExpression(std::string_view value);

/// False for a text that is no extension. The map always has a "Path"; an extension other than a
/// binding comes back whole as its "RelativeSource". Throws for a malformed parameter list.
bool TryGetBindingInfo(std::string_view value, ParameterMap& parameters);
/// The result is that of `TryGetBindingInfo`; `parameter` is unset when there is no such parameter.
bool TryGetBindingParameter(std::string_view parameterName, std::string_view value,
                            std::optional<std::string>& parameter);
bool TryGetBindingPath(std::string_view value, std::string& path);

/// Writes empty values too. Without `showPath` every "Path=" goes, even inside a longer key or a value.
std::string ToMarkupExtensionString(std::string_view name, const ParameterMap& parameters, bool showPath);
std::string ToBindingString(const ParameterMap& parameters, bool showPath);

} // namespace Zemra::Zarar::Converter::Helpers::BindingHelper
