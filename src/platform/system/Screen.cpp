/*
 * Holds the size, density and full-screen wish in one global state, and raises an event when the
 * size changes.
 */
#include "platform/system/Screen.h"

namespace Kelvo::Screen {
namespace {

struct ScreenState {
    int Width = 1280;
    int Height = 720;
    float Dpi = 0;
    bool IsFullScreen = false;
    Event<> Resized;
};

ScreenState& State() {
    return Global<ScreenState>();
}

} // namespace

int GetWidth() {
    return State().Width;
}

int GetHeight() {
    return State().Height;
}

void SetSize(int width, int height) {
    // Sizes that are not positive, and the present size, are ignored without an event.
    if (width <= 0 || height <= 0 || (width == GetWidth() && height == GetHeight())) {
        return;
    }
    State().Width = width;
    State().Height = height;
    // Raised once both sides are stored, so that a listener never reads a new width with an old
    // height.
    State().Resized();
}

Event<>& Resized() {
    return State().Resized;
}

float GetDpi() {
    return State().Dpi;
}

void SetDpi(float dotsPerInch) {
    State().Dpi = dotsPerInch;
}

bool IsFullScreen() {
    return State().IsFullScreen;
}

void SetFullScreen(bool isFullScreen) {
    State().IsFullScreen = isFullScreen;
}

} // namespace Kelvo::Screen
