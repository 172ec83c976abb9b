/*
 * Splits the text of an extension into a parameter map, in one or two passes. ExtractParameters
 * cuts off the name, and Read splits the rest and stops at the first repeated key. That repeat is
 * no error at first: it triggers a second pass with another brace rule, and only a repeat there
 * fails.
 */
#include "migration/markup/MarkupExtensionParser.h"

#include "kit/Kit.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "migration/Diagnostics.h"
#include "migration/markup/ParameterText.h"

namespace Zemra::Zarar::Converter::Helpers::MarkupExtensionParser {
namespace {

using ParameterText::Braces;

const Regex& ExtensionRegex() {
    // The lookaheads for This, EngineRoot and Any include the closing brace, so only those exact
    // texts are refused and "{ThisLamp}" passes. Plots is refused as a prefix. Group 1 is the
    // content without braces.
    static const Regex Pattern(R"(^\{(?!This\})(?!EngineRoot\})(?!Any\})(?!Plots.*)([a-zA-Z].*)\}$)");
    return Pattern;
}

Parameter GetParameter(std::string_view piece, const std::optional<std::string>& defaultParameterName) {
    Parameter parameter = ParameterText::GetParameter(piece, defaultParameterName);
    std::string& value = parameter.Value;
    // Only a piece with an equals sign loses its apostrophes: "Title='a b'" gives a b. The length
    // test keeps a lone apostrophe from counting as both the opening and the closing one.
    if (Text::Contains(piece, '=') && value.size() >= 2 && value.starts_with('\'') && value.ends_with('\'')) {
        value = value.substr(1, value.size() - 2);
    }
    return parameter;
}

struct Reading {
    ParameterMap Parameters;
    /// The parameter whose repeated key ended the reading.
    std::optional<Parameter> Duplicate;
};

Reading Read(std::string_view text, Braces braces, const std::optional<std::string>& defaultParameterName) {
    const ParameterText::Pieces pieces =
        ParameterText::Split(text, {.CountedBraces = braces, .LeadingApostropheQuotes = false});
    if (!pieces.AreApostrophesBalanced) {
        Fail("Invalid binding notation, missing a closing apostrophe");
    }
    Reading reading;
    for (const std::string_view piece : pieces.Texts) {
        Parameter parameter = GetParameter(piece, defaultParameterName);
        if (reading.Parameters.ContainsKey(parameter.Key)) {
            // The map is incomplete from here on, so a caller must look at Duplicate before using
            // Parameters.
            reading.Duplicate = std::move(parameter);
            break;
        }
        reading.Parameters.Add(std::move(parameter.Key), std::move(parameter.Value));
    }
    return reading;
}

} // namespace

bool IsExtension(std::string_view text) {
    return text.starts_with('{') && ExtensionRegex().IsMatch(text);
}

bool HasParameters(std::string_view text) {
    return Text::Contains(text, ' ');
}

std::string WithoutBrackets(std::string_view text) {
    return IsExtension(text) ? ExtensionRegex().Match(text)[1] : std::string(text);
}

ParameterMap ExtractParameters(std::string_view extensionText, const std::optional<std::string>& defaultParameterName) {
    if (!HasParameters(extensionText)) {
        return {};
    }
    // The position is counted in the text with its brace but applied to the one without, which
    // lands just past the space: in "{Binding Title}" it is 8, where "Title" starts. A text
    // without braces, as BindingHelper passes, keeps its leading space.
    const std::string text = WithoutBrackets(extensionText).substr(extensionText.find(' '));

    // Stored content relies on commas splitting inside braces too; where that makes a nested extension's
    // parameters collide with the outer ones, braces count, since the author wrote no duplicate there.
    Reading reading = Read(text, Braces::Ignored, defaultParameterName);
    // In "Source={Binding A, Mode=B}, Mode=C" the first pass meets Mode twice; the second keeps
    // the nested extension in one piece.
    if (reading.Duplicate) {
        reading = Read(text, Braces::Unquoted, defaultParameterName);
    }
    if (reading.Duplicate) {
        Fail("Duplicate parameter: " + reading.Duplicate->Key + "; value: " + reading.Duplicate->Value + ".");
    }
    return std::move(reading.Parameters);
}

} // namespace Zemra::Zarar::Converter::Helpers::MarkupExtensionParser
