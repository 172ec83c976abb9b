#pragma once

#include <string>

#include <sys/types.h>

namespace Testing {

/// A virtual screen of its own for the windows that this process and the programs it runs open from now on, which
/// take it through DISPLAY and XAUTHORITY. The screen ends with the object.
class VirtualScreen {
public:
    /// A size in pixels, WIDTHxHEIGHT. With `hasAWindowManager`, a small window manager runs on the screen from the
    /// start, which frames each window, gives it the full screen when asked and tells so on the screen.
    explicit VirtualScreen(const std::string& size = "800x600", bool hasAWindowManager = false);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

private:
    pid_t _wrapper = 0;
    /// The writing end of the pipe whose reading end holds the screen open.
    int _hold = -1;
};

/// The base of a fixture whose window the window library draws on a virtual screen of the process's own, through the
/// X window system, with a window manager or without. The screen is made for the first such fixture and outlives each
/// window, which is freed only after its test: a test program runs each test in a process of its own.
class OnAVirtualScreen {
protected:
    explicit OnAVirtualScreen(const std::string& size, bool hasAWindowManager = false);
    ~OnAVirtualScreen();
};

} // namespace Testing
