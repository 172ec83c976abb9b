#include "support/Testing.h"

#include <dlfcn.h>

namespace {

#if defined(__SANITIZE_ADDRESS__) || (defined(__has_feature) && __has_feature(address_sanitizer)) || \
    (defined(__has_feature) && __has_feature(thread_sanitizer))
/// The software GL driver is loaded by the window and unloaded with it, and what it keeps in its globals then
/// reads as leaked, and the race check loses track of it. Loaded here first and never unloaded, it stays mapped.
void PinGraphicsDrivers() {
    for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libGL.so.1", "libEGL.so.1"}) {
        dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    }
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/dri/", "/usr/lib64/dri/", "/usr/lib/dri/"}) {
        for (const char* driver : {"swrast_dri.so", "kms_swrast_dri.so"}) {
            dlopen((std::string(folder) + driver).c_str(), RTLD_LAZY | RTLD_NODELETE);
        }
    }
}
#else
void PinGraphicsDrivers() {}
#endif

} // namespace

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
/// The software GL driver and the HTTP library are built without the race check, so it cannot follow how they
/// hand work between their own threads.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:swrast_dri.so\ncalled_from_lib:libgallium\nrace:libcpp-httplib.so\n";
}
#endif
#endif

namespace {

/// Starts each test in a clean process and fails it when it leaves objects alive.
class Isolation : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { Testing::BeginTest(); }

    void OnTestEnd(const testing::TestInfo&) override {
        if (const std::string survivors = Testing::EndTest(); !survivors.empty()) {
            ADD_FAILURE() << "A cycle of owners or a static keeps objects alive: " << survivors;
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    PinGraphicsDrivers();
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new Isolation());
    return RUN_ALL_TESTS();
}
