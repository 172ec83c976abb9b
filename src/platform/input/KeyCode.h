#pragma once

#include "kit/Kit.h"

namespace Kelvo {

// clang-format off
/// A key or a game-pad button. Letters, digits and function keys are each numbered in a row.
ENUM(KeyCode, None,
     Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
     UpArrow, DownArrow, LeftArrow, RightArrow,
     LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand,
     A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
     Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
     F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
     Minus, Equals, Comma, Period, Slash, BackQuote, KeypadEnter, KeypadPlus, KeypadMinus,
     JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3,
     Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9);
// clang-format on

} // namespace Kelvo
