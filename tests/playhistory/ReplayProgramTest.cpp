#include <algorithm>

#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "support/Command.h"
#include "support/LoopbackServer.h"
#include "support/SampleLabRun.h"
#include "support/Testing.h"

namespace {

using testing::HasSubstr;

const std::string Program = QUINTOR_BUILD_DIR "/bin/quintor";
const std::string Walkthrough = QUINTOR_SOURCE_DIR "/samples/titration/walkthrough.xml";

using Outcome = Testing::CommandOutcome;

/// The real program replaying `history` in the sample lab, as a test host starts it. One that hangs is stopped.
Outcome Replay(const std::string& history) {
    return Testing::RunCommand({Program, Testing::CopySampleLab().string(), "--headless", "--data-dir",
                                (Testing::TempFolder() / "data").string(), "--replay", history});
}

std::string Write(const std::string& name, const std::string& content) {
    const std::string path = (Testing::TempFolder() / name).string();
    File::Write(path, content);
    return path;
}

/// The walkthrough with `from` replaced.
std::string Changed(const std::string& from, const std::string& to) {
    const std::string original = File::ReadAllText(Walkthrough);
    EXPECT_TRUE(Text::Contains(original, from)) << from;
    return Write("changed.xml", Text::Replace(original, from, to));
}

/// The line of the walkthrough on which `text` first stands.
std::string LineOfWalkthrough(const std::string& text) {
    const std::string original = File::ReadAllText(Walkthrough);
    EXPECT_TRUE(Text::Contains(original, text)) << text;
    return std::to_string(std::count(original.begin(), original.begin() + original.find(text), '\n') + 1);
}

std::string Legacy(const std::string& actions) {
    return Format(R"(<PlayHistoryModel RandomSeed="1"><Replays><Replay>{0}</Replay></Replays></PlayHistoryModel>)",
                  actions);
}

/// What the program printed from its verdict on: nothing is to follow it.
std::string VerdictOf(const std::string& output) {
    const std::size_t start =
        output.rfind("\nFailed: ") != std::string::npos ? output.rfind("\nFailed: ") : output.rfind("\nPassed: ");
    return start == std::string::npos ? "" : output.substr(start + 1);
}

/// The whole lab as a learner plays it: the theory opened by its tab, the titration with its colour change, the layers
/// of brine and oil, the quizzes and the score, checked by the walkthrough's own asserts.
TEST(ReplayProgramTest, TheSampleLabsWalkthroughPasses) {
    const Outcome outcome = Replay(Walkthrough);
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Output;
    EXPECT_EQ(VerdictOf(outcome.Output), "Passed: Simulation: Engine_Titration.xml test passed\n");
}

/// A copy of the sample lab whose settings have the attribute as well.
std::filesystem::path LabWith(const std::string& attribute) {
    const std::filesystem::path lab = Testing::CopySampleLab();
    const std::string settings = File::ReadAllText((lab / "Settings.xml").string());
    EXPECT_TRUE(Text::Contains(settings, "<Settings "));
    File::Write((lab / "Settings.xml").string(), Text::Replace(settings, "<Settings ", "<Settings " + attribute + " "));
    return lab;
}

/// A copy of the sample lab whose settings record the run.
std::filesystem::path RecordingLab() {
    return LabWith(R"(IsPlayHistoryRecordMode="true")");
}

/// The lab as it is shipped is up to date, so its document needs no migration; a run that is recorded, or that replays
/// a recording, must still name every action of it, and the naming must not get in the way of the lab. Here the
/// learner reads the greeting to its end, and the lab goes on to the next task.
TEST(ReplayProgramTest, ARecordedRunOfTheUpToDateLabPlaysOn) {
    const std::filesystem::path lab = RecordingLab();
    const std::string history = Write("greeting.xml", R"(<ActionBasedPlayHistoryModel RandomSeed="1"><Actions>
        <UserActionStart Id="u1" Time="1"><Click Id="u1" IsTransientInstance="true"
            Target="{Binding ElementId=NextButton}"/></UserActionStart>
        <UserActionStart Id="u2" Time="2"><Click Id="u2" IsTransientInstance="true"
            Target="{Binding ElementId=NextButton}"/></UserActionStart></Actions></ActionBasedPlayHistoryModel>)");
    const Outcome outcome = Testing::RunCommand({Program, lab.string(), "--headless", "--data-dir",
                                                 (Testing::TempFolder() / "data").string(), "--replay", history});
    EXPECT_THAT(VerdictOf(outcome.Output),
                testing::StartsWith("Failed: Simulation: Engine_Titration.xml test failed\nIncomplete Tasks are:\n"
                                    "OpenTheory\nReadTheory\n"))
        << outcome.Output;
}

/// An author who leaves recording on in the lab's settings can still replay the walkthrough: its steps are the
/// history's own, not the document's, and the recording of the run must take them as they come.
TEST(ReplayProgramTest, TheWalkthroughPassesInALabThatRecords) {
    const Outcome outcome = Testing::RunCommand({Program, RecordingLab().string(), "--headless", "--data-dir",
                                                 (Testing::TempFolder() / "data").string(), "--replay", Walkthrough});
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Output;
    EXPECT_EQ(VerdictOf(outcome.Output), "Passed: Simulation: Engine_Titration.xml test passed\n") << outcome.Output;
}

/// A replay that makes sure that nothing covers what it clicks presses each answer of a quiz block before the button
/// that goes on, as the learner does.
TEST(ReplayProgramTest, TheWalkthroughPassesWhereTheReplayChecksThatNothingCoversWhatItClicks) {
    const Outcome outcome =
        Testing::RunCommand({Program, LabWith(R"(IsReplayCheckingCollider="true")").string(), "--headless",
                             "--data-dir", (Testing::TempFolder() / "data").string(), "--replay", Walkthrough});
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Output;
    EXPECT_EQ(VerdictOf(outcome.Output), "Passed: Simulation: Engine_Titration.xml test passed\n") << outcome.Output;
}

/// A lab handed out by a server may name where the server keeps its histories; a history named on the command line is
/// still the one that is played and judged, not the server's.
TEST(ReplayProgramTest, TheHistoryNamedOnTheCommandLineIsTheOneReplayed) {
    Testing::LoopbackServer server;
    server.On("/api/playhistory/", {{.Body = File::ReadAllText(Walkthrough),
                                     .Headers = {{"Content-Type", "application/xml; charset=utf-8"}}}});
    const std::filesystem::path lab = Testing::CopySampleLab();
    const std::string settings = File::ReadAllText((lab / "Settings.xml").string());
    const std::string offline = R"(<Server IsOffline="true"/>)";
    ASSERT_TRUE(Text::Contains(settings, offline));
    File::Write(
        (lab / "Settings.xml").string(),
        Text::Replace(settings, offline,
                      Format(R"(<Server IsOffline="true"><ServerAPI Id="PlayHistoryDownload" Path="{0}"/></Server>)",
                             server.UrlOf("/api/playhistory/"))));

    const std::string undone = Write("greet.xml", Legacy(R"(<Click Target="{Binding ElementId=NextButton}"/>)"));
    const Outcome outcome = Testing::RunCommand({Program, lab.string(), "--headless", "--data-dir",
                                                 (Testing::TempFolder() / "data").string(), "--replay", undone});
    EXPECT_EQ(outcome.ExitCode, 1) << outcome.Output;
    EXPECT_THAT(VerdictOf(outcome.Output), testing::StartsWith("Failed: Simulation: Engine_Titration.xml test failed\n"
                                                               "Incomplete Tasks are:\nGreet\n"))
        << outcome.Output;
    EXPECT_TRUE(server.RequestsTo("/api/playhistory/").empty());
}

/// The first task, then `leaving` in the second, and the asserts.
std::string Leaving(const std::string& leaving, const std::string& asserts) {
    return Write("leaving.xml", R"(<PlayHistoryModel RandomSeed="1"><Replays>
        <Replay Task="Greet"><Wait Id="Greet1" Duration="1"/><Click Id="Greet2" Target="{Binding ElementId=NextButton}"/>
            <Click Id="Greet3" Target="{Binding ElementId=NextButton}"/></Replay>
        <Replay Task="OpenTheory"><Click Id="Leave" Target="{Binding ElementId=LeaveLabButton}"/>)" +
                                    leaving + "</Replay>\n        </Replays><Asserts>" + asserts +
                                    "</Asserts></PlayHistoryModel>");
}

const char GreetDone[] = R"(<Assert Target="{Binding IsCompleted, ElementId=Greet}" Value="true"/>)";

/// A replay whose last step leaves the lab is judged there, by its asserts, as one that ran to its end.
TEST(ReplayProgramTest, AReplayThatLeavesTheLabAfterItsLastStepIsJudgedByItsAsserts) {
    const Outcome outcome = Replay(Leaving("", GreetDone));
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Output;
    EXPECT_EQ(VerdictOf(outcome.Output), "Passed: Simulation: Engine_Titration.xml test passed\n") << outcome.Output;
}

/// One slip in the lab's document, where a learner would be stuck for good, fails the walkthrough by the step that
/// did not happen, its task and the condition that never held.
TEST(ReplayProgramTest, ASlipInTheLabFailsItsWalkthroughByTheStepThatDidNotHappen) {
    const struct {
        const char* From;
        const char* To;
        std::vector<const char*> Named;
        /// What the log warns of on the way, if anything.
        const char* Warned = nullptr;
    } cases[] = {
        {"IsHolding, ElementId=Pipette}",
         "IsHolding, ElementId=Pipete}",
         {"The step BinPipette2 of the task DrawAcid did not happen: the task never began.",
          "The task TakePipette is not done; it waits for:\n  Engine_Titration.xml, line LINE: {Binding IsHolding, "
          "ElementId=Pipete} is "
          "Null"},
         "Engine_Titration.xml, line LINE: the condition's Target names ElementId=Pipete, which no element"},
        {"IsFocused, ElementId=SolutionsBench}",
         "IsFocussed, ElementId=SolutionsBench}",
         {"The step ReturnSalt2 of the task TakeSalt did not happen", "The task GoToSolutions is not done",
          "{Binding IsFocussed, ElementId=SolutionsBench} is Null"}},
        {R"(QuizBlockCompleted QuizBlock="LayersBlock")",
         R"(QuizBlockCompleted QuizBlock="LayersBlok")",
         {"The step AnswerLayers1 (WaitForCondition) of the task AnswerLayers was skipped",
          R"(<QuizBlockCompleted QuizBlock="LayersBlok"/> does not hold)"}},
    };
    for (const auto& [from, to, named, warned] : cases) {
        SCOPED_TRACE(to);
        const std::filesystem::path lab = Testing::CopySampleLab();
        const std::string document = (lab / "Engine_Titration.xml").string();
        const std::string original = File::ReadAllText(document);
        ASSERT_TRUE(Text::Contains(original, from));
        File::Write(document, Text::ReplaceFirst(original, from, to));
        // The line of the slip, where a text names it as LINE.
        const auto placed = [&](const std::string& text) {
            const auto line = std::count(original.begin(), original.begin() + original.find(from), '\n') + 1;
            return Text::Replace(text, "LINE", std::to_string(line));
        };
        if (warned) {
            Testing::ExpectLogged(placed(warned));
        }
        std::filesystem::remove_all(Testing::TempFolder() / "data");
        const Outcome outcome =
            Testing::RunCommand({Program, lab.string(), "--headless", "--data-dir",
                                 (Testing::TempFolder() / "data").string(), "--replay", Walkthrough});
        EXPECT_EQ(outcome.ExitCode, 1) << outcome.Output;
        EXPECT_THAT(VerdictOf(outcome.Output),
                    testing::StartsWith("Failed: Simulation: Engine_Titration.xml test failed\n"))
            << outcome.Output;
        for (const char* text : named) {
            EXPECT_THAT(VerdictOf(outcome.Output), HasSubstr(placed(text)));
        }
        Testing::VerifyLogged();
    }
}

/// A rule that names a substance type that the document lacks stops the start, naming the type, where it is written
/// and the types that there are.
TEST(ReplayProgramTest, ARuleThatNamesNoSubstanceTypeStopsTheStartNamingIt) {
    const std::filesystem::path lab = Testing::CopySampleLab();
    const std::string document = (lab / "Engine_Titration.xml").string();
    const std::string original = File::ReadAllText(document);
    const std::string reagent = R"(<Reagent SubstanceType="OH" />)";
    ASSERT_TRUE(Text::Contains(original, reagent));
    File::Write(document, Text::ReplaceFirst(original, reagent, R"(<Reagent SubstanceType="OHH" />)"));
    const auto line = std::count(original.begin(), original.begin() + original.find(reagent), '\n') + 1;
    const std::string told = Format("Engine_Titration.xml, line {0}: a rule names the substance type 'OHH', which does "
                                    "not exist. The substance types are: Water, H, OH, ",
                                    line);
    Testing::ExpectLogged("There is an issue with activation of [");
    Testing::ExpectLogged("Bootstrapper.Initialize failed with error [There is an issue with activation of [");
    const Outcome outcome = Testing::RunCommand({Program, lab.string(), "--headless", "--data-dir",
                                                 (Testing::TempFolder() / "data").string(), "--replay", Walkthrough});
    EXPECT_EQ(outcome.ExitCode, 1) << outcome.Output;
    EXPECT_THAT(VerdictOf(outcome.Output), testing::StartsWith("Failed: " + told)) << outcome.Output;
}

TEST(ReplayProgramTest, EachWayAReplayFailsEndsTheRunWithItsText) {
    const struct {
        const char* Case;
        std::function<std::string()> History;
        std::string Shown;
        /// The errors that the run logs on the way.
        std::vector<const char*> Logged;
    } cases[] = {
        {"an assert that does not hold",
         [] { return Changed(R"(ElementId=Engine}" Value="18")", R"(ElementId=Engine}" Value="19")"); },
         "Simulation: Engine_Titration.xml test failed\nchanged.xml, line " +
             LineOfWalkthrough(R"(ElementId=Engine}" Value="18")") +
             ": Assert Fail: Expected: Equals 19, but was: 18, for {Binding ScoreManager.Score, ElementId=Engine}\n",
         {}},
        {"tasks left undone",
         [] { return Write("greet.xml", Legacy(R"(<Click Target="{Binding ElementId=NextButton}"/>)")); },
         "Simulation: Engine_Titration.xml test failed\nIncomplete Tasks are:\nGreet\nOpenTheory\n",
         {}},
        {"a history that leaves the lab before its end",
         [] { return Leaving(R"(<Click Id="OpenTheory1" Target="{Binding ElementId=Tablet}"/>)", GreetDone); },
         "Simulation: Engine_Titration.xml test failed\nThe lab was left before these steps of the history ran: "
         "OpenTheory1\n",
         {}},
        {"an assert that does not hold where the history leaves the lab",
         [] { return Leaving("", R"(<Assert Target="{Binding IsCompleted, ElementId=Greet}" Value="false"/>)"); },
         "Simulation: Engine_Titration.xml test failed\nleaving.xml, line 5: Assert Fail: Expected: Equals false, but "
         "was: True, for {Binding IsCompleted, ElementId=Greet}\n",
         {}},
        {"an assert with no value",
         [] { return Leaving("", R"(<Assert Target="{Binding IsCompleted, ElementId=Greet}" Value=""/>)"); },
         "Simulation: Engine_Titration.xml test failed\nleaving.xml, line 5: Assert Fail: {Binding IsCompleted, "
         "ElementId=Greet} cannot be checked: ",
         {}},
        {"two asserts that do not hold beside one that does",
         [] {
             return Leaving("", std::string(GreetDone) +
                                    R"(<Assert Target="{Binding IsCompleted, ElementId=OpenTheory}" Value="true"/>
                                    <Assert Target="{Binding ScoreManager.Score, ElementId=Engine}" Value="5"/>)");
         },
         "Simulation: Engine_Titration.xml test failed\nleaving.xml, line 5: Assert Fail: Expected: Equals true, but "
         "was: False, for {Binding IsCompleted, ElementId=OpenTheory}\nleaving.xml, line 6: Assert Fail: Expected: "
         "Equals 5, but was: 0, for {Binding ScoreManager.Score, ElementId=Engine}\n",
         {}},
        {"an assert of a value that there is not",
         [] { return Leaving("", R"(<Assert Target="{Binding Substances.Water, ElementId=Engine}" Value="1"/>)"); },
         "Simulation: Engine_Titration.xml test failed\nleaving.xml, line 5: Assert Fail: Expected: Equals 1, but was: "
         "NULL, for {Binding Substances.Water, ElementId=Engine}\n",
         {}},
        {"an assert that does not hold after a step that did not happen",
         [] {
             return Leaving(R"(<Click Id="Ghost1" Target="{Binding ElementId=Ghost}"/>)",
                            R"(<Assert Target="{Binding IsCompleted, ElementId=Greet}" Value="false"/>)");
         },
         "leaving.xml, line 5: Assert Fail: Expected: Equals false, but was: True, for {Binding IsCompleted, "
         "ElementId=Greet}\n",
         {}},
        {"a misspelt element",
         [] { return Leaving("", R"(<Asert Target="{Binding IsCompleted, ElementId=Greet}" Value="false"/>)"); },
         "leaving.xml, line 5: 'Asserts' has no part called 'Asert', so that element and all inside it do nothing.",
         {"leaving.xml, line 5: 'Asserts' has no part called 'Asert'"}},
        {"a misspelt attribute",
         [] { return Leaving("", R"(<Assert Targt="{Binding IsCompleted, ElementId=Greet}" Value="false"/>)"); },
         "leaving.xml, line 5: the element 'Assert' has no attribute 'Targt'",
         {"leaving.xml, line 5: the element 'Assert' has no attribute 'Targt'"}},
        // The lab is complete before the walkthrough's last waits are over; its run ends there, but neither a wait
        // that would never hold nor a step that the lab has no task for passes for that.
        {"a wait that the end of the lab comes before, on a path that there is not",
         [] { return Changed("IsCompleted, ElementId=AnswerReaction}", "IsComplete, ElementId=AnswerReaction}"); },
         "The step AnswerReaction1 (WaitForCondition) of the task AnswerReaction waits for what never came: the lab "
         "was complete, and its conditions do not hold at the end:\n  changed.xml, line ",
         {}},
        {"a wait still waiting at the end of the lab, on an element that there is not",
         [] { return Changed("IsCompleted, ElementId=WatchFilm}", "IsCompleted, ElementId=WatchFlim}"); },
         "The step WatchFilm1 (WaitForCondition) of the task WatchFilm waits for what never came",
         {"the condition's Target names ElementId=WatchFlim, which no element of the document has"}},
        {"a last step filed under a task that there is not",
         [] { return Changed(R"(Replay Task="AnswerReaction")", R"(Replay Task="AnswerReactoin")"); },
         "The step AnswerReaction1 did not happen: the history files it under the task AnswerReactoin, and the lab has "
         "no task of that name.\n",
         {}},
        {"a history that is not XML",
         [] { return Write("broken.xml", "<PlayHistoryModel"); },
         "Failed to load play history from file://",
         {"Failed to load play history from file://"}},
        {"a history of neither form",
         [] { return Write("other.xml", "<PlayHistory/>"); },
         "Failed to load play history from file://",
         {"Failed to load play history from file://"}},
        {"an exception out of a step",
         [] {
             return Write("streak.xml", Legacy(R"(<StreakElement Target="{Binding ElementId=Flask}" FrameMoments="1;2"
                                                   StreakSequence="0,0" MousePositions="0,0,0"/>)"));
         },
         "differ in length",
         {"differ in length"}},
        {"an action that never ends",
         [] {
             return Write("stuck.xml", Legacy(R"(<WaitForCondition Id="Stuck" ConditionTimeout="8000"><Conditions>
                 <DataCondition Target="{FieldValue Next}" Value="Never"/></Conditions></WaitForCondition>)"));
         },
         "Play history cannot proceed.\nFailed at Stuck",
         {"Play history cannot proceed.", "C1. DataCondition: "}},
        {"a learner's action that fails",
         [] {
             return Write("failing.xml", R"(<ActionBasedPlayHistoryModel RandomSeed="1"><Actions>
                 <UserActionStart Id="a" Time="1"><AnswerQuiz Id="a" IsTransientInstance="true"
                     GUIDialogueId="NoSuchDialogue" IsCorrectAnswer="true"/></UserActionStart>
                 </Actions></ActionBasedPlayHistoryModel>)");
         },
         "NoSuchDialogue dialog. The dialog could not be found.",
         {"NoSuchDialogue dialog. The dialog could not be found."}},
    };
    for (const auto& [name, history, shown, logged] : cases) {
        SCOPED_TRACE(name);
        for (const char* text : logged) {
            Testing::ExpectLogged(text);
        }
        const Outcome outcome = Replay(history());
        EXPECT_EQ(outcome.ExitCode, 1) << name << "\n" << outcome.Output;
        const std::string verdict = VerdictOf(outcome.Output);
        EXPECT_THAT(verdict, HasSubstr(shown)) << name << "\n" << outcome.Output;
        // Its first line tells what failed: a reader who sees only that line must not read an empty reason.
        const std::string heading = verdict.substr(0, verdict.find('\n'));
        EXPECT_THAT(Text::Trim(heading.substr(std::min(heading.size(), std::string_view("Failed:").size()))),
                    testing::Not(testing::IsEmpty()))
            << name << "\n"
            << outcome.Output;
        Testing::VerifyLogged();
    }
}

} // namespace
