#include "platform/window/UnmanagedFullScreen.h"

#include "platform/window/WindowLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <optional>
#include <span>

namespace Kelvo {
namespace {

/// The window system's names of a property's type of atoms, and of a call that succeeded.
constexpr unsigned long AtomType = 4;
constexpr int Succeeded = 0;

} // namespace

/// The calls of the window system's client library, and the window on its server.
struct UnmanagedFullScreen::Server {
    using Id = unsigned long;

    Id (*InternAtom)(void* display, const char* name, int onlyIfExists) = nullptr;
    int (*GetWindowProperty)(void* display, Id window, Id property, long offset, long length, int remove, Id type,
                             Id* typeGiven, int* format, unsigned long* count, unsigned long* left,
                             unsigned char** data) = nullptr;
    int (*Free)(void* data) = nullptr;
    int (*GetGeometry)(void* display, Id drawable, Id* root, int* x, int* y, unsigned int* width, unsigned int* height,
                       unsigned int* border, unsigned int* depth) = nullptr;
    int (*TranslateCoordinates)(void* display, Id from, Id to, int x, int y, int* toX, int* toY, Id* child) = nullptr;
    int (*MoveResizeWindow)(void* display, Id window, int x, int y, unsigned int width, unsigned int height) = nullptr;
    int (*RaiseWindow)(void* display, Id window) = nullptr;
    int (*Flush)(void* display) = nullptr;

    SDL_Window* Sdl = nullptr;
    void* Connection = nullptr;
    Id Drawn = 0;
    /// Where and how large the window stood before it was laid over the screen, and the screen it was laid over.
    std::optional<SDL_Rect> Place;
    SDL_Rect LaidOver{};

    /// The size of a window of the server, or of the screen for its root window, and the screen's root.
    SDL_Rect SizeOf(Id window, Id* root = nullptr) const {
        Id itsRoot = 0;
        int x = 0;
        int y = 0;
        unsigned int width = 0;
        unsigned int height = 0;
        unsigned int border = 0;
        unsigned int depth = 0;
        GetGeometry(Connection, window, &itsRoot, &x, &y, &width, &height, &border, &depth);
        if (root) {
            *root = itsRoot;
        }
        return {x, y, static_cast<int>(width), static_cast<int>(height)};
    }

    Id RootOfTheWindow() const {
        Id root = 0;
        SizeOf(Drawn, &root);
        return root;
    }

    /// Whether a window manager runs that gives windows the full screen, as such a manager tells on the root window.
    bool IsGivenByAManager() const {
        const Id supported = InternAtom(Connection, "_NET_SUPPORTED", 0);
        const Id fullScreen = InternAtom(Connection, "_NET_WM_STATE_FULLSCREEN", 0);
        Id type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        if (GetWindowProperty(Connection, RootOfTheWindow(), supported, 0, 4096, 0, AtomType, &type, &format, &count,
                              &left, &data) != Succeeded ||
            !data) {
            return false;
        }
        // The library gives a property of 32-bit items as an array of longs.
        const std::span<const Id> atoms(reinterpret_cast<const Id*>(data), count);
        const bool isGiven = format == 32 && std::ranges::find(atoms, fullScreen) != atoms.end();
        Free(data);
        return isGiven;
    }

    SDL_Rect StandsAt() const {
        Id root = 0;
        SDL_Rect place = SizeOf(Drawn, &root);
        Id child = 0;
        TranslateCoordinates(Connection, Drawn, root, 0, 0, &place.x, &place.y, &child);
        return place;
    }

    /// The screen that the window lies on, as the window library knows it, within the screen's size on the server now,
    /// which the library may not have heard of yet.
    std::optional<SDL_Rect> ScreenOfTheWindow() const {
        const WindowLibrary& sdl = WindowLibrary::Loaded();
        SDL_Rect screen{};
        if (sdl.SDL_GetDisplayBounds(sdl.SDL_GetWindowDisplayIndex(Sdl), &screen) != 0) {
            return std::nullopt;
        }
        const SDL_Rect all = SizeOf(RootOfTheWindow());
        screen.w = std::min(screen.w, all.w - screen.x);
        screen.h = std::min(screen.h, all.h - screen.y);
        if (screen.w <= 0 || screen.h <= 0) {
            return std::nullopt;
        }
        return screen;
    }

    void PutAt(const SDL_Rect& place) const {
        MoveResizeWindow(Connection, Drawn, place.x, place.y, static_cast<unsigned int>(place.w),
                         static_cast<unsigned int>(place.h));
        RaiseWindow(Connection, Drawn);
        Flush(Connection);
    }
};

UnmanagedFullScreen::UnmanagedFullScreen() : _server(std::make_unique<Server>()) {}

UnmanagedFullScreen::~UnmanagedFullScreen() = default;

std::unique_ptr<UnmanagedFullScreen> UnmanagedFullScreen::Of(const GlxDriver& driver, SDL_Window& window) {
    if (!driver.HasContextCalls() || !driver.GetCurrentContext()) {
        return nullptr;
    }
    // Loaded by the window library, which made the window through it.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) {
        return nullptr;
    }
    auto fullScreen = std::make_unique<UnmanagedFullScreen>();
    Server& server = *fullScreen->_server;
    const bool isFound =
        FindLoadedEntry(xlib, "XInternAtom", server.InternAtom) &&
        FindLoadedEntry(xlib, "XGetWindowProperty", server.GetWindowProperty) &&
        FindLoadedEntry(xlib, "XFree", server.Free) && FindLoadedEntry(xlib, "XGetGeometry", server.GetGeometry) &&
        FindLoadedEntry(xlib, "XTranslateCoordinates", server.TranslateCoordinates) &&
        FindLoadedEntry(xlib, "XMoveResizeWindow", server.MoveResizeWindow) &&
        FindLoadedEntry(xlib, "XRaiseWindow", server.RaiseWindow) && FindLoadedEntry(xlib, "XFlush", server.Flush);
    // The library stays loaded as long as the window library that loaded it.
    dlclose(xlib);
    server.Sdl = &window;
    server.Connection = driver.GetCurrentDisplay();
    server.Drawn = driver.GetCurrentDrawable();
    if (!isFound || !server.Connection || server.Drawn == 0) {
        return nullptr;
    }
    return fullScreen;
}

void UnmanagedFullScreen::Follow(bool isFullScreen) {
    Server& server = *_server;
    if (!isFullScreen) {
        if (const std::optional<SDL_Rect> place = std::exchange(server.Place, std::nullopt)) {
            server.PutAt(*place);
        }
        return;
    }
    if (server.Place || server.IsGivenByAManager()) {
        return;
    }
    if (const std::optional<SDL_Rect> screen = server.ScreenOfTheWindow()) {
        server.Place = server.StandsAt();
        server.LaidOver = *screen;
        server.PutAt(*screen);
    }
}

void UnmanagedFullScreen::FollowScreen() {
    Server& server = *_server;
    if (!server.Place) {
        return;
    }
    const std::optional<SDL_Rect> screen = server.ScreenOfTheWindow();
    if (screen && !SDL_RectEquals(&*screen, &server.LaidOver)) {
        server.LaidOver = *screen;
        server.PutAt(*screen);
    }
}

} // namespace Kelvo
