#include "engine/services/IPauseManager.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Loop.h"
#include "platform/widgets/graphics/UILabel.h"
#include "support/EngineFixture.h"
#include "views/performance/FrameRateDisplay.h"
#include "views/performance/PerformanceController.h"

namespace {

using namespace Zemra::Zarar;
using Components::PerformanceController;
using Kelvo::KeyCode;
using Model::Enums::GraphicsLevel;

class PerformanceControllerTest : public Testing::EngineFixture {
protected:
    PerformanceController& StartWithController() {
        StartScene(R"(<Element Id="Cup"/>)");
        auto& controller = Kelvo::GameObject::Create("UIRoot").AddComponent<PerformanceController>();
        controller.InitializeFrameRateControl(GetEngine());
        Step();
        return controller;
    }

    /// Down in one frame and up in the next.
    void Press(std::initializer_list<KeyCode> held, KeyCode key) {
        for (const KeyCode modifier : held) {
            Kelvo::InputFeed::SetKey(modifier, true);
        }
        Step();
        Kelvo::InputFeed::SetKey(key, true);
        Step();
        Kelvo::InputFeed::SetKey(key, false);
        Step();
        for (const KeyCode modifier : held) {
            Kelvo::InputFeed::SetKey(modifier, false);
        }
        Step();
    }
};

TEST_F(PerformanceControllerTest, MeasuresTheFrameRateEveryHalfSecond) {
    StartWithController();
    PerformanceController::GetStatistics().Rates = {};
    RunFor(0.6);
    const auto& statistics = PerformanceController::GetStatistics();
    EXPECT_FLOAT_EQ(statistics.Rates.Fps, 50);
    EXPECT_FLOAT_EQ(statistics.Rates.LowestFps, 50);
    EXPECT_EQ(statistics.FrameRate, "50.00 Fps; Highest:50.00; Lowest:50.00; Target:-1");
    EXPECT_FLOAT_EQ(GetEngine().GetFrameRate(), 50);
}

TEST_F(PerformanceControllerTest, DoesNothingWhileShortcutsAreOff) {
    PerformanceController& controller = StartWithController();
    controller.ShortcutsEnabled = false;
    PerformanceController::GetStatistics().Rates = {};
    Press({}, KeyCode::F11);
    RunFor(0.6);
    EXPECT_EQ(GetEngine().GetPauseManager()->GetState(), Helpers::PauseState::Play);
    EXPECT_FLOAT_EQ(PerformanceController::GetStatistics().Rates.Fps, 0);
}

TEST_F(PerformanceControllerTest, ServesTheDeveloperKeys) {
    StartWithController();
    Press({}, KeyCode::F11);
    EXPECT_EQ(GetEngine().GetPauseManager()->GetState(), Helpers::PauseState::Freeze);
    Press({KeyCode::LeftControl}, KeyCode::F);
    EXPECT_EQ(GetEngine().GetPauseManager()->GetState(), Helpers::PauseState::Play);

    PerformanceController::GetStatistics().GraphicsLevel = GraphicsLevel::Highest;
    std::vector<GraphicsLevel> levels;
    for (int press = 0; press < 4; ++press) {
        Press({KeyCode::LeftControl}, KeyCode::I);
        levels.push_back(PerformanceController::GetStatistics().GraphicsLevel);
    }
    EXPECT_EQ(levels,
              (std::vector{GraphicsLevel::High, GraphicsLevel::Medium, GraphicsLevel::Low, GraphicsLevel::Highest}));
}

TEST_F(PerformanceControllerTest, TheFrameRateLabelAveragesAHundredFrames) {
    auto& object = Kelvo::GameObject::Create("Rate");
    auto& label = object.AddComponent<Kelvo::UILabel>();
    object.AddComponent<Components::FrameRateDisplay>();
    for (int frame = 0; frame < 100; ++frame) {
        Kelvo::Loop::RunFrame(1.0 / 60);
    }
    EXPECT_EQ(label.GetText(), "60 fps");
}

} // namespace
