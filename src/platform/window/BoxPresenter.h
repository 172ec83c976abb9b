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

    /// Shows `box` of the picture drawn for the window at `width` by `height`, in pixels from the bottom left. Shows
    /// nothing where the window system has the window at another size by now, as the user may have given it before the
    /// program heard of it: the box would lie elsewhere on it, or beyond it, which the window system refuses.
    bool Show(const Gl::Viewport& box, int width, int height) const;

private:
    using GetDisplay = void* (*)();
    using GetDrawable = unsigned long (*)();
    using CopyPart = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    using QueryDrawable = void (*)(void* display, unsigned long drawable, int attribute, unsigned int* value);

    GetDisplay _getDisplay = nullptr;
    GetDrawable _getDrawable = nullptr;
    CopyPart _copyPart = nullptr;
    QueryDrawable _queryDrawable = nullptr;
};

} // namespace Kelvo
