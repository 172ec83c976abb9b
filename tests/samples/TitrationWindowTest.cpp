#include "kit/text/Format.h"
#include "support/Command.h"
#include "support/SampleLabRun.h"
#include "support/Testing.h"

#include <cstdlib>

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

const std::string Program = QUINTOR_BUILD_DIR "/bin/quintor";

/// The sample lab played by the real program in a window of a display of its own, by the keys that X sends it, as a
/// learner with the keyboard alone plays it.
class TitrationWindowTest : public testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Screens, TitrationWindowTest, testing::Values("1280x720"),
                         [](const testing::TestParamInfo<const char*>& screen) { return std::string(screen.param); });

/// The card at the tap says to choose it and press Return, four times: each Return presses the tap and gives the
/// flask its millilitre, the tap staying chosen without another arrow, whether the presses come at a learner's pace
/// or quickly one after another.
TEST_P(TitrationWindowTest, EachReturnAtTheChosenTapPressesItAsTheCardSays) {
    const std::filesystem::path lab = Testing::CopySampleLab();
    // With QUINTOR_PICTURES set to a folder, the window is taken there after every step.
    const char* pictures = std::getenv("QUINTOR_PICTURES");
    const Testing::CommandOutcome played =
        Testing::RunCommand({"xvfb-run", "--auto-servernum", Format("--server-args=-screen 0 {0}x24", GetParam()),
                             QUINTOR_SOURCE_DIR "/tests/samples/fixtures/titration-by-keys.sh", Program,
                             (Testing::TempFolder() / "data").string(), lab.string(),
                             (Testing::TempFolder() / "window.log").string(), pictures ? pictures : ""},
                            300);
    EXPECT_EQ(played.ExitCode, 0) << played.Output;
    EXPECT_THAT(played.Output, HasSubstr("Return pressed the tap 3 times of 3 and poured 3 times into the flask."))
        << played.Output;
    EXPECT_THAT(played.Output, HasSubstr("The program ended with exit code 0."));
}

} // namespace
