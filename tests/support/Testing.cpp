#include "support/Testing.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Testing {
namespace {

struct TestOwner {
    Ref<Object> Instance = Make<Object>();
};

std::filesystem::path folder;
/// The lock that the running test holds on its folder for as long as its process lives.
int folderLock = -1;
uint64_t firstSerial = 0;

/// The name of a test's folder says that its test holds a lock on it; folders of other names are left alone, as a
/// running test of an earlier build holds none on its own.
constexpr std::string_view HeldFolderPrefix = "quintor-test-held-";
/// A folder is locked a moment after it is made: one as young as this is taken for its test's.
constexpr std::time_t SecondsBeforeTheLock = 60;

/// Removes the folders of tests that ended without removing their own: a test killed, or a test run again in a child
/// process that ends by exit. A test that still runs holds the lock on its folder, however its process ends.
void RemoveTheFoldersOfEndedTests() {
    std::error_code error;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), error)) {
        if (!entry.path().filename().string().starts_with(HeldFolderPrefix)) {
            continue;
        }
        const int lock = open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lock < 0) {
            continue;
        }
        struct stat made{};
        const bool isOld = fstat(lock, &made) == 0 && made.st_mtime < std::time(nullptr) - SecondsBeforeTheLock;
        if (isOld && flock(lock, LOCK_EX | LOCK_NB) == 0) {
            std::filesystem::remove_all(entry.path(), error);
        }
        close(lock);
    }
}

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
    RemoveTheFoldersOfEndedTests();
    std::string pattern = std::filesystem::temp_directory_path() / (std::string(HeldFolderPrefix) + "XXXXXX");
    if (!mkdtemp(pattern.data())) {
        throw IOException("Cannot create " + pattern);
    }
    folder = pattern;
    folderLock = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderLock < 0 || flock(folderLock, LOCK_SH) != 0) {
        throw IOException("Cannot lock " + pattern);
    }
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
    close(std::exchange(folderLock, -1));
    return ListLiveObjects();
}

int LineOf(std::string_view document, std::string_view text) {
    const std::string_view before = document.substr(0, document.find(text));
    return static_cast<int>(std::ranges::count(before, '\n')) + 1;
}

} // namespace Testing
