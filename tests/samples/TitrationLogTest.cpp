#include "kit/text/Text.h"
#include "support/SampleLabRun.h"

namespace {

using testing::HasSubstr;
using testing::Not;

using TitrationLogTest = Testing::SampleLabRun;

/// The sample lab's bundles lie in the layout by asset path, so the program does not warn, on every start, of the
/// manifest of the hashed layout that it tries first and that the lab is not meant to have.
TEST_F(TitrationLogTest, AStartWarnsOfNoManifestThatTheLabIsNotMeantToHave) {
    const std::string output = Run({"--replay", Walkthrough});
    ASSERT_THAT(output, HasSubstr("\nPassed: "));
    for (const std::string& line : Text::Split(output, '\n')) {
        EXPECT_THAT(line, Not(HasSubstr("ConnectedAssets")));
    }
}

/// The indicator bottle starts at the balance of its two equilibria, so they do not take turns for hundreds of steps,
/// each logging its run, until the rule limiter stops them.
TEST_F(TitrationLogTest, TheIndicatorBottleRestsFromTheStart) {
    const std::string output = Run({"--replay", Walkthrough});
    ASSERT_THAT(output, HasSubstr("\nPassed: "));
    int runs = 0;
    for (const std::string& line : Text::Split(output, '\n')) {
        runs += line.starts_with("General : Executing Rule [") && line.ends_with("] on [Indicator]") ? 1 : 0;
        EXPECT_THAT(line, Not(HasSubstr("marked Mixture [Indicator] as Disbalanced")));
    }
    EXPECT_LE(runs, 8);
}

} // namespace
