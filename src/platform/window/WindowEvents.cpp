#include "platform/window/WindowEvents.h"

#include "platform/input/Input.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "platform/window/WindowLibrary.h"

namespace Kelvo {
namespace {

/// Keys that both sides number in a row.
struct KeyRun {
    SDL_Keycode First;
    KeyCode Code;
    int Length = 1;
};

constexpr KeyRun KeyRuns[] = {
    {SDLK_a, KeyCode::A, 26},
    {SDLK_0, KeyCode::Alpha0, 10},
    {SDLK_F1, KeyCode::F1, 12},
    // The keypad's digits run from 1 to 9, and 0 comes after them.
    {SDLK_KP_1, KeyCode::Keypad1, 9},
    {SDLK_KP_0, KeyCode::Keypad0},
    {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_TAB, KeyCode::Tab},
    {SDLK_RETURN, KeyCode::Return},
    {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_SPACE, KeyCode::Space},
    {SDLK_DELETE, KeyCode::Delete},
    {SDLK_INSERT, KeyCode::Insert},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_LGUI, KeyCode::LeftCommand},
    {SDLK_RGUI, KeyCode::RightCommand},
    {SDLK_MINUS, KeyCode::Minus},
    {SDLK_EQUALS, KeyCode::Equals},
    {SDLK_COMMA, KeyCode::Comma},
    {SDLK_PERIOD, KeyCode::Period},
    {SDLK_SLASH, KeyCode::Slash},
    {SDLK_BACKQUOTE, KeyCode::BackQuote},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus},
};

KeyCode KeyAfter(KeyCode first, int steps) {
    return static_cast<KeyCode>(static_cast<int>(first) + steps);
}

Vector2 GetScreenSize() {
    return {static_cast<float>(Screen::GetWidth()), static_cast<float>(Screen::GetHeight())};
}

/// The desktop counts points downwards, and a point may be several pixels. The window library's two sizes of the window
/// are the size it last asked for, which the window system need not have given, so only their ratio holds.
Vector2 ToPixelOffset(float x, float y, SDL_Window& window) {
    int points = 0;
    int pixels = 0;
    WindowLibrary::Loaded().SDL_GetWindowSize(&window, &points, nullptr);
    WindowLibrary::Loaded().SDL_GL_GetDrawableSize(&window, &pixels, nullptr);
    return Vector2{x, -y} * (static_cast<float>(std::max(pixels, 1)) / static_cast<float>(std::max(points, 1)));
}

Vector2 ToPixel(float x, float y, SDL_Window& window) {
    return ToPixelOffset(x, y, window) + Vector2{0, GetScreenSize().y - 1};
}

void DeliverKey(const SDL_KeyboardEvent& event) {
    const SDL_Keycode key = event.keysym.sym;
    for (const KeyRun& run : KeyRuns) {
        if (key >= run.First && key < run.First + run.Length) {
            InputFeed::SetKey(KeyAfter(run.Code, key - run.First), event.state == SDL_PRESSED);
        }
    }
}

void DeliverMouseButton(const SDL_MouseButtonEvent& event, SDL_Window& window, const DesktopPlace& place) {
    constexpr std::array Buttons{SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    const auto* button = std::ranges::find(Buttons, event.button);
    if (button != Buttons.end()) {
        // A button tells of the pointer where the last move left it, though the window may have moved under it since.
        const Vector2 point = Vector2{static_cast<float>(event.x), static_cast<float>(event.y)} + place.PointerStaleBy;
        InputFeed::MoveMouse(ToPixel(point.x, point.y, window), Vector2::Zero);
        InputFeed::SetMouseButton(static_cast<int>(button - Buttons.begin()), event.state == SDL_PRESSED);
    }
}

/// The window system measures a move of the pointer from where it last told of it in the window: when the window has
/// moved under the resting pointer since, that place is stale by the window's move, which is no move of the pointer's.
/// Views that turn with the mouse's motion would jump by it at the first move after the window moved.
void DeliverMouseMotion(const SDL_MouseMotionEvent& event, SDL_Window& window, DesktopPlace& place) {
    Vector2 motion{static_cast<float>(event.xrel), static_cast<float>(event.yrel)};
    const Vector2 stale = std::exchange(place.PointerStaleBy, Vector2::Zero);
    // A locked pointer's motion is the device's own, whatever the window did.
    if (!WindowLibrary::Loaded().SDL_GetRelativeMouseMode()) {
        motion -= stale;
    }
    InputFeed::MoveMouse(ToPixel(event.x, event.y, window), ToPixelOffset(motion.x, motion.y, window));
}

/// A window moved under a resting pointer brings another place of it under the pointer, without a move.
void FollowWindowMove(const SDL_WindowEvent& event, SDL_Window& window, DesktopPlace& place) {
    const Vector2 corner{static_cast<float>(event.data1), static_cast<float>(event.data2)};
    if (const std::optional<Vector2> was = std::exchange(place.WindowCorner, corner)) {
        const Vector2 shift = *was - corner;
        place.PointerStaleBy += shift;
        InputFeed::ShiftMouseByWindow(ToPixelOffset(shift.x, shift.y, window));
    }
}

void DeliverTouch(const SDL_TouchFingerEvent& event, TouchPhase phase) {
    InputFeed::SetTouch(static_cast<int>(event.fingerId), Vector2::Scale({event.x, 1 - event.y}, GetScreenSize()),
                        phase);
}

void DeliverStateChange(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Application::NotifyFocus(true);
        break;
    // What the learner held as the window lost the focus or closed is let go of without taking effect: the release
    // that follows comes where the learner has gone, or never.
    case SDL_WINDOWEVENT_FOCUS_LOST:
        InputFeed::ReleaseAll();
        Application::NotifyFocus(false);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        InputFeed::ReleaseAll();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        Application::NotifyPause(true);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        Application::NotifyPause(false);
        break;
    default:
        break;
    }
}

} // namespace

void DeliverWindowEvent(const SDL_Event& event, SDL_Window& window, DesktopPlace& place) {
    switch (event.type) {
    case SDL_QUIT:
        InputFeed::ReleaseAll();
        Application::Quit();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_MOVED) {
            FollowWindowMove(event.window, window, place);
        }
        DeliverStateChange(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        DeliverKey(event.key);
        break;
    case SDL_TEXTINPUT:
        InputFeed::TypeText(event.text.text);
        break;
    case SDL_MOUSEMOTION:
        DeliverMouseMotion(event.motion, window, place);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        DeliverMouseButton(event.button, window, place);
        break;
    case SDL_MOUSEWHEEL:
        InputFeed::Scroll({event.wheel.preciseX, event.wheel.preciseY});
        break;
    case SDL_FINGERDOWN:
        DeliverTouch(event.tfinger, TouchPhase::Began);
        break;
    case SDL_FINGERMOTION:
        DeliverTouch(event.tfinger, TouchPhase::Moved);
        break;
    case SDL_FINGERUP:
        DeliverTouch(event.tfinger, TouchPhase::Ended);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        WindowLibrary::Loaded().SDL_GameControllerOpen(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (event.cbutton.button <= SDL_CONTROLLER_BUTTON_Y) {
            InputFeed::SetKey(KeyAfter(KeyCode::JoystickButton0, event.cbutton.button),
                              event.cbutton.state == SDL_PRESSED);
        }
        break;
    default:
        break;
    }
}

} // namespace Kelvo
