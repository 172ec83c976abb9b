#pragma once

#include "platform/window/GlxDriver.h"

#include <memory>

struct SDL_Window;

namespace Kelvo {

/// The full screen where no window manager gives it, as on a bare X server: the window library only asks a window
/// manager for it, and without one the window kept its place and size. There the window is laid over the whole of its
/// screen, and put back where and as large as it stood when it leaves the full screen.
class UnmanagedFullScreen {
public:
    /// For the window that the current context of `driver` draws on, through the window system's client library that
    /// the window library loaded; none where there is no such window or library.
    static std::unique_ptr<UnmanagedFullScreen> Of(const GlxDriver& driver, SDL_Window& window);

    UnmanagedFullScreen();
    ~UnmanagedFullScreen();

    /// After the window library was asked for the full screen or back: does what a window manager would, where none
    /// runs that would.
    void Follow(bool isFullScreen);
    /// Once a frame: a window laid over a screen that has since taken another size is laid over it again, as a window
    /// manager does.
    void FollowScreen();

private:
    struct Server;
    std::unique_ptr<Server> _server;
};

} // namespace Kelvo
