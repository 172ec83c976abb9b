/*
 * Takes binding texts apart into parameter maps and writes such maps back as text. Lookups of a
 * single parameter go through TryGetBindingInfo, which parses the whole text on each call. Both
 * writers end in ToMarkupExtensionString.
 */
#include "migration/markup/BindingHelper.h"

#include "kit/Kit.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "migration/markup/MarkupExtensionParser.h"

namespace Zemra::Zarar::Converter::Helpers::BindingHelper {
namespace {

const Regex& BindingRegex() {
    static const Regex Pattern(R"(^\{Binding(.*)\}$)");
    return Pattern;
}

} // namespace

bool IsBindingExpression(std::string_view value) {
    return value.starts_with('{') && BindingRegex().IsMatch(value);
}

bool TryGetBindingInfo(std::string_view value, ParameterMap& parameters) {
    // The captured part keeps its leading space, as in " Title, ElementId=Lamp", and that space
    // tells the parser that parameters follow. A bare "{Binding}" captures nothing, so its map
    // holds just the empty "Path" added below.
    if (const RegexMatch binding = BindingRegex().Match(value)) {
        parameters = MarkupExtensionParser::ExtractParameters(binding[1], "Path");
    } else if (MarkupExtensionParser::IsExtension(value)) {
        parameters = {{"RelativeSource", MarkupExtensionParser::WithoutBrackets(value)}};
    } else {
        // Drops whatever the caller's map held, so that a false result leaves no old entries
        // behind.
        parameters = ParameterMap();
        return false;
    }
    if (!parameters.ContainsKey("Path")) {
        parameters.Add("Path", "");
    }
    return true;
}

bool TryGetBindingParameter(std::string_view parameterName, std::string_view value,
                            std::optional<std::string>& parameter) {
    ParameterMap parameters;
    const bool isBinding = TryGetBindingInfo(value, parameters);
    // The map is local, so the value can be taken out of it. For a text that is no extension the
    // map is empty and the parameter ends up unset.
    parameter = parameters.Remove(parameterName);
    return isBinding;
}

bool TryGetBindingPath(std::string_view value, std::string& path) {
    std::optional<std::string> parameter;
    const bool isBinding = TryGetBindingParameter("Path", value, parameter);
    path = parameter.value_or("");
    return isBinding;
}

std::string ToMarkupExtensionString(std::string_view name, const ParameterMap& parameters, bool showPath) {
    if (parameters.IsEmpty()) {
        throw ArgumentException("A markup extension cannot be written without parameters.");
    }
    const std::string text =
        Text::Join(", ", parameters.GetEntries(), [](const Parameter& entry) { return entry.Key + "=" + entry.Value; });
    // With "Path" = "Title" and "ElementId" = "Lamp", hiding the path gives "{Binding Title,
    // ElementId=Lamp}".
    return "{" + std::string(name) + " " + (showPath ? text : Text::Replace(text, "Path=", "")) + "}";
}

std::string ToBindingString(const ParameterMap& parameters, bool showPath) {
    return ToMarkupExtensionString("Binding", parameters, showPath);
}

} // namespace Zemra::Zarar::Converter::Helpers::BindingHelper
