/*
 * Acts on the program's window and reads it back through a second connection to the X server,
 * separate from the one that the program draws with. The constructor finds the window and makes
 * two helper windows, one to cover it and one to take the focus; the other methods send requests
 * about these through the shared Connection. Methods that change something end with XSync, so the
 * server has carried out the change when they return. Reading the pixels or the size first syncs
 * the drawing's connection too, since the server keeps no order between requests of different
 * connections.
 */
#include "support/DisplayedWindow.h"

#include <stdexcept>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>

namespace Testing {

namespace {

/// The window system's client library and its extension for screens, loaded as the window library loads them: only
/// their headers are used here.
struct Xlib {
    // clang-format off
#define TESTING_X_FUNCTIONS(X) \
    X(XOpenDisplay) \
    X(XCloseDisplay) \
    X(XDefaultRootWindow) \
    X(XQueryTree) \
    X(XFree) \
    X(XGetWindowAttributes) \
    X(XGetImage) \
    X(XCreateSimpleWindow) \
    X(XMapRaised) \
    X(XUnmapWindow) \
    X(XDestroyWindow) \
    X(XSync) \
    X(XSetInputFocus) \
    X(XResizeWindow) \
    X(XMapWindow) \
    X(XMoveWindow) \
    X(XMoveResizeWindow) \
    X(XCreateGC) \
    X(XFreeGC) \
    X(XSetForeground) \
    X(XFillRectangle) \
    X(XClearArea) \
    X(XWarpPointer) \
    X(XChangeWindowAttributes)
#define TESTING_XRANDR_FUNCTIONS(X) \
    X(XRRGetScreenResources) \
    X(XRRFreeScreenResources) \
    X(XRRGetCrtcInfo) \
    X(XRRFreeCrtcInfo) \
    X(XRRCreateMode) \
    X(XRRAddOutputMode) \
    X(XRRSetCrtcConfig) \
    X(XRRSetScreenSize)
// clang-format on
#define TESTING_X_POINTER(name) decltype(&::name) name = nullptr;
    // The lists expand twice, here into a pointer for each function, typed from its header
    // declaration, and in the constructor into the lookup that fills it. A further X function
    // needs just its name in the list of the library that has it.
    TESTING_X_FUNCTIONS(TESTING_X_POINTER)
    TESTING_XRANDR_FUNCTIONS(TESTING_X_POINTER)
#undef TESTING_X_POINTER

    Xlib() {
        void* library = Load("libX11.so.6");
        void* screens = Load("libXrandr.so.2");
#define TESTING_X_LOAD(name) name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));
        TESTING_X_FUNCTIONS(TESTING_X_LOAD)
#undef TESTING_X_LOAD
#define TESTING_X_LOAD(name) name = reinterpret_cast<decltype(&::name)>(dlsym(screens, #name));
        TESTING_XRANDR_FUNCTIONS(TESTING_X_LOAD)
#undef TESTING_X_LOAD
    }

    static void* Load(const char* name) {
        // The handle is never closed, so the pointers taken from it stay valid until the process
        // ends.
        void* library = dlopen(name, RTLD_NOW | RTLD_GLOBAL);
        if (!library) {
            throw std::runtime_error(std::string("The window system's library cannot be loaded: ") + name);
        }
        return library;
    }
};

const Xlib& X() {
    // Loaded at the first call, so a program that makes no DisplayedWindow does not need these
    // libraries. If loading throws, the next call tries again.
    static const Xlib library;
    return library;
}

/// An entry of the GLX library that the window library loaded, if it loaded it.
template <class Entry>
Entry FromTheDrawing(const char* name) {
    // RTLD_NOLOAD gives a handle just when the library is already in the process, so asking never
    // brings in a GLX that the program does not use.
    void* glx = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!glx) {
        return nullptr;
    }
    const auto entry = reinterpret_cast<Entry>(dlsym(glx, name));
    // This gives back the reference that dlopen took above; whoever loaded the library still holds
    // it, which keeps the entry usable.
    dlclose(glx);
    return entry;
}

/// The program's drawing goes to the display through a connection of its own, whose requests this one must follow.
Display* ConnectionOfTheDrawing() {
    // GLX answers for the calling thread, so this is null on a thread where no context is current.
    const auto current = FromTheDrawing<Display* (*)()>("glXGetCurrentDisplay");
    return current ? current() : nullptr;
}

/// The window that the drawing draws on, which a window manager puts in a frame of its own.
Window WindowOfTheDrawing() {
    const auto current = FromTheDrawing<XID (*)()>("glXGetCurrentDrawable");
    return current ? current() : 0;
}

// Counts the zero bits below a colour mask: 0xFF0000 gives 16. The test for zero ends the loop for
// an empty mask, which would otherwise shift forever.
int ShiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

} // namespace

struct DisplayedWindow::Connection {
    Display* Server = nullptr;
    // Belongs to the program, so the destructor leaves it alone and destroys just the two windows
    // below.
    Window Program = 0;
    /// One that comes over the program's, and one beside it that takes the focus.
    Window Other = 0;
    Window Beside = 0;
    /// Where the program's window stood before it was put partly off the screen.
    int PlaceX = 0;
    int PlaceY = 0;
};

DisplayedWindow::DisplayedWindow() : _connection(std::make_unique<Connection>()) {
    Connection& connection = *_connection;
    connection.Server = X().XOpenDisplay(nullptr);
    if (!connection.Server) {
        throw std::runtime_error("There is no display to read the window from");
    }
    Window root = X().XDefaultRootWindow(connection.Server);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    X().XQueryTree(connection.Server, root, &root, &parent, &children, &count);
    // The window that GLX draws on comes first. Without one, the loop takes the first child of the
    // root window that is viewable; the helper windows are created later, so they cannot be picked
    // by mistake.
    connection.Program = WindowOfTheDrawing();
    for (unsigned int child = 0; child < count && connection.Program == 0; ++child) {
        XWindowAttributes attributes{};
        X().XGetWindowAttributes(connection.Server, children[child], &attributes);
        if (attributes.map_state == IsViewable) {
            connection.Program = children[child];
        }
    }
    X().XFree(children);
    if (connection.Program == 0) {
        throw std::runtime_error("The display shows no window");
    }
    connection.Other = X().XCreateSimpleWindow(connection.Server, root, 0, 0, 1, 1, 0, 0, 0x00FF00FF);
    connection.Beside = X().XCreateSimpleWindow(connection.Server, root, 0, 0, 4, 4, 0, 0, 0x0000FFFF);
    // Where a window manager runs, it would frame them and lay them where it likes, over the program's window.
    XSetWindowAttributes unmanaged{};
    // Must be set before a window is mapped, as mapping is when a window manager steps in.
    unmanaged.override_redirect = True;
    for (const Window window : {connection.Other, connection.Beside}) {
        X().XChangeWindowAttributes(connection.Server, window, CWOverrideRedirect, &unmanaged);
    }
    // Shown from the start because X gives the focus just to a viewable window; Other stays
    // unmapped until Cover places it.
    X().XMapRaised(connection.Server, connection.Beside);
    X().XSync(connection.Server, False);
}

DisplayedWindow::~DisplayedWindow() {
    X().XDestroyWindow(_connection->Server, _connection->Other);
    X().XDestroyWindow(_connection->Server, _connection->Beside);
    X().XCloseDisplay(_connection->Server);
}

Kelvo::Image DisplayedWindow::ReadShown() {
    Connection& connection = *_connection;
    // Waits until the server has handled what the program has sent so far, or the picture could
    // miss the last frame.
    if (Display* drawing = ConnectionOfTheDrawing()) {
        X().XSync(drawing, False);
    }
    X().XSync(connection.Server, False);
    XWindowAttributes attributes{};
    X().XGetWindowAttributes(connection.Server, connection.Program, &attributes);
    // X demands that the window be viewable and the whole rectangle lie on the screen, which is
    // why a hidden or partly moved window cannot be read.
    XImage* shown = X().XGetImage(connection.Server, connection.Program, 0, 0, attributes.width, attributes.height,
                                  AllPlanes, ZPixmap);
    if (!shown) {
        throw std::runtime_error("The window's pixels cannot be read");
    }
    Kelvo::Image image(attributes.width, attributes.height);
    // The channels are shifted down but not scaled, so the display must give eight bits to each.
    const int red = ShiftOf(shown->red_mask);
    const int green = ShiftOf(shown->green_mask);
    const int blue = ShiftOf(shown->blue_mask);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(shown, x, y);
            // X counts rows from the top and the image from the bottom: in a window 600 high, row
            // 0 of the display goes to row 599.
            image.Pixels[static_cast<size_t>((attributes.height - 1 - y) * attributes.width + x)] = {
                static_cast<uint8_t>((pixel & shown->red_mask) >> red),
                static_cast<uint8_t>((pixel & shown->green_mask) >> green),
                static_cast<uint8_t>((pixel & shown->blue_mask) >> blue), UINT8_MAX};
        }
    }
    // Frees the pixels along with the image. Like XGetPixel, it is a macro that calls through the
    // image itself, so neither is in the lists of loaded functions.
    XDestroyImage(shown);
    return image;
}

void DisplayedWindow::Cover(int x, int y, int width, int height) {
    Connection& connection = *_connection;
    XWindowAttributes program{};
    X().XGetWindowAttributes(connection.Server, connection.Program, &program);
    // Other is a child of the root window, so the part's offset is added to the window's own
    // place: for a window lying directly on the root at (100, 50), the part at (10, 20) is covered
    // from (110, 70).
    X().XMoveResizeWindow(connection.Server, connection.Other, program.x + x, program.y + y,
                          static_cast<unsigned>(width), static_cast<unsigned>(height));
    X().XMapRaised(connection.Server, connection.Other);
    X().XSync(connection.Server, False);
}

void DisplayedWindow::Uncover() {
    // The window is kept for the next Cover, which places and raises it again.
    X().XUnmapWindow(_connection->Server, _connection->Other);
    X().XSync(_connection->Server, False);
}

void DisplayedWindow::Spoil(int x, int y, int width, int height) {
    Connection& connection = *_connection;
    GC pen = X().XCreateGC(connection.Server, connection.Program, 0, nullptr);
    // The fill changes the pixels even where the window has no background, in which case clearing
    // alone would leave the old ones in place.
    X().XSetForeground(connection.Server, pen, 0x00FF00FF);
    X().XFillRectangle(connection.Server, connection.Program, pen, x, y, static_cast<unsigned>(width),
                       static_cast<unsigned>(height));
    X().XFreeGC(connection.Server, pen);
    // The last argument asks for an Expose event, which tells the program to draw the part again.
    // A width or height of zero would reach to the window's edge here.
    X().XClearArea(connection.Server, connection.Program, x, y, static_cast<unsigned>(width),
                   static_cast<unsigned>(height), True);
    X().XSync(connection.Server, False);
}

void DisplayedWindow::MoveFocus(bool toTheOther) {
    Connection& connection = *_connection;
    // The window that receives the focus must be viewable, so the program's must not be hidden at
    // this time.
    X().XSetInputFocus(connection.Server, toTheOther ? connection.Beside : connection.Program, RevertToParent,
                       CurrentTime);
    X().XSync(connection.Server, False);
}

void DisplayedWindow::Resize(int width, int height) {
    X().XResizeWindow(_connection->Server, _connection->Program, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    X().XSync(_connection->Server, False);
}

std::pair<int, int> DisplayedWindow::GetSize() {
    // A size that the program has asked for may still wait in its own connection; the sync lets it
    // count.
    if (Display* drawing = ConnectionOfTheDrawing()) {
        X().XSync(drawing, False);
    }
    XWindowAttributes program{};
    X().XGetWindowAttributes(_connection->Server, _connection->Program, &program);
    return {program.width, program.height};
}

std::pair<int, int> DisplayedWindow::GetScreenSize() {
    XWindowAttributes screen{};
    // The root window's attributes come from the server and follow ResizeScreen, while the screen
    // size stored in a Display dates from when it was opened.
    X().XGetWindowAttributes(_connection->Server, X().XDefaultRootWindow(_connection->Server), &screen);
    return {screen.width, screen.height};
}

// The order matters: the new mode is made and given to the output, the monitor is turned off, the
// screen changes size, and the monitor is turned on in the new mode. It works on the first monitor
// and its first output, which must exist.
void DisplayedWindow::ResizeScreen(int width, int height) {
    Display* server = _connection->Server;
    const Window root = X().XDefaultRootWindow(server);
    XRRScreenResources* resources = X().XRRGetScreenResources(server, root);
    const RRCrtc monitor = resources->crtcs[0];
    XRRCrtcInfo* shown = X().XRRGetCrtcInfo(server, resources, monitor);
    // The monitor shows the screen in a mode of its size, which a monitor of the virtual screen must first be given.
    std::string name = std::to_string(width) + "x" + std::to_string(height);
    XRRModeInfo wanted{};
    wanted.width = static_cast<unsigned>(width);
    wanted.height = static_cast<unsigned>(height);
    // Totals equal to the visible size leave no blanking, so the clock is simply the pixels of 60
    // frames a second: 800 by 600 gives 28,800,000.
    wanted.hTotal = wanted.width;
    wanted.vTotal = wanted.height;
    wanted.dotClock = static_cast<unsigned long>(width) * static_cast<unsigned long>(height) * 60;
    wanted.name = name.data();
    wanted.nameLength = static_cast<unsigned>(name.size());
    const RRMode mode = X().XRRCreateMode(server, root, &wanted);
    X().XRRAddOutputMode(server, shown->outputs[0], mode);
    // The screen takes no size smaller than what its monitor shows.
    X().XRRSetCrtcConfig(server, resources, monitor, CurrentTime, 0, 0, None, RR_Rotate_0, nullptr, 0);
    // At 96 dots to the inch.
    X().XRRSetScreenSize(server, root, width, height, width * 254 / 960, height * 254 / 960);
    // The outputs were read before the monitor was turned off, so they still name what it showed
    // on; that is why they are freed after this call.
    X().XRRSetCrtcConfig(server, resources, monitor, CurrentTime, 0, 0, mode, RR_Rotate_0, shown->outputs,
                         shown->noutput);
    X().XRRFreeCrtcInfo(shown);
    X().XRRFreeScreenResources(resources);
    X().XSync(server, False);
}

void DisplayedWindow::PointAt(int x, int y) {
    // With no source window the pointer moves wherever it was before, and the point is relative to
    // the program's window.
    X().XWarpPointer(_connection->Server, 0, _connection->Program, 0, 0, 0, 0, x, y);
    X().XSync(_connection->Server, False);
}

void DisplayedWindow::ResizeAndBack(int width, int height) {
    Connection& connection = *_connection;
    XWindowAttributes program{};
    X().XGetWindowAttributes(connection.Server, connection.Program, &program);
    X().XResizeWindow(connection.Server, connection.Program, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    // Makes the server carry out the first size by itself before Resize asks for the old one,
    // which was read beforehand.
    X().XSync(connection.Server, False);
    Resize(program.width, program.height);
}

void DisplayedWindow::Hide() {
    X().XUnmapWindow(_connection->Server, _connection->Program);
    X().XSync(_connection->Server, False);
}

void DisplayedWindow::ShowAgain() {
    // Mapping does not raise the window, so one that lay above it still does.
    X().XMapWindow(_connection->Server, _connection->Program);
    X().XSync(_connection->Server, False);
}

void DisplayedWindow::PutPartlyOff() {
    Connection& connection = *_connection;
    XWindowAttributes program{};
    X().XGetWindowAttributes(connection.Server, connection.Program, &program);
    XWindowAttributes screen{};
    X().XGetWindowAttributes(connection.Server, X().XDefaultRootWindow(connection.Server), &screen);
    // Kept for PutBack. A second call before PutBack would store the place near the corner instead
    // of the first one.
    connection.PlaceX = program.x;
    connection.PlaceY = program.y;
    // On a screen of 1024 by 768, a window of 400 by 300 goes to (824, 618), which leaves its top
    // left quarter on the screen.
    X().XMoveWindow(connection.Server, connection.Program, screen.width - program.width / 2,
                    screen.height - program.height / 2);
    X().XSync(connection.Server, False);
}

void DisplayedWindow::PutBack() {
    Connection& connection = *_connection;
    // Relies on an earlier PutPartlyOff; until then the stored place is (0, 0).
    X().XMoveWindow(connection.Server, connection.Program, connection.PlaceX, connection.PlaceY);
    X().XSync(connection.Server, False);
}

} // namespace Testing
