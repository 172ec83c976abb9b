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

} // namespace
