/*
 * Turns key presses into navigation events, polled from the engine's update event rather than
 * pushed by the platform. Each update first gives way to a focused text field, then tries the
 * digit shortcuts, then the Space toggle, and only when none of these applies looks the keys up in
 * the two tables. Whatever is found goes out through Raise to the subscribers of NavigationInput.
 * The two modifier flags are the state that lasts from one update to the next. Init must run
 * before any event can come, and Destroy ends the polling.
 */
#include "accessibility/KeyboardNavigationInputController.h"

#include "engine/IEngine.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/events/UICamera.h"

#include <array>
#include <utility>

namespace Zemra::Zarar::Accessibility {

using Kelvo::KeyCode;
using Kelvo::Input::GetKeyDown;
using Kelvo::Input::GetKeyUp;

namespace {

constexpr std::array ControlKeys{KeyCode::LeftControl, KeyCode::RightControl, KeyCode::LeftCommand,
                                 KeyCode::RightCommand};
constexpr std::array ShiftKeys{KeyCode::LeftShift, KeyCode::RightShift};
/// The main-row key and the keypad key of each digit, from 0 to 9.
constexpr std::array<std::pair<KeyCode, KeyCode>, 10> DigitKeys{{
    {KeyCode::Alpha0, KeyCode::Keypad0},
    {KeyCode::Alpha1, KeyCode::Keypad1},
    {KeyCode::Alpha2, KeyCode::Keypad2},
    {KeyCode::Alpha3, KeyCode::Keypad3},
    {KeyCode::Alpha4, KeyCode::Keypad4},
    {KeyCode::Alpha5, KeyCode::Keypad5},
    {KeyCode::Alpha6, KeyCode::Keypad6},
    {KeyCode::Alpha7, KeyCode::Keypad7},
    {KeyCode::Alpha8, KeyCode::Keypad8},
    {KeyCode::Alpha9, KeyCode::Keypad9},
}};

// A row of a lookup table: any one of Keys going down yields Event, so Return and the keypad's
// Enter mean the same.
struct KeyEvent {
    std::initializer_list<KeyCode> Keys;
    KeyboardNavigationInputEventType Event;
};

/// First match wins, one event at most.
const std::array<KeyEvent, 4> LabRoomKeys{{
    {{KeyCode::LeftArrow}, KeyboardNavigationInputEventType::LabRoomSelectPrevious},
    {{KeyCode::RightArrow}, KeyboardNavigationInputEventType::LabRoomSelectNext},
    {{KeyCode::Return, KeyCode::KeypadEnter}, KeyboardNavigationInputEventType::LabRoomClick},
    {{KeyCode::Backspace}, KeyboardNavigationInputEventType::LabRoomStepBack},
}};
const std::array<KeyEvent, 5> KivtabKeys{{
    {{KeyCode::Tab}, KeyboardNavigationInputEventType::KivtabSelectNext},
    {{KeyCode::Backspace}, KeyboardNavigationInputEventType::KivtabSelectPrevious},
    {{KeyCode::UpArrow}, KeyboardNavigationInputEventType::KivtabScrollUp},
    {{KeyCode::DownArrow}, KeyboardNavigationInputEventType::KivtabScrollDown},
    {{KeyCode::Return, KeyCode::KeypadEnter}, KeyboardNavigationInputEventType::KivtabClick},
}};

template <size_t N>
bool AnyWentDown(const std::array<KeyCode, N>& keys) {
    return std::ranges::any_of(keys, [](KeyCode key) { return GetKeyDown(key); });
}
template <size_t N>
bool AnyCameUp(const std::array<KeyCode, N>& keys) {
    return std::ranges::any_of(keys, [](KeyCode key) { return GetKeyUp(key); });
}

/// Follows the transitions only: a change while the check does not run stays unseen until the next one.
template <size_t N>
void FollowModifier(const std::array<KeyCode, N>& keys, bool& isPressed) {
    if (AnyWentDown(keys)) {
        isPressed = true;
    }
    // Checked after the press, so a modifier tapped and let go within one frame ends up as
    // released.
    if (AnyCameUp(keys)) {
        isPressed = false;
    }
}

template <size_t N>
KeyboardNavigationInputEventType FirstMatch(const std::array<KeyEvent, N>& table) {
    for (const KeyEvent& entry : table) {
        if (std::ranges::any_of(entry.Keys, [](KeyCode key) { return GetKeyDown(key); })) {
            return entry.Event;
        }
    }
    // None stands for no match; Raise drops it, so callers can pass the result on unchecked.
    return KeyboardNavigationInputEventType::None;
}

} // namespace

void KeyboardNavigationInputController::Init(Interfaces::IEngine& engine) {
    Super::Init();
    _engine = &engine;
    engine.EngineUpdate += {this, &KeyboardNavigationInputController::EngineUpdateHandler};
}

void KeyboardNavigationInputController::AddNavigationInput(
    const Delegate<void(KeyboardNavigationInputEventType)>& handler) {
    NavigationInput += handler;
}

void KeyboardNavigationInputController::RemoveNavigationInput(
    const Delegate<void(KeyboardNavigationInputEventType)>& handler) {
    NavigationInput -= handler;
}

void KeyboardNavigationInputController::Destroy() {
    // The exchange empties _engine before unsubscribing, so a second call finds null and does
    // nothing. An engine that is already gone also reads as null and needs no unsubscribing.
    if (const Ptr<Interfaces::IEngine> engine = std::exchange(_engine, nullptr)) {
        engine->EngineUpdate -= {this, &KeyboardNavigationInputController::EngineUpdateHandler};
    }
}

bool KeyboardNavigationInputController::IsAnyInputFieldFocused() {
    const Ptr<Kelvo::GameObject> selected = Kelvo::UICamera::GetSelectedObject();
    return selected && selected->GetComponent<Kelvo::UIInput>();
}

void KeyboardNavigationInputController::EngineUpdateHandler(double /*deltaTime*/) {
    // The order matters through short-circuiting: a focused field stops the modifiers from being
    // followed at all, and a raised shortcut keeps Space and the tables from being read in the
    // same update.
    if (IsAnyInputFieldFocused() || CheckGlobalShortcutInput() || CheckKivtabToggle()) {
        return;
    }
    // One key can mean something in both worlds; the navigation ignores the event that does not fit its mode.
    CheckLabRoomNavigationInput();
    // Return, for example, raises LabRoomClick from the first table and then KivtabClick from this
    // one, in the same update.
    CheckKivtabNavigationInput();
}

bool KeyboardNavigationInputController::CheckGlobalShortcutInput() {
    FollowModifier(ControlKeys, _isControlPressed);
    FollowModifier(ShiftKeys, _isShiftPressed);
    // Both flags are brought up to date before this exit, so Shift pressed ahead of Control still
    // counts once Control follows.
    if (!_isControlPressed) {
        return false;
    }
    auto result = KeyboardNavigationInputEventType::None;
    if (_isShiftPressed) {
        for (size_t digit = 0; digit < DigitKeys.size(); ++digit) {
            if (GetKeyDown(DigitKeys[digit].first) || GetKeyDown(DigitKeys[digit].second)) {
                // The cast relies on GlobalShortcut0 to GlobalShortcut9 being the first ten values
                // of the enum, in order: Control, Shift and 3 give digit 3 and so GlobalShortcut3.
                // The loop does not stop at a match, so of several digits pressed in one frame the
                // highest wins.
                result = static_cast<KeyboardNavigationInputEventType>(digit);
            }
        }
    }
    if (result == KeyboardNavigationInputEventType::None) {
        return false;
    }
    Raise(result);
    return true;
}

bool KeyboardNavigationInputController::CheckKivtabToggle() {
    if (!GetKeyDown(KeyCode::Space)) {
        return false;
    }
    Raise(KeyboardNavigationInputEventType::ToggleKivtab);
    return true;
}

void KeyboardNavigationInputController::CheckLabRoomNavigationInput() {
    Raise(FirstMatch(LabRoomKeys));
}

void KeyboardNavigationInputController::CheckKivtabNavigationInput() {
    Raise(FirstMatch(KivtabKeys));
}

void KeyboardNavigationInputController::Raise(KeyboardNavigationInputEventType eventType) {
    if (eventType != KeyboardNavigationInputEventType::None && NavigationInput.HasHandlers()) {
        NavigationInput(eventType);
    }
}

} // namespace Zemra::Zarar::Accessibility
