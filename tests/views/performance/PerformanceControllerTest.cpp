/*
 * Drives the performance controller with fed keys, touches and stepped frames, and reads the
 * outcome from the shared statistics, the pause manager and the conversation manager. The
 * statistics are reached through a static method and can hold values from before, so tests that
 * depend on them first set the parts they check. Marking scenery as static, sending the device
 * report and showing the frame rate label are tested without a controller object.
 */
#include "engine/managers/ConversationManager.h"
#include "engine/services/IPauseManager.h"
#include "kit/io/Url.h"
#include "kit/text/Text.h"
#include "kit/time/Clock.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Loop.h"
#include "platform/widgets/graphics/UILabel.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"
#include "views/performance/FrameRateDisplay.h"
#include "views/performance/PerformanceController.h"
#include "views/scene/components/QuintorElement.h"

namespace {

using namespace Zemra::Zarar;
using Components::PerformanceController;
using Kelvo::KeyCode;
using Model::Enums::GraphicsLevel;

class PerformanceControllerTest : public Testing::EngineFixture {
protected:
    // The scene comes first because the controller is initialized with its engine. One step then
    // runs, so a test starts with a controller that has had a frame.
    PerformanceController& StartWithController() {
        StartScene(R"(<Element Id="Cup"/>)");
        auto& controller = Kelvo::GameObject::Create("UIRoot").AddComponent<PerformanceController>();
        controller.InitializeFrameRateControl(GetEngine());
        Step();
        return controller;
    }

    /// Down in one frame and up in the next.
    void Press(std::initializer_list<KeyCode> held, KeyCode key) {
        // The held keys go down a step before the key and come up a step after it, so the frame
        // that sees the key sees them as well. The last step lets their release pass before
        // another press.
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
    // Drops the rates of the first frames, which could otherwise remain as the highest or the
    // lowest.
    PerformanceController::GetStatistics().Rates = {};
    // Just longer than one measuring period of half a second, so one result is there.
    RunFor(0.6);
    const auto& statistics = PerformanceController::GetStatistics();
    // 50 frames a second means steps of 0.02 seconds; with all steps equal, the highest and the
    // lowest rate are the same.
    EXPECT_FLOAT_EQ(statistics.Rates.Fps, 50);
    EXPECT_FLOAT_EQ(statistics.Rates.LowestFps, 50);
    EXPECT_EQ(statistics.FrameRate, "50.00 Fps; Highest:50.00; Lowest:50.00; Target:-1");
    EXPECT_FLOAT_EQ(GetEngine().GetFrameRate(), 50);
}

TEST_F(PerformanceControllerTest, DoesNothingWhileShortcutsAreOff) {
    PerformanceController& controller = StartWithController();
    controller.ShortcutsEnabled = false;
    // Cleared so that the 0 expected below shows that nothing was measured. F11 is the key that
    // freezes the lab in the next test, so the state Play shows that it was ignored.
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
    // Relies on the freeze that F11 has just caused: the shortcut has to lead from there back to
    // Play.
    Press({KeyCode::LeftControl}, KeyCode::F);
    EXPECT_EQ(GetEngine().GetPauseManager()->GetState(), Helpers::PauseState::Play);

    // The level is shared, so the test sets its own starting point.
    PerformanceController::GetStatistics().GraphicsLevel = GraphicsLevel::Highest;
    std::vector<GraphicsLevel> levels;
    // Four levels and four presses: the fourth leads from Low round to Highest.
    for (int press = 0; press < 4; ++press) {
        Press({KeyCode::LeftControl}, KeyCode::I);
        levels.push_back(PerformanceController::GetStatistics().GraphicsLevel);
    }
    EXPECT_EQ(levels,
              (std::vector{GraphicsLevel::High, GraphicsLevel::Medium, GraphicsLevel::Low, GraphicsLevel::Highest}));
}

TEST_F(PerformanceControllerTest, FourFingersRevealTheAnswers) {
    StartWithController();
    const auto conversations = GetEngine().GetConversationManager();
    // The gesture is judged by the change, so the test does not depend on the value at the start.
    const bool wasShown = conversations->IsCorrectAnswerShown();
    for (int finger = 0; finger < 4; ++finger) {
        // The fingers touch at x 0, 10, 20 and 30, and no step runs between them, so one frame
        // sees all four begin.
        Kelvo::InputFeed::SetTouch(finger, {10.0f * static_cast<float>(finger), 10}, Kelvo::TouchPhase::Began);
    }
    Step();
    EXPECT_NE(conversations->IsCorrectAnswerShown(), wasShown);
    // Lifts the fingers, so that they do not carry over into another test.
    Kelvo::InputFeed::ReleaseAll();
    Step();
}

/// Scenery is what neither moves by itself nor is an element that may move. A container never is: its contents
/// change even where it stands still.
TEST_F(PerformanceControllerTest, MarksOnlyTheSceneryAsStatic) {
    auto& root = Kelvo::GameObject::Create("SceneRoot");
    auto& wall = Kelvo::GameObject::Create("Wall", root.GetTransform());
    auto& brick = Kelvo::GameObject::Create("Brick", wall.GetTransform());
    auto& ball = Kelvo::GameObject::Create("Ball", root.GetTransform());
    ball.AddComponent<Kelvo::Rigidbody>();
    auto& inBall = Kelvo::GameObject::Create("InBall", ball.GetTransform());
    auto& flask = Kelvo::GameObject::Create("Flask", root.GetTransform());
    // An element with its settings left alone may move, so it is not marked. The bench below
    // differs from it only in IsStatic and is marked.
    flask.AddComponent<::QuintorElement>();
    auto& bench = Kelvo::GameObject::Create("Bench", root.GetTransform());
    bench.AddComponent<::QuintorElement>().IsStatic = true;
    auto& beaker = Kelvo::GameObject::Create("Beaker", root.GetTransform());
    auto& beakerElement = beaker.AddComponent<::QuintorElement>();
    // This one claims to be static, but being a container counts for more, and what lies in it is
    // left out with it. The ball passes its exclusion on to its child in the same way.
    beakerElement.Type = ::QuintorElement::ElementTypes::Container;
    beakerElement.IsStatic = true;
    auto& inBeaker = Kelvo::GameObject::Create("InBeaker", beaker.GetTransform());
    auto& marked = Kelvo::GameObject::Create("Marked", root.GetTransform());
    // The tag alone keeps out an object that would otherwise count as scenery, like the wall.
    marked.SetTag("DoNotMarkStatic");

    PerformanceController::MarkAsStatic(root);
    for (const auto& [object, isStatic] : {std::pair{&wall, true},
                                           {&brick, true},
                                           {&ball, false},
                                           {&inBall, false},
                                           {&flask, false},
                                           {&bench, true},
                                           {&beaker, false},
                                           {&inBeaker, false},
                                           {&marked, false}}) {
        EXPECT_EQ(object->IsStatic(), isStatic) << object->GetName();
    }
}

TEST_F(PerformanceControllerTest, TheDeviceReportDatesItselfInTheInvariantFormAndTheStandardZone) {
    Testing::LoopbackServer server;
    UseServerForDeviceReports(server);
    StartScene("");
    // 07:05:09 UTC plus two hours gives the 09:05:09 in the report. On July 4 the day and the
    // month differ, so the expected 07/04 also proves that the month comes first.
    const Kit::ManualClock summer(DateTime(2024, 7, 4, 7, 5, 9, DateTimeKind::Utc), TimeSpan::FromHours(2), "CET");

    PerformanceController::SendSystemData();
    // The report arrives after the call has returned, so the test waits for the request before it
    // reads the body.
    ASSERT_TRUE(RunUntil([&] { return !server.RequestsTo("/device").empty(); }, 5));
    std::map<std::string, std::string> fields;
    // The body is split at "&" and "=" before the parts are unescaped, because an unescaped value
    // may contain these characters itself.
    for (const std::string& pair : Text::Split(server.RequestsTo("/device").front().Body, '&')) {
        const std::size_t equals = pair.find('=');
        fields[Url::Unescape(pair.substr(0, equals))] = Url::Unescape(pair.substr(equals + 1));
    }
    EXPECT_EQ(fields["Date"], "07/04/2024 09:05:09 CET");
    EXPECT_EQ(fields["UserId"], "t");
    EXPECT_EQ(fields["Misc"], "N/A");
}

TEST_F(PerformanceControllerTest, TheFrameRateLabelAveragesAHundredFrames) {
    auto& object = Kelvo::GameObject::Create("Rate");
    auto& label = object.AddComponent<Kelvo::UILabel>();
    object.AddComponent<Components::FrameRateDisplay>();
    // The frame length is given here: a hundred frames of a sixtieth of a second average to 60,
    // and the label must show it as soon as the hundredth has run.
    for (int frame = 0; frame < 100; ++frame) {
        Kelvo::Loop::RunFrame(1.0 / 60);
    }
    EXPECT_EQ(label.GetText(), "60 fps");
}

} // namespace
