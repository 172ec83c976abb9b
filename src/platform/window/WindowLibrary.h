#pragma once

#include <SDL.h>
#include <SDL_image.h>

namespace Kelvo {

/// The entry points of the window library and of the picture library built on it. Linked, the two and the fifty
/// and more libraries that they bring (for X11, Wayland, sound servers and picture formats) cost every start of
/// the program some ten milliseconds to load and relocate before anything else can run; loaded on a thread of
/// their own, they are ready by the time the first window opens or the first picture is decoded.
struct WindowLibrary {
#define KELVO_WINDOW_FUNCTIONS(X)             \
    X(Window, SDL_GetError)                   \
    X(Window, SDL_SetHint)                    \
    X(Window, SDL_SetHintWithPriority)        \
    X(Window, SDL_GetHint)                    \
    X(Window, SDL_InitSubSystem)              \
    X(Window, SDL_Quit)                       \
    X(Window, SDL_GetCurrentVideoDriver)      \
    X(Window, SDL_GetDisplayUsableBounds)     \
    X(Window, SDL_GetDisplayBounds)           \
    X(Window, SDL_GetCurrentDisplayMode)      \
    X(Window, SDL_GetDisplayDPI)              \
    X(Window, SDL_CreateWindow)               \
    X(Window, SDL_DestroyWindow)              \
    X(Window, SDL_GetWindowDisplayIndex)      \
    X(Window, SDL_GetWindowFlags)             \
    X(Window, SDL_GetWindowSize)              \
    X(Window, SDL_GetWindowPosition)          \
    X(Window, SDL_SetWindowTitle)             \
    X(Window, SDL_SetWindowMinimumSize)       \
    X(Window, SDL_SetWindowSize)              \
    X(Window, SDL_SetWindowFullscreen)        \
    X(Window, SDL_SetWindowMouseGrab)         \
    X(Window, SDL_SetRelativeMouseMode)       \
    X(Window, SDL_GetRelativeMouseMode)       \
    X(Window, SDL_ShowCursor)                 \
    X(Window, SDL_GL_SetAttribute)            \
    X(Window, SDL_GL_CreateContext)           \
    X(Window, SDL_GL_DeleteContext)           \
    X(Window, SDL_GL_GetDrawableSize)         \
    X(Window, SDL_GL_SetSwapInterval)         \
    X(Window, SDL_GL_SwapWindow)              \
    X(Window, SDL_PumpEvents)                 \
    X(Window, SDL_PollEvent)                  \
    X(Window, SDL_PushEvent)                  \
    X(Window, SDL_GameControllerOpen)         \
    X(Window, SDL_RWFromConstMem)             \
    X(Window, SDL_RWclose)                    \
    X(Window, SDL_CreateRGBSurfaceWithFormat) \
    X(Window, SDL_ConvertSurfaceFormat)       \
    X(Window, SDL_FreeSurface)                \
    X(Pictures, IMG_Init)                     \
    X(Pictures, IMG_isPNG)                    \
    X(Pictures, IMG_isJPG)                    \
    X(Pictures, IMG_isBMP)                    \
    X(Pictures, IMG_LoadPNG_RW)               \
    X(Pictures, IMG_LoadJPG_RW)               \
    X(Pictures, IMG_LoadBMP_RW)               \
    X(Pictures, IMG_SavePNG_RW)

#define KELVO_WINDOW_POINTER(library, name) decltype(&::name) name = nullptr;
    KELVO_WINDOW_FUNCTIONS(KELVO_WINDOW_POINTER)
#undef KELVO_WINDOW_POINTER

    /// Begins loading the libraries on a thread of its own, for a run that will open a window or decode pictures;
    /// does nothing once a load has begun.
    static void LoadAhead();
    /// The libraries, from any thread: waits for a load begun ahead, or loads them at once when none has begun.
    /// Throws when they cannot be loaded, as the program could not start without them when they were linked.
    static const WindowLibrary& Loaded();
};

} // namespace Kelvo
