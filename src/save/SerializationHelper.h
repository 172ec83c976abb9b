#pragma once

#include "kit/xml/XmlElement.h"

namespace Zemra::Zarar::Interfaces {
class IViewModel;
}

namespace Zemra::Zarar::Helpers::SerializationHelper {

/// The persistent properties of a view model and of those that it owns, as one XML tree. Any other object that
/// a property holds throws `DependencyPropertyException`.
Kit::XmlElementPtr Serialize(Interfaces::IViewModel& viewModel);

} // namespace Zemra::Zarar::Helpers::SerializationHelper
