#include "support/Testing.h"

#include <cstdlib>
#include <map>

namespace Testing {
namespace {

struct TestOwner {
    Ref<Object> Instance = Make<Object>();
};

std::filesystem::path folder;
uint64_t firstSerial = 0;

std::string ListLiveObjects() {
    std::map<std::string, int> counts;
    for (const Ref<Object>& object : GetLiveObjects(firstSerial)) {
        const Object& instance = *object;
        ++counts[SimpleNameOf(DottedNameOf(typeid(instance)))];
    }
    std::string text;
    for (const auto& [name, count] : counts) {
        text += std::to_string(count) + " " + name + "; ";
    }
    return text;
}

} // namespace

Object& Owner() {
    return *Global<TestOwner>().Instance;
}

const std::filesystem::path& TempFolder() {
    // The child of a death test runs its test again in a process of its own, without the test's start: it shares the
    // folder of the test that started it, which that start named in XDG_DATA_HOME, rather than writing beside the
    // program.
    if (folder.empty()) {
        const char* data = std::getenv("XDG_DATA_HOME");
        const std::filesystem::path inherited = data && *data ? std::filesystem::path(data).parent_path() : "";
        if (inherited.filename().string().starts_with("quintor-test-")) {
            folder = inherited;
        }
    }
    return folder;
}

void BeginTest() {
    std::string pattern = std::filesystem::temp_directory_path() / "quintor-test-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        throw IOException("Cannot create " + pattern);
    }
    folder = pattern;
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    ResetGlobals();
    firstSerial = GetNextSerial();
}

std::string EndTest() {
    ResetGlobals();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return ListLiveObjects();
}

} // namespace Testing
