#pragma once

#include <memory>
#include <utility>

#include "platform/render/textures/Image.h"

namespace Testing {

/// The program's window as the display shows it, read back from the window system, and what other windows and the
/// user do to it there. For a window of this process on a `VirtualScreen`: the one that the drawing draws on, or else
/// the one window of the screen.
class DisplayedWindow {
public:
    DisplayedWindow();
    ~DisplayedWindow();
    DisplayedWindow(const DisplayedWindow&) = delete;
    DisplayedWindow& operator=(const DisplayedWindow&) = delete;

    /// What the display shows of the window now, whole, with its rows from the bottom as a picture of the frame
    /// buffer has them. All that the window was shown before is on the display by then.
    Kelvo::Image ReadShown();

    /// Another window comes over the part of the window given in pixels from its top left, or goes away again,
    /// which leaves that part to be drawn again.
    void Cover(int x, int y, int width, int height);
    void Uncover();
    /// Something else draws over a part of the window, and the window system tells the window that the part must be
    /// drawn again.
    void Spoil(int x, int y, int width, int height);
    /// The focus goes to another window, beside the program's, or comes back to the program's.
    void MoveFocus(bool toTheOther);
    /// The user gives the window a new size on the desktop, as by dragging its border.
    void Resize(int width, int height);
    /// The size that the window system has the window at, and the screen's, in pixels.
    std::pair<int, int> GetSize();
    std::pair<int, int> GetScreenSize();
    /// The screen takes another size, as when the user chooses another resolution of the monitor. The virtual screen
    /// can only take one no larger than the one it started with.
    void ResizeScreen(int width, int height);
    /// The user moves the pointer to a point of the window, in pixels from its top left.
    void PointAt(int x, int y);
    /// The window takes a new size and its own again before the program hears of either.
    void ResizeAndBack(int width, int height);
    /// The window goes from the screen, as when minimized, and comes back, as when restored. It cannot be read
    /// meanwhile.
    void Hide();
    void ShowAgain();
    /// The window is moved until half of it lies beyond the screen's bottom right corner, and back to its place. It
    /// cannot be read meanwhile.
    void PutPartlyOff();
    void PutBack();

private:
    struct Connection;
    std::unique_ptr<Connection> _connection;
};

} // namespace Testing
