#include "foundation/files/FileIoHelper.h"

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

// Any bytes, as a downloaded archive, are either unpacked into their folder or refused with an exception, and never
// is anything written beside that folder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    // A folder of this run's own, which no run beside it shares and no earlier run left.
    static const fs::path around = [] {
        std::string pattern = (fs::temp_directory_path() / "quintor-archive-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            __builtin_trap();
        }
        return fs::path(pattern);
    }();
    const fs::path inside = around / "inside";
    fs::remove_all(around);
    fs::create_directories(inside);
    try {
        Zemra::Zarar::Helpers::FileIoHelper::Default().ExtractData(Bytes(reinterpret_cast<const char*>(data), size),
                                                                   "file://" + inside.string(), {});
    } catch (const Exception&) { // NOLINT(bugprone-empty-catch): a refusal is a right answer
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(around)) {
        if (entry.path() != inside) {
            __builtin_trap(); // an entry that led out of its folder
        }
    }
    fs::remove_all(around);
    return 0;
}
