#include "platform/window/Window.h"

#include "platform/input/Input.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/pipeline/FrameRenderer.h"
#include "platform/scene/Loop.h"
#include "platform/system/Application.h"
#include "platform/system/QuitSignals.h"
#include "platform/system/Screen.h"
#include "platform/system/SystemInfo.h"
#include "platform/window/BoxPresenter.h"
#include "platform/window/UnmanagedFullScreen.h"
#include "platform/window/WindowEvents.h"
#include "platform/window/WindowLibrary.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace Kelvo {
namespace {

const WindowLibrary& Sdl() {
    return WindowLibrary::Loaded();
}

constexpr int MinimumWidth = 320;
constexpr int MinimumHeight = 240;

/// Holds where the driver does not wait for the display, as software drivers and minimized windows do not.
constexpr int FallbackFrameRate = 60;

[[noreturn]] void FailToOpen(std::string_view reason) {
    throw NotSupportedException("Cannot open a window: {0}. Use --headless to run without a display.", reason);
}

/// SDL falls back on a driver that shows nothing, which would leave the user waiting for a window.
bool IsInvisibleByAccident() {
    const std::string_view driver = Sdl().SDL_GetCurrentVideoDriver();
    return (driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
           !Sdl().SDL_GetHint(SDL_HINT_VIDEODRIVER);
}

/// The size asked for where the display's usable area holds it; otherwise that whole area, in the display's own shape,
/// so that the window lies whole on a smaller screen and the lab is drawn over all of it, where a window of the shape
/// asked for left bands of the screen empty above and below a 4:3 screen.
std::pair<int, int> FitToDisplay(int width, int height) {
    SDL_Rect usable{};
    if (Sdl().SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return {width, height};
    }
    if (width <= usable.w && height <= usable.h) {
        return {width, height};
    }
    return {std::max(MinimumWidth, usable.w), std::max(MinimumHeight, usable.h)};
}

/// Whether the window may no longer show what it was last shown, as when it was uncovered, grew or came back from a
/// minimized state: the window system tells of it, and the next frame is shown whole. Moves, the pointer coming or
/// going and the focus leave its pixels as they were.
bool MaySpoilThePicture(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_LEAVE:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_TAKE_FOCUS:
    case SDL_WINDOWEVENT_HIT_TEST:
        return false;
    default:
        return true;
    }
}

int RefreshRateOf(SDL_Window* window) {
    SDL_DisplayMode mode{};
    Sdl().SDL_GetCurrentDisplayMode(Sdl().SDL_GetWindowDisplayIndex(window), &mode);
    return std::max(mode.refresh_rate, FallbackFrameRate);
}

} // namespace

Window::Window() = default;

Window::~Window() {
    _unmanagedFullScreen.reset();
    _boxPresenter.reset();
    _renderer.reset();
    if (_context) {
        Sdl().SDL_GL_DeleteContext(_context);
    }
    if (_window) {
        Sdl().SDL_DestroyWindow(_window);
    }
    if (_hasVideo) {
        Sdl().SDL_Quit();
    }
}

void Window::Init(const WindowOptions& options) {
    if (FrameRenderer::Find()) {
        throw InvalidOperationException("A window is open already.");
    }
    _isOffscreen = options.IsOffscreen;
    Open(options);
    _renderer = std::make_unique<FrameRenderer>();
    if (!options.IsOffscreen) {
        _driver = GlxDriver::Current();
        _boxPresenter = BoxPresenter::OfCurrentContext(_driver);
        _unmanagedFullScreen = UnmanagedFullScreen::Of(_driver, *_window);
    }
    // Multisampling more than doubles a software driver's work.
    if (!options.IsOffscreen && SystemInfo::Current().GraphicsDeviceName.starts_with("llvmpipe")) {
        QualitySettings::Current().AntiAliasing = 0;
    }
    FollowSize();
    Loop::Subscribe(Loop::Phase::Render, {this, &Window::Draw});
    _frameStart = Clock::now();
}

void Window::Open(const WindowOptions& options) {
    Sdl().SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    Sdl().SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (options.IsOffscreen) {
        Sdl().SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    // The requests to stop are the program's own from its first step (QuitSignals), which takes those that ask a window
    // to close as a close: the window library's handlers would come only once the window opens, and end in it.
    Sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    _hasVideo = true;
    if (Sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || IsInvisibleByAccident()) {
        FailToOpen("there is no usable display");
    }
    // A library that takes a request to stop all the same goes on with the call that the signal interrupts.
    QuitSignals::RestartInterruptedCalls();
    if (!options.IsOffscreen) {
        Sdl().SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    Sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    Sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    Sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    Sdl().SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        Sdl().SDL_GL_SetAttribute(channel, 8);
    }
    // Drawn offscreen, the window keeps the size asked for: there is no screen for it to lie on.
    const auto [width, height] =
        options.IsOffscreen ? std::pair{options.Width, options.Height} : FitToDisplay(options.Width, options.Height);
    _window = Sdl().SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    _context = _window ? Sdl().SDL_GL_CreateContext(_window) : nullptr;
    if (!_context) {
        FailToOpen(Format("OpenGL ES 3 is not available ({0})", Sdl().SDL_GetError()));
    }
    if (!options.IsOffscreen) {
        Sdl().SDL_SetWindowMinimumSize(_window, MinimumWidth, MinimumHeight);
    }
    int x = 0;
    int y = 0;
    Sdl().SDL_GetWindowPosition(_window, &x, &y);
    _desktopPlace.WindowCorner = Vector2{static_cast<float>(x), static_cast<float>(y)};
}

void Window::RunFrame() {
    const Clock::time_point previous = std::exchange(_frameStart, Clock::now());
    PumpEvents();
    Loop::RunFrame(std::chrono::duration<double>(_frameStart - previous).count());
    Present();
    WaitForNextFrame();
}

void Window::PumpEvents() {
    ApplyWishes();
    Sdl().SDL_PumpEvents();
    FollowSize();
    for (SDL_Event event; Sdl().SDL_PollEvent(&event) != 0;) {
        if (event.type == SDL_WINDOWEVENT && MaySpoilThePicture(event.window)) {
            _renderer->ShowAgain();
        }
        DeliverWindowEvent(event, *_window, _desktopPlace);
    }
}

void Window::Present() {
    // The window keeps what it was last shown until something on it changes, and then all but the box that changed.
    const std::optional<Gl::Viewport> shown = _renderer->CopyToWindow(_boxPresenter != nullptr);
    if (!shown) {
        return;
    }
    const int width = Screen::GetWidth();
    const int height = Screen::GetHeight();
    if (!_boxPresenter || (shown->Width == width && shown->Height == height)) {
        Sdl().SDL_GL_SwapWindow(_window);
    } else if (!_boxPresenter->Show(*shown, width, height)) {
        // The window has a size that the frame was not drawn for: it is shown whole, and again when the program
        // follows the size.
        Sdl().SDL_GL_SwapWindow(_window);
        _renderer->ShowAgain();
    }
}

void Window::SetTitle(const std::string& title) {
    Sdl().SDL_SetWindowTitle(_window, title.c_str());
}

void Window::SetDrawsOnlyWhenCaptured(bool isOnlyWhenCaptured) {
    if (isOnlyWhenCaptured && !_isOffscreen) {
        throw InvalidOperationException("Only an offscreen window may leave its frames undrawn.");
    }
    _drawsOnlyWhenCaptured = isOnlyWhenCaptured;
}

void Window::Draw() {
    _renderer->BeginFrame();
    if (_drawsOnlyWhenCaptured) {
        _renderer->SkipFrame();
    } else if ((Sdl().SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) == 0) {
        _renderer->DrawCameras();
    }
}

void Window::Resize(int width, int height) {
    Sdl().SDL_SetWindowSize(_window, width, height);
    FollowSize();
}

void Window::FollowSize() {
    // The window library tells the size that it asked the window system for, which the window system need not give:
    // without a window manager, a window asked to fill the screen keeps its size, and the library's word for it stays
    // the screen's after the window is asked back. The driver draws at the size that the window system has.
    int width = 0;
    int height = 0;
    if (const std::optional<GlxDriver::Size> real = _driver.GetDrawableSize()) {
        width = real->Width;
        height = real->Height;
    } else {
        Sdl().SDL_GL_GetDrawableSize(_window, &width, &height);
    }
    if (width == Screen::GetWidth() && height == Screen::GetHeight() && Screen::GetDpi() > 0) {
        return;
    }
    // The window may have taken the size with no word of the window system's that would spoil the picture.
    if (_renderer && (width != Screen::GetWidth() || height != Screen::GetHeight())) {
        _renderer->ShowAgain();
    }
    // The picture counts rows from the bottom, and the desktop from the top, where the window keeps its corner: a
    // pointer resting over the window lies as many rows higher in the picture as the window grew. The window system
    // tells of no move, for there was none, and the next event that tells where the pointer is would read as one.
    if (Screen::GetHeight() > 0) {
        InputFeed::ShiftMouseByWindow({0, static_cast<float>(height - Screen::GetHeight())});
    }
    float dotsPerInch = 0;
    Sdl().SDL_GetDisplayDPI(Sdl().SDL_GetWindowDisplayIndex(_window), &dotsPerInch, nullptr, nullptr);
    Screen::SetDpi(dotsPerInch);
    Screen::SetSize(width, height);
}

void Window::ApplyWishes() {
    if (_isFullScreen != Screen::IsFullScreen()) {
        _isFullScreen = Screen::IsFullScreen();
        Sdl().SDL_SetWindowFullscreen(_window, _isFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (_unmanagedFullScreen) {
            _unmanagedFullScreen->Follow(_isFullScreen);
        }
    }
    if (_unmanagedFullScreen) {
        _unmanagedFullScreen->FollowScreen();
    }
    if (_swapInterval != QualitySettings::Current().VSyncCount) {
        _swapInterval = QualitySettings::Current().VSyncCount;
        Sdl().SDL_GL_SetSwapInterval(_swapInterval);
    }
    const CursorLockMode lock = Input::GetCursorLockMode();
    Sdl().SDL_ShowCursor(Input::IsCursorDrawn() ? SDL_ENABLE : SDL_DISABLE);
    Sdl().SDL_SetRelativeMouseMode(lock == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    Sdl().SDL_SetWindowMouseGrab(_window, lock == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
}

void Window::WaitForNextFrame() const {
    // A little over the display's rate, so that this never competes with a driver that does wait.
    const int wanted = Application::GetTargetFrameRate();
    const double rate = wanted > 0 ? wanted : RefreshRateOf(_window) * 1.1;
    std::this_thread::sleep_until(_frameStart + std::chrono::duration<double>(1 / rate));
}

} // namespace Kelvo
