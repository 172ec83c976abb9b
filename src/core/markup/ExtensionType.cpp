/*
 * Brings what a document gives for a parameter to its declared kind. Text goes through `Parse`,
 * which looks up enumeration members, converters and filters by name and leaves the other kinds to
 * `ConvertValue`; the result of a nested expression goes to `ConvertValue` directly. A value that
 * does not fit raises an exception instead of being dropped.
 */
#include "core/markup/ExtensionType.h"

#include "core/converters/ConverterFactory.h"
#include "core/filters/FilterFactory.h"
#include "foundation/Exceptions.h"
#include "kit/object/Convert.h"

#include <algorithm>

namespace Zemra::Zarar::Core::MarkupExtensions {

Value ParameterDeclaration::GetEmptyValue() const {
    switch (Kind) {
    case ParameterType::Boolean:
        return false;
    case ParameterType::Integer:
        return 0;
    case ParameterType::Double:
        return 0.0;
    case ParameterType::Enumeration:
        // `EnumerationType` must be set for this kind, since it is dereferenced here and in
        // `Parse`.
        return Convert::ToEnum("0", *EnumerationType);
    default:
        // Kinds without a natural zero, such as text, lists and converters, start as null.
        return {};
    }
}

Value ParameterDeclaration::Parse(const Value& text, Ptr<ExpressionDebugging::DebugNode> debugNode) const {
    switch (Kind) {
    case ParameterType::Enumeration:
        return Convert::ToEnum(text.GetText(), *EnumerationType);
    case ParameterType::Converter:
        return Bindings::Converters::ConverterFactory::GetConverter(text.GetText());
    case ParameterType::Filter:
        return Bindings::Filters::FilterFactory::GetFilter(text.GetText(), debugNode);
    default:
        return ConvertValue(text);
    }
}

Value ParameterDeclaration::ConvertValue(const Value& value) const {
    // Null passes for every kind, even Boolean or Integer, so readers must expect it; the typed
    // `MarkupExtension::GetParameter` turns it into `T{}`.
    if (value.IsNull()) {
        return value;
    }
    bool isAccepted = true;
    switch (Kind) {
    case ParameterType::Any:
        break;
    case ParameterType::Text:
        if (value.IsText()) {
            return value;
        }
        // A plain value such as a number is written out as text, while an object is refused.
        if (!value.GetObject()) {
            return ToText(value);
        }
        isAccepted = false;
        break;
    case ParameterType::Boolean:
        return Convert::ToBoolean(value);
    case ParameterType::Integer:
        return Convert::ToInt(value);
    case ParameterType::Double:
        return Convert::ToDouble(value);
    case ParameterType::Enumeration:
        // The type must match exactly: text or a number is not converted here, which is why
        // `Parse` handles enumeration names itself.
        isAccepted = value.GetType() == EnumerationType;
        break;
    case ParameterType::List:
        isAccepted = TryGetItems(value).has_value();
        break;
    case ParameterType::Converter:
        isAccepted = Cast<Bindings::Converters::IValueConverter>(value) != nullptr;
        break;
    case ParameterType::Filter:
        isAccepted = Cast<Bindings::Filters::IFilter>(value) != nullptr;
        break;
    }
    if (!isAccepted) {
        throw InvalidCastException("A value of type {0} cannot be used as parameter {1}.", value.GetType()->GetName(),
                                   Name);
    }
    return value;
}

// The reference points into `Parameters`, so that vector must not change while it is in use. An
// undeclared name throws.
const ParameterDeclaration& ExtensionType::GetParameter(std::string_view name) const {
    const auto parameter = std::ranges::find(Parameters, name, &ParameterDeclaration::Name);
    if (parameter == Parameters.end()) {
        throw PlatformException("{0} does not support parameter: {1}", Name, name);
    }
    return *parameter;
}

} // namespace Zemra::Zarar::Core::MarkupExtensions
