#include "core/bindings/OneTimeBindingHelper.h"

#include "core/properties/DependencyProperty.h"

namespace Zemra::Zarar::Helpers::OneTimeBindingHelper {

std::string GetOneTimeBindingString(const Core::DependencyProperty& property, std::string_view elementId) {
    std::string text = Format("{{Binding Mode=OneTime, ElementId={0}", elementId);
    if (!property.GetDefaultSource().empty()) {
        text += Format(", Source={{Binding ElementId={0}}}", property.GetDefaultSource());
    }
    return text + "}";
}

std::string GetOneTimeBindingPattern(const Core::DependencyProperty& property) {
    return GetOneTimeBindingString(property, R"(([a-zA-Z0-9-_.;,\s]+))");
}

} // namespace Zemra::Zarar::Helpers::OneTimeBindingHelper
