#pragma once

#include "migration/markup/ParameterMap.h"

/// Reads the text of an extension of any name. Unlike `ExtensionParser` it strips the apostrophes
/// around a value and refuses a repeated key.
namespace Zemra::Zarar::Converter::Helpers::MarkupExtensionParser {

/// A text in braces that starts with a letter, other than "{This}", "{EngineRoot}", "{Any}" and "{Plots...}".
bool IsExtension(std::string_view text);
bool HasParameters(std::string_view text);
/// The text between the braces of an extension; any other text unchanged.
std::string WithoutBrackets(std::string_view text);
ParameterMap ExtractParameters(std::string_view extensionText, const std::optional<std::string>& defaultParameterName);

} // namespace Zemra::Zarar::Converter::Helpers::MarkupExtensionParser
