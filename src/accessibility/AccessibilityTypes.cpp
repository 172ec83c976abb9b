/*
 * Registers the input event type of keyboard navigation, and maps the accessibility switch
 * interface to one instance that is made at the moment of registration.
 */
#include "accessibility/AccessibilityTypes.h"

#include "accessibility/AccessibilitySwitch.h"
#include "accessibility/KeyboardNavigationController.h"
#include "core/IoCContainer.h"

namespace Zemra::Zarar::Accessibility {

void RegisterAccessibilityTypes() {
    RegisterType<KeyboardNavigationInputEventType>();
}

void RegisterAccessibilityMappings(Core::IoCContainer& registry) {
    registry.RegisterInstanceFor<Interfaces::IAccessibilitySwitch>().To(Make<AccessibilitySwitch>());
}

} // namespace Zemra::Zarar::Accessibility
