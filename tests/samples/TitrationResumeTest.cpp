#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "support/SampleLabRun.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

/// What the program printed from its verdict on.
std::string VerdictOf(const std::string& output) {
    const std::size_t failed = output.rfind("\nFailed: ");
    const std::size_t start = failed != std::string::npos ? failed : output.rfind("\nPassed: ");
    return start == std::string::npos ? output : output.substr(start + 1);
}

/// The sample lab resumed from the checkpoint of its first mission.
class TitrationResumeTest : public Testing::SampleLabRun {
protected:
    static constexpr const char* Opened = "Task Unlocked: TaskId: TakeSalt; MissionId: Solutions";

    /// Plays the walkthrough's first mission, then a step that never comes true, and kills the program once the second
    /// mission opens; gives the checkpoint that this left.
    std::string PlayFirstMission() const {
        const std::string walkthrough = File::ReadAllText(Walkthrough);
        const std::size_t second = walkthrough.find(R"(    <Replay Task="ReturnSalt">)");
        EXPECT_NE(second, std::string::npos);
        const std::string firstMission =
            Write("first.xml", walkthrough.substr(0, second) + R"(    <Replay Task="ReturnSalt">
      <WaitForCondition Id="Never"><Conditions><DataCondition Target="{FieldValue AddedBase}" Value="-1"/></Conditions>
      </WaitForCondition>
    </Replay>
  </Replays>
</PlayHistoryModel>
)");
        EXPECT_TRUE(KillAfter({"--replay", firstMission}, Opened)) << File::ReadAllText(Log.string());
        EXPECT_TRUE(std::filesystem::exists(Checkpoint)) << File::ReadAllText(Log.string());
        return std::filesystem::exists(Checkpoint) ? File::ReadAllText(Checkpoint.string()) : "";
    }
};

/// A learner who closes the program hard after the titration goes on from its checkpoint with the flask, the score
/// and the task they had, and can finish the lab.
TEST_F(TitrationResumeTest, AKilledRunResumesAtTheSecondMissionAndCanBeFinished) {
    const std::string opened = Opened;
    const std::string saved = PlayFirstMission();
    ASSERT_FALSE(HasFailure());
    const auto managers = XmlDocument::Parse(saved).GetRoot().GetDescendants("ScoreManager");
    ASSERT_EQ(managers.size(), 1u);
    const std::string score = managers.front()->GetAttribute("Score");
    EXPECT_EQ(score, "6"); // The concentration answered wrongly first: 10 points less 4.

    // Resumed, before any step: the flask as titrated, the score as saved, the salt as the open task.
    const std::string check = Write("check.xml", Text::Replace(R"(<PlayHistoryModel RandomSeed="1"><Replays/><Asserts>
      <Assert Target="{FieldValue AddedBase}" Comparison="Between" Value="28.04..28.06"/>
      <Assert Target="{FieldValue Ph}" Comparison="Between" Value="11.7..11.8"/>
      <Assert Target="{Binding Color.R, Converter=ToDouble, ElementId=FlaskLiquid}" Comparison="GreaterThan" Value="0.9"/>
      <Assert Target="{Binding ScoreManager.Score, ElementId=Engine}" Value="SCORE"/>
      <Assert Target="{Binding IsCompleted, ElementId=Titration}" Value="true"/>
      <Assert Target="{Binding IsCompleted, ElementId=GoToSolutions}" Value="true"/>
      <Assert Target="{Binding IsUnlocked, ElementId=TakeSalt}" Value="true"/>
      <Assert Target="{Binding IsCompleted, ElementId=TakeSalt}" Value="false"/>
    </Asserts></PlayHistoryModel>)",
                                                               "SCORE", score));
    const std::string resumed = Run({"--resume", "--replay", check});
    EXPECT_THAT(VerdictOf(resumed), StartsWith("Passed: "));
    EXPECT_THAT(resumed, HasSubstr(opened));
    EXPECT_THAT(resumed, Not(HasSubstr("TaskId: Greet;")));

    // The whole walkthrough resumed from the same checkpoint skips what was played and ends with its own asserts.
    File::Write(Checkpoint.string(), saved);
    const std::string finished = Run({"--resume", "--replay", Walkthrough});
    EXPECT_THAT(VerdictOf(finished), StartsWith("Passed: "));
    EXPECT_THAT(finished, Not(HasSubstr("Clicking {Binding ElementId=Pipette}")));
}

/// A learner who finished the lab and comes back to it finds it finished, with the score of every quiz, and no mission
/// to do again.
TEST_F(TitrationResumeTest, ALabPlayedToItsEndResumesAtItsEnd) {
    const std::string finished = Run({"--replay", Walkthrough});
    ASSERT_THAT(VerdictOf(finished), StartsWith("Passed: ")) << finished;

    // The walkthrough's own asserts of the end, with nothing played.
    const std::string walkthrough = File::ReadAllText(Walkthrough);
    const std::size_t asserts = walkthrough.find("  <Asserts>");
    ASSERT_NE(asserts, std::string::npos);
    const std::string end =
        Write("end.xml", R"(<PlayHistoryModel RandomSeed="1"><Replays/>)" + walkthrough.substr(asserts));
    const std::string resumed = Run({"--resume", "--replay", end});
    EXPECT_THAT(VerdictOf(resumed), StartsWith("Passed: ")) << resumed;
    EXPECT_THAT(resumed, Not(HasSubstr("Task Unlocked:")));
}

/// The pH curve that the learner plotted in the titration is there again after the resume: every sample of the
/// data set that the monitor's graph draws, from the first reading to the last.
TEST_F(TitrationResumeTest, AResumedLabShowsTheCurvePlottedBeforeTheSave) {
    const std::string saved = PlayFirstMission();
    ASSERT_FALSE(HasFailure());
    const auto points = XmlDocument::Parse(saved).GetRoot().GetDescendants("DataPoint");
    ASSERT_EQ(points.size(), 2u);
    const std::size_t samples = Text::Split(points.front()->GetAttribute("History"), ';').size();
    ASSERT_GE(samples, 10u);

    const std::string asserts = R"(<PlayHistoryModel RandomSeed="1"><Replays/><Asserts>
      <Assert Target="{Binding History.Count, ElementId=Curve}" Value="SAMPLES"/>
      <Assert Target="{Binding History.0.Volume, ElementId=Curve}" Comparison="Between" Value="0..0.001"/>
      <Assert Target="{Binding History.LAST.Volume, ElementId=Curve}" Comparison="Between" Value="28.04..28.06"/>
      <Assert Target="{Binding History.LAST.Ph, ElementId=Curve}" Comparison="Between" Value="11.7..11.8"/>
    </Asserts></PlayHistoryModel>)";
    const std::string check = Write(
        "curve.xml",
        Text::Replace(Text::Replace(asserts, "SAMPLES", std::to_string(samples)), "LAST", std::to_string(samples - 1)));
    const std::string resumed = Run({"--resume", "--replay", check});
    EXPECT_THAT(VerdictOf(resumed), StartsWith("Passed: ")) << resumed;
}

} // namespace
