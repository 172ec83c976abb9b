/*
 * Runs lists of actions in a started engine and checks what completes, in which order and in which
 * step. Fire starts the lists of the matching triggers, Step lets the manager of running actions
 * advance them, and Completed returns the Ids that have completed since it was last asked, so
 * every call also empties the record. Actions without an Id do not show up there. The last tests
 * replace the history runner with a counting stub and call the manager's Update with whole
 * seconds, to check how long a replay may wait.
 */
#include "engine/services/IPauseManager.h"
#include "model/actions/ActionsModel.h"
#include "model/actions/FlowActionModels.h"
#include "settings/Setup.h"
#include "settings/SetupModel.h"
#include "support/ScriptFixture.h"
#include "viewmodels/actions/flow/ActionHelper.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/actions/flow/IAsyncManager.h"
#include "viewmodels/actions/flow/WaitActions.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::ViewModels::Actions {
namespace {

using testing::HasSubstr;
using FlowTest = Testing::ScriptFixture;

// The manager keeps its running actions in the order it advances them: others in front, waits by the time they have
// left (a new one after those with as long), and each action just before the list that runs it.
TEST_F(FlowTest, TheRunningActionsStandInTheOrderOfTheirPlacementRules) {
    StartTriggers(On("listed", R"(<Wait Id="Listed" Duration="2"/>)") +
                  On("other", R"(<WaitForNotification Id="Other" Notification="PopupClosed"/>)"));
    std::vector<Ref<WaitAction>> waits;
    // Builds a wait that belongs to no list, so it is placed by its remaining time alone. It has
    // to be activated before it is invoked, and the vector holds a reference to it until the test
    // ends.
    const auto wait = [&](const char* id, const char* seconds) {
        const auto model = Make<Model::Actions::WaitModel>();
        model->Id = id;
        model->Duration = seconds;
        const auto action = Make<WaitAction>(*model, GetEngine());
        action->Activate();
        action->Invoke();
        waits.push_back(action);
    };
    wait("Long", "5");
    // Enough steps to bring Long from 5 seconds to between 4.4 and 4.6 left. Sooner then goes
    // before it and Later after it, although Later's 4.6 is less than Long's full duration: time
    // left decides, not length.
    Step(25);
    for (const auto& [id, seconds] : {std::pair("Short", "1"), {"Equal", "1"}, {"Later", "4.6"}, {"Sooner", "4.4"}}) {
        wait(id, seconds);
    }
    const auto loose = Make<Model::Actions::WaitForNotificationModel>();
    loose->Id = "Loose";
    loose->Notification = Model::Enums::Notification::PopupClosed;
    const auto looseAction = Make<WaitForNotification>(*loose, GetEngine());
    looseAction->Activate();
    looseAction->Invoke();
    // Fired after the loose waits were invoked, so these two lists have to be put in front of
    // actions that are already running.
    Fire("listed");
    Fire("other");
    std::vector<std::string> order;
    for (const std::string& line : Text::Split(GetEngine().GetAsyncManager()->GetDebugInfo(), '\n')) {
        // An entry has a ". " somewhere before its ": ", and the Id follows the colon. Headings
        // and blank lines have no such pair; where ". " is missing, find gives npos, which is
        // never smaller than the colon's position.
        if (const std::size_t colon = line.find(": "); colon != std::string::npos && line.find(". ") < colon) {
            const std::string id = line.substr(colon + 2);
            // The two trigger lists have no Id in the markup, and what is printed for them is
            // recognised by its hyphen. An Id given in this test must therefore not contain one.
            order.push_back(Text::Contains(id, '-') ? "list" : id);
        }
    }
    // Listed has 2 seconds left and still stands before Short with 1, because it goes where its
    // list is and not by time. Of the lists and the loose notification wait, the one started last
    // comes first. Equal follows Short, which has as long left and came earlier.
    EXPECT_THAT(order, testing::ElementsAre("Other", "list", "Listed", "list", "Loose", "Short", "Equal", "Sooner",
                                            "Long", "Later"));
}

TEST_F(FlowTest, NestedListsMoveOnInTheStepInWhichTheWaitEnds) {
    // Guarded asks for 7 visits and Never has an empty set of conditions, which does not match.
    // Both are passed over without stopping the list or being reported as completed.
    StartTriggers(On("go", R"(<Debug Id="First" Message="-"/>
        <CompositeAction Id="Inner"><Wait Id="Wait" Duration="0.05"/><Debug Id="Second" Message="-"/></CompositeAction>
        <Debug Id="Guarded" Message="-"><Conditions>)" +
                               Visit("Equals", 7) + R"(</Conditions></Debug>
        <Debug Id="Never" Message="-"><Conditions/></Debug>
        <Debug Id="Third" Message="-"/>)"));

    Fire("go");
    // An action that takes no time completes inside Fire itself, before any step.
    EXPECT_EQ(Completed(), "First");
    Step(2);
    EXPECT_EQ(Completed(), "");
    Step();
    // One step ends the wait, runs the rest of the inner list, completes that list and carries on
    // with the outer one, so nesting costs no extra step.
    EXPECT_EQ(Completed(), "Wait Second Inner Third");
    // Neither a running nor a skipped action may be left behind once the lists are done.
    EXPECT_EQ(GetEngine().GetAsyncManager()->GetDebugInfo(), "ASYNC ACTIONS (0)\n\n\nSKIPPED ACTIONS (0)\n\n");
}

TEST_F(FlowTest, WaitsThatEndInOneStepRunByCompletionTimeThenByInvocation) {
    // All three waits end within one step. Late is invoked first but ends at 0.015 seconds, after
    // the two that end at 0.005. Early goes before Tied because it was invoked earlier, and
    // AfterEarly runs before Tied because a list moves on as soon as its own wait ends.
    StartTriggers(On("go", R"(<Wait Id="Late" Duration="0.015"/><Debug Id="AfterLate" Message="-"/>)") +
                  On("go", R"(<Wait Id="Early" Duration="0.005"/><Debug Id="AfterEarly" Message="-"/>)") +
                  On("go", R"(<Wait Id="Tied" Duration="0.005"/>)"));
    Fire("go");
    Step();
    EXPECT_EQ(Completed(), "Early AfterEarly Tied Late AfterLate");
}

TEST_F(FlowTest, AListWhoseTriggerIsSwitchedOffMidwayRunsNoMoreOfItAndStartsAfreshNextTime) {
    // Written out in full because the other two triggers need its Id to switch it off and on.
    StartTriggers(R"(<NotificationTrigger Id="Slow" Notification="PhaseCompleted" Parameter="go"><Actions>
        <Debug Id="First" Message="-"/>
        <CompositeAction Id="Inner"><WaitForCondition Id="Wait"><Conditions>)" +
                  Visit("Equals", 5) + R"(</Conditions></WaitForCondition><Debug Id="Second" Message="-"/>
        </CompositeAction><Debug Id="Third" Message="-"/></Actions></NotificationTrigger>)" +
                  On("off", R"(<Setter Target="{Binding IsActive, ElementId=Slow}" Value="false"/>)") +
                  On("on", R"(<Setter Target="{Binding IsActive, ElementId=Slow}" Value="true"/>)"));
    Fire("go");
    Step();
    EXPECT_EQ(Completed(), "First");
    Fire("off");
    // The wait's condition comes true only after the trigger was switched off, so a wait that was
    // still running would end now and give itself away.
    SetVisit(5);
    Step(5);
    EXPECT_EQ(Completed(), "");
    EXPECT_EQ(GetEngine().GetAsyncManager()->GetDebugInfo(), "ASYNC ACTIONS (0)\n\n\nSKIPPED ACTIONS (0)\n\n");

    Fire("on");
    Fire("go");
    Step();
    // The second run starts at First and not where the earlier one broke off. The visit count is
    // still 5, so the wait ends in the first step.
    EXPECT_EQ(Completed(), "First Wait Second Inner Third");
}

TEST_F(FlowTest, TheActionsOfASceneThatIsLeftEndWithIt) {
    // The document is written out because the test needs a second scene to go to.
    Start(R"(<Scenes CurrentSceneId="Lab"><Scene Id="Lab"><Elements><Element Id="Box"><Triggers>)" +
          On("go", R"(<Wait Id="Wait" Duration="0.2"/><Debug Id="After" Message="-"/>)") +
          On("leave", R"(<ShowScene SceneId="Hall"/>)") + R"(</Triggers></Element></Elements></Scene>
        <Scene Id="Hall"/></Scenes>)");
    Fire("go");
    Step();
    Fire("leave");
    // A full second goes well past the 0.2 that the wait had been given, so a wait that outlived
    // its scene would have completed.
    RunFor(1);
    EXPECT_EQ(GetEngine().GetScenes()->GetCurrentSceneId(), "Hall");
    EXPECT_EQ(Completed(), "");
    EXPECT_EQ(GetEngine().GetAsyncManager()->GetDebugInfo(), "ASYNC ACTIONS (0)\n\n\nSKIPPED ACTIONS (0)\n\n");
}

TEST_F(FlowTest, AWaitOfNoTimeStillTakesAStep) {
    StartTriggers(On("go", R"(<Wait Id="One"/><Wait Id="Two"/>)"));
    Fire("go");
    EXPECT_EQ(Completed(), "");
    // Two is invoked in the step that ends One, yet it does not end in that same step. Each wait
    // without a duration costs one step of its own.
    Step();
    EXPECT_EQ(Completed(), "One");
    Step();
    EXPECT_EQ(Completed(), "Two");
}

TEST_F(FlowTest, ChildrenThatInheritTheirListsPathDoNotHangTheStep) {
    StartTriggers("");
    const auto outer = Make<CompositeAction>(*Make<Model::Actions::CompositeActionModel>(), GetEngine());
    // The list and both of its children get the same path, so the path cannot tell a child from
    // the list that runs it.
    outer->SetHashedPath("Shared");
    for (int count = 0; count < 2; ++count) {
        const auto wait = Make<WaitAction>(*Make<Model::Actions::WaitModel>(), outer);
        wait->SetHashedPath("Shared");
        outer->AddAction(wait);
    }
    outer->Activate();
    outer->Invoke();
    // One step for each of the two waits without a duration; by then the list must have ended by
    // itself.
    Step(2);
    EXPECT_FALSE(outer->IsRunning());
    // The list was built by hand and belongs to no document, so the test deactivates it.
    outer->Deactivate();
}

TEST_F(FlowTest, WaitForConditionStartsUnmatchedAndEndsInTheNextStepAfterTheMatch) {
    StartTriggers(On("go", R"(<WaitForCondition Id="Wait"><Conditions>)" + Visit("Equals", 1) +
                               R"(</Conditions></WaitForCondition><Debug Id="After" Message="-"/>)"));
    Fire("go");
    Step(3);
    // The match alone completes nothing, as the empty record after it shows. The wait ends, and
    // the list goes on, in the step that follows.
    SetVisit(1);
    EXPECT_EQ(Completed(), "");
    Step();
    EXPECT_EQ(Completed(), "Wait After");
}

TEST_F(FlowTest, ActionsThatEndBesideARunningWaitEndInTheOrderOfTheirInvocationAndThenTheirListsMoveOn) {
    // Each wait for a condition and each list is put first among the running actions: the waits end in the order
    // of their invocation, and their lists move on afterwards, the last started first.
    const auto waitFor = [](std::string_view id) {
        return Format(R"(<WaitForCondition Id="{0}"><Conditions>{1}</Conditions></WaitForCondition>
            <Debug Id="After{0}" Message="-"/>)",
                      id, Visit("Equals", 1));
    };
    // Each wait gets a trigger of its own, and so a list of its own, and the long wait is started
    // between them. One change of the visit count then lets A, B and C end in a single step.
    StartTriggers(On("first", waitFor("A")) + On("then", R"(<Wait Id="Long" Duration="5"/>)") +
                  On("next", waitFor("B")) + On("last", waitFor("C")));
    for (const std::string_view notification : {"first", "then", "next", "last"}) {
        Fire(std::string(notification));
    }
    Step();
    SetVisit(1);
    Step();
    EXPECT_EQ(Completed(), "A B C AfterC AfterB AfterA");
    // Shows that the long wait kept its place and its time while the others ended around it.
    Step(300);
    EXPECT_EQ(Completed(), "Long");
}

TEST_F(FlowTest, AListStartedWhenAWaitEndsIsSteppedOnceMoreInThatStep) {
    // The inner list begins as the wait ends, its wait for a condition that holds already is stepped among the
    // other actions, and the lists are stepped again at the end of the same step, which moves the inner one on.
    StartTriggers(On("go", R"(<Wait Id="Wait" Duration="0.02"/>
        <CompositeAction Id="Inner"><WaitForCondition Id="Held"><Conditions>)" +
                               Visit("Equals", 1) + R"(</Conditions></WaitForCondition>
        <Debug Id="After" Message="-"/></CompositeAction>)"));
    // Set before the list starts, so that Held finds its condition true as soon as it is invoked.
    SetVisit(1);
    Fire("go");
    Step();
    EXPECT_EQ(Completed(), "Wait Held After Inner");
}

TEST_F(FlowTest, WaitForNotificationWaitsAfreshInEachRun) {
    StartTriggers(On("go", R"(<WaitForNotification Id="Wait" Notification="PopupClosed" Parameter="Help"/>)"));
    // The second run proves that the notification which ended the first is forgotten, so the wait
    // has to hear a new one.
    for (int run = 0; run < 2; ++run) {
        Fire("go");
        // The right notification with the wrong parameter must not end the wait.
        GetEngine().BroadcastNotification(Notification::PopupClosed, "Other");
        Step(2);
        GetEngine().BroadcastNotification(Notification::PopupClosed, "Help");
        EXPECT_EQ(Completed(), "");
        Step();
        EXPECT_EQ(Completed(), "Wait");
    }
}

TEST_F(FlowTest, AMessageShownBeforeTheWaitCounts) {
    StartTriggers(On("go", R"(<WaitForNotification Id="Wait" Notification="ShowMessage" Parameter="Ready"/>)"));
    GetEngine().BroadcastNotification(Notification::ShowMessage, "Ready");
    // The wait looks through all messages shown so far and not only the latest, so Ready counts
    // even with Later after it. A PopupClosed, by contrast, has to come while the wait is running.
    GetEngine().BroadcastNotification(Notification::ShowMessage, "Later");
    Fire("go");
    Step();
    EXPECT_EQ(Completed(), "Wait");
}

TEST_F(FlowTest, AWaitForAnyMessageBeforeTheFirstWaitsForOne) {
    StartTriggers(On("go", R"(<WaitForNotification Id="Wait" Notification="ShowMessage"/>)"));
    // Without a Parameter any message would do, but none has been shown yet, so there is nothing
    // remembered that could end the wait.
    Fire("go");
    Step(2);
    EXPECT_EQ(Completed(), "");
    GetEngine().BroadcastNotification(Notification::ShowMessage, "Ready");
    Step();
    EXPECT_EQ(Completed(), "Wait");
}

TEST_F(FlowTest, AResumedGameGoesOnAtTheWaitThatWasRunning) {
    StartTriggers(
        On("go", R"(<Debug Id="Before" Message="-"/><WaitForNotification Id="Wait" Notification="PopupClosed"/>
                              <Debug Id="After" Message="-"/>)"));
    Fire("go");
    EXPECT_EQ(Completed(), "Before");

    // Saves while the wait is running and loads the result into a new engine. Before must not run
    // a second time, and the wait must still be listening.
    Resume();
    Step(3);
    EXPECT_EQ(Completed(), "");
    GetEngine().BroadcastNotification(Notification::PopupClosed);
    Step();
    EXPECT_EQ(Completed(), "Wait After");
}

// A sound that the list was waiting for is not played again: its end is told once the lab has opened. A scene asked
// for before the save is the one the lab opens in, so that request ends at the first step, and is heard to end.
TEST_F(FlowTest, AResumedListMovesPastAChildThatEndedOrCannotEnd) {
    const struct {
        const char* Third;
        const char* Completed;
    } children[] = {{R"(<Debug Id="C" Message="-"/>)", "D"},
                    {R"(<ShowScene Id="C" SceneId="Lab" IsRunning="true"/>)", "C D"},
                    {R"(<PlaySound Id="C" SoundId="Bell" Wait="true" IsRunning="true"/>)", "C D"}};
    for (const auto& child : children) {
        // The attributes describe a list saved in the middle of its run. The index counts from 0,
        // so 2 means the third child, C, which is marked as already invoked. A and B lie behind it
        // and must not appear, and a C that has already ended is not run again, which leaves only
        // D.
        StartTriggers(Format(R"(<EventTrigger Event="Click">
            <Actions IsRunning="true" ExecutionIndex="2" CurrentActionInvoked="true">
              <Debug Id="A" Message="-"/><Wait Id="B"/>{0}<Debug Id="D" Message="-"/>
            </Actions></EventTrigger>)",
                             child.Third));
        Step();
        EXPECT_EQ(Completed(), child.Completed) << child.Third;
    }
}

TEST_F(FlowTest, AListInvokedWhileFrozenRunsAfterTheThaw) {
    StartTriggers(On("go", R"(<CompositeAction Id="List"><Debug Id="A" Message="-"/></CompositeAction>)"));
    GetEngine().SetIsPlayerStart(true);
    GetEngine().GetPauseManager()->SetState(Helpers::PauseState::Freeze);
    // Invoked directly instead of through its trigger, so that only the list's own handling of the
    // freeze is tested.
    Find<Action>("List").Invoke();
    EXPECT_EQ(Completed(), "");

    GetEngine().GetPauseManager()->SetState(Helpers::PauseState::Play);
    // The postponed list runs in the first step after the thaw, without being invoked again.
    Step();
    EXPECT_EQ(Completed(), "A List");
}

TEST_F(FlowTest, AListStopsWhenAChildDeactivatesIt) {
    Testing::ExpectLogged("CompositeAction becomes inactive after invoking 'Setter'.");
    // The Setter switches off the trigger that is running it. The list checks after each child
    // whether it is still active, so it stops there, logs the reason and never reaches After. The
    // trigger names no parameter and therefore answers to any.
    StartTriggers(R"(<NotificationTrigger Id="Doomed" Notification="PhaseCompleted"><Actions>
        <Setter Target="{Binding IsActive, ElementId=Doomed}" Value="false"/><Debug Id="After" Message="-"/>
        </Actions></NotificationTrigger>)");
    Fire("go");
    EXPECT_EQ(Completed(), "");
    EXPECT_TRUE(Log.Contains("CompositeAction becomes inactive after invoking 'Setter'."));
}

TEST_F(FlowTest, AFailureReachesTheInvokerButNeverLeavesAStep) {
    StartTriggers(
        On("now", R"(<Setter Target="{Binding Visit, ElementId=Box}" Value="many"/>)") +
        On("later",
           R"(<Wait/><Setter Target="{Binding Visit, ElementId=Box}" Value="many"/><Debug Id="After" Message="-"/>)"));
    int failures = 0;
    // The event belongs to the class and not to one action, so the counter sees the failures of
    // all actions, whichever list they are in.
    Action::WhenFailed() += {Testing::Owner(), [&] { ++failures; }};

    EXPECT_ANY_THROW(Fire("now"));
    // One failing Setter in one list raises the count by two.
    EXPECT_EQ(failures, 2);
    Fire("later");
    // The first step ends the wait and runs into the same failure. It is announced through the
    // event, but Step must not throw, since no invoker is left to catch it. After is not run.
    Step(2);
    EXPECT_EQ(failures, 4);
    EXPECT_EQ(Completed(), "");
}

TEST_F(FlowTest, EditingAListActivatesItsChildrenAndChangesTheDocument) {
    StartTriggers(
        On("go",
           R"(<CompositeAction Id="List"><Debug Id="A" Message="-"/><Debug Id="B" Message="-"/></CompositeAction>)"));
    auto& list = Find<CompositeAction>("List");
    const auto model = Make<Model::Actions::DebugModel>();
    model->Id = "C";
    model->Message = "-";
    // The list is active at this point, so the new child has to become active as it is added.
    list.AddAction(Helpers::ActionHelper::CreateAction(model, list, GetEngine()));
    // The order goes from A B C to C A B, and removing index 1 then takes out A, which leaves C B.
    list.GetActions()->MoveItem(2, 0);
    list.GetActions()->RemoveAt(1);
    EXPECT_TRUE(Find<Action>("C").IsActive());
    EXPECT_FALSE(Find<Action>("A").IsActive());

    // The resume builds the list anew from the saved document, so the edits survive only if they
    // also reached the models.
    Resume();
    Fire("go");
    EXPECT_EQ(Completed(), "C B List");
}

TEST_F(FlowTest, AnActionModelWithoutAViewModelIsRefused) {
    StartTriggers("");
    const auto models = Make<List<Model::Actions::ActionModel>>();
    models->Add(Make<Model::Actions::AsyncActionModel>());
    // The message gives the type's name with dots between its parts, not with the C++ double
    // colons.
    EXPECT_THAT(Testing::FailureOf([&] { Helpers::ActionHelper::CreateActions(*models, GetEngine(), GetEngine()); }),
                HasSubstr("Action type 'Zemra.Zarar.Model.Actions.AsyncActionModel' is not supported."));
}

// The first append creates a composite inside the list, and later ones go into that same
// composite. Three calls thus leave one child at the top with three below it.
TEST(ActionHelperTest, AppendedModelsGatherInOneNestedComposite) {
    const auto list = Make<Model::Actions::CompositeActionModel>();
    for (int count = 0; count < 3; ++count) {
        Helpers::ActionHelper::AddActionModelToActionsModel(*list, Make<Model::Actions::WaitModel>());
    }
    ASSERT_EQ(list->Actions->GetCount(), 1);
    EXPECT_EQ(CastOrThrow<Model::Actions::CompositeActionModel>(list->Actions->At(0)).Actions->GetCount(), 3);
}

// Stands in for the runner of a replay. It never reports itself completed, so the replay goes on
// for the whole test, and it claims the actions whose Id begins with "Replayed".
class CountingRunner : public Object, public Interfaces::IPlayHistoryActionRunner {
    PLAIN_OBJECT(CountingRunner, Object)

public:
    void Update(double) override { ++Steps; }
    bool Contains(const Action& action) const override { return action.GetId().starts_with("Replayed"); }
    bool IsCompleted() const override { return false; }
    bool IsUsingExtendFrameAction() const override { return false; }
    bool GetCurrentActionInvoked() const override { return false; }
    // No current action exists here, so a test in which the manager asks for one fails instead of
    // going on with a made-up answer.
    Action& GetCurrentAction() const override { throw InvalidOperationException("There is none."); }

    // Counts the calls of Update, which shows whether the manager still steps the replay.
    int Steps = 0;
};

class ReplayWaitingTest : public Testing::ScriptFixture {
protected:
    // The triggers have to be started first, because Manager() returns the manager of the engine
    // that this creates. The runner and the limit on waiting would otherwise be set on another
    // one.
    void StartReplay(std::string_view triggers) {
        StartTriggers(triggers);
        Settings::Setup::Default().GetModel().IsPlayHistoryReplayMode = true;
        Manager().SetPlayHistoryActionRunner(Runner);
        Manager().SetLimitWaiting(true);
    }
    Interfaces::IAsyncManager& Manager() const { return *GetEngine().GetAsyncManager(); }

    Ref<CountingRunner> Runner = Make<CountingRunner>();
};

TEST_F(ReplayWaitingTest, AStuckActionFailsTheReplayAndNothingIsSteppedAfterwards) {
    Testing::ExpectLogged("Replay failed at");
    StartReplay(On("go", R"(<WaitForNotification Notification="PopupClosed"/>)"));
    Fire("go");
    // Time is passed straight to the manager. A total of 299 seconds is still tolerated, and the
    // next second reaches 300, where the replay fails.
    Manager().Update(299);
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
    Manager().Update(1);
    EXPECT_THAT(Log.Errors(), testing::ElementsAre(
                                  testing::AllOf(HasSubstr("Replay failed at "), HasSubstr("Waiting too long for "))));
    Manager().Update(1);
    // The failing update still counts, which makes two; the third no longer reaches the runner.
    EXPECT_EQ(Runner->Steps, 2);
}

TEST_F(ReplayWaitingTest, WaitingForAStateIsForgiven) {
    Testing::ExpectLogged("C1. DataCondition: ");
    // Nothing here ever gives Box the state Open, so neither of the two waits can end by its
    // condition.
    const std::string conditions = R"(<Conditions><DataCondition Target="{Binding ActiveStates, ElementId=Box}"
                                                                 Comparison="Contains" Value="Open"/></Conditions>)";
    StartReplay(On("go", R"(<WaitForCondition Id="Replayed">)" + conditions + "</WaitForCondition><WaitForCondition>" +
                             conditions + R"(</WaitForCondition><Debug Id="After" Message="-"/>)"));
    Fire("go");
    Manager().Update(1);
    // The runner claims this wait by its Id, and it ends at the first update although its
    // condition does not hold.
    EXPECT_EQ(Completed(), "Replayed");
    // The second wait is not claimed and has to sit out the limit. It is then let go with a report
    // of its unmatched condition instead of an error, and the list goes on to After.
    Manager().Update(300);
    Manager().Update(1);
    EXPECT_EQ(Completed(), "After");
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

TEST_F(ReplayWaitingTest, OnlyShortWaitsThatDoNotKeepComingBackHoldItUp) {
    StartReplay(On("long", R"(<Wait Duration="100"/>)") + On("short", R"(<Wait Duration="1"/>)"));
    Fire("long");
    // A wait of 100 seconds does not hold up the history at all.
    EXPECT_TRUE(Manager().CanPlayHistoryProceed());
    for (int run = 0; run <= 10; ++run) {
        Fire("short");
        // The wait of one second holds it up in runs 0 to 9, ten times. When it comes back for the
        // eleventh time it is no longer waited for.
        EXPECT_EQ(Manager().CanPlayHistoryProceed(), run == 10) << run;
        // Ends the short wait, so each round starts a new one and they do not pile up.
        Manager().Update(1);
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels::Actions
