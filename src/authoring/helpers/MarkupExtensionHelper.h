#pragma once

#include "authoring/protocol/RemoteServiceTable.h"
#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::Builder::DataContracts::MarkupExtension {

/// An expression as the tool's structured editor shows it: its class, the raw text of its default parameter,
/// and the other parameters in the order written.
struct ParsedMarkupExtension {
    VALUE_TYPE(ParsedMarkupExtension)

    std::string Type;
    std::optional<std::string> DefaultParameter;
    bool IsEscaped = false;
    std::vector<Kit::Value> Parameters;

    static ParsedMarkupExtension Parse(std::string_view text, bool isEscaped);
    static ParsedMarkupExtension Create(std::string type, std::optional<std::string> defaultParameter, bool isEscaped,
                                        std::vector<Kit::Value> parameters);
    static void Describe(TypeBuilder<ParsedMarkupExtension>& type);
};

/// A parameter: a known key and either a text or a nested expression.
struct ParsedParameter {
    VALUE_TYPE(ParsedParameter)

    std::string Key;
    Kit::Value Value;

    static ParsedParameter Parse(const std::string& key, const std::string& value);
    /// Takes only a text or a parsed expression.
    static ParsedParameter Create(std::string key, Kit::Value value);
    static Kit::Value ParseValue(const std::string& stringValue);
    static void Describe(TypeBuilder<ParsedParameter>& type);
};

} // namespace Zemra::Zarar::Builder::DataContracts::MarkupExtension

namespace Zemra::Zarar::Builder::CommunicationServices {

/// "MarkupExtension": whether a property is bound and with what text, the known expression and parameter names,
/// and the parse of an expression text into records.
class MarkupExtensionCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(MarkupExtensionCommunicationService, Object)

public:
    bool IsBound(Ptr<DependencyObject> dependencyObject, std::string propertyName);
    std::string GetMarkupExtensionString(Ptr<DependencyObject> dependencyObject, std::string propertyName);
    bool IsExtension(std::string text);
    std::vector<std::string> GetMarkupExtensionTypes();
    std::vector<std::string> GetMarkupExtensionParameterTypes();
    DataContracts::MarkupExtension::ParsedMarkupExtension ParseMarkupExtension(std::string dirtyText);
};

/// The catalogue of expression classes, their default parameters and their parameter names.
namespace MarkupExtensionHelperCatalogue {

std::vector<std::string> GetMarkupExtensionTypes();
std::vector<std::string> GetMarkupExtensionParameterTypes();
bool IsMarkupExtensionName(std::string_view markupExtensionName);
bool IsParameterKey(std::string_view parameterKey);
std::optional<std::string> GetDefaultParameter(std::string_view markupExtensionName);

} // namespace MarkupExtensionHelperCatalogue

} // namespace Zemra::Zarar::Builder::CommunicationServices
