/*
 * Turns an extension text into a name and a parameter map, and such a pair back into text. Parse
 * checks the text, reads the name, uses it to look up the default parameter, and only then splits
 * the parameters. The default name travels with the Extension, so that Serialize can leave out the
 * same key that Parse filled in.
 */
#include "migration/markup/Extension.h"

#include "kit/Kit.h"
#include "kit/text/Format.h"
#include "kit/text/Text.h"
#include "migration/Diagnostics.h"
#include "migration/markup/ParameterText.h"

#include <algorithm>

namespace Zemra::Zarar::Converter {

const DefaultParameterNameMap& SettingsProvider::DefaultParameterNames() {
    static const DefaultParameterNameMap Names = {
        {"Binding", "Path"},
        {"MultiBinding", "Path"},
        {"FieldBinding", "FieldId"},
        {"RelativeSource", "Mode"},
    };
    return Names;
}

namespace Extensions::ExtensionParser {

bool IsExtension(std::string_view text) {
    return text.starts_with('{') && text.ends_with('}') &&
           std::ranges::any_of(Constants::ExtensionNames::All,
                               [text](std::string_view name) { return text.substr(1).starts_with(name); });
}

Extension Parse(std::string_view text, const DefaultParameterNameMap& defaultParameterNames) {
    if (!IsExtension(text)) {
        Fail("Not extension: " + std::string(text));
    }
    Extension extension;
    extension.Name = ExtractExtensionName(text);
    // A name without an entry leaves the default parameter unset; both the reading and the writing
    // of parameters accept that.
    if (const auto entry = defaultParameterNames.find(extension.Name); entry != defaultParameterNames.end()) {
        extension.DefaultParameterName = entry->second;
    }
    extension.Parameters = ExtractParameters(text, extension.DefaultParameterName);
    return extension;
}

std::string ExtractExtensionName(std::string_view text) {
    const std::string_view content = WithoutBrackets(text);
    // Without a space the search gives npos and the whole content is the name: "{Binding}" yields
    // "Binding".
    return std::string(content.substr(0, content.find(' ')));
}

ParameterMap ExtractParameters(std::string_view extensionText, const std::optional<std::string>& defaultParameterName) {
    ParameterMap parameters;
    if (!HasParameters(extensionText)) {
        return parameters;
    }
    // Starts after the first space; the last character, the closing brace, is cut off below.
    // "{Binding Title, ElementId=Lamp}" leaves "Title, ElementId=Lamp" to split.
    const std::string_view rest = extensionText.substr(extensionText.find(' ') + 1);
    const ParameterText::Pieces pieces =
        ParameterText::Split(rest.substr(0, rest.size() - 1),
                             {.CountedBraces = ParameterText::Braces::All, .LeadingApostropheQuotes = true});
    if (!pieces.AreApostrophesBalanced) {
        Fail("Apostrophes aren't matching in markup extension expression.");
    }
    if (!pieces.AreBracesBalanced) {
        Fail("Curly brackets aren't matching in markup extension expression.");
    }
    for (const std::string_view piece : pieces.Texts) {
        auto [key, value] = ParameterText::GetParameter(piece, defaultParameterName);
        // Tested before adding, because ParameterMap::Add throws on a key that is present. Of
        // "Mode=A, Mode=B" the map keeps A and the warning names B.
        if (parameters.ContainsKey(key)) {
            Print(Format("Warning: Duplicate parameter: {0}; value: {1}.", key, value));
        } else {
            parameters.Add(std::move(key), std::move(value));
        }
    }
    return parameters;
}

bool HasParameters(std::string_view text) {
    return Text::Contains(text, ' ');
}

std::string_view WithoutBrackets(std::string_view text) {
    // The length test keeps size() - 2 from wrapping around on shorter texts. The result is a view
    // into the argument and must not outlive it.
    return text.size() < 2 ? std::string_view() : text.substr(1, text.size() - 2);
}

} // namespace Extensions::ExtensionParser

namespace Extensions::ExtensionSerializer {

std::string Serialize(const Extension& extension) {
    return "{" + extension.Name + " " + SerializeParameters(extension.Parameters, extension.DefaultParameterName) + "}";
}

std::string SerializeParameters(const ParameterMap& parameters,
                                const std::optional<std::string>& defaultParameterName) {
    std::string text;
    for (const auto& [key, value] : parameters.GetEntries()) {
        // Skipped before the separator is written, so a blank value leaves no stray comma. With
        // "Path" as default, Path=Title, a blank Mode and ElementId=Lamp give "Title,
        // ElementId=Lamp".
        if (Text::IsBlank(value)) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        // An unset default compares unequal to every key, so then each value is written with its
        // key.
        if (key != defaultParameterName) {
            text.append(key).append("=");
        }
        text += value;
    }
    return text;
}

} // namespace Extensions::ExtensionSerializer
} // namespace Zemra::Zarar::Converter
