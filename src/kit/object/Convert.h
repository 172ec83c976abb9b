#pragma once

#include "kit/object/Value.h"

/// The standard conversions of a dynamic value, in the invariant culture. Null gives zero or false, a truth
/// value counts as 1 or 0, and a text is parsed. Any other kind of value throws InvalidCastException.
namespace Kit::Convert {

double ToDouble(const Value& value);
float ToFloat(const Value& value);

/// Rounds halves to even; throws OverflowException for what does not fit.
int ToInt(const Value& value);

/// A number is true unless it is zero; a text must read "True" or "False", in any case.
bool ToBoolean(const Value& value);

/// Reads an enumerator's exact name or its number; throws ArgumentException otherwise.
Value ToEnum(std::string_view text, const Type& type);

} // namespace Kit::Convert
