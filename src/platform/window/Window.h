#pragma once

#include "kit/Kit.h"
#include "platform/window/GlxDriver.h"
#include "platform/window/WindowEvents.h"

#include <chrono>

struct SDL_Window;

namespace Kelvo {

class BoxPresenter;
class FrameRenderer;
class UnmanagedFullScreen;

struct WindowOptions {
    std::string Title = "Quintor";
    int Width = 1280;
    int Height = 720;
    /// Draws real pixels without a display, for tests and screenshots.
    bool IsOffscreen = false;
};

/// The program's one window. While it is open, the loop's cameras draw and `Screen` has its size in pixels.
class Window : public Object {
    PLAIN_OBJECT(Window, Object)

public:
    Window();
    ~Window() override;

    /// Throws `NotSupportedException`, with advice for the user, when there is no display or no OpenGL ES 3.
    void Init(const WindowOptions& options = {});

    /// One frame in real time: input, the loop, the picture, and the wait that the frame rate calls for.
    /// Call it until `Application::IsQuitRequested()`.
    void RunFrame();

    /// The first and the last part of `RunFrame`, for a caller with a clock of its own.
    void PumpEvents();
    void Present();

    void SetTitle(const std::string& title);
    /// A new size in pixels, as the user gives it by dragging the window's border. `Screen` has it once the window
    /// system gives it: at once where no window manager has a say, as offscreen or on a bare X server.
    void Resize(int width, int height);

    /// An offscreen window is seen only through its pictures, so it may draw a frame only when a picture of it is
    /// taken, from the scene as it then stands: a test that plays thousands of frames between two pictures spends
    /// most of its time drawing frames that nobody sees. What the overlay draws of a skipped frame is not drawn.
    void SetDrawsOnlyWhenCaptured(bool isOnlyWhenCaptured);

private:
    using Clock = std::chrono::steady_clock;

    void Open(const WindowOptions& options);
    void Draw();
    void FollowSize();
    void ApplyWishes();
    void WaitForNextFrame() const;

    bool _hasVideo = false;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::unique_ptr<FrameRenderer> _renderer;
    /// Without calls where the context is not GLX's.
    GlxDriver _driver;
    /// None where the window system shows only whole frames.
    std::unique_ptr<BoxPresenter> _boxPresenter;
    /// None where the window system is not X's.
    std::unique_ptr<UnmanagedFullScreen> _unmanagedFullScreen;
    Clock::time_point _frameStart = Clock::now();
    bool _isFullScreen = false;
    int _swapInterval = -1;
    bool _isOffscreen = false;
    bool _drawsOnlyWhenCaptured = false;
    DesktopPlace _desktopPlace;
};

} // namespace Kelvo
