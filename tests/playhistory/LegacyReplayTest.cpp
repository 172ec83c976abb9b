/*
 * Tests the replay of recorded histories at three levels. Flattening turns a history's replays
 * into one list of actions and waits, starting after the last action done if its id is found. The
 * replay control is driven through a started engine and checked both by its own speed and by the
 * platform's time scale. The runner tests skip the history file: they build setters in code, hand
 * them to a runner and call Update by hand, so each step of time is explicit.
 */
#include "core/Deserializer.h"
#include "foundation/environment/KelvoHelper.h"
#include "kit/text/Number.h"
#include "model/actions/FlowActionModels.h"
#include "model/actions/InteractionActionModels.h"
#include "model/actions/LabTimeActionModels.h"
#include "model/playhistory/PlayHistoryModel.h"
#include "playhistory/PlayHistoryLoader.h"
#include "playhistory/replay/PlayHistoryReplayer.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace Zemra::Zarar::Core::PlayHistory {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

/// Two tasks' replays: a click and an iteration, then a setter.
Ref<Model::PlayHistoryModel> TwoReplays() {
    return Deserializer<Model::PlayHistoryModel>::GetObjectFromXML(XmlDocument::Parse(
        R"(<PlayHistoryModel><Replays><Replay><Click Id="c1"/><IterateSimulation Id="s1"/></Replay>
               <Replay><Setter Id="t1"/></Replay></Replays></PlayHistoryModel>)"));
}

/// "Separator" for a separator, else the id; the long wait at the end is "end".
std::vector<std::string> Flattened(const std::string& lastActionId) {
    std::vector<std::string> names;
    for (const auto action : *PlayHistoryReplayer::Flatten(*TwoReplays(), lastActionId)->Actions) {
        const auto wait = Cast<Model::Actions::WaitModel>(action);
        // The separator test comes first because the closing wait is a WaitModel too and would
        // otherwise match the second branch. Cast gives null for other actions, which fall through
        // to their id.
        names.push_back(wait && wait->GetComments() == "Separator" ? "|"
                        : wait                                     ? "end " + wait->Duration.value_or("")
                                                                   : action->GetId());
    }
    return names;
}

TEST(LegacyReplayFlatteningTest, RecordedActionsGetShortWaitsBetweenThemAndResumeAfterTheLastOneDone) {
    // Resuming after s1 gives exactly the tail of the full list that follows s1: its three
    // separators, t1 and the closing wait.
    EXPECT_THAT(Flattened(""), ElementsAre("|", "|", "c1", "s1", "|", "|", "|", "t1", "end 5.0"));
    EXPECT_THAT(Flattened("s1"), ElementsAre("|", "|", "|", "t1", "end 5.0"));
}

TEST(LegacyReplayFlatteningTest, AHistoryWithoutTheSavedLastStepIsPlayedFromItsStartAndSaysSo) {
    // The capture must exist before either call below. It expects exactly one warning from the
    // two, so an empty id has to start from the beginning silently while an unknown one is
    // reported.
    Testing::LogCapture log;
    EXPECT_THAT(Flattened("unknown"), ElementsAreArray(Flattened("")));
    EXPECT_THAT(log.Warnings(), ElementsAre(testing::HasSubstr("no step \"unknown\"")));
}

using ReplayControlTest = Testing::EngineFixture;

TEST_F(ReplayControlTest, PausingRunsTheClockAtItsOwnPaceAndSpeedsStayWithinTheirLimits) {
    // The third case shows the step of one half, from 2 to 2.5 and on to 5. The other two start
    // less than a step from a limit, so the first press lands on 5 or 0.5 and the second stays
    // there.
    const struct {
        const char* Speed;
        bool IsSpeedingUp;
        std::vector<float> Steps;
    } cases[] = {{"4.8", true, {5, 5}}, {"0.7", false, {0.5f, 0.5f}}, {"2", true, {2.5f, 3, 3.5f, 4, 4.5f, 5}}};
    for (const auto& [speed, isSpeedingUp, expected] : cases) {
        SettingsAttributes = Format(R"(IsPlayHistoryReplayMode="true" ReplaySpeed="{0}")", speed);
        ReplayedHistory = PlayHistoryLoader::Read(R"(<PlayHistoryModel><Replays><Replay>
            <Wait Duration="100"/></Replay></Replays></PlayHistoryModel>)");
        IsLegacyPhMode = true;
        // The speed is the platform's time scale.
        IsKelvoAvailable = true;
        Start("");
        auto& replayer = CastOrThrow<PlayHistoryReplayer>(GetEngine().GetPlayHistoryReplayer());
        PlayHistoryController& control = *replayer.GetControl();
        EXPECT_FLOAT_EQ(Helpers::KelvoHelper::GetTimeScale(), Number::ParseFloat(speed));

        std::vector<float> speeds;
        for (size_t step = 0; step < expected.size(); ++step) {
            isSpeedingUp ? control.SpeedUpReplay() : control.SlowDownReplay();
            speeds.push_back(control.GetCurrentReplaySpeed());
        }
        // The exact comparison of floats works because multiples of one half have exact binary
        // forms.
        EXPECT_THAT(speeds, ElementsAreArray(expected)) << speed;
        EXPECT_FLOAT_EQ(Helpers::KelvoHelper::GetTimeScale(), expected.back());

        control.PauseReplay();
        EXPECT_TRUE(replayer.IsReplayPaused());
        EXPECT_FLOAT_EQ(Helpers::KelvoHelper::GetTimeScale(), 1);
        control.ResumeReplay();
        EXPECT_FALSE(replayer.IsReplayPaused());
        // The time scale and the control's speed part here. In the third case the scale goes from
        // 5 to 1 on pausing, to 2 on resuming and to 0.25 for the editor, while
        // GetCurrentReplaySpeed still reports 5.
        EXPECT_FLOAT_EQ(Helpers::KelvoHelper::GetTimeScale(), Number::ParseFloat(speed)) << "the configured speed";
        control.UpdateTimeScaleForEditor(0.25f);
        EXPECT_FLOAT_EQ(Helpers::KelvoHelper::GetTimeScale(), 0.25f);
        EXPECT_FLOAT_EQ(control.GetCurrentReplaySpeed(), expected.back());
        Stop();
    }
}

} // namespace
} // namespace Zemra::Zarar::Core::PlayHistory

namespace Zemra::Zarar::Core::PlayHistory {
namespace {

// The constructor runs before the test body, so the replay mode is already among the settings when
// StartScene is called.
class ReplayRunnerTest : public Testing::EngineFixture {
protected:
    ReplayRunnerTest() { SettingsAttributes = R"(IsPlayHistoryReplayMode="true")"; }
};

/// Setters of the cup's `Visit` to 1, 2, ..., with the ids s1, s2, ...
Ref<Model::Actions::CompositeActionModel> SettersOfTheCup(int count) {
    const auto list = Make<Model::Actions::CompositeActionModel>();
    // Counting from 1 gives each setter the same number in its id and its value, so a test can
    // tell from either one which setter ran last.
    for (int index = 1; index <= count; ++index) {
        const auto setter = Make<Model::Actions::SetterModel>();
        setter->Id = Format("s{0}", index);
        setter->Target = "{Binding Visit, ElementId=Cup}";
        setter->Value = ToText(index);
        list->Actions->Add(setter);
    }
    return list;
}

TEST_F(ReplayRunnerTest, ActionsThatRunAtOnceFollowEachOtherInOneStepAndTheLastIsWhereToResume) {
    StartScene(R"(<Element Id="Cup"/>)");
    const auto runner = Make<ViewModels::Actions::PlayHistoryActionRunner>(*SettersOfTheCup(3), GetEngine(), nullptr);
    bool isCompleted = false;
    // The handler is added before the only Update, which is expected to run all three setters and
    // complete within that call.
    runner->Completed += {Testing::Owner(), [&] { isCompleted = true; }};
    runner->Update(FixedStep);
    EXPECT_EQ(Read("Cup", "Visit").As<int>(), 3);
    EXPECT_EQ(GetEngine().GetLastActionId(), "s3");
    EXPECT_TRUE(isCompleted && runner->IsCompleted());
}

TEST_F(ReplayRunnerTest, WhilePausedNothingRunsAndAWaitingTimeCountsDownOnlyWhenNot) {
    StartScene(R"(<Element Id="Cup"/>)");
    const auto runner = Make<ViewModels::Actions::PlayHistoryActionRunner>(*SettersOfTheCup(1), GetEngine(), nullptr);
    runner->QueueUpdateDuration(0.05f);
    runner->SetIsPaused(true);
    // These ten steps must take nothing off the queued 0.05. Afterwards two steps have to leave
    // some of it and four have to use it up, so the test depends on the size of FixedStep.
    for (int step = 0; step < 10; ++step) {
        runner->Update(FixedStep);
    }
    runner->SetIsPaused(false);
    runner->Update(FixedStep);
    runner->Update(FixedStep);
    // Before the setter runs, Visit may be unset or 0; the null check comes first so that only a
    // present value is converted.
    EXPECT_TRUE(Read("Cup", "Visit").IsNull() || Read("Cup", "Visit").As<int>() == 0) << "still waiting";
    runner->Update(FixedStep);
    runner->Update(FixedStep);
    EXPECT_EQ(Read("Cup", "Visit").As<int>(), 1);
}

} // namespace
} // namespace Zemra::Zarar::Core::PlayHistory
