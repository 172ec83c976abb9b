#pragma once

#include "core/properties/DependencyProperty.h"

/// The values of properties as the texts that models keep of them. A text is null when it is unset.
namespace Zemra::Zarar::Core::PropertyText {

/// A text property takes the text as it is; for any other, an empty or null text gives the default.
Value Parse(const DependencyProperty& property, const Value& text);
/// The same for a property that does not hold text, and a text that is not empty.
Value ParseNonEmpty(const DependencyProperty& property, std::string_view text);
/// The same for a text that a model holds: a list of one text, as most lists of tags are, holds the text itself, and
/// shares its block.
Value ParseHeld(const DependencyProperty& property, const OptionalText& text);

/// An element is written as its id, a list with ";" between its items, a truth value in lower case.
Value ToModelText(const DependencyProperty& property, const Value& value);

} // namespace Zemra::Zarar::Core::PropertyText
