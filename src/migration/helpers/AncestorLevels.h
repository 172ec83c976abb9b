#pragma once

#include "kit/Kit.h"
#include "kit/xml/XmlElement.h"

/// Keeps relative bindings pointing at the same ancestor when the tree gains or loses a level.
namespace Zemra::Zarar::Converter::Helpers::AncestorLevels {

/// Shifts the level of a "DataContext" that begins "{Binding Source={RelativeSource AncestorLevel".
void ProcessDataContextAncestorLevel(XmlElement& element, int increment);

/// Raises by one every level in every attribute of the element and of those below it.
void UpgradeElement(XmlElement& element);

} // namespace Zemra::Zarar::Converter::Helpers::AncestorLevels
