#pragma once

#include "platform/math/Vector.h"

#include <optional>

union SDL_Event;
struct SDL_Window;

namespace Kelvo {

/// Where the window system last said the window's corner lies on the desktop, and how far its last word on the pointer
/// has gone stale since. It tells of the pointer in the window's points, and of no move when the window moves under a
/// resting pointer, which then lies elsewhere in the window all the same.
struct DesktopPlace {
    std::optional<Vector2> WindowCorner;
    Vector2 PointerStaleBy;
};

/// Passes an event of the desktop on to the platform's input or to the application.
void DeliverWindowEvent(const SDL_Event& event, SDL_Window& window, DesktopPlace& place);

} // namespace Kelvo
