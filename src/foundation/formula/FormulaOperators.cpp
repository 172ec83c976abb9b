/*
 * Defines how formula values convert to numbers and truth values, and applies the operators on top
 * of those conversions. TryNumber and TryTruth report failure as an empty result, which AreEqual
 * uses to compare unlike kinds without throwing. ToNumber and ToTruth build on them and throw, and
 * arithmetic, ordering and logic go through these.
 */
#include "foundation/formula/FormulaOperators.h"

#include "kit/text/Number.h"
#include "kit/text/Text.h"

#include <cmath>

namespace Zemra::Zarar::Formulas {
namespace {

// Does not return, which lets the callers dereference their optional right after the check.
[[noreturn]] void Refuse(const Value& value, std::string_view wanted) {
    throw InvalidCastException("Cannot use {0} as {1}.", value.IsNull() ? "nothing" : "'" + ToText(value) + "'",
                               wanted);
}

std::optional<double> TryNumber(const Value& value) {
    if (value.IsNumber()) {
        return value.GetNumber();
    }
    return value.IsText() ? Number::TryParseDouble(value.GetText()) : std::nullopt;
}

// The numeric reading comes first, so the text "0" is false and "2" is true before any word is
// tried.
std::optional<bool> TryTruth(const Value& value) {
    if (const auto number = TryNumber(value)) {
        return *number != 0;
    }
    return value.IsText() ? Number::TryParseBool(value.GetText()) : value.TryAs<bool>();
}

// Two texts compare by character codes, so "10" is less than "9", but "10" against the number 9
// compares as numbers. The ordering is partial because of NaN, for which all four relations are
// false.
std::partial_ordering Order(const Value& left, const Value& right) {
    if (left.IsText() && right.IsText()) {
        return Text::CompareOrdinal(left.GetText(), right.GetText()) <=> 0;
    }
    return ToNumber(left) <=> ToNumber(right);
}

} // namespace

double ToNumber(const Value& value) {
    const auto number = TryNumber(value);
    if (!number) {
        Refuse(value, "a number");
    }
    return *number;
}

bool ToTruth(const Value& value) {
    const auto truth = TryTruth(value);
    if (!truth) {
        Refuse(value, "a truth value");
    }
    return *truth;
}

// The order of the tests matters: a truth value on either side wins over a number, so true equals
// 2.
bool AreEqual(const Value& left, const Value& right) {
    const auto isEither = [&](ValueKind kind) { return left.GetKind() == kind || right.GetKind() == kind; };
    if (isEither(ValueKind::Bool)) {
        return TryTruth(left) == TryTruth(right);
    }
    if (left.IsNumber() || right.IsNumber()) {
        // A side that does not read as a number gives an empty optional, which differs from the
        // number: 5 equals "5" but not "abc".
        return TryNumber(left) == TryNumber(right);
    }
    if (isEither(ValueKind::Enum) && isEither(ValueKind::Text)) {
        return ToText(left) == ToText(right);
    }
    return left == right;
}

Value ApplyUnary(Operator operation, const Value& operand) {
    if (operation == Operator::Not) {
        return !ToTruth(operand);
    }
    // Plus still converts, so a numeric text comes out as a number.
    return operation == Operator::Minus ? -ToNumber(operand) : ToNumber(operand);
}

Value ApplyBinary(Operator operation, const Value& left, const Value& right) {
    switch (operation) {
    case Operator::Equal:
        return AreEqual(left, right);
    case Operator::NotEqual:
        return !AreEqual(left, right);
    case Operator::Less:
        return Order(left, right) < 0;
    case Operator::LessOrEqual:
        return Order(left, right) <= 0;
    case Operator::Greater:
        return Order(left, right) > 0;
    case Operator::GreaterOrEqual:
        return Order(left, right) >= 0;
    case Operator::Plus:
        // Only two texts are joined: "1" + "2" is "12", but "1" + 2 is 3.
        if (left.IsText() && right.IsText()) {
            return left.GetText() + right.GetText();
        }
        return ToNumber(left) + ToNumber(right);
    case Operator::Minus:
        return ToNumber(left) - ToNumber(right);
    case Operator::Multiply:
        return ToNumber(left) * ToNumber(right);
    case Operator::Divide:
        // Floating-point division does not throw for zero; 1 / 0 gives infinity.
        return ToNumber(left) / ToNumber(right);
    case Operator::Remainder:
        // The result takes the sign of the left side. 8 and 3 give 2 here, while IEEERemainder
        // gives -1.
        return std::fmod(ToNumber(left), ToNumber(right));
    default:
        // And and Or end here if passed in, since EvaluateChain resolves them itself to be able to
        // skip the right side.
        throw InvalidOperationException("The operator does not take two evaluated operands.");
    }
}

} // namespace Zemra::Zarar::Formulas
