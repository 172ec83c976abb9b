/*
 * Follows calls from the helpers out to a recording host, and checks what the platform helper and
 * the input scheme answer in return. The host keeps each call as text, so the tests compare names,
 * arguments and order at once. Platform availability, the bridge, the current headset and the
 * default input scheme are all reached through static calls, so the order of steps within a test
 * decides what is seen.
 */
#include "foundation/environment/ExplorationInputScheme.h"
#include "foundation/environment/KelvoHelper.h"
#include "platform/headset/Headset.h"
#include "platform/input/Input.h"
#include "support/RecordingHost.h"
#include "support/SceneTest.h"

namespace Zemra::Zarar::Helpers {
namespace {

using testing::ElementsAre, testing::EndsWith, testing::SizeIs;
using namespace Testing;

// The four values all differ, so a field written under the wrong name would show in the expected
// JSON.
struct HalfwayRun : External::ISimulationStatus {
    double GetCompletedMissionFraction() const override { return 0.5; }
    int GetScoreMax() const override { return 10; }
    int GetScoreCurrent() const override { return 4; }
    double GetTotalMinutesPlayed() const override { return 3.5; }
};

TEST(External, EventsNeedThePlatformAndOtherCallsDoNot) {
    const auto host = RecordingHost::Install();
    // This event comes before the platform is available and is dropped, not kept for later: the
    // list below holds only the link and the Progress event.
    External::Simulation::TriggerEvent(External::SimulationEvent::Started, HalfwayRun());
    External::Simulation::OpenLink("https://wiki");
    KelvoHelper::SetIsKelvoAvailable(true);
    External::Simulation::TriggerEvent(External::SimulationEvent::Progress, HalfwayRun());
    EXPECT_THAT(host->Calls, ElementsAre("Zarar.Simulation.OpenLink(https://wiki, _blank)",
                                         R"(Zarar.Simulation.TriggerEvent({"Event":"Progress","Progress":0.5,)"
                                         R"("ScoreMax":10,"ScoreCurrent":4,"TotalMinutesPlayed":3.5}))"));

    // Without a bridge a call goes nowhere and does not fail, so the count stays at 2.
    External::ExternalCaller::SetBridge(nullptr);
    External::Simulation::Exited();
    EXPECT_THAT(host->Calls, SizeIs(2));
}

TEST(External, ProgressIsThrottledAndStartsAnewWithEachLoad) {
    const auto host = RecordingHost::Install();
    // Each value is measured against the last one sent: 0.005 is too close to 0, 0.02 is far
    // enough, 0.025 is too close to 0.02, and 1 goes out.
    for (const float progress : {0.0f, 0.005f, 0.02f, 0.025f, 1.0f}) {
        External::Loading::SetProgress(progress);
    }
    External::Loading::Completed();
    // The same value was the last one sent before completion; it goes out again because Completed
    // forgets it.
    External::Loading::SetProgress(1);
    EXPECT_THAT(host->Calls, ElementsAre(EndsWith("SetProgress(0)"), EndsWith("(0.02)"), EndsWith("(1)"),
                                         "Zarar.Loading.Completed()", EndsWith("(1)")));
}

TEST(KelvoHelper, GivesFixedAnswersUntilThePlatformIsAvailable) {
    // Without the platform this setting is lost, which is why the scale still reads 1 once the
    // platform is there.
    KelvoHelper::SetTimeScale(3);
    EXPECT_EQ(KelvoHelper::GetScreenWidth(), 800);
    EXPECT_EQ(KelvoHelper::GetVersion(), "999.999.999");
    KelvoHelper::SetIsKelvoAvailable(true);
    EXPECT_EQ(KelvoHelper::GetTimeScale(), 1);
    KelvoHelper::SetTimeScale(3);
    EXPECT_EQ(KelvoHelper::GetTimeScale(), 3);
    EXPECT_EQ(KelvoHelper::GetScreenWidth(), 1280);

    // Switching back brings the fixed answers again, even though the platform's scale was set to
    // 3.
    KelvoHelper::SetIsKelvoAvailable(false);
    EXPECT_EQ(KelvoHelper::GetTimeScale(), 1);
    EXPECT_EQ(KelvoHelper::GetScreenHeight(), 600);
    EXPECT_FALSE(KelvoHelper::IsWebGL() || KelvoHelper::IsEditor() || KelvoHelper::IsWindowsEditor());
    testing::internal::CaptureStdout();
    KelvoHelper::Log("Before the platform");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Before the platform\n");
}

class PointingHeadset : public Kelvo::Headset {
    PLAIN_OBJECT(PointingHeadset, Kelvo::Headset)

public:
    Kelvo::ControllerState GetController() const override {
        Kelvo::ControllerState state;
        // 350 degrees is the same turn as -10, and 10 comes out with its sign turned, so both
        // angles are expected as -10.
        state.Orientation = Kelvo::Quaternion::Euler(10, 350, 0);
        return state;
    }
};

using ExplorationInput = SceneTest;

TEST_F(ExplorationInput, MovingBeginsAfterAQuarterSecondOfHolding) {
    using Function = Services::ExplorationInputScheme::FunctionPreset;
    auto& scheme = Services::ExplorationInputScheme::Default();
    // Asking before Initialize gives a result that carries an error text, not an exception.
    EXPECT_EQ(scheme.GetInputResult(Function::Rotate).Error, "No input was registered.");
    scheme.Initialize();
    Kelvo::Headset::SetCurrent(Make<PointingHeadset>());
    EXPECT_THAT(scheme.GetInputResult(Function::GlobalPosition).Vector3, IsNear({-10, -10, 0}));

    // A second passes with the button up, so a hold time counted from the start of the scene
    // instead of from the press would fail the first check.
    RunSeconds(1);
    Kelvo::InputFeed::SetMouseButton(1, true);
    RunFrames();
    EXPECT_FALSE(scheme.GetInputResult(Function::Translate).Bool);
    RunSeconds(0.2);
    EXPECT_FALSE(scheme.GetInputResult(Function::Translate).Bool);
    // The hold now lasts about 0.3 seconds, past the quarter second that the 0.2 before it did not
    // reach.
    RunSeconds(0.1);
    EXPECT_TRUE(scheme.GetInputResult(Function::Translate).Bool);
    EXPECT_FALSE(scheme.GetInputResult(Function::Rotate).Bool);
}

} // namespace
} // namespace Zemra::Zarar::Helpers
