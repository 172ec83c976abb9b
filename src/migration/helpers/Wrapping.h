#pragma once

#include "kit/Kit.h"
#include "kit/xml/XmlElement.h"

/// Puts the items of a condition or action list into one composite.
namespace Zemra::Zarar::Converter::Helpers::Wrapping {

/// Appends the unit to the text inside the element, and inside each descendant that holds elements.
void Deepen(XmlElement& element, std::string_view offsetUnit);

/// Moves the attributes and nodes of a list that holds elements into a new child.
/// The white space between the items grows by one unit; that inside them is left alone.
void WrapContent(XmlElement& list, std::string_view wrapperName, std::string_view offsetUnit);

} // namespace Zemra::Zarar::Converter::Helpers::Wrapping
