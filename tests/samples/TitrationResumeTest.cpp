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

    /// Plays the walkthrough's first mission and the second's first tasks, held before it returns the salt, and kills
    /// the program once the second mission opens; gives the checkpoint that this left, the lab saving only as its
    /// missions begin.
    std::string PlayFirstMission() const {
        KeepOnlyTheMissionsSaves();
        const std::string firstMission = WalkthroughHeldAt("ReturnSalt", "TakeOil");
        EXPECT_TRUE(KillOnceSavedAfter({"--replay", firstMission}, Opened)) << File::ReadAllText(Log.string());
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

/// What a lab does in its first steps, after a resume as after a start, it does once and with its sounds: a task whose
/// condition held at the save completes, a list saved inside a wait that ends at once goes on past it, and a lab that
/// opens with a sound plays it. Each once played its sound before the player could hear it ("Cannot find audio
/// listener in the scene when trying to play audio."), and a task whose completed actions that failure had cut off
/// began them anew at each pass until one came after the player listened.
TEST_F(TitrationResumeTest, WhatALabDoesInItsFirstStepsItDoesOnceWithItsSounds) {
    // The checkpoint of the first mission, with the second mission opened and its first task in the middle of a step.
    const std::string saved = Text::Replace(
        Text::Replace(PlayFirstMission(), R"(<Mission Id="Solutions")", R"(<Mission Id="Solutions" IsUnlocked="true")"),
        R"(<Task Id="GoToSolutions")", R"(<Task Id="GoToSolutions" IsUnlocked="true")");
    ASSERT_FALSE(HasFailure());
    // Each moment counts in the field "Heard" that it has played its sound.
    const std::string heard = R"(<PlaySound SoundId="Pour"/>
        <SetField FieldId="Heard" Value="{Calc Operation=Add, Arg1={FieldValue Heard}, Arg2=1}"/>)";
    // `document` with `text` put in the place of the first `found` after `from`.
    const auto put = [](std::string document, const std::string& from, const std::string& found,
                        const std::string& text) {
        const std::size_t at = document.find(found, document.find(from));
        EXPECT_NE(at, std::string::npos) << from << " " << found;
        return at == std::string::npos ? document : document.replace(at, found.size(), text);
    };
    const auto withField = [&](const std::string& document) {
        return put(document, "", "<Fields>", R"(<Fields><Field Id="Heard" Type="double" Value="0"/>)");
    };
    const std::string task = R"(<Task Id="GoToSolutions")";
    const std::string engine = (Lab / "Engine_Titration.xml").string();
    const std::string opened = File::ReadAllText(engine);
    const struct {
        const char* Moment;
        std::string Checkpoint;
        std::string Document;
        const char* Task;
        std::vector<std::pair<std::string, std::string>> Asserts;
    } moments[] = {
        {"saved as a task's condition held",
         withField(put(put(saved, task, task, task + R"( IsCompleting="true")"), task, "</Task>",
                       "<CompletedActions>" + heard + "</CompletedActions></Task>")),
         opened,
         "GoToSolutions",
         {{"{Binding IsCompleted, ElementId=GoToSolutions}", "true"},
          {"{Binding IsUnlocked, ElementId=TakeSalt}", "true"}}},
        {"saved inside a wait",
         withField(put(put(saved, task, "<StartActions ",
                           R"(<StartActions IsRunning="true" ExecutionIndex="0" CurrentActionInvoked="true" )"),
                       task, "<SetField ", R"(<Wait IsRunning="true" Duration="0.01"/>)" + heard + "<SetField ")),
         opened,
         "GoToSolutions",
         {}},
        {"started",
         "",
         withField(put(opened, R"(<Task Id="Greet")", "<StartActions>", "<StartActions>" + heard)),
         "Greet",
         {}},
    };
    for (const auto& [moment, checkpoint, document, replayed, asserts] : moments) {
        SCOPED_TRACE(moment);
        File::Write(engine, document);
        std::filesystem::remove(Checkpoint);
        if (!checkpoint.empty()) {
            File::Write(Checkpoint.string(), checkpoint);
        }
        std::string checks = R"(<Assert Target="{FieldValue Heard}" Value="1"/>)";
        for (const auto& [target, value] : asserts) {
            checks += R"(<Assert Target=")" + target + R"(" Value=")" + value + R"("/>)";
        }
        const std::string replay =
            Write("first-steps.xml", R"(<PlayHistoryModel RandomSeed="1"><Replays><Replay Task=")" +
                                         std::string(replayed) + R"("><Wait Id="Listen" Duration="1"/></Replay>)" +
                                         "</Replays><Asserts>" + checks + "</Asserts></PlayHistoryModel>");
        std::vector<std::string> arguments = {"--replay", replay};
        if (!checkpoint.empty()) {
            arguments.insert(arguments.begin(), "--resume");
        }
        const std::string output = Run(arguments);
        EXPECT_THAT(VerdictOf(output), StartsWith("Passed: ")) << output;
    }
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

/// A resumed replay that fails names the lines of the lab's document where the author wrote what did not happen, as
/// the replay that went on from the start names them, and never a line of the save that the run was resumed from.
TEST_F(TitrationResumeTest, AResumedReplayThatFailsNamesTheLinesThatTheAuthorWrote) {
    PlayFirstMission();
    ASSERT_FALSE(HasFailure());
    const std::string document = File::ReadAllText((Lab / "Engine_Titration.xml").string());
    const std::string condition = R"(<DataCondition Target="{Binding IsHolding, ElementId=SaltJar}")";
    const std::size_t written = document.find(condition, document.find(R"(<Task Id="TakeSalt")"));
    ASSERT_NE(written, std::string::npos);
    const auto line = std::count(document.begin(), document.begin() + static_cast<std::ptrdiff_t>(written), '\n') + 1;

    const std::string never = Write("never.xml", R"(<PlayHistoryModel RandomSeed="1"><Replays><Replay Task="TakeSalt">
      <WaitForCondition Id="Never"><Conditions><DataCondition Target="{FieldValue AddedBase}" Value="-1"/></Conditions>
      </WaitForCondition></Replay></Replays></PlayHistoryModel>)");
    const std::string verdict = VerdictOf(Run({"--resume", "--replay", never}));
    EXPECT_THAT(verdict, StartsWith("Failed: "));
    EXPECT_THAT(verdict, HasSubstr(Format("The task TakeSalt is not done; it waits for:\n  Engine_Titration.xml, line "
                                          "{0}: {{Binding IsHolding, ElementId=SaltJar}}",
                                          line)));
    EXPECT_THAT(verdict, Not(HasSubstr("autosave.xml")));
}

} // namespace
