#pragma once

union SDL_Event;
struct SDL_Window;

namespace Kelvo {

/// Passes an event of the desktop on to the platform's input or to the application.
void DeliverWindowEvent(const SDL_Event& event, SDL_Window& window);

} // namespace Kelvo
