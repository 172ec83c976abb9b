#include "platform/window/BoxPresenter.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include <dlfcn.h>

namespace Kelvo {
namespace {

/// GLX's name of the screen attribute of a context.
constexpr int ScreenOfContext = 0x800C;
/// GLX's names of the size of a drawable.
constexpr int WidthOfDrawable = 0x801D;
constexpr int HeightOfDrawable = 0x801E;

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

std::unique_ptr<BoxPresenter> BoxPresenter::OfCurrentContext() {
    // Only a window library that made its context through GLX has loaded GLX; asked of another, as one that made it
    // through EGL, the names below could give the entries of other calls.
    void* glx = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!glx) {
        return nullptr;
    }
    using GetContext = void* (*)();
    using QueryContext = int (*)(void* display, void* context, int attribute, int* value);
    using QueryExtensions = const char* (*)(void* display, int screen);
    const auto getContext = reinterpret_cast<GetContext>(dlsym(glx, "glXGetCurrentContext"));
    const auto queryContext = reinterpret_cast<QueryContext>(dlsym(glx, "glXQueryContext"));
    const auto queryExtensions = reinterpret_cast<QueryExtensions>(dlsym(glx, "glXQueryExtensionsString"));
    auto presenter = std::make_unique<BoxPresenter>();
    presenter->_getDisplay = reinterpret_cast<GetDisplay>(dlsym(glx, "glXGetCurrentDisplay"));
    presenter->_getDrawable = reinterpret_cast<GetDrawable>(dlsym(glx, "glXGetCurrentDrawable"));
    presenter->_copyPart = reinterpret_cast<CopyPart>(dlsym(glx, "glXCopySubBufferMESA"));
    presenter->_queryDrawable = reinterpret_cast<QueryDrawable>(dlsym(glx, "glXQueryDrawable"));
    // The library stays loaded as long as the window library that loaded it.
    dlclose(glx);
    if (!getContext || !queryContext || !queryExtensions || !presenter->_getDisplay || !presenter->_getDrawable ||
        !presenter->_copyPart || !presenter->_queryDrawable) {
        return nullptr;
    }
    void* const context = getContext();
    void* const display = presenter->_getDisplay();
    int screen = 0;
    if (!context || !display || queryContext(display, context, ScreenOfContext, &screen) != 0) {
        return nullptr;
    }
    const char* extensions = queryExtensions(display, screen);
    if (!extensions || !HasWord(extensions, "GLX_MESA_copy_sub_buffer")) {
        return nullptr;
    }
    return presenter;
}

bool BoxPresenter::Show(const Gl::Viewport& box, int width, int height) const {
    void* const display = _getDisplay();
    const unsigned long drawable = _getDrawable();
    // The driver takes the window's size from the window system as the frame is drawn, which may be one that the
    // program has not heard of yet.
    unsigned int shownWidth = 0;
    unsigned int shownHeight = 0;
    _queryDrawable(display, drawable, WidthOfDrawable, &shownWidth);
    _queryDrawable(display, drawable, HeightOfDrawable, &shownHeight);
    if (std::cmp_not_equal(shownWidth, width) || std::cmp_not_equal(shownHeight, height)) {
        return false;
    }
    // It flushes what was drawn before it, as a swap does.
    _copyPart(display, drawable, box.X, box.Y, box.Width, box.Height);
    return true;
}

} // namespace Kelvo
