#include "platform/window/BoxPresenter.h"

#include <algorithm>
#include <string_view>

namespace Kelvo {
namespace {

/// GLX's name of the screen attribute of a context.
constexpr int ScreenOfContext = 0x800C;

/// The word `name` in a list of words parted by spaces.
bool HasWord(std::string_view words, std::string_view name) {
    for (size_t start = 0; start < words.size();) {
        const size_t end = std::min(words.find(' ', start), words.size());
        if (words.substr(start, end - start) == name) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

std::unique_ptr<BoxPresenter> BoxPresenter::OfCurrentContext(const GlxDriver& driver) {
    if (!driver.HasContextCalls() || !driver.CopySubBufferMESA) {
        return nullptr;
    }
    void* const context = driver.GetCurrentContext();
    void* const display = driver.GetCurrentDisplay();
    int screen = 0;
    if (!context || !display || driver.QueryContext(display, context, ScreenOfContext, &screen) != 0) {
        return nullptr;
    }
    // The library exports the call whatever the driver behind it offers.
    const char* extensions = driver.QueryExtensionsString(display, screen);
    if (!extensions || !HasWord(extensions, "GLX_MESA_copy_sub_buffer")) {
        return nullptr;
    }
    return std::make_unique<BoxPresenter>(driver);
}

bool BoxPresenter::Show(const Gl::Viewport& box, int width, int height) const {
    // The driver takes the window's size from the window system as the frame is drawn, which may be one that the
    // program has not heard of yet.
    const std::optional<GlxDriver::Size> shown = _driver.GetDrawableSize();
    if (!shown || shown->Width != width || shown->Height != height) {
        return false;
    }
    // It flushes what was drawn before it, as a swap does.
    _driver.CopySubBufferMESA(_driver.GetCurrentDisplay(), _driver.GetCurrentDrawable(), box.X, box.Y, box.Width,
                              box.Height);
    return true;
}

} // namespace Kelvo
