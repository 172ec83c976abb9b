/*
 * Drives the managers of the engine through small XML scenes and checks what elements, saved text
 * and the managers themselves report afterwards. The bench tests share one nested scene, Lab
 * around Bench around Cup and Pen, and two logs: the notifications heard and the completion
 * callbacks held back. The other scene tests load their own content, then act on elements, fire
 * script triggers or call a manager directly, advancing time with the step and run helpers where
 * it matters. Many expected values are running totals, so a call added in the middle of a test can
 * change the numbers checked after it.
 */
#include "core/attached/AttachedProperties.h"
#include "engine/managers/ClickCounter.h"
#include "engine/managers/ConversationManager.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/MessageDialog.h"
#include "engine/managers/Navigation.h"
#include "engine/managers/PopupManager.h"
#include "engine/managers/RuleLimiter.h"
#include "engine/managers/SimulationManager.h"
#include "engine/managers/StateManager.h"
#include "engine/managers/TaskManager.h"
#include "engine/managers/TextPreparer.h"
#include "model/actions/SimulationModels.h"
#include "model/progression/ConversationModels.h"
#include "save/SaveEntry.h"
#include "support/ScriptFixture.h"
#include "viewmodels/chemistry/phases/LayerRules.h"
#include "viewmodels/chemistry/simulations/Simulation.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/chemistry/substances/Substance.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/popups/GUIImageViewer.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quizzes/TextCollections.h"

namespace Zemra::Zarar::Core {
namespace {

using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;
using Testing::Owner;
using ViewModels::Focusable;
using ViewModels::GUI::Dialogue::Conversation;
using ManagersTest = Testing::ScriptFixture;

// Bench is the only way from Lab to Cup and Pen, which lets the tests tell an element from the
// ancestor that stands in for it. Pen is not focusable, while Cup is.
class BenchTest : public Testing::ScriptFixture {
protected:
    void SetUp() override {
        StartScene(R"(<Element Id="Bench" IsFocusable="true"><Elements>
                        <Element Id="Cup" IsFocusable="true"/><Element Id="Pen"/></Elements></Element>)");
        Get("Lab").Focus(true);
        // Subscribing after Lab has taken the focus keeps that first focus out of the log, so a
        // test can expect it to be empty until it causes something itself.
        GetEngine().Notification += {Owner(), [this](Notification kind, const std::string&) { Heard.push_back(kind); }};
    }

    Element& Get(const std::string& id) const { return Find<Element>(id); }
    Interfaces::IFocusManager& Focus() const { return *GetEngine().GetFocusManager(); }

    /// From now on a transition lasts until its entry of `Moves` is called.
    void AnimateTransitions() {
        // Storing `done` instead of calling it is what keeps a transition open: the focus manager
        // reports progress, and the old element keeps the focus, until a test invokes the
        // callback.
        Focus().AddTransitionAction(
            {Owner(), [this](Ptr<Focusable>, Ptr<Focusable>, bool, bool, Callback done) { Moves.push_back(done); }});
    }

    // Notifications in order of arrival, counted from the end of SetUp.
    std::vector<Notification> Heard;
    // One callback for each transition begun, in starting order. Invoking an entry can begin
    // another transition and append here, so callers copy the entry out before they call it.
    std::vector<Callback> Moves;
};

// The second request for Bench finds it already focused and adds neither a notification nor a
// visit, hence two entries and a count of 1. With no hook installed the transition ends inside the
// call, which is why ZoomFinished precedes ZoomedIn.
TEST_F(BenchTest, WithoutAHookAFocusCompletesBeforeItIsAnnounced) {
    Get("Bench").Focus();
    Get("Bench").Focus();
    EXPECT_THAT(Heard, ElementsAre(Notification::ZoomFinished, Notification::ZoomedIn));
    EXPECT_EQ(Get("Bench").GetVisit(), 1);
    EXPECT_TRUE(GetEngine().GetNavigation()->IsBackButtonVisible());
    EXPECT_THAT(Save(), HasSubstr(R"(FocusedElementId="Bench")"));

    Focus().SwitchFocusToParent();
    EXPECT_EQ(Heard.back(), Notification::ZoomedOut);
    EXPECT_TRUE(Get("Lab").IsFocused() && !Get("Bench").IsFocused());
    EXPECT_FALSE(GetEngine().GetNavigation()->IsBackButtonVisible());
}

// Setting Handled stops an ordinary request before anything is announced. An instant one, asked
// for with `true`, gets through regardless, but it does not count as a visit.
TEST_F(BenchTest, APreviewHandlerVetoesAllButAnInstantFocus) {
    Get("Bench").PreviewFocus +=
        {Owner(), [](Ptr<Focusable>, ViewModels::Triggers::HandableEventArgs& args) { args.Handled = true; }};
    Get("Bench").Focus();
    EXPECT_TRUE(Get("Lab").IsFocused() && Heard.empty());
    Get("Bench").Focus(true);
    EXPECT_TRUE(Get("Bench").IsFocused());
    EXPECT_EQ(Get("Bench").GetVisit(), 0);
}

// Cup is requested while the move to Bench is still open, so Lab keeps the focus and the request
// has to wait. Of the three moves one is for Bench and two are for Cup, which agrees with Cup's
// visit count of 2.
TEST_F(BenchTest, ARequestDuringATransitionRunsTwice) {
    AnimateTransitions();
    Get("Bench").Focus();
    Get("Cup").Focus();
    EXPECT_TRUE(Focus().IsFocusInProgress() && Get("Lab").IsFocused());

    // An index is used because finishing one move appends the next to the vector being walked. The
    // size is read again on each pass, so the loop also finishes moves that did not exist when it
    // began.
    for (std::size_t index = 0; index < Moves.size(); ++index) {
        // The copy keeps the callback alive while it runs: a push_back during the call may
        // reallocate the vector and destroy the entry it was started from.
        Callback{Moves[index]}();
    }
    EXPECT_EQ(Moves.size(), 3u);
    EXPECT_EQ(Get("Cup").GetVisit(), 2);
    EXPECT_TRUE(Get("Cup").IsFocused() && !Focus().IsFocusInProgress());
}

TEST_F(BenchTest, AWatcherSeesEachTransitionButNeverHoldsItUp) {
    std::vector<std::string> seen;
    // A watcher is given a callback too, but nothing waits for it. This one ignores it, and Bench
    // is still focused by the time Focus returns.
    Focus().AddTransitionWatcher({Owner(), [&seen](Ptr<Focusable> focused, Ptr<Focusable>, bool, bool, Callback) {
                                      seen.push_back(focused->GetId());
                                  }});
    Get("Bench").Focus();
    EXPECT_TRUE(Get("Bench").IsFocused() && !Focus().IsFocusInProgress());

    AnimateTransitions();
    Get("Cup").Focus();
    ASSERT_EQ(Moves.size(), 1u);
    EXPECT_TRUE(Focus().IsFocusInProgress());
    // Finishing the hook's single callback completes the focus, although the watcher was told of
    // the same transition and never answered.
    Callback{Moves[0]}();
    EXPECT_TRUE(Get("Cup").IsFocused() && !Focus().IsFocusInProgress());
    EXPECT_EQ(Get("Cup").GetVisit(), 1);
    EXPECT_THAT(seen, ElementsAre("Bench", "Cup"));
}

// Three things decide the button here: the focus must have left Lab, no transition may be open,
// and the media view must be closed. Each is switched on and off in turn while the others hold.
TEST_F(BenchTest, TheBackButtonShowsWhenThereIsSomethingToStepBackFrom) {
    const Interfaces::INavigation& navigation = *GetEngine().GetNavigation();
    EXPECT_FALSE(navigation.IsBackButtonVisible());
    Get("Bench").Focus();
    EXPECT_TRUE(navigation.IsBackButtonVisible());

    AnimateTransitions();
    Get("Cup").Focus();
    EXPECT_FALSE(navigation.IsBackButtonVisible());
    Callback{Moves[0]}();
    EXPECT_TRUE(navigation.IsBackButtonVisible());

    GetEngine().GetMediaCenter()->SetIsShowMedia(true);
    EXPECT_FALSE(navigation.IsBackButtonVisible());
    GetEngine().GetMediaCenter()->SetIsShowMedia(false);
    EXPECT_TRUE(navigation.IsBackButtonVisible());
    EXPECT_FALSE(navigation.IsThreeSixtyButtonVisible());
}

// A duration of -1 asks for emphasis and 0 withdraws the request. With the focus on Lab, Cup is
// out of reach, so Bench is lit in its place; once Bench is focused the light moves on to Cup.
TEST_F(BenchTest, EmphasisLightsTheNextStepTowardsItsTarget) {
    Get("Cup").SetEmphasisDuration(-1);
    Get("Pen").SetEmphasisDuration(-1);
    // Withdrawing Pen's request must not darken Bench, because Cup still needs it as the next
    // step.
    Get("Pen").SetEmphasisDuration(0);
    EXPECT_TRUE(Get("Bench").IsEmphasized() && !Get("Cup").IsEmphasized());

    Get("Bench").Focus();
    EXPECT_TRUE(!Get("Bench").IsEmphasized() && Get("Cup").IsEmphasized());

    // A full-screen popup only suppresses the light. The request survives, so Cup lights again
    // without being asked a second time.
    GetEngine().GetPopupManager()->SetFullScreenPopupVisible("Map", true);
    EXPECT_FALSE(Get("Cup").IsEmphasized());
    GetEngine().GetPopupManager()->SetFullScreenPopupVisible("Map", false);
    EXPECT_TRUE(Get("Cup").IsEmphasized());
}

TEST_F(BenchTest, OnlyAnElementThatIsItselfLitCountsDown) {
    // From Lab it is Bench that flashes for Cup, so Cup's own 2 seconds are untouched after 3 have
    // passed.
    Get("Cup").SetEmphasisDuration(2);
    RunFor(3);
    EXPECT_EQ(Get("Cup").GetEmphasisDuration(), 2);
    // Without this, Bench would go on shining on Cup's behalf and the countdown of its own request
    // could not be seen to end.
    Get("Cup").SetEmphasisDuration(0);

    Get("Bench").SetEmphasisDuration(2);
    // The checks fall at 1.9 and 2.2 seconds, either side of the 2 requested, so they do not
    // depend on the exact step in which the light goes out.
    RunFor(1.9);
    EXPECT_TRUE(Get("Bench").IsEmphasized());
    RunFor(0.3);
    EXPECT_FALSE(Get("Bench").IsEmphasized());
}

/// What a destroyed element asked for goes with it: the bench that stood in for it no longer flashes, however the
/// content takes the element away.
TEST_F(ManagersTest, AnElementDestroyedWhileItAsksForEmphasisLeavesNothingLit) {
    // Both ways of taking Cup away run against a fresh scene, since the first pass leaves none to
    // destroy.
    for (const char* action : {R"(<DestroyItem TargetElement="{Binding ElementId=Cup}"/>)",
                               R"(<Explode TargetElement="{Binding ElementId=Cup}"/>)"}) {
        SCOPED_TRACE(action);
        StartScene(R"(<Element Id="Bench" IsFocusable="true"><Elements>
                        <Element Id="Cup" IsFocusable="true" EmphasisDuration="-1"/><Element Id="Pen"/>
                        <Element Id="Lamp" IsFocusable="true"/></Elements></Element>
                      <Element Id="Box"><Triggers>)" +
                   On("take", action) + R"(</Triggers></Element>)");
        Find<Element>("Lab").Focus(true);
        ASSERT_TRUE(Find<Element>("Bench").IsEmphasized());
        Fire("take");
        ASSERT_FALSE(FindOrNull("Cup"));
        EXPECT_FALSE(Find<Element>("Bench").IsEmphasized());
        // Nor does a later look around light it again, while what is left still asks as before.
        Find<Element>("Pen").SetEmphasisDuration(-1);
        // Asking and withdrawing through Pen, then moving the focus in and out, makes the emphasis
        // be worked out anew, which would expose a leftover request from Cup.
        Find<Element>("Pen").SetEmphasisDuration(0);
        Find<Element>("Bench").Focus(true);
        Find<Element>("Lab").Focus(true);
        EXPECT_FALSE(Find<Element>("Bench").IsEmphasized());
        // Lamp shows that Bench can still be lit, so the checks above did not pass merely because
        // emphasis had stopped working.
        Find<Element>("Lamp").SetEmphasisDuration(-1);
        EXPECT_TRUE(Find<Element>("Bench").IsEmphasized());
        Stop();
    }
}

// The limit belongs to a rule and a mixture at a given volume: ten reports block the pair, another
// mixture stays free, and a change of volume grants ten more.
TEST_F(ManagersTest, TenReportsAtOneVolumeBlockARuleForTwentySteps) {
    Start(R"(<SubstanceTypes><SubstanceType Id="Water" MolarMassExpression="0.018" DensityExpression="1"
                                            StateOfMatterExpression="Liquid"/></SubstanceTypes>)");
    const auto rule = ViewModels::Rules::PhaseSeparation::PhaseMergeRule::Create(GetEngine());
    const auto mixture = ViewModels::Substances::Mixture::Create(GetEngine());
    const auto other = ViewModels::Substances::Mixture::Create(GetEngine());
    mixture->Activate();
    const auto limiter = Make<Rules::RuleLimiter>();
    // Expects the pair to be free before each of the ten reports and blocked after the last. Its
    // second use therefore also proves that adding 0.1 of Water lifted the first block.
    const auto block = [&] {
        for (int report = 0; report < 10; ++report) {
            EXPECT_TRUE(limiter->CanUpdateContainer(*rule, *mixture, 0, 0));
            limiter->Report(*rule, *mixture, 0, 0);
        }
        EXPECT_FALSE(limiter->CanUpdateContainer(*rule, *mixture, 0, 0));
    };

    block();
    EXPECT_TRUE(limiter->CanUpdateContainer(*rule, *other, 0, 0));
    mixture->AddVolume(Find<ViewModels::Substances::SubstanceType>("Water"), 0.1);
    block();
    for (int step = 1; step <= 20; ++step) {
        limiter->NextCycle();
        // Comparing with `step == 20` checks both sides: still blocked after cycles 1 to 19, free
        // after the 20th.
        EXPECT_EQ(limiter->CanUpdateContainer(*rule, *mixture, 0, 0), step == 20);
    }
    mixture->Deactivate();
}

TEST_F(ManagersTest, TheBuiltInRulesStayOutOfASave) {
    Start(R"(<Rules><PhaseOrderRule Id="Declared"/></Rules>)");
    const std::string saved = Save();
    // Equal first and last positions mean the tag occurs at most once. They are equal as well when
    // it is absent, so the search for "Declared" below is needed to show that the declared rule
    // was saved.
    EXPECT_EQ(saved.find("<PhaseOrderRule"), saved.rfind("<PhaseOrderRule"));
    EXPECT_THAT(saved, testing::AllOf(HasSubstr("Declared"), testing::Not(HasSubstr("PhaseMergeRule"))));
}

TEST_F(ManagersTest, TheLongestWaitForIterationsOutlastsItsSimulation) {
    Start("");
    const auto manager = Make<SimulationManager>();
    EXPECT_EQ(manager->GetMinSecondsToNextIteration(), 0);
    // The larger count comes first, so the later 3 must not lower the wait of 7.
    for (const int iterations : {7, 3}) {
        const auto model = Make<Model::Simulator::SimulationModel>();
        model->Id = Format("Growth{0}", iterations);
        const auto simulation = Make<ViewModels::Simulators::Simulation>(*model, GetEngine());
        simulation->SetMinutesBetweenIterations(iterations);
        manager->Add(*simulation);
        manager->UpdateSimulationWaitingIterations(*simulation, iterations);
    }
    // Removing Growth7 separates the two results. The iterations to wait stay at 7, while the time
    // to the next iteration now comes from Growth3 alone: 3 minutes, or 180 seconds.
    manager->Remove(*manager->Get("Growth7"));
    EXPECT_FALSE(manager->Get("Growth7"));
    EXPECT_EQ(manager->GetIterationsToWait(), 7);
    EXPECT_EQ(manager->GetMinSecondsToNextIteration(), 180);
}

// Shut is the default state, so whatever is attached to Open starts out inactive.
constexpr const char* BoxWithLid = R"(<Element Id="Box"><StateGroups><StateGroup Id="Lid"><States>
    <State Id="Shut" IsDefault="true"/><State Id="Open"/></States></StateGroup></StateGroups></Element>)";

TEST_F(ManagersTest, AViewModelAttachedToAStateLivesWithItUntilItIsDestroyed) {
    StartScene(std::string(BoxWithLid) + R"(<Element Id="Ring"
        Attached="StateManager.ElementId=Box;StateManager.StateGroup=Lid;StateManager.ActiveWhenInState=Open"/>)");
    Element& box = Find<Element>("Box");
    Element& ring = Find<Element>("Ring");
    EXPECT_FALSE(ring.IsActive() || ring.IsShown());
    box.GotoState("Open");
    EXPECT_TRUE(ring.IsActive() && ring.IsShown());
    box.GotoState("Shut");
    EXPECT_FALSE(ring.IsActive() || ring.IsShown());
    // Once attached, the group can no longer be changed; the attempt has to fail with this
    // message.
    EXPECT_THAT(FailureOf([&] { AttachedProperties::StateManager::StateGroup.SetValue(ring, "Door"); }),
                HasSubstr("Changing values of StateManager properties is not supported."));

    // Destroying the ring must also end its attachment, or the next change to Open would activate
    // a destroyed element.
    ring.Destroy();
    box.GotoState("Open");
    EXPECT_FALSE(ring.IsActive() || GetEngine().GetStateManager()->IsAttachedToState(ring));
}

TEST_F(ManagersTest, AttachingToWhatDoesNotExistIsRefused) {
    // Each row breaks one level of the lookup: element, group, then state. "Hello" does exist in
    // the scene, but as a conversation, so an id of the wrong kind counts as not found.
    const struct {
        const char *ElementId, *Group, *State, *Message;
    } cases[] = {
        {"Hello", "Lid", "Open", "Can't find element by Id: Hello"},
        {"Box", "Door", "Open", "Element Box doesn't contain StateGroup Door"},
        {"Box", "Lid", "Ajar", "StateGroup Lid of Element Box doesn't contain state Ajar"},
    };
    for (const auto& [elementId, group, state, message] : cases) {
        StartScene(std::string(BoxWithLid) + R"(<Element Id="Ring"/>)",
                   R"(<Conversations><Conversation Id="Hello"/></Conversations>)");
        Element& ring = Find<Element>("Ring");
        AttachedProperties::StateManager::ElementId.SetValue(ring, elementId);
        AttachedProperties::StateManager::StateGroup.SetValue(ring, group);
        // The state is set last because the attachment is checked once all three values are
        // present. The two assignments above lie outside FailureOf and are expected to succeed.
        EXPECT_THAT(FailureOf([&] { AttachedProperties::StateManager::ActiveWhenInState.SetValue(ring, state); }),
                    HasSubstr(message));
    }
}

// A completes at once through its TrueCondition, so the walk starts at B, passes over the mission
// without tasks and ends at C. Mission One is unlocked and takes its checkpoint; Three is still
// locked, so its save id stays unset.
TEST_F(ManagersTest, TasksAreWalkedAcrossMissionsAndCheckpointsGoToUnlockedOnes) {
    StartTriggers("", R"(<Quests><Quest><Missions>
        <Mission Id="One"><Tasks><Task Id="A"><CompletedWhen><TrueCondition/></CompletedWhen></Task>
                                 <Task Id="B"><CompletedWhen/></Task></Tasks></Mission>
        <Mission Id="Empty"/>
        <Mission Id="Three"><Tasks><Task Id="C"/></Tasks></Mission></Missions></Quest></Quests>)");
    TaskManager& manager = *GetEngine().GetTaskManager();
    EXPECT_EQ(Text::Join(" ", manager.GetTasksStartingFromFirstAvailable(), [](auto task) { return task->GetId(); }),
              "B C");

    manager.AssignCheckpoint({.MissionId = "One", .Id = "17"});
    manager.AssignCheckpoint({.MissionId = "Three", .Id = "18"});
    EXPECT_EQ(Find<ViewModels::Mission>("One").GetSaveId(), "17");
    EXPECT_FALSE(Find<ViewModels::Mission>("Three").GetSaveId());
}

// Three clicks on the box and two viewings of the same image make 5, so repeats count. The second
// task needs a visit of 2, which keeps it open when the first completes at 1 and lets it collect
// its own single click.
TEST_F(ManagersTest, ACompletedTaskKeepsTheClicksOfItsAttemptAndTheCountStartsAgain) {
    StartTriggers("", Format(R"(<Images><Image Id="Cell" Title="A cell" URL="cell.png"/></Images>
        <GUI><GUIPanel><GUIImageViewer Id="Viewer"/></GUIPanel></GUI>
        <Quests><Quest><Missions><Mission Id="One"><Tasks>
          <Task Id="Look"><CompletedWhen>{0}</CompletedWhen></Task>
          <Task Id="Again"><CompletedWhen>{1}</CompletedWhen></Task></Tasks></Mission></Missions></Quest></Quests>)",
                             Visit("GreaterThanOrEqual", 1), Visit("GreaterThanOrEqual", 2)));
    const auto clickBox = [this] { Find<Element>("Box").OnGameObjectClick(Model::HandType::Primary, true); };
    const auto viewCell = [this] { Find<ViewModels::GUI::GUIImageViewer>("Viewer").ViewSingleItem("Cell"); };
    const Interfaces::IClickCounter& clicks = *GetEngine().GetClickCounter();
    for (int click = 0; click < 3; ++click) {
        clickBox();
    }
    viewCell();
    viewCell();
    EXPECT_EQ(clicks.GetClicks(), 5);
    SetVisit(1);
    // The task is completed during the step, which also copies the clicks to it and resets both
    // counters.
    Step();
    EXPECT_EQ(Find<ViewModels::Task>("Look").GetClicksAttempt(), 5);
    EXPECT_EQ(clicks.GetElementClicks() + clicks.GetTheoryClicks(), 0);

    viewCell();
    SetVisit(2);
    Step();
    EXPECT_EQ(Find<ViewModels::Task>("Again").GetClicksAttempt(), 1);
}

TEST_F(ManagersTest, ConversationsAreRegisteredOnceAndFollowARenaming) {
    Start(R"(<Conversations><Conversation Id="Hello" Sentence="Hi"/></Conversations>)");
    auto& manager = *GetEngine().GetConversationManager();
    const auto model = Make<Model::ConversationModel>();
    model->Id = "Hello";
    EXPECT_THAT(FailureOf([&] { manager.AddConversation(*Make<Conversation>(*model, GetEngine()), true); }),
                HasSubstr("Conversation Id Hello has already been added"));
    EXPECT_EQ(GetEngine().GetConversations()->GetCount(), 1);

    // The reference keeps the conversation alive after the manager drops it, so that it can be
    // renamed once more at the end.
    const Ref<Conversation> conversation = &Find<Conversation>("Hello");
    conversation->SetId("Welcome");
    // After the renaming the old id matches nothing, so this removal must leave the conversation
    // in place.
    manager.RemoveConversation("Hello");
    EXPECT_TRUE(manager.GetConversation("Welcome") && !manager.GetConversation("Hello"));
    manager.RemoveConversation("Welcome");
    EXPECT_TRUE(GetEngine().GetConversations()->IsEmpty() && manager.GetConversationsWithoutQuizzes()->IsEmpty());
    // A removed conversation is no longer followed: renaming it does not bring it back.
    conversation->SetId("Again");
    EXPECT_FALSE(manager.GetConversation("Again"));
}

TEST_F(ManagersTest, TheInstructionAndWhatWasShownSurviveASave) {
    // A pointer rather than a reference, because the manager has to be fetched again after Resume.
    auto* manager = &*Start("").GetConversationManager();
    manager->StartConversation(std::string(), "Unknown", "Take the cup[say] now[/say].", false, nullptr, true);
    // Of these four only "Hello" is kept, and just once: the repeat, the empty id and the id in
    // GUID form are all left out.
    for (const char* id : {"Hello", "Hello", "", "0f8fad5b-d9cb-469f-a165-70867728950e"}) {
        manager->AddToShownConversations(id);
    }
    // While the manager is waiting it records nothing as shown, so "TooEarly" is missing after the
    // resume.
    manager->SetIsWaiting(true);
    manager->AddToShownConversations("TooEarly");

    manager = &*Resume().GetConversationManager();
    EXPECT_EQ(manager->GetEventConversation(), "Take the cup.");
    EXPECT_THAT(manager->GetShownConversations(), ElementsAre("Hello"));
    EXPECT_THAT(GetEngine().GetShownConversations()->ToVector(), ElementsAre("Hello"));
}

// With no event dialogue in the GUI a hint is dropped without an error, whereas stopping a
// conversation in a dialogue that does not exist fails and names the id.
TEST_F(ManagersTest, HintsOpenTheEventDialogueIfThereIsOne) {
    Start("").GetConversationManager()->ShowHelperMessage("Nobody hears this.", nullptr);
    EXPECT_THAT(FailureOf([&] { GetEngine().GetConversationManager()->StopConversation("Talk"); }),
                HasSubstr("Can't find GUI Dialogue with ID: 'Talk'"));

    Start(R"(<GUI><GUIDialogue Id="EventConversation" IsVisible="false"/></GUI>)");
    const auto& dialogue = Find<ViewModels::GUI::GUIDialogue>("EventConversation");
    GetEngine().GetConversationManager()->ShowHelperMessage("Too hot.", nullptr);
    EXPECT_EQ(dialogue.GetSentence(), "Too hot.");
    EXPECT_TRUE(dialogue.IsVisible());

    GetEngine().GetPopupManager()->TogglePopup("EventConversation");
    GetEngine().GetPopupManager()->TogglePopup("Lab");
    EXPECT_FALSE(dialogue.IsVisible());
}

// Matching ignores case, so "yes" in the button list runs the triggers for "Yes". The buttons come
// out in reverse order, NO then YES, which makes index 1 the Yes button.
TEST_F(ManagersTest, TheMessageDialogRunsTheTriggersOfTheClickedButtonToTheirEnd) {
    StartTriggers(On("ask", R"(<ShowMessageDialog><MessageDialog Title="Sure?" Buttons="yes, No"><Triggers>
        <DialogTrigger Button="Yes"><Actions><Debug Id="Yes" Message="-"/></Actions></DialogTrigger>
        <DialogTrigger Button="No"><Actions><Debug Id="No" Message="-"/></Actions></DialogTrigger>
        <DialogTrigger Button="Yes"><Actions><Wait Duration="1"/>
          <Setter Target="{Binding Temperature, ElementId=Box}" Adjustment="1"/></Actions></DialogTrigger>
        </Triggers></MessageDialog></ShowMessageDialog>)"));
    const auto& dialog = CastOrThrow<MessageDialog>(GetEngine().GetMessageDialog());
    // The dialog closes within the click itself; the step afterwards gives the triggered actions a
    // chance to run.
    const auto answer = [&](int button) {
        Fire("ask");
        EXPECT_TRUE(dialog.IsVisible());
        dialog.GetButtons()->GetItem(button)->Click();
        EXPECT_FALSE(dialog.IsVisible());
        Step();
    };

    answer(1);
    EXPECT_EQ(Text::Join(" ", *dialog.GetButtons(), [](auto button) { return button->GetUppercaseText(); }), "NO YES");
    answer(1);
    answer(0);
    // Gives the one-second waits time to end. The dialog has been closed, and even reopened, since
    // they began, yet both Yes answers must still raise the temperature, giving 2.
    RunFor(1);
    EXPECT_EQ(Completed(), "Yes Yes No");
    EXPECT_EQ(Find<Element>("Box").GetTemperature(), 2);
}

// Mute tags go but their text stays; say tags go together with their text. Angle-bracket tags
// match in any case, square ones only in lower case, so "[M]a[/M]" is unchanged, as is a closing
// tag that comes before its opening one.
TEST(TextPreparerTest, ShowsMutedTextAndHidesWhatIsOnlySaid) {
    for (const auto& [phrase, shown] : {std::pair{"a [m]b[/m] <mute>c</mute>", "a b c"},
                                        {"a<SAY>b</Say>[say]c[/say]d[say]e[/say]", "ad"},
                                        {"[M]a[/M]", "[M]a[/M]"},
                                        {"[/say]a[say]b", "[/say]a[say]b"}}) {
        EXPECT_EQ(TextPreparer::RemoveVoiceOverTags(phrase), shown);
    }
}

} // namespace
} // namespace Zemra::Zarar::Core
