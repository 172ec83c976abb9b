/*
 * Picks one of two parameters by a boolean condition. LoadParameters makes sure that exactly one
 * pair is in use, untyped or numeric, and CalculateValue relies on that when it looks only for the
 * numeric pair.
 */
#include "core/expressions/ConditionalSelector.h"

#include "core/debugging/DebugFormatHelper.h"
#include "foundation/Exceptions.h"

namespace Zemra::Zarar::Core::MarkupExtensions {

const ExtensionType& ConditionalSelector::Declaration() {
    static const ExtensionType type{
        .Name = "ConditionalSelector",
        .Create = &ExtensionType::Construct<ConditionalSelector>,
        .Parameters = {{"True"},
                       {"False"},
                       {"Trued", ParameterType::Double},
                       {"Falsed", ParameterType::Double},
                       {"Condition", ParameterType::Boolean}},
    };
    return type;
}

void ConditionalSelector::LoadParameters() {
    // One half of a pair is enough to count as using it, so "True" alone is accepted, while "True"
    // together with "Falsed" is refused below.
    const bool hasPlainPair = HasParameter("True") || HasParameter("False");
    if (!hasPlainPair && !HasNumericPair()) {
        throw PlatformException("No value parameters to select from.");
    }
    if (hasPlainPair && HasNumericPair()) {
        throw PlatformException("Parameters from different pairs are used.");
    }
}

void ConditionalSelector::CalculateValue() {
    const auto condition = GetParameter<bool>("Condition");
    if (HasNumericPair()) {
        // Only the chosen side is read. With Trued=2.5, Falsed=0 and a true condition the result
        // is the double 2.5.
        SetResult(GetParameter<double>(condition ? "Trued" : "Falsed"));
    } else {
        SetResult(GetParameter(condition ? "True" : "False"));
    }
}

DebugData ConditionalSelector::GetDebugData() const {
    const std::string result = ExpressionDebugging::DebugFormatHelper::GetDisplayValue(GetValue());
    return {result, Format("Condition {0} result {1}", GetParameter<bool>("Condition"), result)};
}

} // namespace Zemra::Zarar::Core::MarkupExtensions
