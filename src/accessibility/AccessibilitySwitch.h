#pragma once

#include "engine/services/ServiceFactories.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Accessibility {

/// Builds the chain of accessibility mode when it is switched on: the keys, their navigation, the voice of the
/// screen reader and the screen reader itself; and takes it down in the reverse order when it is switched off.
class AccessibilitySwitch : public Object, public Interfaces::IAccessibilitySwitch {
    PLAIN_OBJECT(AccessibilitySwitch, Object)

public:
    static constexpr std::string_view AudioSourceName = "ScreenReaderAudioSource";
    static constexpr std::string_view AudioSourceTag = "VoiceOver";

    void Enable(Interfaces::IEngine& engine) override;
    void Disable() override;
    void SetWebGLKeyboard(bool captureAllInput) override;
};

} // namespace Zemra::Zarar::Accessibility
