#include "kit/text/Format.h"
#include "platform/math/Vector.h"
#include "support/Command.h"
#include "support/FirstLabFolder.h"
#include "support/SampleLabRun.h"
#include "support/Testing.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <gmock/gmock.h>

namespace {

using Kit::Format;

/// A sample lab, and the road that a learner with the keyboard alone takes through it from its greeting to Leave the
/// lab, as each card says: the steps of tests/samples/fixtures/lab-by-keys.sh. At some steps the learner first presses
/// Right quickly, half a second apart, as the view turns to each choice: each press moves the choice once (Quick).
struct Road {
    const char* Name;
    std::function<std::filesystem::path()> MakeTheLab;
    std::vector<std::string> Steps;
};

const Road Titration{
    "Titration",
    [] { return Testing::CopySampleLab(); },
    {"Task:Greet", "Tab:NextButton", "Tab:NextButton", "Task:OpenTheory", "Space:up", "Tab:TheoryTab",
     "Task:ReadTheory", "Space:down", "Task:GoToTitration", "Use:TitrationBench", "Task:TakePipette", "Quick:4",
     "Use:Pipette", "Task:DrawAcid", "Use:Acid", "Task:FillFlask", "Use:Flask", "Task:BinPipette", "Use:Bin",
     "Task:TakeIndicator", "Quick:4", "Use:Indicator", "Task:AddIndicator", "Use:Flask", "Task:ReturnIndicator",
     "Use:IndicatorSpot", "Task:TakeBase", "Use:Beaker", "Task:PourRoughly", "Use:Flask", "Task:ReturnBeaker",
     "Use:BeakerSpot", "Task:TakeFlask", "Use:Flask", "Task:PlaceFlask", "Use:TileSpot",
     // The card at the tap asks for the tap and Return, four times: chosen once, it stays chosen for each Return.
     "Task:AddMillilitres", "Use:Tap", "Again:Tap", "Task:AnswerConcentration", "Answer:0.100 M", "Tab:NextButton",
     // The lab walks to the second bench by itself.
     "Task:TakeSalt", "Quick:4", "Use:SaltJar", "Task:DissolveSalt", "Use:Brine",
     // The second 30 g go in once the card says that the first have dissolved.
     "Task:SaturateWater", "Use:Brine", "Task:ReturnSalt", "Use:SaltSpot", "Task:TakeOil", "Quick:4", "Use:OilBottle",
     "Task:PourOil", "Use:Brine", "Task:ReturnOil", "Use:OilSpot", "Task:LookAtLayers", "Space:up", "Task:AnswerLayers",
     "Answer:It does not mix with water and is less dense.", "Tab:NextButton", "Task:WatchFilm", "Film:SkipButton",
     "Task:AnswerReaction", "Answer:Water with dissolved table salt", "Tab:NextButton", "Task:Finish", "Tablet:up",
     "Leave:LeaveButton"}};

const Road FirstLab{"FirstLab",
                    [] { return Testing::MakeTheFirstLab("first-lab-by-keys"); },
                    {"Task:GoToBench", "Use:Bench", "Task:TakeJug", "Quick:3", "Use:Jug", "Task:Pour", "Quick:3",
                     "Use:Beaker", "Task:ReturnJug", "Use:JugSpot", "Task:Answer", "Tablet:up", "Answer:100 mL",
                     "Tab:NextButton", "Task:Finish", "Tablet:up", "Leave:LeaveButton"}};

struct RoadInAWindow {
    const Road* Lab;
    Kelvo::Vector2 Window;
};

std::vector<RoadInAWindow> EveryRoadInEveryWindow() {
    std::vector<RoadInAWindow> all;
    for (const Road* road : {&Titration, &FirstLab}) {
        for (const Kelvo::Vector2 window :
             {Kelvo::Vector2{1280, 720}, Kelvo::Vector2{800, 600}, Kelvo::Vector2{1024, 768}}) {
            all.push_back({road, window});
        }
    }
    return all;
}

class LabByKeysWindowTest : public testing::TestWithParam<RoadInAWindow> {};

INSTANTIATE_TEST_SUITE_P(SamplesAndWindows, LabByKeysWindowTest, testing::ValuesIn(EveryRoadInEveryWindow()),
                         [](const testing::TestParamInfo<RoadInAWindow>& road) {
                             return Format("{0}_{1}x{2}", road.param.Lab->Name, road.param.Window.x,
                                           road.param.Window.y);
                         });

/// Each sample, played by the real program in a window of a display of its own, by the keys that X sends it, from its
/// greeting to Leave the lab, as a learner with the keyboard alone who does as each card says: each key does what the
/// card says it does, each thing that the card names is reached by the arrows, quick ones too, each answer and button
/// by Tab, and Leave the lab ends the program. A step that stalls, a key that chooses nothing or a card that never
/// comes fails the road there, naming the step and what the keys chose on the way to it.
TEST_P(LabByKeysWindowTest, IsPlayedWholeByKeysAsEachCardSays) {
    const Road& road = *GetParam().Lab;
    const std::filesystem::path lab = road.MakeTheLab();
    ASSERT_FALSE(HasFailure());
    // With QUINTOR_PICTURES set to a folder, the window is taken into a folder of the road's own there, with each
    // choice lit and after every step.
    const char* folder = std::getenv("QUINTOR_PICTURES");
    const std::string pictures = folder ? (std::filesystem::path(folder) /
                                           Format("{0}_{1}x{2}", road.Name, GetParam().Window.x, GetParam().Window.y))
                                              .string()
                                        : std::string();
    if (!pictures.empty()) {
        std::filesystem::create_directories(pictures);
    }
    std::vector<std::string> command = {QUINTOR_SOURCE_DIR "/tests/app/fixtures/on-a-screen.sh",
                                        Format("{0}x{1}", GetParam().Window.x, GetParam().Window.y),
                                        QUINTOR_SOURCE_DIR "/tests/samples/fixtures/lab-by-keys.sh",
                                        QUINTOR_BUILD_DIR "/bin/quintor",
                                        (Testing::TempFolder() / "data").string(),
                                        lab.string(),
                                        (Testing::TempFolder() / "window.log").string(),
                                        pictures};
    command.insert(command.end(), road.Steps.begin(), road.Steps.end());
    const Testing::CommandOutcome played = Testing::RunCommand(command, 560);
    EXPECT_EQ(played.ExitCode, 0) << played.Output;
    EXPECT_THAT(played.Output,
                testing::HasSubstr(Format("The window is {0}x{1}.", GetParam().Window.x, GetParam().Window.y)));
    EXPECT_THAT(played.Output,
                testing::HasSubstr(Format("Every step was taken, {0} of {0}.", static_cast<int>(road.Steps.size()))));
    EXPECT_THAT(played.Output, testing::HasSubstr("The program ended by itself with exit code 0."));
}

} // namespace
