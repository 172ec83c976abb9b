#pragma once

#include "migration/markup/ParameterMap.h"

#include <array>
#include <map>

namespace Zemra::Zarar::Converter {

namespace Constants::ExtensionNames {

inline constexpr std::array<std::string_view, 8> All = {
    "Binding",         "FieldBinding",        "MultiBinding", "RelativeSource",
    "BooleanSelector", "ConditionalSelector", "Calc",         "CompositeConverter",
};

} // namespace Constants::ExtensionNames

/// For each extension name, the parameter that may be written without its key.
using DefaultParameterNameMap = std::map<std::string, std::string, std::less<>>;

namespace SettingsProvider {

const DefaultParameterNameMap& DefaultParameterNames();

} // namespace SettingsProvider

namespace Extensions {

/// One parsed extension text, such as `{Binding Title, ElementId=Lamp}`.
struct Extension {
    std::string Name;
    ParameterMap Parameters;
    std::optional<std::string> DefaultParameterName;
};

/// Reads the extensions of known names. Nested extensions stay whole, and apostrophes stay in values.
namespace ExtensionParser {

/// A prefix test: "{Calculate x}" passes too.
bool IsExtension(std::string_view text);
Extension Parse(std::string_view text,
                const DefaultParameterNameMap& defaultParameterNames = SettingsProvider::DefaultParameterNames());
std::string ExtractExtensionName(std::string_view text);
/// A repeated key keeps its first value, with a warning.
ParameterMap ExtractParameters(std::string_view extensionText, const std::optional<std::string>& defaultParameterName);
bool HasParameters(std::string_view text);
std::string_view WithoutBrackets(std::string_view text);

} // namespace ExtensionParser

/// Writes the default parameter bare and leaves blank values out. Nothing is quoted or escaped.
namespace ExtensionSerializer {

std::string Serialize(const Extension& extension);
std::string SerializeParameters(const ParameterMap& parameters, const std::optional<std::string>& defaultParameterName);

} // namespace ExtensionSerializer

} // namespace Extensions
} // namespace Zemra::Zarar::Converter
