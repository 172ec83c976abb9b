#pragma once

#include "kit/xml/XmlElement.h"

#include <set>

namespace Zemra::Zarar::Interfaces {
class IViewModel;
}
namespace Zemra::Zarar::Core {
class DependencyProperty;
}
namespace Kit {
class Type;
}

namespace Zemra::Zarar::Helpers::SerializationHelper {

/// Left out when a property holds one of them.
const std::set<const Kit::Type*>& KnownNonSerializableTypes();
/// Written as attributes, in their text form.
const std::set<const Kit::Type*>& AttributeTypes();
/// Never written.
const std::set<const Core::DependencyProperty*>& KnownNonSerializableProperties();

/// The persistent properties of a view model and of those that it owns, as one XML tree. Any other object that
/// a property holds throws `DependencyPropertyException`.
Kit::XmlElementPtr Serialize(Interfaces::IViewModel& viewModel);

} // namespace Zemra::Zarar::Helpers::SerializationHelper
