#include "LeastSimulation.h"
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

TEST_F(SampleLabTest, StartsWithoutAnError) {
    Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    ASSERT_TRUE(
        RunUntil([] { return ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsActive(); }, 60));
    RunUntil([] { return ViewModels::Engine::GetDefault().IsInitialized(); }, 20);
    Draw();
    EXPECT_FALSE(Components::FatalError::HasDefault());
}

} // namespace
