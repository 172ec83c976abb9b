#pragma once

#include <dlfcn.h>

#include <string>

namespace Kit {

#if defined(__SANITIZE_ADDRESS__) || (defined(__has_feature) && __has_feature(address_sanitizer)) || \
    (defined(__has_feature) && __has_feature(thread_sanitizer))
/// The window library loads the software GL driver, the sound library and the display's libraries when it needs
/// them and unloads them when it closes, and what they keep in their globals then reads as leaked to the leak check
/// (and the race check loses track of it). Loaded here first and never unloaded, they stay mapped until the process
/// ends. A library the machine lacks is passed over.
inline void PinLibrariesThatTheWindowLoads() {
    for (const char* library :
         {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libGL.so.1", "libEGL.so.1", "libasound.so.2", "libpulse.so.0",
          "libpulse-simple.so.0", "libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXi.so.6", "libXrandr.so.2",
          "libXss.so.1", "libXfixes.so.3", "libxkbcommon.so.0", "libwayland-client.so.0", "libwayland-egl.so.1",
          "libwayland-cursor.so.0", "libdecor-0.so.0"}) {
        dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    }
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/dri/", "/usr/lib64/dri/", "/usr/lib/dri/"}) {
        for (const char* driver : {"swrast_dri.so", "kms_swrast_dri.so"}) {
            dlopen((std::string(folder) + driver).c_str(), RTLD_LAZY | RTLD_NODELETE);
        }
    }
}
#else
inline void PinLibrariesThatTheWindowLoads() {}
#endif

} // namespace Kit
