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
