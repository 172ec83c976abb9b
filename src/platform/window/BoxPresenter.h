#pragma once

#include "platform/render/gl/Device.h"

#include <memory>

namespace Kelvo {

/// Shows the window one box of the picture drawn for it, where the window system can show a part: what lies outside
/// the box stays as the window last showed it. A driver that draws in software copies the whole window to the display
/// at each swap, which costs a frame in which only a flash changed as much as one in which all changed.
class BoxPresenter {
public:
    /// For the context current on this thread; none where its window system has no such call.
    static std::unique_ptr<BoxPresenter> OfCurrentContext();

    /// Shows `box` of the picture drawn for the window, in pixels from the bottom left.
    void Show(const Gl::Viewport& box) const;

private:
    using GetDisplay = void* (*)();
    using GetDrawable = unsigned long (*)();
    using CopyPart = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);

    GetDisplay _getDisplay = nullptr;
    GetDrawable _getDrawable = nullptr;
    CopyPart _copyPart = nullptr;
};

} // namespace Kelvo
