#pragma once

#include "foundation/formula/FormulaSyntax.h"
#include "kit/Kit.h"

/// What the operators of a formula make of their operands.
namespace Zemra::Zarar::Formulas {

/// Numbers and numeric texts convert; anything else throws `InvalidCastException`.
double ToNumber(const Value& value);

/// Truth values and their texts convert, and a number is true unless it is 0; anything else throws.
bool ToTruth(const Value& value);

bool AreEqual(const Value& left, const Value& right);

Value ApplyUnary(Operator operation, const Value& operand);

/// For every operator but `And` and `Or`, which may skip their second operand.
Value ApplyBinary(Operator operation, const Value& left, const Value& right);

} // namespace Zemra::Zarar::Formulas
