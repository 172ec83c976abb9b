/*
 * Evaluates one operation on two doubles. LoadParameters copies the parameters into fields and
 * rejects a second argument that the operation would not use; CalculateValue then stores what
 * Calculate returns. Arithmetic yields a double and comparisons yield a bool, so the type of the
 * result depends on the operation.
 */
#include "core/expressions/Calc.h"

#include "core/debugging/DebugFormatHelper.h"
#include "foundation/Exceptions.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/values/MathExtensions.h"
#include "kit/text/Number.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Zemra::Zarar::Core::MarkupExtensions {

namespace {

// Operations that read only _arg1. Round is absent because it takes its number of digits from
// _arg2. A new one-argument operation belongs here as well as in the switch, or a stray Arg2 would
// go unnoticed.
constexpr std::array UnaryOperations{CalcOperation::Ceil,  CalcOperation::Floor, CalcOperation::Log,
                                     CalcOperation::Log10, CalcOperation::Sqrt,  CalcOperation::Abs};

} // namespace

const ExtensionType& Calc::Declaration() {
    static const ExtensionType type{
        .Name = "Calc",
        .Create = &ExtensionType::Construct<Calc>,
        .Parameters = {{"Arg1", ParameterType::Double},
                       {"Arg2", ParameterType::Double},
                       {"Operation", ParameterType::Enumeration, &TypeOf<CalcOperation>()}},
    };
    return type;
}

void Calc::LoadParameters() {
    _arg1 = GetParameter<double>("Arg1");
    _arg2 = GetParameter<double>("Arg2");
    _operation = GetParameter<CalcOperation>("Operation");
    // Asks whether Arg2 was given, not what it holds, so even an explicit 0 is refused for Sqrt.
    if (HasParameter("Arg2") && std::ranges::count(UnaryOperations, _operation) > 0) {
        throw PlatformException("Arg2 is provided for unary operation: {0}", _operation);
    }
}

void Calc::CalculateValue() {
    SetResult(Calculate());
}

Value Calc::Calculate() const {
    switch (_operation) {
    case CalcOperation::Add:
        return _arg1 + _arg2;
    case CalcOperation::Subtract:
        return _arg1 - _arg2;
    case CalcOperation::Multiply:
        return _arg1 * _arg2;
    case CalcOperation::Divide:
        return Divide();
    case CalcOperation::Average:
        // For 2 and 5 this gives 7 * 0.5 = 3.5.
        return (_arg1 + _arg2) * 0.5;
    case CalcOperation::GreaterThan:
        return _arg1 > _arg2;
    case CalcOperation::GreaterThanOrEqual:
        return _arg1 >= _arg2;
    case CalcOperation::LessThan:
        return _arg1 < _arg2;
    case CalcOperation::LessThanOrEqual:
        return _arg1 <= _arg2;
    case CalcOperation::Equals:
        return AreArgumentsEqual();
    case CalcOperation::NotEquals:
        return !AreArgumentsEqual();
    case CalcOperation::Ceil:
        return std::ceil(_arg1);
    case CalcOperation::Floor:
        return std::floor(_arg1);
    case CalcOperation::Round:
        // The digit count arrives as a double and is cut to an integer: 2.9 asks for 2 digits.
        return Number::Round(_arg1, Number::TruncateToInt(_arg2));
    case CalcOperation::Power:
        return std::pow(_arg1, _arg2);
    case CalcOperation::Log:
        // Arguments outside the domain raise no exception here: the logarithm of 0 is minus
        // infinity, that of -1 is NaN.
        return std::log(_arg1);
    case CalcOperation::Log10:
        return std::log10(_arg1);
    case CalcOperation::Sqrt:
        return std::sqrt(_arg1);
    case CalcOperation::Abs:
        return std::abs(_arg1);
    }
    throw NotSupportedException("Operation is not supported: {0}", _operation);
}

double Calc::Divide() const {
    // Also catches negative zero, which compares equal to 0.
    if (_arg2 != 0) {
        return _arg1 / _arg2;
    }
    DebugHelper::LogWarning(LogCategory::ContentOrArt,
                            Format("Divide by zero error has occurred in expression: '{0}'.", GetText()));
    // The expression still gets a result, but NaN spreads through further arithmetic and makes
    // every ordering comparison with it false.
    return std::numeric_limits<double>::quiet_NaN();
}

bool Calc::AreArgumentsEqual() const {
    // The tolerance is the smallest positive double, so it leaves practically no room for rounding
    // errors.
    return Helpers::Extensions::MathExtensions::ApproximatelyEquals(_arg1, _arg2,
                                                                    std::numeric_limits<double>::denorm_min());
}

DebugData Calc::GetDebugData() const {
    // The operation stands between its operands, and _arg2 is printed even for operations that do
    // not read it.
    return {ExpressionDebugging::DebugFormatHelper::GetDisplayValue(GetValue()),
            Format("{0} {1} {2}", _arg1, _operation, _arg2)};
}

} // namespace Zemra::Zarar::Core::MarkupExtensions
