#pragma once

#include "migration/markup/Extension.h"

namespace Zemra::Zarar::Converter::Extensions {

/// Questions about an extension's parameters. The path nodes are the trimmed parts of "Path".
namespace ParameterQueries {

std::vector<std::string> PathNodes(std::string_view path);
/// Fails when there is no "Path".
std::vector<std::string> PathNodes(const Extension& extension);
bool PathContains(const Extension& extension, std::string_view propertyName);
/// Looks only at the first occurrence of `first`.
bool PathContainsAdjacentInOrder(const Extension& extension, std::string_view first, std::string_view second);

bool HasParameter(const Extension& extension, std::string_view name);
bool HasParameterWithValue(const Extension& extension, std::string_view name, std::string_view value);
bool HasParameterWithValueStarting(const Extension& extension, std::string_view name, std::string_view value);
bool HasParameterWithValueEnding(const Extension& extension, std::string_view name, std::string_view value);
bool ParameterAbsentOrEmpty(const Extension& extension, std::string_view name);

bool IsBindingToPropertyOrElement(const Extension& extension, std::string_view propertyName,
                                  std::string_view elementId);
bool IsBindingToEngine(const Extension& extension);

} // namespace ParameterQueries

/// Changes to an extension's path.
namespace ParameterOperations {

void AssignPathNodes(Extension& extension, const std::vector<std::string>& nodes);
void EnsurePathEndsWith(Extension& extension, std::string_view propertyName);
/// Does nothing unless the path contains the property.
void EnsurePropertyPreceededBy(Extension& extension, std::string_view propertyName,
                               std::string_view preceededByPropertyName);

} // namespace ParameterOperations
} // namespace Zemra::Zarar::Converter::Extensions
