#include "kit/io/File.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace Kit;

/// The names under the machine's temporary folder that every checkout and every run share on purpose, each with why.
const std::map<std::string, std::string> SharedOnPurpose = {
    {"quintor-test-ports", "the locks of the loopback ports, which are the machine's own and not a checkout's"},
};

/// The text files of the tree that make files: its sources, tests, benchmarks, fuzz targets, scripts and build files.
std::vector<std::filesystem::path> FilesThatMakeFiles() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root = QUINTOR_SOURCE_DIR;
    for (const char* folder : {"src", "tests", "benchmarks", "fuzz", "scripts", "cmake"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            const bool isAScript = std::string_view(folder) == "scripts" && extension.empty();
            if (entry.is_regular_file() && (isAScript || extension == ".cpp" || extension == ".h" ||
                                            extension == ".sh" || extension == ".cmake")) {
                files.push_back(entry.path());
            }
        }
    }
    for (const char* file : {"Makefile", "CMakeLists.txt"}) {
        files.push_back(root / file);
    }
    return files;
}

/// Each name that a line places under the temporary folder, in C++ or in a shell's words, with the rest of its line.
std::vector<std::string> NamesUnderTheTemporaryFolder(const std::string& text) {
    // A join to the folder that the library gives, a path written out, or the shell's folder with its default.
    static const Regex placed(R"((temp_directory_path\(\)\s*/|"(file://)?/tmp/|\$\{TMPDIR[^}]*\}/|"?\$TMPDIR"?/)(.*))");
    std::vector<std::string> names;
    for (const RegexMatch& match : placed.Matches(text)) {
        names.push_back(match.Value);
    }
    return names;
}

/// Every folder or file that the tree makes under the temporary folder has a name of its own run, which the system
/// chooses as it makes it (mkdtemp, mktemp), or lies in the folder of the test or measurement that makes it: two
/// checkouts that ran their benchmarks at once shared one folder of a fixed name, and each removed it under the other,
/// so that 2 of 24 measurements failed. Only the names above are shared, each for its reason.
TEST(TemporaryFolderNames, EveryNameThatTheTreeMakesUnderTheTemporaryFolderIsItsRunsOwn) {
    std::size_t read = 0;
    for (const std::filesystem::path& file : FilesThatMakeFiles()) {
        if (file.filename() == "TemporaryFolderNamesTest.cpp") {
            continue;
        }
        ++read;
        for (const std::string& line : NamesUnderTheTemporaryFolder(File::ReadAllText(file.string()))) {
            if (Text::Contains(line, "XXXXXX")) {
                continue;
            }
            bool isShared = false;
            for (const auto& [name, why] : SharedOnPurpose) {
                isShared = isShared || Text::Contains(line, "\"" + name + "\"");
            }
            EXPECT_TRUE(isShared) << file.lexically_relative(QUINTOR_SOURCE_DIR).string()
                                  << " makes a name of its own choosing under the temporary folder: " << line;
        }
    }
    EXPECT_GT(read, 1000u);
}

/// What the check above takes for a fixed name, and what it takes for a name of the run's own.
TEST(TemporaryFolderNames, TheCheckTellsAFixedNameFromOneThatTheSystemChooses) {
    const struct {
        const char* Line;
        bool IsPlaced;
    } lines[] = {
        {R"(const auto folder = std::filesystem::temp_directory_path() / "quintor-sample-replay";)", true},
        {R"(options.DataDirectory = (std::filesystem::temp_directory_path() / Format("x-{0}", getpid())).string();)",
         true},
        {R"(Url::Parse("file:///tmp/x"))", true},
        {R"(folder="${TMPDIR:-/tmp}/quintor-screen")", true},
        {R"(data=$(echo "$TMPDIR"/quintor-launcher-*))", true},
        {R"(for (auto& entry : directory_iterator(std::filesystem::temp_directory_path(), error)) {)", false},
        {R"(const auto folder = Testing::TempFolder() / "replay";)", false},
        {R"(tmp/x is a relative path)", false},
    };
    for (const auto& [line, isPlaced] : lines) {
        EXPECT_EQ(NamesUnderTheTemporaryFolder(line).size(), isPlaced ? 1u : 0u) << line;
    }
}

} // namespace
