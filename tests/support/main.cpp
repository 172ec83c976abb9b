#include "support/Testing.h"

#include <dlfcn.h>

namespace {

#if defined(__SANITIZE_ADDRESS__) || (defined(__has_feature) && __has_feature(address_sanitizer))
/// The software GL driver is loaded by the window and unloaded with it, and what it keeps in its globals then
/// reads as leaked. Loaded here first and never unloaded, it stays mapped, so the leak check sees through it.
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
