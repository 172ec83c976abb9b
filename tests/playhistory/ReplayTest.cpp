/*
 * Runs whole labs to check that histories, handwritten or recorded, replay to the right verdict
 * and the right state. A history is text from Legacy or Record; StartReplay loads it, starts the
 * lab and, for the legacy form, starts the replayer. The verdict arrives through the
 * ReplayVerdict::Reached event and is kept in Verdict, which the tests poll while they run the
 * engine. SettingsAttributes, ReplayedHistory and IsLegacyPhMode are state shared with the
 * fixtures and have to be set before the engine starts. The last test needs no engine and checks
 * the loader's limit alone.
 */
#include "core/Deserializer.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "engine/services/IPlayHistoryReplayer.h"
#include "foundation/random/RandomFactory.h"
#include "kit/Guid.h"
#include "kit/text/Text.h"
#include "kit/time/Clock.h"
#include "model/actions/InteractionActionModels.h"
#include "model/playhistory/ActionBasedPlayHistoryModel.h"
#include "model/playhistory/PlayHistoryModel.h"
#include "playhistory/PlayHistoryLoader.h"
#include "playhistory/replay/ReplayVerdict.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/flow/ActionHelper.h"
#include "viewmodels/base/Action.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/controls/GUIDropDownList.h"
#include "viewmodels/gui/controls/GUISlider.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "viewmodels/progression/quests/IScoreManager.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/scene/containers/BenchTest.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "views/gui/GUIViewFixture.h"

#include <regex>

namespace Zemra::Zarar::Core::PlayHistory {
namespace {

using testing::AllOf;
using Testing::FailureOf;
using testing::HasSubstr;

/// The learner picks up the jug and pours it into the cup. The cup's `Visit` tells whether the bell has rung; a click
/// on the broken element fails.
/// Being of an older version, the document has its actions named on loading, which a recording needs.
const std::string Lab = R"(<Engine XmlVersion="84" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
    <ContentTypes><ContentType Id="Acid"/></ContentTypes>
    <Scenes><Scene Id="Lab"><Elements>
        <Placeholder Id="Shelf"><CurrentElement xsi:type="ContainerModel" Id="Jug">
            <Contents><Content Type="Acid" Amount="30"/></Contents></CurrentElement></Placeholder>
        <Container Id="Cup"/>
        <FlatContainer Id="Plate" Radius="2"/>
        <Element Id="Bell"><Triggers><EventTrigger Event="Click"><Actions>
            <Wait Duration="0.5"/><Setter Target="{Binding Visit, ElementId=Cup}" Value="1"/>
        </Actions></EventTrigger></Triggers></Element>
        <Element Id="Broken"><Triggers><EventTrigger Event="Click"><Actions>
            <SetField FieldId="Nowhere" Value="1"/>
        </Actions></EventTrigger></Triggers></Element>
        <Element Id="Quizmaster"><Triggers><EventTrigger Event="Click"><Actions>
            <StartConversation GUIDialogueId="Dialogue" Conversation="Q"/>
        </Actions></EventTrigger></Triggers></Element>
    </Elements></Scene></Scenes>
    <GUI><GUIPanel><GUISlider Id="Heat"><Foreground/><Thumb/></GUISlider></GUIPanel>
        <GUIDialogue Id="Dialogue" DataContext="Dialogue" IsVisible="false" IsNotificationPopup="false" IsAutoHide="true">
            <GUIButton Id="Next" Command="NextConversationCommand"/>
            <GUITable Id="Rows" ItemSource="{Binding Options}"><GUIItemTemplate>
                <GUIButton Id="Answer" Command="NextConversationCommand"/></GUIItemTemplate></GUITable></GUIDialogue></GUI>
    <Conversations><Quiz Id="Q" Sentence="Which?" MaxPoint="10" PointReduction="4"><Options>
        <Option Sentence="Wrong"/><Option Sentence="Right" IsCorrectAnswer="true"/></Options></Quiz></Conversations>
    <Player><Hands><Hand Id="RightHand" HandType="Primary"/><Hand Id="LeftHand" HandType="Secondary"/></Hands></Player>
    <Quests><Quest Id="Quest"><Missions><Mission Id="Mission"><Tasks>
        <Task Id="Take" Instructions="Take the jug."><CompletedWhen>
            <DataCondition Target="{Binding CurrentElement.Id, ElementId=RightHand}" Value="Jug"/>
        </CompletedWhen></Task>
        <Task Id="Pour" Instructions="Fill the cup."><CompletedWhen>
            <DataCondition Target="{Binding Contents.Count, ElementId=Cup}" Value="1"/>
        </CompletedWhen></Task>
    </Tasks></Mission></Missions></Quest></Quests></Engine>)";

// A legacy step that clicks one element: for "Jug" the step has the Id ClickJug and the target
// {Binding ElementId=Jug}. Verdict messages quote that target.
std::string ClickOn(std::string_view id) {
    return Format(R"(<Click Id="Click{0}" Target="{{Binding ElementId={0}}}"/>)", id);
}

// Puts the steps into a single replay. With no asserts given, the verdict rests on the lab's
// tasks.
std::string Legacy(const std::string& actions, const std::string& asserts = {}) {
    return Format(R"(<{0}><Replays><Replay>{1}</Replay></Replays><Asserts>{2}</Asserts></{0}>)",
                  TypeOf<Model::PlayHistoryModel>().GetXmlRootName(), actions, asserts);
}

// Plays, records and replays the lab. Every Start or Resume puts another engine in place, so
// references found in the lab must be fetched again afterwards.
class ReplayTest : public Testing::BenchTest {
protected:
    // Subscribes before any engine is started, so that no verdict can be missed. The verdict is
    // copied, which lets it be read after the replay that reached it is over.
    ReplayTest() {
        ReplayVerdict::Reached() += {Testing::Owner(), [this](const ReplayVerdict& verdict) { Verdict = verdict; }};
    }

    // Loads the history and starts the lab in replay mode without running it. An action-based
    // history needs nothing more than Start, while a legacy one is handed to the replayer once the
    // engine exists.
    void StartReplay(const std::string& history, const std::string& lab = Lab) {
        // A verdict left from an earlier replay in the same test would end the wait for the new
        // one at once.
        Verdict.reset();
        SettingsAttributes = R"(IsPlayHistoryReplayMode="true")";
        ReplayedHistory = PlayHistoryLoader::Read(history);
        IsLegacyPhMode = PlayHistoryLoader::IsLegacy(*ReplayedHistory);
        Start(lab);
        if (IsLegacyPhMode) {
            GetEngine().GetPlayHistoryReplayer()->Start(ReplayedHistory);
        }
    }

    // Runs the replay to its verdict. If none comes within the limit, value() throws and the test
    // fails there instead of going on without a verdict.
    ReplayVerdict Replay(const std::string& history) {
        StartReplay(history);
        RunUntil([this] { return Verdict.has_value(); }, 400);
        return Verdict.value();
    }

    /// The history of what `play` does, as its file would hold it.
    std::string Record(const std::function<void()>& play) {
        // Has to be set before Start. It stays in force until StartReplay or the test writes other
        // attributes.
        SettingsAttributes = R"(IsPlayHistoryRecordMode="true")";
        Start(Lab);
        play();
        // Taken while the lab is still up, and turned into text so that a replay reads it through
        // the loader like any other history.
        const auto history = GetEngine().GetPlayHistoryRecording()->GetPlayHistoryModel();
        return Deserializer<Model::ActionBasedPlayHistoryModel>::GetSerializer().Serialize(*history);
    }

    // Clicks with the primary hand and then runs for a second, long enough for what the click sets
    // off: the bell waits 0.5 seconds before it changes the cup.
    void Click(const std::string& id) {
        Find<ViewModels::Element>(id).OnGameObjectClick(HandType::Primary, true);
        RunFor(1);
    }

    /// Presses the button of the quiz's row that reads so.
    void Answer(const std::string& sentence) {
        for (const Ptr<ViewModels::GUI::GUIPanel> row : *Find<ViewModels::GUI::GUITable>("Rows").GetItems()) {
            // Rows are matched by their sentence, not their position, so the order in which the
            // options are shown does not matter.
            if (CastOrThrow<ViewModels::ConversationOption>(row->GetDataContext()).GetSentence() == sentence) {
                // The item template holds a single button, hence the row's first child.
                CastOrThrow<ViewModels::GUI::GUIButton>(row->GetGUIChildren()->GetItem(0))
                    .OnGameObjectClick(HandType::Primary, false);
                RunFor(1);
                // Leaves at once, because the answer may have changed the rows that the loop is
                // walking.
                return;
            }
        }
        // Marks the test as failed but lets it go on, so the recording continues without this
        // answer.
        ADD_FAILURE() << sentence << " is not on offer";
    }

    /// Rings the bell, moves the slider, pours the jug into the cup and answers the quiz wrongly, then rightly.
    void PlayTheWholeLab() {
        // The order counts: the bell's action is over before the jug is touched, the jug has to be
        // in hand before the cup is clicked, and the quiz has to be opened before it can be
        // answered.
        Click("Bell");
        // A third has no short decimal form, so it also shows how exactly a slider's value
        // survives being recorded.
        Find<ViewModels::GUI::GUISlider>("Heat").UpdateSliderValue(1.0f / 3);
        Click("Jug");
        Click("Cup");
        Click("Quizmaster");
        Answer("Wrong");
        Answer("Right");
    }

    // Reads the engine that runs at the moment: the recording's before a Replay, the replay's
    // after it.
    int Score() const { return GetEngine().GetScoreManager()->GetScore(); }

    // Empty until a replay reaches its verdict. StartReplay empties it again.
    std::optional<ReplayVerdict> Verdict;
};

// Taking the jug completes Take and pouring it completes Pour. With the click on the cup left out,
// Take is still completed, so the message lists Pour alone.
TEST_F(ReplayTest, ALegacyHistoryPassesOnlyWhenEveryTaskIsComplete) {
    const ReplayVerdict whole = Replay(Legacy(ClickOn("Jug") + ClickOn("Cup")));
    EXPECT_EQ(whole.ExitCode, 0);
    EXPECT_EQ(whole.Message, Format("Simulation: {0} test passed", GetEngine().GetSetup()->GetEngineXML()));

    const ReplayVerdict partial = Replay(Legacy(ClickOn("Jug")));
    EXPECT_EQ(partial.ExitCode, 1);
    EXPECT_THAT(partial.Message, testing::EndsWith("test failed\nIncomplete Tasks are:\nPour\n"));
}

// Neither history touches the jug or the cup, so both tasks stay open, and still the first replay
// passes. The bell sets Visit to 1: an assert of 1 holds, an assert of 3 does not.
TEST_F(ReplayTest, AssertsDecideInPlaceOfTheTasks) {
    const auto expecting = [](int rings) {
        return Legacy(ClickOn("Bell"),
                      Format(R"(<Assert Target="{{Binding Visit, ElementId=Cup}}" Value="{0}"/>)", rings));
    };
    EXPECT_EQ(Replay(expecting(1)).ExitCode, 0);

    const std::string failure = "\nAssert Fail: Expected: Equals 3, but was: 1, for {Binding Visit, ElementId=Cup}\n";
    EXPECT_THAT(FailureOf([&] { Replay(expecting(3)); }), HasSubstr(failure));
    // Read from the fixture, as FailureOf gives back just the text of the failure.
    EXPECT_EQ(Verdict->ExitCode, 1);
}

/// The replay goes on past it, but the run did not go as the history says: the verdict fails and names it.
TEST_F(ReplayTest, AClickOnWhatIsNotThereDoesNotHoldTheReplayForEverButFailsIt) {
    // The lab has no Ghost, while the other two clicks complete both tasks. The exit code of 1 can
    // therefore come from nothing but the missed click.
    const ReplayVerdict verdict = Replay(Legacy(ClickOn("Ghost") + ClickOn("Jug") + ClickOn("Cup")));
    EXPECT_EQ(verdict.ExitCode, 1);
    EXPECT_THAT(verdict.Message, HasSubstr("its target could not be clicked: Target: {Binding ElementId=Ghost} is not "
                                           "found\n"));
    EXPECT_EQ(AmountsIn("Cup"), (Amounts{{"Acid", 30}})) << "the clicks after it";
}

/// A replay resumed from a save taken at any step of it, and twice again some steps later, comes to the verdict and the
/// lab of the replay that went on: for a history of every kind of step with an assert, and for histories with a step
/// that never happens, whose failure a replay resumed after it must still tell, and for a recorded run.
TEST_F(ReplayTest, AReplayResumedAtAnyStepAndAgainComesToTheVerdictAndLabOfTheReplayThatWentOn) {
    // Holds once the bell has rung. The first history rings it before waiting; the one named "a
    // wait for what never holds" does not ring it at all.
    const std::string visited = R"(<Conditions><DataCondition Target="{Binding Visit, ElementId=Cup}" Value="1"/>
        </Conditions>)";
    // The recorded history is made while this table is filled, in record mode; StartReplay later
    // switches to replay mode.
    const struct {
        const char* Name;
        std::string History;
    } histories[] = {
        {"every kind of step",
         Legacy(
             ClickOn("Bell") + R"(<Wait Id="Pause" Duration="0.3"/><WaitForCondition Id="Rung">)" + visited +
                 R"(</WaitForCondition><Setter Id="Warm" Target="{Binding SliderValue, ElementId=Heat}" Value="0.5"/>)" +
                 ClickOn("Jug") + ClickOn("Cup") + ClickOn("Quizmaster") +
                 R"(<AnswerQuiz Id="Answer" GUIDialogueId="Dialogue" IsCorrectAnswer="true"/>)",
             R"(<Assert Target="{Binding Visit, ElementId=Cup}" Value="1"/>)")},
        {"a click on what is not there", Legacy(ClickOn("Jug") + ClickOn("Ghost") + ClickOn("Cup"))},
        {"a wait for what never holds", Legacy(ClickOn("Jug") + R"(<WaitForCondition Id="Never">)" + visited +
                                               "</WaitForCondition>" + ClickOn("Cup"))},
        {"a recorded run of clicks, a slider and a quiz", Record([this] { PlayTheWholeLab(); })},
    };
    // Attributes that may differ between two equal runs: generated ids and times. The leading
    // space belongs to the match, so a whole attribute goes and longer names that merely end the
    // same way stay. For example, ElapsedTime="3.2" is dropped while Id="Cup" is kept, not having
    // the form of a generated id.
    static const std::regex drawn{
        R"re( (Id="[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"|(CurrentTime|StartTime|CompletedTime|SecondsSpent|TotalMinutesPlayed|ElapsedTime|SecondsSinceIteration|Elapsed|EndTime|)re"
        R"re(AccumulatedTime|LayerOrderSeconds|LayerMergeSeconds)="[^"]*"))re"};
    const auto timeless = [](const std::string& saved) { return std::regex_replace(saved, drawn, ""); };
    // Does what StartReplay does, but from a save instead of the lab's start. Replay mode is still
    // set from the StartReplay before it. The history is read anew, and a legacy one has to be
    // handed to the new engine's replayer again.
    const auto resume = [this](const std::string& history, const std::string& saved) {
        Verdict.reset();
        ReplayedHistory = PlayHistoryLoader::Read(history);
        IsLegacyPhMode = PlayHistoryLoader::IsLegacy(*ReplayedHistory);
        Resume(saved);
        if (IsLegacyPhMode) {
            GetEngine().GetPlayHistoryReplayer()->Start(ReplayedHistory);
        }
    };
    for (const auto& history : histories) {
        SCOPED_TRACE(history.Name);
        StartReplay(history.History);
        int steps = 0;
        // The cap turns a replay that never ends into a failed assertion below instead of a test
        // that hangs.
        while (!Verdict && steps < 20000) {
            Step();
            ++steps;
        }
        ASSERT_TRUE(Verdict.has_value());
        // Copied because the replays that follow reset Verdict.
        const ReplayVerdict played = *Verdict;
        const std::string playedSave = timeless(Save());
        // Moments all along, closer together at the start and at the end, where steps are skipped for good.
        std::vector<int> moments;
        // Whole-number division makes the gaps grow with the moment: 1, 2, 3, 4, 6, 8, 11, 14, 18,
        // 23 and so on.
        for (int moment = 1; moment < steps; moment += 1 + moment / 4) {
            moments.push_back(moment);
        }
        // Adds the last twelve steps one by one; for 100 steps these are 88 to 99. The max keeps a
        // short replay from starting at zero or below.
        for (int moment = std::max(1, steps - 12); moment < steps; ++moment) {
            moments.push_back(moment);
        }
        for (const int moment : moments) {
            SCOPED_TRACE(
                Format("saved after {0} steps of {1}, and twice again {2} steps later", moment, steps, moment / 3));
            // Each moment gets a fresh replay from the lab's start, so no resumed run can
            // influence the next.
            StartReplay(history.History);
            Step(moment);
            // The moment lies before the step at which the first run got its verdict, so a verdict
            // here would mean that the two runs had taken different paths.
            ASSERT_FALSE(Verdict.has_value());
            // Save() is evaluated before the body of resume runs, so it still describes the engine
            // that is about to be replaced.
            resume(history.History, Save());
            // Twice more, each some steps after the one before.
            for (int resumes = 0; resumes < 2 && !Verdict; ++resumes) {
                // For moments 1 and 2 this is no step at all: the lab is saved again straight
                // after being resumed. From moment 12 it is 4 steps.
                for (int again = 0; again < moment / 3 && !Verdict; ++again) {
                    Step();
                }
                // Once a verdict is there, resuming again would throw it away.
                if (!Verdict) {
                    resume(history.History, Save());
                }
            }
            EXPECT_TRUE(RunUntil([this] { return Verdict.has_value(); }, 400));
            // Without a verdict there is nothing to compare, and reading the empty optional below
            // would be undefined.
            if (!Verdict) {
                break;
            }
            EXPECT_EQ(Verdict->ExitCode, played.ExitCode);
            // It points the author at the lines that they wrote, not at lines of the save.
            EXPECT_EQ(Verdict->Message, played.Message);
            // Compared line by line so that a failure shows the first line that differs and not
            // two whole saves.
            const std::vector<std::string> left = Text::Split(playedSave, '\n');
            const std::vector<std::string> right = Text::Split(timeless(Save()), '\n');
            const auto [differs, resumed] = std::ranges::mismatch(left, right);
            // Both sides have to be at their end: if just one is, one save is the beginning of the
            // other and has lines left over.
            EXPECT_TRUE(differs == left.end() && resumed == right.end())
                << "the replay that went on:\n"
                << (differs == left.end() ? "" : *differs) << "\nthe replay resumed, at line "
                << (resumed - right.begin() + 1) << ":\n"
                << (resumed == right.end() ? "" : *resumed);
            // One report is enough, as later moments would mostly repeat it. HasFailure looks at
            // the whole test, so after a failure the histories that follow stop after their first
            // moment.
            if (HasFailure()) {
                break;
            }
        }
    }
}

/// A tab on a screen of real views, pressed by the learner's pointer or clicked by a replay.
class ReplayedTabTest : public Views::GUI::GUIViewFixture {
protected:
    /// Shows the screen's first page and runs `click` on its tab; says the page in view and the theory read.
    std::string AfterClick(const std::function<void()>& click) {
        StartGUI(R"(<GUIScreen Id="Home"><GUIPage Id="Front">
            <GUIButton Id="ToTheory" Size="200,60" NavigateTo="Theory"/></GUIPage>
            <GUIPage Id="Theory" TrackViewAs="Theory"/></GUIScreen>)");
        // The screen has to be in view before `click` runs, since a press needs a visible tab to
        // land on.
        Find<ViewModels::Viewable>("Home").Show();
        click();
        RunFor(1);
        // A page out of view leaves its place empty. With Front hidden and Theory shown and read
        // once, the result is " Theory read 1", leading space included.
        return Format("{0} {1} read {2}", Find<ViewModels::Viewable>("Front").IsVisible() ? "Front" : "",
                      Find<ViewModels::Viewable>("Theory").IsVisible() ? "Theory" : "", GetEngine().GetTheoryClicks());
    }
};

/// A replayed click on a tab does what the learner's press does: its page shows, read once and not twice.
TEST_F(ReplayedTabTest, AReplayedClickOnATabShowsItsPageAsAPressDoes) {
    // The point is half of the button's size of 200 by 60, so a change of that size in the screen
    // above has to be followed here.
    const std::string pressed = AfterClick([] { Testing::Pointer::Click(PixelOf(100, 30)); });
    EXPECT_EQ(pressed, " Theory read 1");
    // Set between the two runs, so that the press happens in an ordinary lab and just the second
    // run is a replay.
    SettingsAttributes = R"(IsPlayHistoryReplayMode="true")";
    ReplayedHistory = PlayHistoryLoader::Read(Legacy(ClickOn("ToTheory")));
    IsLegacyPhMode = true;
    // The replayer belongs to the engine that AfterClick starts, so it can be fetched only inside
    // the function that AfterClick calls.
    const std::string replayed = AfterClick([this] { GetEngine().GetPlayHistoryReplayer()->Start(ReplayedHistory); });
    EXPECT_EQ(replayed, pressed);
}

/// A step that is stuck while the learner holds the tablet up is tried with the tablet lowered; a tablet that has no
/// button to put it away cannot be lowered, and the step is then forced through as on a tablet never raised.
TEST_F(ReplayTest, AStuckStepGoesOnWhenTheRaisedTabletCannotBePutAway) {
    // Gives the player a tablet tag and puts an element with that tag into the left hand. Both
    // replacements rely on the exact wording of Lab; the assertion that the hand holds the tablet
    // guards them. The tablet's page is empty, so it has no button to put it away.
    const std::string withTablet = Text::Replace(
        Text::Replace(Lab, "<Player>", R"(<Player KivtabTag="Tablet">)"),
        R"(<Hand Id="LeftHand" HandType="Secondary"/>)",
        R"(<Hand Id="LeftHand" HandType="Secondary"><CurrentElement Id="Pad" Tags="Tablet"><Screens><Screen Id="Face">
            <GUIScreen Id="Display"><GUIPage Id="Home"/></GUIScreen></Screen></Screens></CurrentElement></Hand>)");
    // Nothing in this run sets Visit to 7: the bell, which is not clicked, would set 1, and the
    // step after this one sets 2.
    const std::string stuck = R"(<WaitForCondition Id="Stuck"><Conditions>
        <DataCondition Target="{Binding Visit, ElementId=Cup}" Value="7"/></Conditions></WaitForCondition>)";
    StartReplay(Legacy(stuck + R"(<Setter Target="{Binding Visit, ElementId=Cup}" Value="2"/>)"), withTablet);
    auto& tabletHand = Find<ViewModels::Hand>("LeftHand");
    ASSERT_TRUE(tabletHand.IsHoldingKivtab());
    // Raised before the engine runs a step, so the stuck step meets a raised tablet from its first
    // attempt.
    tabletHand.SetIsKivtabEnlarged(true);
    ASSERT_TRUE(RunUntil([this] { return Verdict.has_value(); }, 400)) << "the replay waits for ever";
    EXPECT_EQ(Read("Cup", "Visit").As<int>(), 2) << "the step after the stuck one";
    EXPECT_THAT(Verdict->Message, HasSubstr("test failed\nThe step Stuck (WaitForCondition) was skipped after "));
    // Nothing was clicked, so both tasks are listed, after the note on the skipped step.
    EXPECT_THAT(Verdict->Message, testing::EndsWith("\nIncomplete Tasks are:\nTake\nPour\n"));
}

TEST_F(ReplayTest, ARecordingRepeatsTheRun) {
    const std::string history = Record([this] { PlayTheWholeLab(); });
    EXPECT_THAT(history, HasSubstr(Format(R"(RandomSeed="{0}")", Helpers::RandomFactory::GetGlobalSeed())));
    // The quiz is worth 10 points and a wrong answer takes 4 away: 10 - 4 = 6.
    EXPECT_EQ(Score(), 6);
    // The answer is recorded as an answer to the quiz, not as a plain click on a button.
    EXPECT_THAT(history, HasSubstr(R"(<AnswerQuiz )"));

    EXPECT_EQ(Replay(history).ExitCode, 0);
    // The recording has to be recognised as action-based, or the replay above would have gone
    // through the legacy path.
    EXPECT_FALSE(IsLegacyPhMode);
    EXPECT_EQ(AmountsIn("Cup"), (Amounts{{"Acid", 30}}));
    EXPECT_EQ(Read("Cup", "Visit").As<int>(), 1);
    // A third comes back as 0.33334 and not as 0.33333334. EXPECT_FLOAT_EQ allows a few units in
    // the last place, which is tight enough to tell the two apart.
    EXPECT_FLOAT_EQ(Find<ViewModels::GUI::GUISlider>("Heat").GetSliderValue(), 0.33334f);
    EXPECT_EQ(Score(), 6) << "one wrong answer, then the right one";
}

// Measures how long a replay takes to put the jug into the hand, once with the bell's actions
// happening as recorded and once without them.
TEST_F(ReplayTest, AnInteractionWaitsForWhatCameBeforeItButNotForEver) {
    const std::string history = Record([this] {
        Click("Bell");
        Click("Jug");
        Click("Cup");
    });
    const auto secondsToTakeTheJug = [this](const std::string& replayed) {
        StartReplay(replayed);
        // Read after StartReplay, so that it comes from the engine whose time is measured.
        const float start = GetEngine().GetCurrentSecondFixed();
        EXPECT_TRUE(RunUntil([this] { return !Read("RightHand", "CurrentElement").IsNull(); }));
        return GetEngine().GetCurrentSecondFixed() - start;
    };
    // The jug was clicked a second after the bell, whose action ends after half a second, so the
    // replay should take the jug neither before that end nor long after the recorded gap.
    EXPECT_THAT(secondsToTakeTheJug(history), AllOf(testing::Gt(0.5), testing::Lt(2)));
    // Without the click on the bell its actions never come.
    EXPECT_NEAR(secondsToTakeTheJug(Text::Replace(history, "Elements.3", "Elements.2")), 11, 1);
}

// The click sets off an action on a field called Nowhere, which fails. The replay has to stop with
// that failure and count as completed, not carry on or report it again.
TEST_F(ReplayTest, AnActionThatFailsDuringAnActionBasedReplayEndsIt) {
    const std::string history = Format(R"(<{0} RandomSeed="1"><Actions><UserActionStart Id="a" Time="0.1">
        <Click Id="a" IsTransientInstance="true" Target="{{Binding ElementId=Broken}}"/></UserActionStart></Actions></{0}>)",
                                       TypeOf<Model::ActionBasedPlayHistoryModel>().GetXmlRootName());
    StartReplay(history);
    // The click is due at 0.1 seconds, so two seconds leave ample time for it to fail.
    const std::string failure = FailureOf([this] { RunFor(2); });
    EXPECT_THAT(failure, AllOf(HasSubstr("Play History replaying failed"), HasSubstr("Nowhere")));
    EXPECT_NO_THROW(RunFor(1)) << "the replay is over";
    EXPECT_TRUE(GetEngine().GetPlayHistoryReplayer()->IsCompleted());
}

TEST_F(ReplayTest, AFinishedReplayNoLongerHearsTheActions) {
    // Counts the listeners of five static events. These outlive a single replay, so a listener
    // left behind would keep hearing the actions of later engines.
    const auto listeners = [] {
        using ViewModels::Action;
        return std::vector<int>{Action::WhenInvoked().GetCount(), Action::WhenCompleted().GetCount(),
                                Action::WhenDeactivated().GetCount(), Action::WhenFailed().GetCount(),
                                Action::WhenInvocationIgnored().GetCount()};
    };
    StartReplay(Record([this] {
        Click("Jug");
        Click("Cup");
    }));
    // Taken while the replay is under way, when the replayer listens once to each event. One less
    // for each is what must remain after the verdict.
    std::vector<int> withoutReplayer = listeners();
    for (int& count : withoutReplayer) {
        --count;
    }
    ASSERT_TRUE(RunUntil([this] { return Verdict.has_value(); }, 400));
    EXPECT_EQ(Verdict->ExitCode, 0);
    EXPECT_EQ(listeners(), withoutReplayer);
}

// While the list is open, from the click on it until the next click, newly started actions stay
// out of the record. Actions already running when it opens are still recorded to their end.
TEST_F(ReplayTest, WhatAnOpenDropDownListSetsOffIsNotRecorded) {
    SettingsAttributes = R"(IsPlayHistoryRecordMode="true")";
    // The list is added in front of the slider, whose tag has to be matched exactly as Lab writes
    // it.
    Start(Text::Replace(Lab, R"(<GUISlider Id="Heat">)",
                        R"(<GUIDropDownList Id="Menu" Size="200,40" Items="Acid;Base"/><GUISlider Id="Heat">)"));
    // Starts a wait of the given length inside a composite action, as a trigger would run it. The
    // action has to be activated before it is invoked.
    const auto run = [this](const std::string& id, double seconds) {
        const Ref<ViewModels::Action> action = Helpers::ActionHelper::CreateAction(
            Deserializer<Model::Actions::CompositeActionModel>::GetObjectFromXML(
                Format(R"(<Actions><Wait Id="{0}" IsTransientInstance="true" Duration="{1}"/></Actions>)", id, seconds),
                "Actions"),
            GetEngine(), GetEngine());
        action->Activate();
        action->Invoke();
        return action;
    };
    Interfaces::IPlayHistoryRecorder& recorder = *GetEngine().GetPlayHistoryRecorder();
    const auto before = run("Before", 0.2);
    // Timeline: Before runs from 0 to 0.2 and During from 0 to 0.5, with the list opened between
    // their starts. The cup is clicked at 0.3, which closes the list, and During ends at 0.5.
    // After starts at 0.8 and ends at 0.9.
    recorder.RecordClick(Find<ViewModels::GUI::GUIDropDownList>("Menu"));
    const auto during = run("During", 0.5);
    RunFor(0.3);
    recorder.RecordClick(Find<ViewModels::Element>("Cup"));
    RunFor(0.5);
    const auto after = run("After", 0.1);
    RunFor(0.3);

    std::vector<std::string> records;
    OrderedMap<std::string, std::string> linkOfRecord;
    for (const auto record : *GetEngine().GetPlayHistoryRecording()->GetPlayHistoryModel()->Actions) {
        if (const auto user = Cast<Model::UserActionStartModel>(record)) {
            records.push_back("click " + user->Action->GetComments().value_or(""));
            // A recorded interaction is replayed as a one-off action, not as one of the lab's own.
            EXPECT_TRUE(user->Action->IsTransientInstance);
        } else if (record->ElementName == "WaitAction") {
            // Composite actions are recorded too, but the waits alone are enough to tell the
            // order, so other records are passed over.
            records.push_back(Is<Model::AutoActionStartModel>(record) ? "start" : "end");
            linkOfRecord.Add(record->Id.value_or(""), record->CorrespondingElementId.value_or(""));
        }
    }
    // Each start and its end name each other.
    for (const auto& [id, link] : linkOfRecord) {
        EXPECT_FALSE(link.empty()) << id;
        // Following the link from a record and then the link from its partner has to lead back to
        // the first one.
        EXPECT_EQ(linkOfRecord.GetOr(link), id) << id;
    }
    // The wait that began before the list opened ends in the record; the one that began while it was open leaves
    // neither its start nor its end, though it ends after the next click closed the list.
    EXPECT_THAT(records, testing::ElementsAre("start", "end", testing::EndsWith(" - Cup"), "start", "end"));
}

// There is no interaction whose end could finish the replay, and still a verdict has to come. It
// is a failure because both tasks are open.
TEST_F(ReplayTest, AHistoryWithoutInteractionsEnds) {
    EXPECT_EQ(Replay(Record([] {})).ExitCode, 1);
}

// Saves are compared as they stand, with ids and times included, so both runs need the same
// starting conditions.
TEST_F(ReplayTest, TheSameHistoryGivesTheSameSave) {
    const auto saveAfterReplay = [this] {
        // Stays in scope for the whole run, the save included; the second run begins with one of
        // its own.
        const GuidSequence guids;
        const DateTime start = GetClock().GetUtcNow();
        Replay(Legacy(ClickOn("Bell") + ClickOn("Jug") + ClickOn("Cup")));
        const std::string saved = Save();
        Stop();
        // The difference is negative and turns the clock back to where this run began, so the next
        // run sees the same times. The engine is stopped first, so it does not live through the
        // jump.
        GetClock().Advance(start - GetClock().GetUtcNow());
        return saved;
    };
    EXPECT_EQ(saveAfterReplay(), saveAfterReplay());
}

TEST_F(ReplayTest, AStreakIsDrawnAgainAsItWasRecordedAndTheSameEachTime) {
    SettingsAttributes = R"(IsPlayHistoryRecordMode="true")";
    Start(Lab);
    // Puts the jug into the hand before the streak is drawn over the plate.
    Click("Jug");
    const auto model = Make<Model::Actions::StreakElementModel>();
    model->Target = "{Binding ElementId=Plate}";
    // One moment for each stroke and mouse position. The first two are equal and the first is not
    // zero, so the comparison below also shows that neither is evened out.
    model->FrameMoments = "10;10;11;13";
    model->StreakSequence = "0,0;0.1,0;0.2,0;0.3,0";
    model->MousePositions = "0,0,0;0.1,0,0;0.2,0,0;0.3,0,0";
    model->IsTransientInstance = true;
    const Ref<ViewModels::Action> streak = Helpers::ActionHelper::CreateAction(model, GetEngine(), GetEngine());
    // The recorder's own model, fetched once: what the runs below record shows up in it.
    const auto history = GetEngine().GetPlayHistoryRecording()->GetPlayHistoryModel();
    // The same action is run twice, to show that the first run leaves nothing behind that changes
    // the second.
    for (int run = 0; run < 2; ++run) {
        streak->Activate();
        streak->Invoke();
        EXPECT_TRUE(RunUntil([&] { return !streak->IsRunning(); }, 1)) << "released after the last moment";
        streak->Deactivate();

        // The plate itself recorded what reached it.
        Ptr<Model::Actions::StreakElementModel> drawn;
        for (const auto record : *history->Actions) {
            if (const auto user = Cast<Model::UserActionStartModel>(record)) {
                // Overwritten by every interaction, so the last one counts. It becomes null if
                // that is not a streak, which the assertion after the loop catches.
                drawn = Cast<Model::Actions::StreakElementModel>(user->Action);
            }
        }
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->FrameMoments, "10;10;11;13") << "run " << run;
        // The strokes pass through single precision and are written with nine significant digits,
        // so 0.1 reads 0.100000001 and 0.3 reads 0.300000012.
        EXPECT_EQ(drawn->StreakSequence, "0,0;0.100000001,0;0.200000003,0;0.300000012,0") << "run " << run;
    }
}

TEST_F(ReplayTest, AStreakWithBrokenSamplesIsRefused) {
    // The first row has two moments for one stroke. The second has one of each, but its stroke is
    // a single number where a pair is needed.
    const struct {
        const char* Moments;
        const char* Strokes;
        const char* Message;
    } cases[] = {{"1;2", "0,0", "differ in length"}, {"1", "0", "needs 2 numbers"}};
    for (const auto& row : cases) {
        const std::string streak = Format(R"(<StreakElement Target="{{Binding ElementId=Plate}}" FrameMoments="{0}"
                                             StreakSequence="{1}" MousePositions="0,0,0"/>)",
                                          row.Moments, row.Strokes);
        EXPECT_THAT(FailureOf([&] { Replay(Legacy(streak)); }), HasSubstr(row.Message));
    }
}

/// Each step of a history becomes objects to replay: one beyond the limit, in either form and however short each
/// step is written, is refused with the limit before any of them is read, and the limit itself is read.
TEST(PlayHistoryLoaderTest, RefusesHistoriesOfMoreStepsThanItsLimit) {
    const auto actionBased = [](std::size_t steps, std::string_view step) {
        return Format(R"(<{0} RandomSeed="1"><Actions>{1}</Actions></{0}>)",
                      TypeOf<Model::ActionBasedPlayHistoryModel>().GetXmlRootName(),
                      Text::Repeat(step, static_cast<int>(steps)));
    };
    // Text::Repeat takes an int, hence the conversion of the count in both helpers.
    const auto legacy = [](std::size_t steps, std::string_view step) {
        return Legacy(Text::Repeat(step, static_cast<int>(steps)));
    };
    // Covers the shortest step, one with several attributes and a legacy click, so that the limit
    // is seen to depend on the number of steps and not on the length of the text.
    const struct {
        std::function<std::string(std::size_t, std::string_view)> History;
        std::string Step;
    } forms[] = {
        {actionBased, "<UserActionEnd/>"},
        {actionBased, R"(<AutoActionEnd Iteration="7" Time="1.5" HashedPath="a"/>)"},
        {legacy, ClickOn("Bell")},
    };
    for (const auto& [history, step] : forms) {
        // One step too many has to be refused, and the message must name the limit. Exactly
        // MostSteps steps, tried below, must still load.
        const std::string failure =
            FailureOf([&] { PlayHistoryLoader::Read(history(PlayHistoryLoader::MostSteps + 1, step)); });
        EXPECT_THAT(failure, HasSubstr(std::to_string(PlayHistoryLoader::MostSteps))) << step;
        EXPECT_NO_THROW(PlayHistoryLoader::Read(history(PlayHistoryLoader::MostSteps, step))) << step;
    }
}

} // namespace
} // namespace Zemra::Zarar::Core::PlayHistory
