/*
 * Drives the start menu without a display, from loading its scene to an active engine, by calling
 * the buttons' click handlers directly. The fixture prepares process-wide state and loads the
 * menu. The test then alternates clicks with waits that advance the loop, since the whole flow
 * runs on frames pumped by hand.
 */
#include "app/Modules.h"
#include "app/startup/StartScenes.h"
#include "engine/startup/Ministrapper.h"
#include "launcher/menu/LauncherScene.h"
#include "launcher/menu/MainMenu.h"
#include "net/errors/FatalError.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/graphics/UILabel.h"
#include "settings/Setup.h"
#include "support/LogCapture.h"
#include "support/Testing.h"
#include "viewmodels/progression/engine/Engine.h"

namespace {

using namespace Zemra::Zarar;

/// The sample lab in this process, started from its flat start menu.
class StartMenuPlayTest : public ::testing::Test {
public:
    void SetUp() override {
        Kelvo::Application::SetHeadless(true);
        Modules::RegisterTypes();
        Ministrapper::SetMapperFactory(
            [](Core::IoCContainer& registry) { return std::make_unique<Core::EngineIoCMapper>(registry); });
        Program::ProgramOptions options;
        options.SimulationFolder = QUINTOR_BUILD_DIR "/samples/titration";
        Program::ApplyOptionsToSettings(options);
        Program::RegisterStartScenes(options);
        // Asked for by name, so it follows the registration of the start scenes; the three frames
        // after it let the asynchronous load proceed.
        Kelvo::SceneManager::LoadSceneAsync("MainMenu");
        RunFrames(3);
    }

    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    static void RunFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Kelvo::Loop::RunFrame(0.02);
        }
    }

    // Tests the condition before each frame, so one that already holds costs no frame. At most
    // 3000 frames of 0.02 run, 60 in loop time, and the last frame's effect is still tested.
    static bool RunUntil(const std::function<bool()>& condition) {
        for (int frame = 0; frame < 3000; ++frame) {
            if (condition()) {
                return true;
            }
            Kelvo::Loop::RunFrame(0.02);
        }
        return condition();
    }

    // Built before SetUp and destroyed after TearDown, so it spans the scene's whole life.
    Testing::LogCapture Log;
};

TEST_F(StartMenuPlayTest, AGuestOfALabWithoutAServerStartsANewGame) {
    const Weak<Components::MainMenu> menu = Kelvo::FindObjectOfType<Components::MainMenu>();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(RunUntil([&] { return menu->SkipLoginButton->IsEnabled() || Components::FatalError::HasDefault(); }));
    menu->SkipLoginButton->OnClick();
    ASSERT_TRUE(RunUntil([&] { return menu->StartLabPanel->IsActiveSelf(); })) << menu->LogMessages[0]->GetText();
    menu->StartLabPanel->GetComponentInChildren<Kelvo::UIButton>()->OnClick();
    // A fatal error ends this wait too, so a failed start is reported with its description at once
    // instead of after all 3000 frames.
    ASSERT_TRUE(RunUntil([] {
        return Components::FatalError::HasDefault() ||
               (ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsActive());
    }));
    ASSERT_FALSE(Components::FatalError::HasDefault()) << Components::FatalError::GetDefault()->ErrorDesc;
    EXPECT_FALSE(Kelvo::FindObjectOfType<Components::MainMenu>());
}

} // namespace
