#pragma once

#include <optional>

namespace Kelvo {

/// The calls of the GLX driver through which the window library made its context, as the driver answers them: the
/// window asks it what size the window system has the window at, and shows a part of a picture through it where it
/// offers that. A driver is a device: a test may have the window open on one of other answers, made of the loaded one,
/// as one that lacks a call, until the process-wide state is reset.
struct GlxDriver {
    void* (*GetCurrentContext)() = nullptr;
    void* (*GetCurrentDisplay)() = nullptr;
    unsigned long (*GetCurrentDrawable)() = nullptr;
    int (*QueryContext)(void* display, void* context, int attribute, int* value) = nullptr;
    const char* (*QueryExtensionsString)(void* display, int screen) = nullptr;
    void (*QueryDrawable)(void* display, unsigned long drawable, int attribute, unsigned int* value) = nullptr;
    void (*CopySubBufferMESA)(void* display, unsigned long drawable, int x, int y, int width, int height) = nullptr;

    /// The driver that the window library loaded, or one without calls where it loaded none, as a window library that
    /// made its context through EGL, or none yet.
    static GlxDriver Loaded();
    /// The one in use: the loaded one, or what a test made of it.
    static GlxDriver Current();
    using Adapter = GlxDriver (*)(GlxDriver loaded);
    static void Use(Adapter adapter);

    /// Whether the calls that every GLX driver has are there.
    bool HasContextCalls() const;

    struct Size {
        int Width = 0;
        int Height = 0;
    };
    /// The size in pixels that the window system has the drawable of the current context at now, which is the size that
    /// the driver draws the next frame at: none where no GLX context is current.
    std::optional<Size> GetDrawableSize() const;
};

/// The entry `name` of a library that the process has loaded, as the type that `entry` has; whether it is there.
void* FindLoadedEntry(void* library, const char* name);
template <class Entry>
bool FindLoadedEntry(void* library, const char* name, Entry& entry) {
    entry = reinterpret_cast<Entry>(FindLoadedEntry(library, name));
    return entry != nullptr;
}

} // namespace Kelvo
