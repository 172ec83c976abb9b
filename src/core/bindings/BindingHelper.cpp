/*
 * Works on binding strings as text: a regular expression recognises them, the markup parser splits
 * them into raw parameters, and the remaining functions query those or put paths and strings
 * together. The parameter queries all go through TryGetBindingInfo, so they share its rule that
 * Path is always present. Binding uses the path functions to build the full path it follows.
 */
#include "core/bindings/BindingHelper.h"

#include "core/ViewModelTypes.h"
#include "core/bindings/Binding.h"
#include "core/properties/DependencyObject.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"

#include <algorithm>
#include <array>

namespace Zemra::Zarar::Helpers::Ploma::BindingHelper {

namespace MarkupExtensionParser = Core::MarkupExtensions::MarkupExtensionParser;

namespace {

constexpr std::array<std::string_view, 5> RelativeSources{"LeftHand", "RightHand", "FreeHand", "PrimaryHand",
                                                          "SecondaryHand"};

// Compiled once on first use. Group 1 is everything between "{Binding" and the closing brace, so
// "{Binding Path=Health}" gives " Path=Health" to the parameter parser.
const Regex& BindingRegex() {
    static const Regex regex(R"(^\{Binding(.*)\}$)");
    return regex;
}

} // namespace

bool IsBindingExpression(std::string_view text) {
    return BindingRegex().IsMatch(text);
}

// The binding form is tried first because the second branch accepts other expressions in braces.
// "{LeftHand}" becomes RelativeSource=LeftHand with an empty Path; text that fits neither gives
// nothing.
std::optional<RawParameters> TryGetBindingInfo(std::string_view text) {
    RawParameters parameters;
    if (const RegexMatch match = BindingRegex().Match(text)) {
        parameters = MarkupExtensionParser::ExtractRawParameters(match[1], "Path");
    } else if (const auto inner = MarkupExtensionParser::TryGetInnerText(text)) {
        parameters.Add("RelativeSource", std::string(*inner));
    } else {
        return std::nullopt;
    }
    if (!parameters.Contains("Path")) {
        parameters.Add("Path", "");
    }
    return parameters;
}

std::optional<std::string> TryGetBindingParameter(std::string_view name, std::string_view text) {
    const std::optional<RawParameters> parameters = TryGetBindingInfo(text);
    // Points into the local parameters, so the text is copied out on return.
    const std::string* value = parameters ? parameters->Find(std::string(name)) : nullptr;
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<std::string> TryGetBindingPath(std::string_view text) {
    return TryGetBindingParameter("Path", text);
}

// Throws where TryGetBindingPath gives nothing; an expression without a path still yields the
// empty string.
std::string GetBindingPath(std::string_view text) {
    std::optional<std::string> path = TryGetBindingPath(text);
    if (!path) {
        throw Exception("Value provided is not a valid Binding path: '{0}'", text);
    }
    return *path;
}

std::string GetSourceId(const Core::MarkupExtensions::Bindings::Binding& binding) {
    // The cast gives null for sources that are no dependency object, and these count as "Unknown"
    // too.
    const Ptr<Core::DependencyObject> source = Cast<DependencyObject>(binding.GetSource());
    return source && Core::ViewModelTypes::IsViewModel(source->RuntimeType()) ? source->GetId() : "Unknown";
}

// Without showBindingPath the name of the path is dropped but its value stays: Path=Health and
// Mode=OneWay become "{Binding Health, Mode=OneWay}".
std::string ToBindingString(const RawParameters& parameters, bool showBindingPath) {
    if (parameters.IsEmpty()) {
        throw ArgumentException("A binding string needs at least one parameter.");
    }
    const std::string list =
        Text::Join(", ", parameters, [](const auto& parameter) { return parameter.first + "=" + parameter.second; });
    return "{Binding " + (showBindingPath ? list : Text::Replace(list, "Path=", "")) + "}";
}

bool Contains(std::string_view bindingString, std::string_view parameterName, std::string_view value) {
    if (!IsBindingExpression(bindingString)) {
        return Text::Contains(bindingString, value);
    }
    // A missing parameter compares unequal to every value, the empty one included.
    return TryGetBindingParameter(parameterName, bindingString) == value;
}

bool ValidateBindingExpression(std::string_view text) {
    return text.empty() || MarkupExtensionParser::IsExtension(text);
}

// The dot is added only between two non-empty parts: "Player" and "LeftHand" give
// "Player.LeftHand", while an empty part leaves the other unchanged.
std::string CombinePaths(std::string_view first, std::string_view second) {
    std::string path(first);
    if (!first.empty() && !second.empty()) {
        path += '.';
    }
    return path.append(second);
}

bool HasRelativeSourcePath(std::string_view name) {
    return std::ranges::find(RelativeSources, name) != RelativeSources.end();
}

std::string GetRelativeSourcePath(std::string_view name) {
    if (!HasRelativeSourcePath(name)) {
        throw KeyNotFoundException("'{0}' is not a relative source.", name);
    }
    return CombinePaths("Player", name);
}

} // namespace Zemra::Zarar::Helpers::Ploma::BindingHelper
