#include "accessibility/AccessibilitySwitch.h"

#include "accessibility/KeyboardNavigationController.h"
#include "engine/IEngine.h"

namespace Zemra::Zarar::Accessibility {

void AccessibilitySwitch::Enable(Interfaces::IEngine& engine) {
    if (KeyboardNavigationController::GetInstance()) {
        return;
    }
    const Ref<KeyboardNavigationInputController> input = Make<KeyboardNavigationInputController>(engine);
    KeyboardNavigationController::Create(&engine, *input);
}

void AccessibilitySwitch::Disable() {
    KeyboardNavigationController::Destroy();
}

void AccessibilitySwitch::SetWebGLKeyboard(bool captureAllInput) {
    KeyboardNavigationController::SetWebGLKeyboard(captureAllInput);
}

} // namespace Zemra::Zarar::Accessibility
