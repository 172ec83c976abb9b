#include "platform/window/GlxDriver.h"

#include "kit/Global.h"

#include <limits>

#include <dlfcn.h>

namespace Kelvo {
namespace {

/// GLX's names of the size of a drawable.
constexpr int WidthOfDrawable = 0x801D;
constexpr int HeightOfDrawable = 0x801E;

struct DriverInUse {
    GlxDriver::Adapter Adapter = nullptr;
};

} // namespace

void* FindLoadedEntry(void* library, const char* name) {
    return dlsym(library, name);
}

GlxDriver GlxDriver::Loaded() {
    GlxDriver driver;
    // Only a window library that made its context through GLX has loaded GLX; asked of another, as one that made it
    // through EGL, the names below could give the entries of other calls.
    void* glx = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!glx) {
        return driver;
    }
    FindLoadedEntry(glx, "glXGetCurrentContext", driver.GetCurrentContext);
    FindLoadedEntry(glx, "glXGetCurrentDisplay", driver.GetCurrentDisplay);
    FindLoadedEntry(glx, "glXGetCurrentDrawable", driver.GetCurrentDrawable);
    FindLoadedEntry(glx, "glXQueryContext", driver.QueryContext);
    FindLoadedEntry(glx, "glXQueryExtensionsString", driver.QueryExtensionsString);
    FindLoadedEntry(glx, "glXQueryDrawable", driver.QueryDrawable);
    FindLoadedEntry(glx, "glXCopySubBufferMESA", driver.CopySubBufferMESA);
    // The library stays loaded as long as the window library that loaded it.
    dlclose(glx);
    return driver;
}

GlxDriver GlxDriver::Current() {
    const Adapter adapter = Kit::Global<DriverInUse>().Adapter;
    return adapter ? adapter(Loaded()) : Loaded();
}

void GlxDriver::Use(Adapter adapter) {
    Kit::Global<DriverInUse>().Adapter = adapter;
}

bool GlxDriver::HasContextCalls() const {
    return GetCurrentContext && GetCurrentDisplay && GetCurrentDrawable && QueryContext && QueryExtensionsString &&
           QueryDrawable;
}

std::optional<GlxDriver::Size> GlxDriver::GetDrawableSize() const {
    if (!HasContextCalls() || !GetCurrentContext()) {
        return std::nullopt;
    }
    void* const display = GetCurrentDisplay();
    const unsigned long drawable = GetCurrentDrawable();
    if (!display || drawable == 0) {
        return std::nullopt;
    }
    unsigned int width = 0;
    unsigned int height = 0;
    QueryDrawable(display, drawable, WidthOfDrawable, &width);
    QueryDrawable(display, drawable, HeightOfDrawable, &height);
    constexpr unsigned int Largest = std::numeric_limits<int>::max();
    if (width == 0 || height == 0 || width > Largest || height > Largest) {
        return std::nullopt;
    }
    return Size{static_cast<int>(width), static_cast<int>(height)};
}

} // namespace Kelvo
