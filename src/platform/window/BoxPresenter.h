#pragma once

#include "platform/render/gl/Device.h"
#include "platform/window/GlxDriver.h"

#include <memory>

namespace Kelvo {

/// Shows the window one box of the picture drawn for it, where the window system can show a part: what lies outside
/// the box stays as the window last showed it. A driver that draws in software copies the whole window to the display
/// at each swap, which costs a frame in which only a flash changed as much as one in which all changed.
class BoxPresenter {
public:
    /// For the context current on this thread, through `driver`; none where the driver has no such call.
    static std::unique_ptr<BoxPresenter> OfCurrentContext(const GlxDriver& driver);

    explicit BoxPresenter(const GlxDriver& driver) : _driver(driver) {}

    /// Shows `box` of the picture drawn for the window at `width` by `height`, in pixels from the bottom left. Shows
    /// nothing where the window system has the window at another size by now, as the user may have given it before the
    /// program heard of it: the box would lie elsewhere on it, or beyond it, which the window system refuses.
    bool Show(const Gl::Viewport& box, int width, int height) const;

private:
    GlxDriver _driver;
};

} // namespace Kelvo
