#include "kit/io/File.h"
#include "support/Command.h"
#include "support/Testing.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;
using testing::Not;
using namespace Kit;

/// Writes an executable shell script.
void WriteScript(const std::filesystem::path& path, const std::string& body) {
    std::filesystem::create_directories(path.parent_path());
    File::Write(path.string(), "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

/// `make bench` runs the benchmark programs of a folder, each of which ends with 3 when no measurement of its own
/// matches the pattern: the run fails when the folder or the pattern finds no measurement at all, as `make test`
/// fails when its filter finds no test, and where `make bench MATCH=...` once ran every measurement, and a folder
/// without benchmarks passed after measuring nothing.
TEST(RunnerScriptsTest, BenchmarksThatMeasureNothingFailTheRun) {
    const std::filesystem::path build = Testing::TempFolder() / "build";
    // Each program measures the names it has that the pattern finds, as the benchmarks' own main does.
    const std::string measure = R"(for name in $NAMES; do
  if [ -z "$1" ] || echo "$name" | grep -Eq "$1"; then echo "$name 0.5 1.0"; found=1; fi
done
[ -n "$found" ] || exit 3
[ "$MISS" != "$0" ] || exit 1
)";
    WriteScript(build / "bin/benchmark-core", "NAMES='BindingHop SiblingTree'\n" + measure);
    WriteScript(build / "bin/benchmark-playhistory", "NAMES='ReplayFrames'\n" + measure);
    const struct {
        const char* Case;
        const char* Group;
        const char* Pattern;
        int Code;
        std::string Told;
    } cases[] = {
        {"every measurement", "", "", 0, "ReplayFrames 0.5"},
        {"a pattern that one program matches", "", "Replay", 0, "ReplayFrames 0.5"},
        {"a folder and a pattern of its own", "core", "^Sibling", 0, "SiblingTree 0.5"},
        {"a pattern that matches nothing", "", "NoSuchMeasurement", 1,
         "No benchmark of any folder under " + build.string() + "/bin matches \"NoSuchMeasurement\"."},
        {"a pattern that another folder matches", "core", "Replay", 1, "No benchmark of core under"},
        {"a folder without benchmarks", "save", "", 1, "No benchmark of save under"},
    };
    for (const auto& [name, group, pattern, code, told] : cases) {
        SCOPED_TRACE(name);
        const Testing::CommandOutcome run =
            Testing::RunCommand({QUINTOR_SOURCE_DIR "/scripts/run-benchmarks", build.string(), group, pattern});
        EXPECT_EQ(run.ExitCode, code) << run.Output;
        EXPECT_THAT(run.Output, HasSubstr(told));
    }
    // A missed limit fails the run, whatever else passed.
    const Testing::CommandOutcome missed =
        Testing::RunCommand({"env", "MISS=" + (build / "bin/benchmark-core").string(),
                             QUINTOR_SOURCE_DIR "/scripts/run-benchmarks", build.string()});
    EXPECT_EQ(missed.ExitCode, 1) << missed.Output;
}

/// `make fuzz` fails when its name finds no fuzzer, and when its time is not a whole number of seconds, which the
/// fuzzer reads as no limit at all.
TEST(RunnerScriptsTest, FuzzersThatRunNotOrWithoutEndFailTheRun) {
    const std::filesystem::path build = Testing::TempFolder() / "build";
    WriteScript(build / "bin/fuzz-Settings", "echo fuzzed \"$@\" >&2\n");
    const struct {
        const char* Case;
        const char* Seconds;
        const char* Name;
        int Code;
        const char* Told;
    } cases[] = {
        {"a fuzzer that is there", "1", "Settings", 0, "fuzzed -max_total_time=1"},
        {"a name that finds no fuzzer", "1", "NoSuchFuzzer", 1, "No fuzzer whose name begins with \"NoSuchFuzzer\""},
        {"a time with its unit", "5s", "Settings", 2, "The fuzzers' time is \"5s\""},
        {"no time at all", "0", "Settings", 2, "not a whole number of seconds above 0"},
    };
    for (const auto& [name, seconds, fuzzer, code, told] : cases) {
        SCOPED_TRACE(name);
        // The fuzzers keep their findings among the cases of the checkout they run in.
        const Testing::CommandOutcome run =
            Testing::RunCommand({"sh", "-c", "cd \"$0\" && \"$1\" \"$2\" \"$3\" \"$4\"", Testing::TempFolder().string(),
                                 QUINTOR_SOURCE_DIR "/scripts/run-fuzzers", build.string(), seconds, fuzzer});
        EXPECT_EQ(run.ExitCode, code) << run.Output;
        EXPECT_THAT(run.Output, HasSubstr(told));
    }
}

/// CI runs the sanitizers for the time it has: a step that the time left no room for, or that the time cut short, has
/// not shown what it was to show, and CI fails and names it once the rest has run, where it said so in passing and
/// passed. Only the last sweep fills what time is left. The script runs in a copy of the checkout whose tools are
/// stand-ins: `make` notes what it was asked, and `timeout` cuts short the step that the case names.
TEST(RunnerScriptsTest, ContinuousIntegrationFailsWhereTheSanitizersTimeCutAStepShort) {
    const std::filesystem::path tree = Testing::TempFolder() / "checkout";
    std::filesystem::create_directories(tree / ".ci");
    std::filesystem::copy_file(QUINTOR_SOURCE_DIR "/.ci/run", tree / ".ci/run");
    WriteScript(tree / "scripts/install-deps", "");
    WriteScript(tree / "tools/make", "echo \"make $*\" >> \"$NOTES\"\n[ \"$*\" != \"$FAIL\" ]\n");
    WriteScript(tree / "tools/timeout",
                "shift\ncase \"$*\" in *\"$CUT\"*) echo \"cut $*\" >> \"$NOTES\"; exit 124 ;; esac\nexec \"$@\"\n");
    const struct {
        const char* Case;
        const char* Cut;
        const char* Fail;
        int Code;
        const char* Told;
    } cases[] = {
        {"every step within its time", "nothing is cut", "", 0, ""},
        {"the soak cut short", "make soak", "", 1, "cut short: make soak SOAK_SEEDS=29,"},
        {"a sanitized folder cut short", "ONLY=net", "", 1, "cut short: make sanitize ONLY=net"},
        {"the last sweep cut short", "SKIP=", "", 0, "The sanitizers' time ran out during: make sanitize SKIP="},
        {"a step that fails", "nothing is cut", "sanitize ONLY=core", 1, ""},
    };
    for (const auto& [name, cut, fail, code, told] : cases) {
        SCOPED_TRACE(name);
        const std::filesystem::path notes = Testing::TempFolder() / "notes";
        std::filesystem::remove(notes);
        const Testing::CommandOutcome run = Testing::RunCommand(
            {"env", "PATH=" + (tree / "tools").string() + ":/usr/bin:/bin", "NOTES=" + notes.string(),
             std::string("CUT=") + cut, std::string("FAIL=") + fail, "bash", (tree / ".ci/run").string()});
        EXPECT_EQ(run.ExitCode, code) << run.Output;
        EXPECT_THAT(run.Output, HasSubstr(told));
        const std::string asked = File::ReadAllText(notes.string());
        // A step cut short keeps none of the later ones from running; one that fails ends CI there.
        EXPECT_EQ(asked.find("make soak") != std::string::npos, *fail == '\0') << asked;
        EXPECT_EQ(asked.find("make sanitize SKIP=") != std::string::npos, *fail == '\0') << asked;
        EXPECT_EQ(run.Output.find("CI fails") != std::string::npos, code == 1 && *fail == '\0') << run.Output;
    }
}

} // namespace
