#pragma once

#include "kit/Kit.h"

/// The surface that the program draws on, in pixels. It is 1280 by 720 until a window says otherwise.
namespace Kelvo::Screen {

int GetWidth();
int GetHeight();
void SetSize(int width, int height);
Event<>& Resized();

/// 0 when unknown.
float GetDpi();
void SetDpi(float dotsPerInch);

/// A wish that the window carries out.
bool IsFullScreen();
void SetFullScreen(bool isFullScreen);

} // namespace Kelvo::Screen
