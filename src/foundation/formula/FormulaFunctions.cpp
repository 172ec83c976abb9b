/*
 * Holds the table of built-in functions and runs a call against it. CallBuiltInFunction finds the
 * entry by name, checks the argument count and then invokes the entry's function, which evaluates
 * its own arguments. Plain math functions are fitted to that signature by OfOne and OfTwo, while
 * If and In work on the arguments directly to leave some unevaluated.
 */
#include "foundation/formula/FormulaFunctions.h"

#include "foundation/formula/FormulaOperators.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"

#include <algorithm>
#include <cmath>

namespace Zemra::Zarar::Formulas {
namespace {

// The math function is a template argument, so each instance is an ordinary function whose address
// fits into the constexpr table.
template <double (*Function)(double)>
Value OfOne(const FormulaArguments& arguments) {
    return Function(ToNumber(arguments.Evaluate(0)));
}

// The two locals fix the order of evaluation, which C++ leaves open between the arguments of one
// call; random draws inside them depend on it.
template <double (*Function)(double, double)>
Value OfTwo(const FormulaArguments& arguments) {
    const double first = ToNumber(arguments.Evaluate(0));
    const double second = ToNumber(arguments.Evaluate(1));
    return Function(first, second);
}

// NaN fails both comparisons and would otherwise yield 0. For -2.5 the result is 0 - 1 = -1.
double Sign(double number) {
    if (std::isnan(number)) {
        throw ArgumentException("Sign() does not accept NaN.");
    }
    return (number > 0) - (number < 0);
}

double Log(double number, double base) {
    return std::log(number) / std::log(base);
}
// std::max returns its first argument when the comparison fails, so a NaN in first already comes
// through. The test covers second, and a NaN on either side gives NaN.
double Max(double first, double second) {
    return std::isnan(second) ? second : std::max(first, second);
}
double Min(double first, double second) {
    return std::isnan(second) ? second : std::min(first, second);
}
// The digits arrive as a double because OfTwo converts both arguments alike.
double Round(double number, double digits) {
    return Number::Round(number, Number::ConvertToInt(digits));
}

// Evaluates the condition and the chosen branch alone, so the other branch may contain something
// that would fail.
Value If(const FormulaArguments& arguments) {
    return arguments.Evaluate(ToTruth(arguments.Evaluate(0)) ? 1 : 2);
}

// Stops at the first match and leaves the later candidates unevaluated.
Value In(const FormulaArguments& arguments) {
    const Value wanted = arguments.Evaluate(0);
    for (int index = 1; index < arguments.GetCount(); ++index) {
        if (AreEqual(wanted, arguments.Evaluate(index))) {
            return true;
        }
    }
    return false;
}

// For an entry that takes more arguments, ArgumentCount is the minimum.
constexpr BuiltInFunction BuiltInFunctions[] = {
    {"Abs", 1, OfOne<std::fabs>},
    {"Acos", 1, OfOne<std::acos>},
    {"Asin", 1, OfOne<std::asin>},
    {"Atan", 1, OfOne<std::atan>},
    {"Ceiling", 1, OfOne<std::ceil>},
    {"Cos", 1, OfOne<std::cos>},
    {"Exp", 1, OfOne<std::exp>},
    {"Floor", 1, OfOne<std::floor>},
    {"IEEERemainder", 2, OfTwo<std::remainder>},
    {"if", 3, If},
    {"in", 2, In, true},
    {"Log", 2, OfTwo<Log>},
    {"Log10", 1, OfOne<std::log10>},
    {"Max", 2, OfTwo<Max>},
    {"Min", 2, OfTwo<Min>},
    {"Pow", 2, OfTwo<std::pow>},
    {"Round", 2, OfTwo<Round>},
    {"Sign", 1, OfOne<Sign>},
    {"Sin", 1, OfOne<std::sin>},
    {"Sqrt", 1, OfOne<std::sqrt>},
    {"Tan", 1, OfOne<std::tan>},
    {"Truncate", 1, OfOne<std::trunc>},
};

} // namespace

std::span<const BuiltInFunction> GetBuiltInFunctions() {
    return BuiltInFunctions;
}

Value CallBuiltInFunction(std::string_view name, const FormulaArguments& arguments) {
    const auto* function = std::ranges::find_if(BuiltInFunctions, [name](const BuiltInFunction& candidate) {
        return candidate.Name.size() == name.size() && Text::EqualsIgnoreCase(candidate.Name, name);
    });
    if (function == std::end(BuiltInFunctions)) {
        throw ArgumentException("The function '{0}' is not defined.", name);
    }
    // Checking before the call lets the functions index their arguments freely. Max(1, 2, 3) is
    // refused, while in(1, 2, 3, 4) passes.
    const int count = arguments.GetCount();
    if (count < function->ArgumentCount || (count > function->ArgumentCount && !function->TakesMoreArguments)) {
        throw ArgumentException("{0}() takes {1} argument(s), not {2}.", function->Name, function->ArgumentCount,
                                count);
    }
    return function->Call(arguments);
}

} // namespace Zemra::Zarar::Formulas
