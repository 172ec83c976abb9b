#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "support/Command.h"
#include "support/FirstLabFolder.h"
#include "support/SampleLabRun.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;
using testing::StartsWith;

const std::string Program = QUINTOR_BUILD_DIR "/bin/quintor";
const std::string Fixtures = QUINTOR_SOURCE_DIR "/tests/app/fixtures/";
const std::string FirstLabWalkthrough = QUINTOR_SOURCE_DIR "/samples/first-lab/walkthrough.xml";
const std::string TitrationWalkthrough = QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml";

/// A lab of one mission whose steps each save as they end, on the first lab's bench: the engine's own part in keeping
/// a learner's steps, whatever a sample declares.
constexpr const char* OneMissionQuest = R"(<Quests>
    <Quest Id="Quest">
      <Missions>
        <Mission Id="Steps">
          <Tasks>
            <Task Id="GoToBench">
              <CompletedWhen><DataCondition Target="{Binding IsFocused, ElementId=Bench}" Value="true"/></CompletedWhen>
              <CompletedActions><Save/></CompletedActions>
            </Task>
            <Task Id="TakeJug">
              <CompletedWhen><DataCondition Target="{Binding IsHolding, ElementId=Jug}" Value="true"/></CompletedWhen>
              <CompletedActions><Save/></CompletedActions>
            </Task>
            <Task Id="Pour">
              <CompletedWhen>
                <DataCondition Target="{Binding Mixtures.0.Volume, ElementId=Beaker}" Comparison="GreaterThan" Value="0.1"/>
              </CompletedWhen>
              <CompletedActions><Save/></CompletedActions>
            </Task>
            <Task Id="ReturnJug">
              <CompletedWhen><DataCondition Target="{Binding IsHolding, ElementId=Jug}" Value="false"/></CompletedWhen>
            </Task>
          </Tasks>
        </Mission>
      </Missions>
    </Quest>
  </Quests>)";

enum class Lab { FirstLab, Titration, OneMission };

/// How the learner leaves the lab in the middle.
enum class Way {
    /// The window's close button, in a window on a screen.
    CloseTheWindow,
    /// A signal that asks the program to stop, as Ctrl+C or a log-out sends.
    Signal,
};

struct QuitMoment {
    Lab Lab;
    /// The last step done when the learner quits, and the step that is open then.
    std::string Done;
    std::string Open;
    Way Way;
};

std::string NameOf(const testing::TestParamInfo<QuitMoment>& moment) {
    constexpr std::array labs{"FirstLab", "Titration", "OneMission"};
    constexpr std::array ways{"ClosingTheWindow", "BySignal"};
    return Format("{0}At{1}{2}", labs.at(static_cast<std::size_t>(moment.param.Lab)), moment.param.Open,
                  ways.at(static_cast<std::size_t>(moment.param.Way)));
}

std::vector<QuitMoment> EveryLabMomentAndWay() {
    // The titration declares no save of its own steps, only its missions' checkpoints: its learner comes back to the
    // mission they were in, which the one row of it holds. In a replay the question answers itself as it rises, so the
    // first lab is left before it.
    const std::vector<std::tuple<Lab, std::string, std::string>> moments = {
        {Lab::FirstLab, "GoToBench", "TakeJug"},   {Lab::FirstLab, "TakeJug", "Pour"},
        {Lab::FirstLab, "Pour", "ReturnJug"},      {Lab::Titration, "GoToSolutions", "TakeSalt"},
        {Lab::OneMission, "GoToBench", "TakeJug"}, {Lab::OneMission, "Pour", "ReturnJug"},
    };
    std::vector<QuitMoment> table;
    for (const auto& [lab, done, open] : moments) {
        for (const Way way : {Way::CloseTheWindow, Way::Signal}) {
            table.push_back({lab, done, open, way});
        }
    }
    return table;
}

/// A learner who plays a lab some steps and leaves it in the middle, by closing its window or by a signal, finds it on
/// `--resume` at the step they had come to, with the steps before it done.
class QuitAndResumeTest : public testing::TestWithParam<QuitMoment> {
protected:
    /// A fresh copy of the lab, without a save, and the walkthrough that plays it.
    std::pair<std::filesystem::path, std::string> MakeLab() const {
        switch (GetParam().Lab) {
        case Lab::FirstLab:
            return {Testing::MakeTheFirstLab("first-lab"), FirstLabWalkthrough};
        case Lab::Titration:
            return {Testing::CopySampleLab(), TitrationWalkthrough};
        case Lab::OneMission: {
            const std::filesystem::path lab = Testing::MakeTheFirstLab("one-mission");
            const std::string document = (lab / "Engine_FirstLab.xml").string();
            const std::string text = File::ReadAllText(document);
            const std::size_t from = text.find("<Quests>");
            const std::size_t to = text.find("</Quests>");
            EXPECT_NE(to, std::string::npos);
            File::Write(document, text.substr(0, from) + OneMissionQuest + text.substr(to + 9));
            return {lab, FirstLabWalkthrough};
        }
        }
        return {};
    }

    /// The walkthrough up to the open step, whose own clicks never come.
    std::string PlayUntilOpen(const std::string& walkthrough) const {
        const std::string history = File::ReadAllText(walkthrough);
        const std::size_t open = history.find(Format(R"(    <Replay Task="{0}">)", GetParam().Open));
        EXPECT_NE(open, std::string::npos) << GetParam().Open;
        const std::string path = (Testing::TempFolder() / "until-open.xml").string();
        File::Write(path, history.substr(0, open) + Text::Replace(R"(    <Replay Task="OPEN">
      <WaitForCondition Id="Never"><Conditions><DataCondition Target="{Binding Id, ElementId=Engine}" Value="-"/></Conditions>
      </WaitForCondition>
    </Replay>
  </Replays>
</PlayHistoryModel>
)",
                                                                  "OPEN", GetParam().Open));
        return path;
    }

    /// Plays the lab until the open step begins, then quits it the moment's way; gives what the program printed.
    std::string PlayAndQuit(const std::filesystem::path& lab, const std::string& history) const {
        const std::string log = (Testing::TempFolder() / "quit.log").string();
        const std::string opened = Format("Task Unlocked: TaskId: {0};", GetParam().Open);
        std::vector<std::string> command;
        if (GetParam().Way == Way::CloseTheWindow) {
            command = {Fixtures + "on-a-screen.sh", "1280x720", Fixtures + "run-in-window.sh", log, opened, Program};
        } else {
            command = {Fixtures + "stop-with-signal.sh", log, opened, "TERM", Program, "--headless"};
        }
        command.insert(command.end(), {"--data-dir", Data(), lab.string(), "--replay", history});
        const Testing::CommandOutcome outcome = Testing::RunCommand(command, 240);
        EXPECT_EQ(outcome.ExitCode, 0) << "the step never opened:\n" << outcome.Output;
        return outcome.Output;
    }

    std::string Data() const { return (Testing::TempFolder() / "data").string(); }
};

TEST_P(QuitAndResumeTest, ALabQuitInTheMiddleResumesAtTheStepItWasLeftAt) {
    const auto [lab, walkthrough] = MakeLab();
    ASSERT_FALSE(HasFailure());
    const std::string quit = PlayAndQuit(lab, PlayUntilOpen(walkthrough));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(std::filesystem::exists(lab / "autosave.xml")) << "nothing was kept of the steps done:\n" << quit;

    const std::string check = (Testing::TempFolder() / "check.xml").string();
    File::Write(check, Text::Replace(Text::Replace(R"(<PlayHistoryModel RandomSeed="1"><Replays/><Asserts>
      <Assert Target="{Binding IsCompleted, ElementId=DONE}" Value="true"/>
      <Assert Target="{Binding IsUnlocked, ElementId=OPEN}" Value="true"/>
      <Assert Target="{Binding IsCompleted, ElementId=OPEN}" Value="false"/>
    </Asserts></PlayHistoryModel>)",
                                                   "DONE", GetParam().Done),
                                     "OPEN", GetParam().Open));
    const Testing::CommandOutcome resumed = Testing::RunCommand(
        {Program, lab.string(), "--headless", "--data-dir", Data(), "--resume", "--replay", check}, 240);
    EXPECT_EQ(resumed.ExitCode, 0) << resumed.Output;
    EXPECT_THAT(resumed.Output, HasSubstr("Passed: "));
}

INSTANTIATE_TEST_SUITE_P(Moments, QuitAndResumeTest, testing::ValuesIn(EveryLabMomentAndWay()), NameOf);

} // namespace
