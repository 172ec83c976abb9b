#pragma once

#include "platform/input/KeyCode.h"
#include "platform/math/Vector.h"

namespace Kelvo {

ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled);
ENUM(CursorLockMode, None, Locked, Confined);

struct Touch {
    int FingerId = 0;
    Vector2 Position;
    Vector2 DeltaPosition;
    TouchPhase Phase = TouchPhase::Began;
};

/// Keyboard, mouse and touches as they stand in this frame. Positions are pixels from the bottom left.
/// "Down" and "up" are true for the one frame in which the change arrives.
namespace Input {

bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
/// True for `GetKeyDown`, and again each time that the held key repeats.
bool GetKeyTyped(KeyCode key);
/// Keys and mouse buttons alike.
bool IsAnyKeyHeld();
bool IsAnyKeyDown();
/// The text typed in this frame, without control characters.
const std::string& GetInputString();

/// Buttons are 0 left, 1 right, 2 middle.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
/// Whether the button went up in this frame without the learner letting go of it: the window lost the focus or
/// closed with it held. What it pressed or dragged ends, as a finger whose touch is cancelled ends.
bool GetMouseButtonCanceled(int button);
/// Whether the learner let go of the button in this frame: a release that may click what it was pressed on.
bool GetMouseButtonReleased(int button);
Vector2 GetMousePosition();
/// The window system has told where the pointer is; until it does, `GetMousePosition` reads the corner it starts at.
bool HasMousePosition();
/// How far the pointer's pixel has changed since the start while the pointer itself rested: the window changed its
/// shape or place under it, and the same place of the desktop lies elsewhere in the picture. No move of the learner's.
/// A sum, not a frame's change, so that a reader who skips frames still tells every shift from a move.
Vector2 GetMouseShiftByWindowSoFar();
/// In notches of the wheel; y is positive away from the user.
Vector2 GetMouseScrollDelta();

/// "Mouse X" and "Mouse Y" (0.1 a pixel), "Mouse ScrollWheel" (0.1 a notch), and "Horizontal" and
/// "Vertical" (-1 to 1, from the arrows and W A S D). Any other name is refused.
float GetAxis(std::string_view name);

/// A finger stays in the list for the frame in which it ends.
const std::vector<Touch>& GetTouches();
int GetTouchCount();
Touch GetTouch(int index);

/// Wishes that the window carries out.
bool IsCursorVisible();
void SetCursorVisible(bool isVisible);
/// While the keys choose, the pointer that rests where the learner left it is not drawn: over the keys' choice or its
/// label it hides what lies under it, and reads as a choice of its own. It is drawn again once the pointer has the say.
void SetCursorHiddenForTheKeys(bool isHidden);
/// While the scene draws a pointer of its own that the mouse steers, such as a crosshair, the clicks go where that one
/// lies: the window system's pointer, which moves otherwise, would be aimed with and miss.
void SetCursorDrawnByTheScene(bool isDrawnByTheScene);
bool IsCursorDrawnByTheScene();
/// Whether the window draws the pointer: visible, not hidden while the keys choose, and not drawn by the scene.
bool IsCursorDrawn();
CursorLockMode GetCursorLockMode();
void SetCursorLockMode(CursorLockMode mode);
/// Whether the page that embeds a browser build hands every key to the player; a desktop window has all of them.
bool IsKeyboardCaptured();
void SetKeyboardCaptured(bool isCaptured);

} // namespace Input

/// Where the window, or a test, puts input. It shows from the next frame on. A press and a release
/// between two frames are spread over two, so that no click is lost.
namespace InputFeed {

/// Pressing a key that is held repeats it.
void SetKey(KeyCode key, bool isPressed);
void TypeText(std::string text);
void SetMouseButton(int button, bool isPressed);
void MoveMouse(Vector2 position);
/// For a pointer whose motion differs from its change of position, as a locked one's does.
void MoveMouse(Vector2 position, Vector2 motion);
/// The window changed its shape under the resting pointer, whose pixel moves by `shift`: after the events before it,
/// which tell of the window as it was.
void ShiftMouseByWindow(Vector2 shift);
void Scroll(Vector2 notches);
void SetTouch(int fingerId, Vector2 position, TouchPhase phase);
/// Lets go of all keys, buttons and fingers, as when the window loses the focus: each press under way ends without
/// taking effect, the buttons' as cancelled and the fingers' touches as `TouchPhase::Canceled`.
void ReleaseAll();
/// Whether input that was put in waits for a frame still: a change that the frame it was put in for had made already.
bool IsPending();

/// The loop calls this at the start of each frame.
void BeginFrame();

} // namespace InputFeed

} // namespace Kelvo
