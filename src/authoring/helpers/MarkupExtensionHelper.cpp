/*
 * Answers questions about markup extensions and turns their text into a tree of plain data. The
 * catalogue functions read names, parameters and defaults from the extension factory, and the
 * parser checks the text against them. ParseMarkupExtension normalizes and checks the input, then
 * ParsedMarkupExtension::Parse and ParsedParameter::Parse call each other through ParseValue, one
 * level for each nested expression. An unknown extension name or parameter key at any depth ends
 * the whole parse with a BuilderException.
 */
#include "authoring/helpers/MarkupExtensionHelper.h"

#include "authoring/protocol/BuilderException.h"
#include "authoring/remote/MetadataCommunicationService.h"
#include "core/markup/ExtensionType.h"
#include "core/markup/MarkupExtension.h"
#include "core/markup/MarkupExtensionFactory.h"
#include "core/markup/MarkupExtensionParser.h"
#include "kit/text/Regex.h"

namespace Zemra::Zarar::Builder::CommunicationServices {

namespace Parser = Zarar::Core::MarkupExtensions::MarkupExtensionParser;
using Core::Exceptions::BuilderException;

namespace MarkupExtensionHelperCatalogue {

namespace {

// Compares the full name exactly and returns null when nothing matches. The pointer comes from the
// factory's list and is not owned by the caller.
const Zarar::Core::MarkupExtensions::ExtensionType* FindExtension(std::string_view name) {
    for (const auto* type : Zarar::Core::MarkupExtensions::MarkupExtensionFactory::GetExtensionTypes()) {
        if (type->Name == name) {
            return type;
        }
    }
    return nullptr;
}

} // namespace

std::vector<std::string> GetMarkupExtensionTypes() {
    std::vector<std::string> names;
    for (const auto* type : Zarar::Core::MarkupExtensions::MarkupExtensionFactory::GetExtensionTypes()) {
        names.emplace_back(type->Name);
    }
    return names;
}

// Merges the parameters of all extensions, keeping the first occurrence of a name and the order in
// which names are met. Extensions with the parameters A, B and A, C give A, B, C.
std::vector<std::string> GetMarkupExtensionParameterTypes() {
    std::vector<std::string> names;
    for (const auto* type : Zarar::Core::MarkupExtensions::MarkupExtensionFactory::GetExtensionTypes()) {
        for (const auto& parameter : type->Parameters) {
            if (std::ranges::find(names, parameter.Name) == names.end()) {
                names.emplace_back(parameter.Name);
            }
        }
    }
    return names;
}

bool IsMarkupExtensionName(std::string_view markupExtensionName) {
    return FindExtension(markupExtensionName) != nullptr;
}

// Tests against the merged list, so a key passes if at least one extension declares it, whichever
// extension it was written in. The list is built anew for each call.
bool IsParameterKey(std::string_view parameterKey) {
    const std::vector<std::string> keys = GetMarkupExtensionParameterTypes();
    return std::ranges::find(keys, parameterKey) != keys.end();
}

// An unknown extension and a known one without a default parameter give the same empty result;
// callers that need the difference must check the name first, as ParsedMarkupExtension::Parse
// does.
std::optional<std::string> GetDefaultParameter(std::string_view markupExtensionName) {
    const auto* type = FindExtension(markupExtensionName);
    if (!type || type->DefaultParameter.empty()) {
        return std::nullopt;
    }
    return std::string(type->DefaultParameter);
}

} // namespace MarkupExtensionHelperCatalogue

namespace {

// The tool names properties as the metadata service lists them, and hears the same failure for a wrong name.
const DependencyProperty& RequireProperty(const DependencyObject& dependencyObject, const std::string& propertyName) {
    return MetadataCommunicationService::GetDependencyProperty(dependencyObject, propertyName);
}

} // namespace

bool MarkupExtensionCommunicationService::IsBound(Ptr<DependencyObject> dependencyObject, std::string propertyName) {
    DependencyObject& target = Require(dependencyObject, "dependencyObject");
    return target.HasMarkupExtensionForProperty(RequireProperty(target, propertyName));
}

std::string MarkupExtensionCommunicationService::GetMarkupExtensionString(Ptr<DependencyObject> dependencyObject,
                                                                          std::string propertyName) {
    DependencyObject& target = Require(dependencyObject, "dependencyObject");
    const auto extension = target.GetMarkupExtension(RequireProperty(target, propertyName));
    // An empty string stands for a property that has no markup extension.
    return extension ? extension->GetText() : std::string();
}

bool MarkupExtensionCommunicationService::IsExtension(std::string text) {
    return Parser::IsExtension(text);
}

std::vector<std::string> MarkupExtensionCommunicationService::GetMarkupExtensionTypes() {
    return MarkupExtensionHelperCatalogue::GetMarkupExtensionTypes();
}

std::vector<std::string> MarkupExtensionCommunicationService::GetMarkupExtensionParameterTypes() {
    return MarkupExtensionHelperCatalogue::GetMarkupExtensionParameterTypes();
}

DataContracts::MarkupExtension::ParsedMarkupExtension MarkupExtensionCommunicationService::ParseMarkupExtension(
    std::string dirtyText) {
    // Catches only a string of length zero; one made of blanks goes on as a single space and is
    // judged by IsExtension.
    if (dirtyText.empty()) {
        throw BuilderException("Binding string is empty");
    }
    static const Regex whiteSpace(R"(\s+)");
    // Line breaks, tabs and runs of blanks become one space throughout the text, inside parameter
    // values too, so an expression laid out over several lines parses like one on a single line.
    // Blanks at the ends are shortened, not trimmed.
    const std::string text = whiteSpace.Replace(dirtyText, " ");
    if (!Parser::IsExtension(text)) {
        throw BuilderException("Binding string is invalid");
    }
    return DataContracts::MarkupExtension::ParsedMarkupExtension::Parse(text, false);
}

} // namespace Zemra::Zarar::Builder::CommunicationServices

namespace Zemra::Zarar::Builder::DataContracts::MarkupExtension {

namespace Catalogue = CommunicationServices::MarkupExtensionHelperCatalogue;
namespace Parser = Zarar::Core::MarkupExtensions::MarkupExtensionParser;
using Core::Exceptions::BuilderException;

void ParsedMarkupExtension::Describe(TypeBuilder<ParsedMarkupExtension>& type) {
    type.Member("Type", &ParsedMarkupExtension::Type)
        .Member("DefaultParameter", &ParsedMarkupExtension::DefaultParameter)
        .Member("IsEscaped", &ParsedMarkupExtension::IsEscaped)
        .Member("Parameters", &ParsedMarkupExtension::Parameters);
}

void ParsedParameter::Describe(TypeBuilder<ParsedParameter>& type) {
    type.Member("Key", &ParsedParameter::Key).Member("Value", &ParsedParameter::Value);
}

ParsedMarkupExtension ParsedMarkupExtension::Create(std::string type, std::optional<std::string> defaultParameter,
                                                    bool isEscaped, std::vector<Kit::Value> parameters) {
    // The values fill the fields by position, so this order has to match the declaration order of
    // the struct.
    return {std::move(type), std::move(defaultParameter), isEscaped, std::move(parameters)};
}

ParsedMarkupExtension ParsedMarkupExtension::Parse(std::string_view text, bool isEscaped) {
    const std::string name = Parser::ExtractExtensionName(text);
    // Checked before the parameters are extracted, because the default parameter is looked up by
    // this name.
    if (!Catalogue::IsMarkupExtensionName(name)) {
        throw BuilderException("Invalid Markup Extension type: " + name);
    }
    const std::optional<std::string> defaultName = Catalogue::GetDefaultParameter(name);
    // The extractor receives the name of the default parameter, or an empty string if the
    // extension has none.
    Zarar::Core::MarkupExtensions::RawParameters raw = Parser::ExtractRawParameters(text, defaultName.value_or(""));
    std::optional<std::string> defaultParameter;
    if (defaultName) {
        if (const std::string* value = raw.Find(*defaultName)) {
            // The value is copied before the removal, since the pointer refers to an entry of raw.
            // Taking the entry out keeps it from appearing twice: with default A and the raw
            // entries A=1 and B=2, DefaultParameter becomes "1" and Parameters holds just B=2.
            defaultParameter = *value;
            raw.Remove(*defaultName);
        }
    }
    std::vector<Kit::Value> parameters;
    for (const auto& [key, value] : raw) {
        parameters.emplace_back(ParsedParameter::Parse(key, value));
    }
    return Create(name, std::move(defaultParameter), isEscaped, std::move(parameters));
}

ParsedParameter ParsedParameter::Parse(const std::string& key, const std::string& value) {
    if (!Catalogue::IsParameterKey(key)) {
        throw BuilderException("Invalid Parameter key: " + key);
    }
    // Builds the result directly, without the check in Create, because ParseValue returns nothing
    // but text or a parsed extension.
    return {key, ParseValue(value)};
}

// A nested "{null}" is the plain value it is at the top level, not an expression of an unknown class.
Kit::Value ParsedParameter::ParseValue(const std::string& stringValue) {
    // A leading "$" marks an escaped expression if an extension follows it: "${X A=1}" is parsed
    // as "{X A=1}" with IsEscaped set to true. If none follows, the "$" stays part of the value
    // and the tests below decide.
    if (stringValue.starts_with("$") && Parser::IsExtension(std::string_view(stringValue).substr(1))) {
        return Kit::Value(ParsedMarkupExtension::Parse(std::string_view(stringValue).substr(1), true));
    }
    if (Parser::IsExtension(stringValue)) {
        return Kit::Value(ParsedMarkupExtension::Parse(stringValue, false));
    }
    return Kit::Value(stringValue);
}

ParsedParameter ParsedParameter::Create(std::string key, Kit::Value value) {
    // Accepts the same two kinds of value that ParseValue yields. A null value is refused as well
    // and is reported with an empty type name, so its type is not asked for.
    if (!value.IsText() && !value.Is<ParsedMarkupExtension>()) {
        throw ArgumentException("Unexpected value: {0}", value.IsNull() ? std::string() : value.GetType()->GetName());
    }
    return {std::move(key), std::move(value)};
}

} // namespace Zemra::Zarar::Builder::DataContracts::MarkupExtension
