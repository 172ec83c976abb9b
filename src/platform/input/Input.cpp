/*
 * Turns input events into a state that is read frame by frame. The InputFeed functions for keys,
 * text, mouse and touches only queue closures. BeginFrame clears what lasted one frame and applies
 * the queue in order, until a closure returns false because its change would hide an earlier one;
 * it and those behind it wait for the next frame. The readers in Input share that state, while the
 * cursor and keyboard capture setters write to it at once.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <deque>
#include <set>

namespace Kelvo {
namespace {

constexpr float AxisPerPixel = 0.1f;
constexpr float AxisPerNotch = 0.1f;

// Held lasts from frame to frame; the other sets tell what happened in the present frame, and
// BeginFrame empties them.
template <class Button>
struct Buttons {
    std::set<Button> Held;
    std::set<Button> Down;
    std::set<Button> Up;
    // Presses and repeats: pressing a button that is already held adds it here, but not to Down.
    std::set<Button> Typed;
    /// Let go of in this frame without the learner letting go: the press ends, and takes no effect.
    std::set<Button> Canceled;

    void BeginFrame() {
        Down.clear();
        Up.clear();
        Typed.clear();
        Canceled.clear();
    }

    /// False when the button has changed in this frame already, so that this change must wait.
    bool TrySet(Button button, bool isPressed) {
        // A press and a release that arrive together take two frames, Down in the first and Up in
        // the second. Without the wait a reader would find the button no longer held in the frame
        // of its press.
        if (Typed.contains(button) || Up.contains(button)) {
            return false;
        }
        if (isPressed) {
            Typed.insert(button);
            if (Held.insert(button).second) {
                Down.insert(button);
            }
        } else if (Held.erase(button) > 0) {
            // Releasing a button that is not held changes nothing, yet counts as applied, so it
            // does not block the queue.
            Up.insert(button);
        }
        return true;
    }

    void CancelAll() {
        // Copied first, since merge moves the buttons out of Held.
        Canceled.insert(Held.begin(), Held.end());
        Up.merge(Held);
        Held.clear();
    }
};

struct InputState {
    /// Each applies one event, or returns false to hold it and those behind it for the next frame.
    std::deque<std::function<bool(InputState&)>> Pending;

    Buttons<KeyCode> Keys;
    Buttons<int> MouseButtons;
    std::string Text;
    Vector2 MousePosition;
    bool HasMousePosition = false;
    Vector2 MouseMotion;
    // A running sum, which BeginFrame does not reset as it does MouseMotion.
    Vector2 MouseShiftByWindow;
    Vector2 Scroll;
    // At most one entry for each finger, which stays through the frame in which it ends.
    std::vector<Touch> Touches;
    bool IsCursorVisible = true;
    bool IsCursorHiddenForTheKeys = false;
    bool IsCursorDrawnByTheScene = false;
    CursorLockMode LockMode = CursorLockMode::None;
    bool IsKeyboardCaptured = true;
};

InputState& State() {
    return Global<InputState>();
}

constexpr KeyCode Modifiers[] = {KeyCode::LeftShift, KeyCode::RightShift, KeyCode::LeftControl, KeyCode::RightControl,
                                 KeyCode::LeftAlt,   KeyCode::RightAlt,   KeyCode::LeftCommand, KeyCode::RightCommand};

bool IsModifier(KeyCode key) {
    return std::ranges::find(Modifiers, key) != std::end(Modifiers);
}

/// A quick Ctrl+A lets Ctrl go in the frame in which A goes down; a reader of that frame must still see Ctrl held.
bool IsModifierUnderAKeyJustPressed(const Buttons<KeyCode>& keys, KeyCode key) {
    return IsModifier(key) && keys.Held.contains(key) &&
           std::ranges::any_of(keys.Down, [](KeyCode down) { return !IsModifier(down); });
}

bool HasEnded(const Touch& touch) {
    return touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled;
}

// Only Began adds a finger. Other phases of an unknown finger are dropped, and return true so that
// the queue goes on.
bool TryApplyTouch(std::vector<Touch>& touches, const Touch& change) {
    const auto touch = std::ranges::find(touches, change.FingerId, &Touch::FingerId);
    if (touch == touches.end()) {
        if (change.Phase == TouchPhase::Began) {
            touches.push_back(change);
        }
        return true;
    }
    // A touch that began or ended in this frame takes no further change, so a quick tap shows
    // Began in one frame and its end in a later one. A finger that is put down again also waits
    // until its ended touch has been removed.
    if (touch->Phase == TouchPhase::Began || HasEnded(*touch)) {
        return false;
    }
    // Moves within a frame add up: from x 10 to 14 and then to 20 gives a delta of 10.
    touch->DeltaPosition += change.Position - touch->Position;
    touch->Position = change.Position;
    touch->Phase = change.Phase;
    return true;
}

// Opposite keys held together cancel out to 0, and two keys for the same direction still give 1.
float KeyAxis(KeyCode negative, KeyCode otherNegative, KeyCode positive, KeyCode otherPositive) {
    const bool isPositive = Input::GetKey(positive) || Input::GetKey(otherPositive);
    const bool isNegative = Input::GetKey(negative) || Input::GetKey(otherNegative);
    return (isPositive ? 1.0f : 0.0f) - (isNegative ? 1.0f : 0.0f);
}

} // namespace

namespace Input {

bool GetKey(KeyCode key) {
    return State().Keys.Held.contains(key);
}

bool GetKeyDown(KeyCode key) {
    return State().Keys.Down.contains(key);
}

bool GetKeyUp(KeyCode key) {
    return State().Keys.Up.contains(key);
}

bool GetKeyTyped(KeyCode key) {
    return State().Keys.Typed.contains(key);
}

bool IsAnyKeyHeld() {
    return !State().Keys.Held.empty() || !State().MouseButtons.Held.empty();
}

bool IsAnyKeyDown() {
    return !State().Keys.Down.empty() || !State().MouseButtons.Down.empty();
}

// Refers to the live text, which the next BeginFrame clears; copy it to keep it longer.
const std::string& GetInputString() {
    return State().Text;
}

bool GetMouseButton(int button) {
    return State().MouseButtons.Held.contains(button);
}

bool GetMouseButtonDown(int button) {
    return State().MouseButtons.Down.contains(button);
}

bool GetMouseButtonUp(int button) {
    return State().MouseButtons.Up.contains(button);
}

bool GetMouseButtonCanceled(int button) {
    return State().MouseButtons.Canceled.contains(button);
}

// Use this for actions such as a click: a press ended by ReleaseAll counts as up, but not as
// released.
bool GetMouseButtonReleased(int button) {
    return GetMouseButtonUp(button) && !GetMouseButtonCanceled(button);
}

Vector2 GetMousePosition() {
    return State().MousePosition;
}

bool HasMousePosition() {
    return State().HasMousePosition;
}

Vector2 GetMouseShiftByWindowSoFar() {
    return State().MouseShiftByWindow;
}

Vector2 GetMouseScrollDelta() {
    return State().Scroll;
}

// The mouse axes are sums for the frame, not speeds, so they need no scaling by delta time. The
// key axes jump between -1, 0 and 1 without smoothing.
float GetAxis(std::string_view name) {
    if (name == "Mouse X") {
        return State().MouseMotion.x * AxisPerPixel;
    }
    if (name == "Mouse Y") {
        return State().MouseMotion.y * AxisPerPixel;
    }
    if (name == "Mouse ScrollWheel") {
        return State().Scroll.y * AxisPerNotch;
    }
    if (name == "Horizontal") {
        return KeyAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    }
    if (name == "Vertical") {
        return KeyAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    }
    throw ArgumentException("There is no input axis '{0}'.", std::string(name));
}

// Refers to the live list, which BeginFrame changes, while GetTouch returns a copy.
const std::vector<Touch>& GetTouches() {
    return State().Touches;
}

int GetTouchCount() {
    return static_cast<int>(State().Touches.size());
}

Touch GetTouch(int index) {
    if (index < 0 || index >= GetTouchCount()) {
        throw ArgumentOutOfRangeException("There is no touch {0}.", index);
    }
    return State().Touches[index];
}

bool IsCursorVisible() {
    return State().IsCursorVisible;
}

void SetCursorVisible(bool isVisible) {
    State().IsCursorVisible = isVisible;
}

void SetCursorHiddenForTheKeys(bool isHidden) {
    State().IsCursorHiddenForTheKeys = isHidden;
}

void SetCursorDrawnByTheScene(bool isDrawnByTheScene) {
    State().IsCursorDrawnByTheScene = isDrawnByTheScene;
}

bool IsCursorDrawnByTheScene() {
    return State().IsCursorDrawnByTheScene;
}

// Each of the three flags can hide the cursor by itself, so making it visible does not undo the
// other two.
bool IsCursorDrawn() {
    return State().IsCursorVisible && !State().IsCursorHiddenForTheKeys && !State().IsCursorDrawnByTheScene;
}

CursorLockMode GetCursorLockMode() {
    return State().LockMode;
}

void SetCursorLockMode(CursorLockMode mode) {
    State().LockMode = mode;
}

bool IsKeyboardCaptured() {
    return State().IsKeyboardCaptured;
}

void SetKeyboardCaptured(bool isCaptured) {
    State().IsKeyboardCaptured = isCaptured;
}

} // namespace Input

namespace InputFeed {

void SetKey(KeyCode key, bool isPressed) {
    State().Pending.emplace_back([=](InputState& state) {
        // The release of a modifier waits while another key is in Down. The next BeginFrame
        // empties Down before it tries the release again.
        return !(!isPressed && IsModifierUnderAKeyJustPressed(state.Keys, key)) && state.Keys.TrySet(key, isPressed);
    });
}

void TypeText(std::string text) {
    // Text is never refused, but it can wait behind an event that is, which keeps it in order with
    // the keys.
    State().Pending.emplace_back([text = std::move(text)](InputState& state) {
        state.Text += text;
        return true;
    });
}

void SetMouseButton(int button, bool isPressed) {
    State().Pending.emplace_back([=](InputState& state) { return state.MouseButtons.TrySet(button, isPressed); });
}

namespace {

void QueueMouseMove(Vector2 position, std::optional<Vector2> motion) {
    State().Pending.emplace_back([=](InputState& state) {
        // A button must be seen to change where it did change.
        if (!state.MouseButtons.Down.empty() || !state.MouseButtons.Up.empty()) {
            return false;
        }
        // The difference is taken when the move is applied, not when it is queued, so it starts
        // from where the moves before it ended. A motion that is passed in counts even if the
        // position stays the same.
        state.MouseMotion += motion.value_or(position - state.MousePosition);
        state.MousePosition = position;
        state.HasMousePosition = true;
        return true;
    });
}

} // namespace

void MoveMouse(Vector2 position) {
    QueueMouseMove(position, std::nullopt);
}

void MoveMouse(Vector2 position, Vector2 motion) {
    QueueMouseMove(position, motion);
}

// Moves the position without adding to MouseMotion, so the mouse axes do not react. Like a mouse
// move, it waits while a button has changed in this frame.
void ShiftMouseByWindow(Vector2 shift) {
    State().Pending.emplace_back([=](InputState& state) {
        if (!state.MouseButtons.Down.empty() || !state.MouseButtons.Up.empty()) {
            return false;
        }
        if (state.HasMousePosition) {
            state.MouseShiftByWindow += shift;
            state.MousePosition += shift;
        }
        return true;
    });
}

void Scroll(Vector2 notches) {
    State().Pending.emplace_back([=](InputState& state) {
        state.Scroll += notches;
        return true;
    });
}

void SetTouch(int fingerId, Vector2 position, TouchPhase phase) {
    // The delta is left at zero here, as TryApplyTouch works it out from the finger's last
    // position.
    const Touch change{fingerId, position, Vector2::Zero, phase};
    State().Pending.emplace_back([=](InputState& state) { return TryApplyTouch(state.Touches, change); });
}

// This is queued too, so presses that came before it are applied first and then canceled with the
// rest.
void ReleaseAll() {
    State().Pending.emplace_back([](InputState& state) {
        state.Keys.CancelAll();
        state.MouseButtons.CancelAll();
        for (Touch& touch : state.Touches) {
            // A touch that has already ended keeps its phase; the others show Canceled until the
            // next BeginFrame removes them.
            touch.Phase = HasEnded(touch) ? touch.Phase : TouchPhase::Canceled;
        }
        return true;
    });
}

// True after BeginFrame when events were held back, which then need another frame.
bool IsPending() {
    return !State().Pending.empty();
}

void BeginFrame() {
    InputState& state = State();
    state.Keys.BeginFrame();
    state.MouseButtons.BeginFrame();
    state.Text.clear();
    state.MouseMotion = Vector2::Zero;
    state.Scroll = Vector2::Zero;
    // Ended touches must go before the loop below, which would otherwise turn them into stationary
    // ones that stay.
    std::erase_if(state.Touches, HasEnded);
    for (Touch& touch : state.Touches) {
        touch.Phase = TouchPhase::Stationary;
        touch.DeltaPosition = Vector2::Zero;
    }

    // For a queued press, release and mouse move, the first frame applies the press, the second
    // the release and the third the move. An event leaves the queue only once it has been applied.
    while (!state.Pending.empty() && state.Pending.front()(state)) {
        state.Pending.pop_front();
    }
}

} // namespace InputFeed

} // namespace Kelvo
