#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Accessibility {

// clang-format off
/// What a key means for keyboard navigation; the controller decides what it does in the current mode.
ENUM(KeyboardNavigationInputEventType,
     GlobalShortcut0, GlobalShortcut1, GlobalShortcut2, GlobalShortcut3, GlobalShortcut4,
     GlobalShortcut5, GlobalShortcut6, GlobalShortcut7, GlobalShortcut8, GlobalShortcut9,
     LabRoomSelectNext, LabRoomSelectPrevious, LabRoomStepBack, LabRoomClick,
     KivtabSelectNext, KivtabSelectPrevious, KivtabScrollUp, KivtabScrollDown, KivtabClick,
     ToggleKivtab, None);
// clang-format on

} // namespace Zemra::Zarar::Accessibility

namespace Zemra::Zarar::Interfaces {

/// The keys of accessibility mode, read once per rendered frame.
class IKeyboardNavigationInputController {
public:
    virtual ~IKeyboardNavigationInputController() = default;

    virtual void AddNavigationInput(const Delegate<void(Accessibility::KeyboardNavigationInputEventType)>& handler) = 0;
    virtual void RemoveNavigationInput(
        const Delegate<void(Accessibility::KeyboardNavigationInputEventType)>& handler) = 0;
    virtual void Destroy() = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Accessibility {

/// The only reader of keys for accessibility mode: it turns the keys that went down in a frame into navigation
/// events, and knows nothing of what they select.
class KeyboardNavigationInputController : public Object, public Interfaces::IKeyboardNavigationInputController {
    PLAIN_OBJECT(KeyboardNavigationInputController, Object)

public:
    void Init(Interfaces::IEngine& engine);

    void AddNavigationInput(const Delegate<void(KeyboardNavigationInputEventType)>& handler) override;
    void RemoveNavigationInput(const Delegate<void(KeyboardNavigationInputEventType)>& handler) override;
    void Destroy() override;

    /// Typing into a text field never navigates.
    static bool IsAnyInputFieldFocused();

    void EngineUpdateHandler(double deltaTime);
    /// Each tells whether it raised an event, which ends the update.
    bool CheckGlobalShortcutInput();
    bool CheckKivtabToggle();
    void CheckLabRoomNavigationInput();
    void CheckKivtabNavigationInput();

    Event<KeyboardNavigationInputEventType> NavigationInput;

private:
    void Raise(KeyboardNavigationInputEventType eventType);

    Weak<Interfaces::IEngine> _engine;
    bool _isControlPressed = false;
    bool _isShiftPressed = false;
};

} // namespace Zemra::Zarar::Accessibility
