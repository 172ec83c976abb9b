/*
 * Fills a localized format text with arguments and keeps the outcome in _text, which GetValue
 * returns in place of the base class result. The arguments come either from the list in Args or
 * from the five single parameters, never from both.
 */
#include "core/expressions/StringFormat.h"

#include "core/collections/IObservableCollection.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Culture.h"
#include "kit/text/Text.h"

#include <algorithm>
#include <array>

namespace Zemra::Zarar::Core::MarkupExtensions {

namespace {

constexpr std::array<std::string_view, 5> ArgumentNames{"Arg0", "Arg1", "Arg2", "Arg3", "Arg4"};

} // namespace

const ExtensionType& StringFormat::Declaration() {
    static const ExtensionType type{
        .Name = "StringFormat",
        .Create = &ExtensionType::Construct<StringFormat>,
        .DefaultParameter = "Path",
        .Parameters = {{"Path", ParameterType::Text},
                       {"Culture", ParameterType::Text},
                       {"Arg0"},
                       {"Arg1"},
                       {"Arg2"},
                       {"Arg3"},
                       {"Arg4"},
                       {"Args", ParameterType::List}},
    };
    return type;
}

void StringFormat::CalculateValue() {
    // Quotes come off before the text is localized, and localizing comes before filling, so the
    // lookup sees the text with its placeholders and not with the current values.
    const std::string format = MarkupExtensionParser::Unquote(GetParameter<std::string>("Path"));
    // Any other culture name, or none, selects the engine's culture.
    const bool isInvariant = Text::EqualsIgnoreCase(GetParameter<std::string>("Culture"), "Invariant");
    _text = FormatValues(isInvariant ? Culture::Invariant() : GetEngineCulture(),
                         Helpers::Extensions::StringExtensions::Localize(format), GetArguments());
    // Since the text goes to _text and not through SetResult, the flag has to be set by hand.
    SetHasValue(true);
}

std::vector<Value> StringFormat::GetArguments() const {
    // Something that is not a list is treated like an empty list, and both lead to the single
    // arguments.
    std::vector<Value> arguments = TryGetItems(GetParameter("Args")).value_or(std::vector<Value>());
    if (arguments.empty()) {
        for (const std::string_view name : ArgumentNames) {
            // All five are added, given or not, so the position in the list equals the number in
            // the name: {3} is Arg3 even when Arg1 is absent.
            arguments.push_back(GetParameter(name));
        }
    } else if (std::ranges::any_of(ArgumentNames, [this](std::string_view name) { return HasParameter(name); })) {
        // Reached only when Args has items; an empty list beside single arguments gives no
        // warning.
        DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                Format("Markup extension '{0}' contains both individual and collection argument hence "
                                       "the individual argument will be ignored.",
                                       GetText()));
    }
    return arguments;
}

} // namespace Zemra::Zarar::Core::MarkupExtensions
