/*
 * Declares the conversions as free functions of one signature, so that the factory's table can
 * hold them as plain function pointers. A function ending in `Back` serves the reverse direction
 * of its partner, while some others, such as `ReverseString`, are registered as their own reverse.
 */
#pragma once

#include "kit/Kit.h"

/// The work of the built-in converters. Each takes the value and the binding's `ConverterParameter`.
namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Converters::Conversions {

// Changes of form
Value ReverseString(const Value& value, const Value& parameter);
Value Invert(const Value& value, const Value& parameter);
Value Evaluate(const Value& value, const Value& parameter);
Value ToInt(const Value& value, const Value& parameter);
Value ToDouble(const Value& value, const Value& parameter);
Value ToBoolean(const Value& value, const Value& parameter);
Value ToColor(const Value& value, const Value& parameter);
// Natural logarithm of the value read as a float; null throws.
Value LinearToLog(const Value& value, const Value& parameter);
Value LinearToLogBack(const Value& value, const Value& parameter);
Value LogToLinear(const Value& value, const Value& parameter);
Value LogToLinearBack(const Value& value, const Value& parameter);
Value SingleToList(const Value& value, const Value& parameter);

// Predicates
Value EqualsTo(const Value& value, const Value& parameter);
Value NotEqualsTo(const Value& value, const Value& parameter);
// Looks for an item equal to the whole parameter in a list of texts; a null list holds nothing.
Value Contains(const Value& value, const Value& parameter);
Value NotContains(const Value& value, const Value& parameter);
Value GreaterThan(const Value& value, const Value& parameter);
Value GreaterThanOrEqual(const Value& value, const Value& parameter);
Value LessThan(const Value& value, const Value& parameter);
Value LessThanOrEqual(const Value& value, const Value& parameter);
// The parameter is a text such as "1.5to3", and both bounds belong to the range.
Value WithinRange(const Value& value, const Value& parameter);
Value IsURL(const Value& value, const Value& parameter);
Value IsNotURL(const Value& value, const Value& parameter);

// Questions about view models
Value TypeInheritsFrom(const Value& value, const Value& parameter);
Value DefaultMixture(const Value& value, const Value& parameter);
// The parameter names the accepted states, separated by '|'. Without such a text the first mixture
// is taken, whatever its state.
Value FirstMixtureOfStateOfMatter(const Value& value, const Value& parameter);

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Converters::Conversions
