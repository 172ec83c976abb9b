#include "accessibility/KeyboardNavigationController.h"
#include "app/Modules.h"
#include "app/startup/StartScenes.h"
#include "core/bindings/Binding.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/startup/Ministrapper.h"
#include "kit/text/Format.h"
#include "kit/text/Text.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "support/Command.h"
#include "support/DrawingTest.h"
#include "support/SampleLabRun.h"
#include "support/Testing.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"

#include <cstdlib>

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar;
using Kelvo::KeyCode;
using testing::HasSubstr;

const std::string Program = QUINTOR_BUILD_DIR "/bin/quintor";

/// The sample lab played by the real program in a window of a display of its own, by the keys that X sends it, as a
/// learner with the keyboard alone plays it, in a window of each shape.
class TitrationWindowTest : public Testing::DrawingTest, public testing::WithParamInterface<Kelvo::Vector2> {
protected:
    TitrationWindowTest() : DrawingTest(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)) {}

    void SetUp() override {
        Modules::RegisterTypes();
        Ministrapper::SetMapperFactory(
            [](Core::IoCContainer& registry) { return std::make_unique<Core::EngineIoCMapper>(registry); });
        Program::ProgramOptions options;
        options.SimulationFolder = Testing::CopySampleLab().string();
        options.DataDirectory = (Testing::TempFolder() / "titration-road").string();
        options.IsAccessibility = true;
        Program::ApplyOptionsToSettings(options);
        Program::RegisterStartScenes(options);
        Kelvo::Application::SetHeadless(false);
        GetWindow().SetDrawsOnlyWhenCaptured(true);
    }
    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    static ViewModels::Engine& GetEngine() { return ViewModels::Engine::GetDefault(); }
    static Accessibility::KeyboardNavigationController& Navigation() {
        return *Accessibility::KeyboardNavigationController::GetInstance();
    }
    static std::string OpenTask() {
        return GetEngine()
            .GetMarkupExtensionFactory()
            ->CreateBindingFromPath(&GetEngine(), "ActiveQuest.Missions.AvailableList.0.Tasks.AvailableList.0.Id")
            ->GetValue()
            .As<std::string>();
    }
    /// What the arrows chose in the lab room, or nothing.
    static std::string Chosen() {
        const auto& listed = Navigation().GetNavigatableElements();
        const int index = Navigation().GetSelectedIndex();
        const bool isListed = index >= 0 && index < static_cast<int>(listed.size());
        const Ptr<ViewModels::Element> element = isListed ? listed[static_cast<size_t>(index)].Get() : nullptr;
        return element ? element->GetId() : "";
    }
    /// A key as the window hears it, and time for the view to turn to what it chose, as the script gives it.
    void Press(KeyCode key) {
        PressOnKeyboard(key);
        RunSeconds(1);
    }
    void TabAndPress(const std::string& id) {
        for (int step = 0; step < 12; ++step) {
            Press(KeyCode::Tab);
            const auto current = Navigation().GetCurrentKivtabButton();
            if (current && current->GetId() == id) {
                break;
            }
        }
        ASSERT_TRUE(Navigation().GetCurrentKivtabButton());
        ASSERT_EQ(Navigation().GetCurrentKivtabButton()->GetId(), id);
        Press(KeyCode::Return);
    }

    /// The arrows that choose each thing of the first bench as its card names it, up to the tap, in a window of this
    /// shape: for each thing, "Id:" and the presses of Right from where the last Return left the choice until the
    /// thing was chosen, found by playing the lab here by the window's keys as the script plays it. The arrows go by
    /// place across the view, and a narrower window turns the view more often, so each shape has presses of its own.
    void FindTheRoadToTheTap(std::vector<std::string>& road) {
        Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
        ASSERT_TRUE(RunUntil([] { return ViewModels::Engine::HasDefault() && GetEngine().IsInitialized(); }, 60));
        RunSeconds(2);
        ASSERT_NO_FATAL_FAILURE(TabAndPress("NextButton"));
        ASSERT_NO_FATAL_FAILURE(TabAndPress("NextButton"));
        const auto& tablet = CastOrThrow<ViewModels::Hand>(GetEngine().GetLookup()->Find("LeftHand"));
        ASSERT_TRUE(RunUntil([&] { return !tablet.IsKivtabEnlarged(); }, 5));
        RunSeconds(3);
        Press(KeyCode::Space);
        RunSeconds(2);
        ASSERT_NO_FATAL_FAILURE(TabAndPress("TheoryTab"));
        RunSeconds(1);
        Press(KeyCode::Space);
        RunSeconds(2);
        for (const char* id : {"TitrationBench", "Pipette", "Acid", "Flask", "Bin", "Indicator", "Flask",
                               "IndicatorSpot", "Beaker", "Flask", "BeakerSpot", "Flask", "TileSpot", "Tap"}) {
            const std::string task = OpenTask();
            std::string step = std::string(id) + ":";
            for (int press = 0; press < 16 && Chosen() != id; ++press) {
                Press(KeyCode::RightArrow);
                step += " Right";
            }
            ASSERT_EQ(Chosen(), id) << "Right never chose " << id << " at " << task;
            road.push_back(step);
            PressOnKeyboard(KeyCode::Return);
            if (std::string_view(id) != "Tap") {
                ASSERT_TRUE(RunUntil([&] { return OpenTask() != task; }, 20)) << "Return on " << id << " left " << task;
            }
            // The script waits for the hand to rest before the next keys.
            RunSeconds(3);
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Screens, TitrationWindowTest,
                         testing::Values(Kelvo::Vector2{800, 600}, Kelvo::Vector2{1024, 768},
                                         Kelvo::Vector2{1280, 720}),
                         [](const testing::TestParamInfo<Kelvo::Vector2>& screen) {
                             return Format("{0}x{1}", screen.param.x, screen.param.y);
                         });

/// The card at the tap says to choose it and press Return, four times: each Return presses the tap and gives the
/// flask its millilitre, the tap staying chosen without another arrow, whether the presses come at a learner's pace
/// or quickly one after another. The program is played by keys alone from the greeting, each thing chosen by Right as
/// its card names it, in a window of each shape.
TEST_P(TitrationWindowTest, EachReturnAtTheChosenTapPressesItAsTheCardSays) {
    std::vector<std::string> road;
    ASSERT_NO_FATAL_FAILURE(FindTheRoadToTheTap(road));
    Kelvo::SceneManager::DestroyAll();
    const std::filesystem::path lab = Testing::CopySampleLab();
    // With QUINTOR_PICTURES set to a folder, the window is taken there after every step.
    const char* pictures = std::getenv("QUINTOR_PICTURES");
    std::vector<std::string> command = {"xvfb-run",
                                        "--auto-servernum",
                                        Format("--server-args=-screen 0 {0}x{1}x24", GetParam().x, GetParam().y),
                                        QUINTOR_SOURCE_DIR "/tests/samples/fixtures/titration-by-keys.sh",
                                        Program,
                                        (Testing::TempFolder() / "data").string(),
                                        lab.string(),
                                        (Testing::TempFolder() / "window.log").string(),
                                        pictures ? pictures : ""};
    command.insert(command.end(), road.begin(), road.end());
    const Testing::CommandOutcome played = Testing::RunCommand(command, 300);
    EXPECT_EQ(played.ExitCode, 0) << Text::Join("\n", road) << "\n" << played.Output;
    EXPECT_THAT(played.Output, HasSubstr(Format("The window is {0}x{1}.", GetParam().x, GetParam().y)));
    EXPECT_THAT(played.Output, HasSubstr("Return pressed the tap 3 times of 3 and poured 3 times into the flask."))
        << played.Output;
    EXPECT_THAT(played.Output, HasSubstr("The program ended with exit code 0."));
}

} // namespace
