#include "support/Command.h"
#include "support/TestSelection.h"
#include "support/Testing.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;
using testing::Not;

/// This test program, as `make soak` and a long soak by hand run it: the filter and the settings in the environment
/// are all that tells it what to run.
Testing::CommandOutcome RunThisProgram(const std::vector<std::string>& settings, const std::string& filter) {
    std::vector<std::string> command = {"env"};
    command.insert(command.end(), settings.begin(), settings.end());
    // Named here: for the env that starts it, /proc/self is env.
    command.push_back(std::filesystem::read_symlink("/proc/self/exe").string());
    command.push_back("--gtest_filter=" + filter);
    return Testing::RunCommand(command, 300);
}

constexpr const char* OneSoak = "Seeds/TitrationSoakTest.ARestlessLearnerNeitherBreaksTheLabNorItsSaves/29";
constexpr const char* Cheap = "SoakComparisonTest.TheSoundsUnderWayAreTakenOutAsTheirPatternSays";

/// A long run that was asked for what it cannot do fails at once and says why, rather than run nothing, or far less
/// than it was asked to, and end as a pass: two soaks of 500,000 events once started with a filter that matched no test
/// "passed" after running nothing, and "1,000,000" events read as 1.
TEST(SoakRunnerTest, ARunAskedForWhatItCannotRunFailsAndSaysWhy) {
    const struct {
        const char* Case;
        std::vector<std::string> Settings;
        std::string Filter;
        int Code;
        const char* Told;
    } cases[] = {
        {"a filter that matches no test",
         {},
         "*TitrationSoakTests.*",
         1,
         "The test filter's pattern \"*TitrationSoakTests.*\" matches no test of this program."},
        {"a filter of which one pattern matches nothing",
         {},
         std::string(Cheap) + ":TitrationFaultTests.*",
         1,
         "pattern \"TitrationFaultTests.*\" matches no test"},
        {"a filter whose exclusions take all it found",
         {},
         std::string(Cheap) + "-SoakComparisonTest.*",
         1,
         "selects no test of this program"},
        {"events written with commas",
         {"QUINTOR_SOAK_EVENTS=1,000,000"},
         OneSoak,
         2,
         "QUINTOR_SOAK_EVENTS is \"1,000,000\", which is not a whole number."},
        {"events written as a power of ten", {"QUINTOR_SOAK_EVENTS=1e6"}, OneSoak, 2, "is not a whole number"},
        {"events below nothing", {"QUINTOR_SOAK_EVENTS=-5"}, OneSoak, 2, "is not a whole number"},
        {"events beyond any count", {"QUINTOR_SOAK_EVENTS=99999999999999999999"}, OneSoak, 2, "is not a whole number"},
        {"a seed that is a word",
         {"QUINTOR_SOAK_SEEDS=31,seed"},
         Cheap,
         2,
         "QUINTOR_SOAK_SEEDS is \"31,seed\", which is not a list of whole numbers separated by commas."},
        {"a seed left out between commas", {"QUINTOR_SOAK_SEEDS=31,,2027"}, Cheap, 2, "not a list of whole numbers"},
        {"kills in words",
         {"QUINTOR_KILLS=ten"},
         "TitrationFaultTest.AKillWhileSavingAlwaysLeavesTheLastGoodSaveToResume",
         2,
         "QUINTOR_KILLS is \"ten\""},
    };
    for (const auto& [name, settings, filter, code, told] : cases) {
        SCOPED_TRACE(name);
        const Testing::CommandOutcome run = RunThisProgram(settings, filter);
        EXPECT_EQ(run.ExitCode, code) << run.Output;
        EXPECT_THAT(run.Output, HasSubstr(told));
        EXPECT_THAT(run.Output, Not(HasSubstr("[  PASSED  ]")));
    }
    // What asks for tests that are there runs them.
    const Testing::CommandOutcome run = RunThisProgram({"QUINTOR_SOAK_SEEDS=31,1231"}, Cheap);
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_THAT(run.Output, HasSubstr("[  PASSED  ] 1 test."));
}

/// A filter's patterns match names as the test library's do: a star takes any text, a question mark one character.
TEST(SoakRunnerTest, AFiltersPatternsMatchTheNamesThatTheTestLibraryRuns) {
    const struct {
        const char* Name;
        const char* Pattern;
        bool Matches;
    } cases[] = {
        {"Seeds/TitrationSoakTest.Run/31", "*TitrationSoakTest.*", true},
        {"Seeds/TitrationSoakTest.Run/31", "Seeds/TitrationSoakTest.Run/3?", true},
        {"Seeds/TitrationSoakTest.Run/31", "Seeds/TitrationSoakTest.Run/3", false},
        {"Seeds/TitrationSoakTest.Run/31", "TitrationSoakTest.*", false},
        {"A.B", "*", true},
        {"A.B", "A.B*", true},
        {"A.B", "**.?", true},
        {"A.B", "A.B?", false},
        {"AAB.C", "*AB.*", true},
        {"ABAB.C", "*AB*AB.C", true},
        {"ABA.C", "*AB*AB.C", false},
        {"", "*", true},
    };
    for (const auto& [name, pattern, matches] : cases) {
        EXPECT_EQ(Testing::MatchesPattern(name, pattern), matches) << name << " against " << pattern;
    }
    EXPECT_EQ(Testing::PatternsAskedFor("A.*:B.*-C.*:D.*"), (std::vector<std::string>{"A.*", "B.*"}));
    EXPECT_EQ(Testing::PatternsAskedFor("-C.*"), (std::vector<std::string>{"*"}));
}

} // namespace
