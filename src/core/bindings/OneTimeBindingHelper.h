#pragma once

#include <string>
#include <string_view>

namespace Zemra::Zarar::Core {
class DependencyProperty;
}

/// The binding that stands for an element id in a reference property until the element is found.
namespace Zemra::Zarar::Helpers::OneTimeBindingHelper {

std::string GetOneTimeBindingString(const Core::DependencyProperty& property, std::string_view elementId);

/// The same text with a regular-expression group in place of the id.
std::string GetOneTimeBindingPattern(const Core::DependencyProperty& property);

} // namespace Zemra::Zarar::Helpers::OneTimeBindingHelper
