#include "LeastSimulation.h"
#include "engine/services/IPauseManager.h"
#include "kit/io/File.h"
#include "net/errors/FatalError.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "support/DrawingTest.h"
#include "viewmodels/progression/engine/Engine.h"

namespace {

using namespace Zemra::Zarar;

/// The program's start in a window that draws offscreen.
class WindowTest : public Testing::DrawingTest {
protected:
    WindowTest() : DrawingTest(640, 360) {}

    void SetUp() override {
        Testing::WriteLeastSimulation(Folder);
        Testing::PrepareProgram(Folder);
        Kelvo::Application::SetHeadless(false);
    }
    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    /// How many pixels of the picture are not black.
    static int CountLitPixels(const Kelvo::Image& picture) {
        int lit = 0;
        for (int y = 0; y < picture.Height; ++y) {
            for (int x = 0; x < picture.Width; ++x) {
                const Kelvo::Color color = picture.At(x, y).ToColor();
                lit += color.r + color.g + color.b > 0.1f ? 1 : 0;
            }
        }
        return lit;
    }

    const std::filesystem::path Folder = Testing::TempFolder() / "least";
};

TEST_F(WindowTest, AFailedStartShowsTheErrorScreen) {
    Testing::ExpectLogged("FATAL ERROR: Case Not Found!");
    File::Write((Folder / "Settings.xml").string(),
                R"(<Settings EngineXML="Engine_ABC_Title.xml" Error="x"><Server IsOffline="true"/></Settings>)");
    Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    ASSERT_TRUE(RunUntil([] { return Components::FatalError::HasDefault(); }, 10));
    EXPECT_GT(CountLitPixels(Draw()), 1000);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("Case Not Found!")));
}

/// Each way in which a start from the command line fails and leaves the learner at its error screen.
struct WaitingStart {
    const char* Fault;
    std::function<void(const std::filesystem::path& folder)> Cause;
    bool IsResumed = false;
    /// What the failure logs.
    std::vector<const char*> Logged;
};

class ErrorScreenIdleTest : public Testing::DrawingTest, public testing::WithParamInterface<WaitingStart> {
protected:
    ErrorScreenIdleTest() : DrawingTest(1280, 720) {}

    void SetUp() override {
        for (const char* message : GetParam().Logged) {
            Testing::ExpectLogged(message);
        }
        Testing::WriteLeastSimulation(Folder);
        GetParam().Cause(Folder);
        Testing::PrepareProgram(Folder, GetParam().IsResumed);
        Kelvo::Application::SetHeadless(false);
    }
    void TearDown() override {
        Kelvo::SceneManager::DestroyAll();
        TakeErrors();
        TakeWarnings();
    }

    const std::filesystem::path Folder = Testing::TempFolder() / "least";
};

INSTANTIATE_TEST_SUITE_P(
    Faults, ErrorScreenIdleTest,
    testing::Values(
        WaitingStart{"NothingToResume",
                     [](const auto&) {},
                     true,
                     {"Bootstrapper.Initialize failed", "FATAL ERROR: The simulation could not be started"}},
        WaitingStart{"UnreadableSettings",
                     [](const auto& folder) { File::Write((folder / "Settings.xml").string(), "<Settings"); },
                     false,
                     {"The settings could not be loaded"}},
        WaitingStart{"MissingFolder",
                     [](const auto& folder) { std::filesystem::remove_all(folder); },
                     false,
                     {"A file could not be read"}},
        WaitingStart{"NoEngineDocument",
                     [](const auto& folder) { std::filesystem::remove(folder / "Engine_ABC_Title.xml"); },
                     false,
                     {"A file could not be read"}}),
    [](const auto& info) { return std::string(info.param.Fault); });

/// The error screen waits for Retry without drawing: where every frame was drawn and copied to the window, which kept
/// a core busy for as long as the screen stood, only a frame that shows something new is. The pointer over Retry
/// lights it at once.
TEST_P(ErrorScreenIdleTest, TheErrorScreenCostsNothingWhileItWaitsAndAnswersThePointerAtOnce) {
    Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    ASSERT_TRUE(RunUntil([] { return Components::FatalError::HasDefault(); }, 20));
    RunIdle(1);
    const IdleCost idle = RunIdle(3);
    EXPECT_EQ(idle.Shown, 0);
    EXPECT_EQ(idle.Drawn, 0);
    EXPECT_LT(idle.ProcessorSeconds / idle.Frames, 0.002);

    // On Retry, below its caption; pictures count rows from the bottom.
    constexpr int RetryX = 560;
    constexpr int RetryY = 720 - 1 - 500;
    const Kelvo::Color before = Draw().At(RetryX, RetryY).ToColor();
    PointOnDesktop({RetryX, 500});
    EXPECT_GT(RunIdle(0.2).Shown, 0);
    EXPECT_THAT(Draw().At(RetryX, RetryY).ToColor(), testing::Not(Testing::Looks(before)));
    const IdleCost resting = RunIdle(2);
    EXPECT_EQ(resting.Shown, 0);
    EXPECT_TRUE(Components::FatalError::HasDefault());
}

TEST_F(WindowTest, StartsTheSimulationInTheWindow) {
    Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    ASSERT_TRUE(
        RunUntil([] { return ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsActive(); }, 30));
    Draw();
    EXPECT_FALSE(Components::FatalError::HasDefault());
}

} // namespace

namespace {

/// The sample lab, as `make run` plays it.
class SampleLabTest : public Testing::DrawingTest {
protected:
    SampleLabTest() : DrawingTest(960, 540) {}

    void SetUp() override {
        Testing::PrepareProgram(QUINTOR_BUILD_DIR "/samples/titration");
        Kelvo::Application::SetHeadless(false);
    }
    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }
};

/// The lab that waits for the learner, on its first card and frozen as a host page freezes it, is not drawn again
/// while nothing in it moves.
TEST_F(SampleLabTest, ALabThatWaitsForTheLearnerIsNotDrawnAgainUntilSomethingMoves) {
    Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    ASSERT_TRUE(
        RunUntil([] { return ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsActive(); }, 60));
    ASSERT_TRUE(RunUntil([] { return ViewModels::Engine::GetDefault().IsInitialized(); }, 20));
    RunIdle(3);
    const IdleCost waiting = RunIdle(3);
    EXPECT_EQ(waiting.Shown, 0);
    EXPECT_LT(waiting.ProcessorSeconds / waiting.Frames, 0.004);

    ViewModels::Engine::GetDefault().GetPauseManager()->SetState(Helpers::PauseState::Freeze);
    RunIdle(1);
    const IdleCost frozen = RunIdle(3);
    EXPECT_EQ(frozen.Shown, 0);
    EXPECT_LT(frozen.ProcessorSeconds / frozen.Frames, 0.004);
}

TEST_F(SampleLabTest, StartsWithoutAnError) {
    Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    ASSERT_TRUE(
        RunUntil([] { return ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsActive(); }, 60));
    RunUntil([] { return ViewModels::Engine::GetDefault().IsInitialized(); }, 20);
    Draw();
    EXPECT_FALSE(Components::FatalError::HasDefault());
}

} // namespace
