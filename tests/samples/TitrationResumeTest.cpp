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

using TitrationResumeTest = Testing::SampleLabRun;

/// A learner who closes the program hard after the titration goes on from its checkpoint with the flask, the score
/// and the task they had, and can finish the lab.
TEST_F(TitrationResumeTest, AKilledRunResumesAtTheSecondMissionAndCanBeFinished) {
    // The walkthrough's first mission, then a step that never comes true, so the program is still running after it.
    const std::string walkthrough = File::ReadAllText(Walkthrough);
    const std::size_t second = walkthrough.find(R"(    <Replay Task="ReturnSalt">)");
    ASSERT_NE(second, std::string::npos);
    const std::string firstMission =
        Write("first.xml", walkthrough.substr(0, second) + R"(    <Replay Task="ReturnSalt">
      <WaitForCondition Id="Never"><Conditions><DataCondition Target="{FieldValue AddedBase}" Value="-1"/></Conditions>
      </WaitForCondition>
    </Replay>
  </Replays>
</PlayHistoryModel>
)");
    const std::string opened = "Task Unlocked: TaskId: TakeSalt; MissionId: Solutions";
    ASSERT_TRUE(KillAfter({"--replay", firstMission}, opened)) << File::ReadAllText(Log.string());
    ASSERT_TRUE(std::filesystem::exists(Checkpoint)) << File::ReadAllText(Log.string());
    const std::string saved = File::ReadAllText(Checkpoint.string());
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

} // namespace
