#pragma once

#include "core/markup/MarkupExtensionParser.h"

#include <vector>

namespace Zemra::Zarar::Core::MarkupExtensions {

namespace ExpressionDebugging {
class DebugNode;
}

class MarkupExtension;
class MarkupExtensionContext;

enum class ParameterType { Any, Text, Boolean, Integer, Double, Enumeration, List, Converter, Filter };

/// One parameter that a kind of expression accepts.
struct ParameterDeclaration {
    std::string_view Name;
    ParameterType Kind = ParameterType::Any;
    const Type* EnumerationType = nullptr;

    /// The value of a parameter that is written without text.
    Value GetEmptyValue() const;

    /// Converters and filters are written by name; a new filter joins the debug tree under `debugNode`. A parameter
    /// that takes the text as it stands is given `text` itself, which shares its block.
    Value Parse(const Value& text, Ptr<ExpressionDebugging::DebugNode> debugNode) const;

    /// Brings the value of a nested expression to the declared type.
    Value ConvertValue(const Value& value) const;
};

/// A kind of expression: its name in documents, its parameters and how to make one.
struct ExtensionType {
    using Creator = Ref<MarkupExtension> (*)(const MarkupExtensionContext& context, std::string_view text,
                                             Ptr<ExpressionDebugging::DebugNode> parentDebugNode);

    template <typename Extension>
    static Ref<MarkupExtension> Construct(const MarkupExtensionContext& context, std::string_view text,
                                          Ptr<ExpressionDebugging::DebugNode> parentDebugNode) {
        return Make<Extension>(context, text, parentDebugNode);
    }

    std::string_view Name;
    Creator Create = nullptr;
    /// The key of a parameter written without one; empty when the kind has none.
    std::string_view DefaultParameter = {};
    std::vector<ParameterDeclaration> Parameters;

    const ParameterDeclaration& GetParameter(std::string_view name) const;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions
