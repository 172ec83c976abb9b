/*
 * Runs authored trigger markup in a live lab and checks which action lists run, when and in what
 * order, for plain, event, notification and content triggers. A test builds a scene through the
 * fixture's StartTriggers or StartScene, drives it with signals, clicks, visit numbers or the
 * clock, and compares the ids that Completed returns. Completed hands over the ids finished since
 * it was last called, so each call sets the starting point for the next check, and a bare call
 * discards what start-up produced. Actions authored without an Id leave no mark in that text. Some
 * tests also count handlers on events or lists in the side table, to show that following an event
 * leaves nothing behind.
 */
#include "core/properties/DependencyPropertyTransaction.h"
#include "engine/services/IPauseManager.h"
#include "kit/object/Convert.h"
#include "model/actions/ActionModel.h"
#include "model/conditions/TriggerModels.h"
#include "support/ScriptFixture.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/actions/triggers/ConditionTriggers.h"
#include "viewmodels/actions/triggers/EventTrigger.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/states/StateGroup.h"

#include <random>

namespace Zemra::Zarar::ViewModels::Triggers {
namespace {

using Model::HandType;
using testing::HasSubstr;

// Adds a click helper to the script fixture. Tests that use it need a scene holding an element
// with the Id Box, which StartTriggers provides and StartScene must declare.
class TriggersTest : public Testing::ScriptFixture {
protected:
    // Enters through the element's own click method rather than raising Click directly, so the
    // preview stage runs first and can still cancel the click. The element is looked up at every
    // call, so no reference is kept between clicks.
    void ClickBox() { Find<Element>("Box").OnGameObjectClick(HandType::Primary, false, true); }
};

// Match="2" asks for two of the three conditions. A visit of 1 meets just "greater than 0", while
// 2 also meets "greater than 1"; "greater than 9" stays unmet throughout, which shows that the
// conditions need not all hold.
TEST_F(TriggersTest, APlainTriggerFiresAtActivationAndAtEachNewMatchOutsideItsRun) {
    StartTriggers(R"(<Trigger><Conditions Match="2">)" + Visit("GreaterThan", 0) + Visit("GreaterThan", 1) +
                  Visit("GreaterThan", 9) + R"(</Conditions>
        <Actions><Debug Id="Begin" Message="-"/><Wait Id="End" Duration="1"/></Actions>
        <FailActions><Debug Id="Fail" Message="-"/></FailActions></Trigger>)");
    // The fail list runs once, for the conditions found unmet at activation. The later moves to 1
    // and back to 0 leave them unmet too, yet they add no further "Fail".
    EXPECT_EQ(Completed(), "Fail");
    SetVisit(1);
    EXPECT_EQ(Completed(), "");
    SetVisit(2);
    EXPECT_EQ(Completed(), "Begin");

    // The match is lost and regained while the one-second Wait still holds the list open. That new
    // match neither restarts the list nor queues another run, so after two seconds "End" is all
    // that is reported.
    SetVisit(0);
    SetVisit(2);
    RunFor(2);
    EXPECT_EQ(Completed(), "End");
    // With the list finished, the same loss and return of the match starts a new run. It is the
    // change from unmet to met that counts, which is why the visit has to leave 2 before it comes
    // back.
    SetVisit(0);
    SetVisit(2);
    EXPECT_EQ(Completed(), "Begin");
}

/// A trigger's two lists, each authored or not, met first by each of the ways that the program and a save come to
/// them (content may not bind to them): whichever comes first, each reads as the model has it and runs where the
/// conditions choose it; and the trigger, the only one that sets them, keeps no handler to follow them.
TEST_F(TriggersTest, ATriggersListsReadAndRunAsAuthoredWhicheverUseComesFirst) {
    enum class Use { Invocation, Member, SaveAndResume, Reactivation };
    const std::vector<Use> uses = {Use::Invocation, Use::Member, Use::SaveAndResume, Use::Reactivation};
    // The order is relied on below: index 0 is Actions and index 1 is FailActions, both in the
    // authored flags and where the model's list is picked by number.
    const std::vector<std::pair<const char*, const DependencyProperty*>> lists = {
        {"Actions", &Trigger::ActionsProperty}, {"FailActions", &Trigger::FailActionsProperty}};
    for (const bool hasActions : {false, true}) {
        for (const bool hasFailActions : {false, true}) {
            for (const Use first : uses) {
                SCOPED_TRACE(Format("Actions {0}, FailActions {1}, first use {2}", hasActions, hasFailActions,
                                    static_cast<int>(first)));
                // The trigger waits for the signal "go" and its condition needs a visit of 1, so
                // one signal can be steered to either list by setting the visit first.
                StartTriggers(
                    Format(R"(<NotificationTrigger Id="T" Notification="PhaseCompleted" Parameter="go">
                                          <Conditions>{0}</Conditions>{1}{2}</NotificationTrigger>)",
                           Visit("Equals", 1), hasActions ? R"(<Actions><Debug Id="Yes" Message="-"/></Actions>)" : "",
                           hasFailActions ? R"(<FailActions><Debug Id="No" Message="-"/></FailActions>)" : ""));
                const std::vector<bool> authored = {hasActions, hasFailActions};
                // The conditions hold, and then fail: each list that is authored runs its one action.
                const auto invokeBothWays = [&] {
                    SetVisit(1);
                    Fire("go");
                    EXPECT_EQ(Completed(), hasActions ? "Yes" : "");
                    SetVisit(0);
                    Fire("go");
                    EXPECT_EQ(Completed(), hasFailActions ? "No" : "");
                };
                // Checked before any use of the lists, since a first use might be what attaches a
                // handler.
                for (const auto& [name, property] : lists) {
                    EXPECT_EQ(Find<Trigger>("T").ChangedHandlersCount(*property), 0) << name;
                }
                // The use under test goes first and the others keep their declared order. With
                // SaveAndResume first, the order is SaveAndResume, Invocation, Member,
                // Reactivation, so each use is also met after others have already touched the
                // lists.
                std::vector<Use> order = {first};
                std::ranges::copy_if(uses, std::back_inserter(order), [&](Use use) { return use != first; });
                for (const Use use : order) {
                    switch (use) {
                    case Use::Invocation:
                        invokeBothWays();
                        break;
                    case Use::Member:
                        for (std::size_t list = 0; list < lists.size(); ++list) {
                            // The trigger is fetched afresh here instead of being held outside the
                            // loop, because a Resume may have come between this use and an earlier
                            // one.
                            const auto& trigger = Find<Trigger>("T");
                            const Value value = trigger.RuntimeType().FindMember(lists[list].first)->Get(trigger);
                            const auto& model = trigger.GetModel<Model::Triggers::TriggerModel>();
                            const Ptr<Model::Actions::CompositeActionModel> listModel =
                                list == 0 ? model.Actions : model.FailActions;
                            // A list that was not authored must read as null, not as an empty
                            // list. The check is an ASSERT because the next step turns the value
                            // into a reference, which needs an object to be there.
                            ASSERT_EQ(value.IsNull(), !authored[list]) << lists[list].first;
                            if (authored[list]) {
                                // Compares addresses: the view model handed out must wrap the very
                                // list that the trigger's model holds, not an equal copy.
                                EXPECT_EQ(&value.As<Actions::CompositeAction&>().GetModel(), listModel.Get());
                            }
                        }
                        break;
                    case Use::SaveAndResume: {
                        const std::string saved = Save();
                        EXPECT_EQ(Text::Contains(saved, R"(Id="Yes")"), hasActions);
                        EXPECT_EQ(Text::Contains(saved, R"(Id="No")"), hasFailActions);
                        Resume(saved);
                        // Drops whatever the resume itself completed, so that the next use is
                        // judged by its own actions alone.
                        Completed();
                        break;
                    }
                    case Use::Reactivation:
                        Find<Element>("Box").Deactivate();
                        Find<Element>("Box").Activate();
                        Completed();
                        break;
                    }
                }
                // Repeated after all four uses, so that a use which reads well but leaves a list
                // unable to run, or makes it run twice, still shows up.
                invokeBothWays();
            }
        }
    }
}

// Plain is authored ahead of OnClick, yet the save writes it after. The collection sorts by kind
// of trigger, so neither the authored order nor a requested index can put a plain trigger before
// the others.
TEST_F(TriggersTest, PlainTriggersComeLastInTheCollectionAndInASave) {
    StartTriggers(R"(<Trigger Id="Plain"/><EventTrigger Id="OnClick" Event="Click"/>)");
    const std::string saved = Save();
    EXPECT_LT(saved.find("OnClick"), saved.find("Plain"));

    TriggerCollection& triggers = *Find<Element>("Box").GetTriggers();
    const auto content = Make<ContentTrigger>(*Make<Model::Triggers::ContentTriggerModel>(), triggers);
    const auto plain = Make<AutoTrigger>(*Make<Model::Triggers::TriggerModel>(), triggers);
    // Starting from OnClick, Plain, the added content trigger goes before Plain and takes index 1.
    // The plain trigger asked for index 0 but gets 2, the first place among the plain ones, ahead
    // of the authored Plain.
    triggers.Add(content);
    triggers.Insert(0, plain);
    EXPECT_EQ(triggers.IndexOf(content), 1);
    EXPECT_EQ(triggers.IndexOf(plain), 2);
}

// One trigger follows a condition and the other a signal, so both ways of being set off are
// covered. The visit is still 1 when play returns, but the match was made during the pause and is
// not made up for afterwards.
TEST_F(TriggersTest, WhatHappensDuringAPauseIsDropped) {
    StartTriggers(R"(<Trigger><Conditions>)" + Visit("Equals", 1) +
                  R"(</Conditions><Actions><Debug Id="Matched" Message="-"/></Actions></Trigger>)" +
                  On("go", R"(<Debug Id="Go" Message="-"/>)"));
    GetEngine().GetPauseManager()->SetState(Helpers::PauseState::Pause);
    SetVisit(1);
    Fire("go");
    GetEngine().GetPauseManager()->SetState(Helpers::PauseState::Play);
    // Gives the engine a step after play returns, so that anything merely postponed by the pause
    // would have its chance to run before the check.
    Step();
    EXPECT_EQ(Completed(), "");
}

TEST_F(TriggersTest, AClickTriggerInAStateHearsTheElementOnlyWhileTheStateIsActive) {
    StartScene(R"(<Element Id="Box"><StateGroups><StateGroup Id="Lid"><States>
        <State Id="Shut" IsDefault="true"><Triggers><EventTrigger Event="Click">
          <Conditions>)" +
               Visit("Equals", 1) + R"(</Conditions>
          <Actions><Debug Id="Yes" Message="-"/></Actions><FailActions><Debug Id="No" Message="-"/></FailActions>
        </EventTrigger></Triggers></State>
        <State Id="Open"/></States></StateGroup></StateGroups></Element>)");
    // The visit is not yet 1, so the first click runs the fail list. Setting the visit runs
    // nothing by itself, because this trigger consults its conditions when its event comes; the
    // second click gives "Yes", and the third, in Open, gives nothing.
    ClickBox();
    SetVisit(1);
    ClickBox();
    Find<Element>("Box").GotoState("Open");
    ClickBox();
    EXPECT_EQ(Completed(), "No Yes");
}

TEST_F(TriggersTest, ACancelEventActionStopsTheClickEvenFromANestedList) {
    // The cancelling action sits one list deeper than the trigger's own list, so the cancellation
    // has to find the click's event through the enclosing list. If it did not, the second trigger
    // would report "Clicked".
    StartTriggers(R"(
        <EventTrigger Event="PreviewClick"><Actions><CompositeAction><CancelEvent/></CompositeAction></Actions></EventTrigger>
        <EventTrigger Event="Click"><Actions><Debug Id="Clicked" Message="-"/></Actions></EventTrigger>)");
    ClickBox();
    EXPECT_EQ(Completed(), "");
}

TEST_F(TriggersTest, TheHandAndTheTargetOfAClickLastAsLongAsItsList) {
    StartTriggers(R"(<EventTrigger Id="OnClick" Event="Click"><Actions><Wait Duration="1"/></Actions></EventTrigger>)");
    const auto& trigger = Find<EventTrigger>("OnClick");
    Element& box = Find<Element>("Box");
    Player& player = *GetEngine().GetPlayer();

    // The click returns while the one-second Wait is still running, so the checks that follow look
    // at the trigger in the middle of its list.
    ClickBox();
    EXPECT_EQ(trigger.GetCurrentHand(), player.GetPrimaryHand());
    EXPECT_EQ(Cast<Element>(trigger.GetDropTarget()), &box);
    EXPECT_EQ(GetEngine().GetCurrentCursorTarget(), &box);
    EXPECT_TRUE(player.GetEventClickAsyncActionIsRunning());

    // Slightly more than the Wait's duration, so the list has ended and the hand, the target, the
    // event arguments and the player's running flag must all have been let go.
    RunFor(1.1);
    EXPECT_FALSE(trigger.GetCurrentHand() || trigger.GetDropTarget() || trigger.GetLastEventArgs());
    EXPECT_FALSE(GetEngine().GetCurrentCursorTarget());
    EXPECT_FALSE(player.GetEventClickAsyncActionIsRunning());
}

TEST_F(TriggersTest, LifeCycleEventsFireExceptThoseRaisedBeforeTheBinding) {
    std::string triggers;
    // Loaded and Activated are raised before the triggers are bound, so their ids are absent from
    // the expected text, while Shown comes late enough to be heard.
    for (const char* event : {"Loaded", "Activated", "Shown", "Focused", "Defocused", "Hidden"}) {
        triggers += Format(
            R"(<EventTrigger Event="{0}"><Actions><Debug Id="{0}" Message="-"/></Actions></EventTrigger>)", event);
    }
    StartTriggers(triggers);
    Find<Element>("Box").Focus();
    // Moving the focus to the lab is what makes the box lose it, which puts "Defocused" ahead of
    // "Hidden" in the result.
    Find<Element>("Lab").Focus();
    Find<Element>("Box").Hide();
    EXPECT_EQ(Completed(), "Shown Focused Defocused Hidden");
}

TEST_F(TriggersTest, AContentChangedTriggerRunsForEachReportOfTheContents) {
    const std::pair<const char*, const char*> changes[] = {
        {"add", R"(Mode="Add" Type="Water" Amount="1")"},
        {"set", R"(Mode="Set" Type="Water" Amount="2")"},
        {"clear", R"(Mode="Clear")"},
    };
    std::string triggers = R"(<EventTrigger Id="OnChange" Event="ContentChanged">
        <Actions><Debug Id="Changed" Message="-"/></Actions></EventTrigger>)";
    // Each change is tied to a signal of its own, so the loop below can apply the changes one at a
    // time and judge them separately.
    for (const auto& [signal, change] : changes) {
        triggers += On(signal, Format(R"(<ModifyContent TargetElement="Cup" {0}/>)", change));
    }
    StartScene(Format(R"(<Container Id="Cup" MaxAmount="9" MaxContentType="2"><Triggers>{0}</Triggers></Container>)",
                      triggers),
               R"(<ContentTypes><ContentType Id="Water"/></ContentTypes>)");
    int reports = 0;
    // An independent listener on the same event counts the reports. The test thus fixes no number
    // of reports per change, just that the trigger runs as often as the listener is told.
    Find<Container>("Cup").GetContents()->ContentChanged += {Testing::Owner(), [&reports] { ++reports; }};
    Completed();
    for (const auto& [signal, change] : changes) {
        reports = 0;
        Fire(signal);
        // Without at least one report the comparison below would hold for a change that did
        // nothing, since no reports and no runs also agree.
        ASSERT_GT(reports, 0) << change;
        // Builds one "Changed" for each report: two reports make the expected text "Changed
        // Changed".
        const std::vector<std::string> runs(reports, "Changed");
        EXPECT_EQ(Completed(), Text::Join(" ", runs)) << change;
    }
}

// Each event that a trigger may follow, on each kind of owner: while the trigger is active its event holds one handler
// of it, and none once it is not, however often it comes and goes; a notification is heard so too.
TEST_F(TriggersTest, ATriggerFollowsItsEventOnceWhileActiveAndLeavesItWhenNot) {
    using Kind = Model::Enums::Event;
    StartScene(R"(<Element Id="Box"><Triggers><EventTrigger Id="Heard" Event="Notification">
                    <Actions><Debug Id="Heard" Message="-"/></Actions></EventTrigger></Triggers></Element>
                  <Container Id="Cup"/><Placeholder Id="Spot"/>)");
    Element& box = Find<Element>("Box");
    Container& cup = Find<Container>("Cup");
    Placeholder& spot = Find<Placeholder>("Spot");
    struct Case {
        Kind Event;
        Element& Owner;
        std::function<int()> CountOfSource;
    };
    // Returns a function that reads the count anew at each call. It keeps a reference to the
    // event, so the owner, and for the cup its contents as well, must outlive the table of cases.
    const auto count = [](const auto& event) { return [&event] { return event.GetCount(); }; };
    const std::vector<Case> cases{
        {Kind::MouseEnter, box, count(box.MouseEnter)},
        {Kind::MouseLeave, box, count(box.MouseLeave)},
        {Kind::PreviewClick, box, count(box.PreviewClick)},
        {Kind::Click, box, count(box.Click)},
        {Kind::Loaded, box, count(box.Loaded)},
        {Kind::Shown, box, count(box.Shown)},
        {Kind::Hidden, box, count(box.Hidden)},
        {Kind::Activated, box, count(box.Activated)},
        {Kind::Deactivated, box, count(box.Deactivated)},
        {Kind::PreviewDrop, box, count(box.PreviewDrop)},
        {Kind::Drop, box, count(box.Drop)},
        {Kind::PreviewFocus, box, count(box.PreviewFocus)},
        {Kind::PreviewDefocus, box, count(box.PreviewDefocus)},
        {Kind::Focused, box, count(box.Focused)},
        {Kind::Defocused, box, count(box.Defocused)},
        {Kind::Contaminated, cup, count(cup.Contaminated)},
        {Kind::ContentChanged, cup, count(cup.GetContents()->ContentChanged)},
        {Kind::PreviewItemDrop, spot, count(spot.PreviewItemDrop)},
        {Kind::BeginItemDrop, spot, count(spot.BeginItemDrop)},
        {Kind::ItemDropped, spot, count(spot.ItemDropped)},
        {Kind::PreviewItemPickup, spot, count(spot.PreviewItemPickup)},
        {Kind::BeginItemPickup, spot, count(spot.BeginItemPickup)},
        {Kind::ItemPickup, spot, count(spot.ItemPickup)},
        {Kind::PreviewItemDrag, spot, count(spot.PreviewItemDrag)},
        {Kind::ItemDragCancel, spot, count(spot.ItemDragCancel)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(Format("{0} of {1}", test.Event, test.Owner.GetId()));
        // Made by hand and not added to the owner's collection, so nothing but this loop activates
        // or deactivates it.
        const auto trigger = Make<EventTrigger>(*Make<Model::Triggers::EventTriggerModel>(), test.Owner);
        trigger->SetEvent(test.Event);
        // The owner may already have handlers on the event, so the counts are compared with this
        // starting figure and not with zero.
        const int before = test.CountOfSource();
        // The second round would expose a handler left over from the first, or a trigger that can
        // attach itself just once.
        for (int round = 0; round < 2; ++round) {
            trigger->Activate();
            EXPECT_EQ(test.CountOfSource(), before + 1);
            trigger->Deactivate();
            EXPECT_EQ(test.CountOfSource(), before);
        }
        trigger->Destroy();
    }

    EventTrigger& heard = Find<EventTrigger>("Heard");
    const auto broadcast = [&] {
        GetEngine().BroadcastNotification(Notification::PopupClosed);
        return Completed();
    };
    EXPECT_EQ(broadcast(), "Heard");
    heard.Deactivate();
    EXPECT_EQ(broadcast(), "");
    // After an extra activation and deactivation, a leftover subscription would make the next
    // broadcast give "Heard Heard". The expected single "Heard" rules that out.
    heard.Activate();
    heard.Deactivate();
    heard.Activate();
    EXPECT_EQ(broadcast(), "Heard");
}

// A collection tells of the first of its triggers to finish after each of its activations, in whatever order its
// triggers run and end.
TEST_F(TriggersTest, ACollectionTellsOfTheFirstTriggerToFinishAfterEachActivation) {
    struct Case {
        // A signal to fire, "wait" for the slow list's end, "again" to reactivate, which ends a list that runs.
        std::vector<std::string> Steps;
        std::vector<int> Told; // how often the collection has told after each step
    };
    // In the fifth case "slow" starts a wait, and "again" ends it early, which tells once for the
    // activation that is closing. "wait" then adds nothing, since no list runs, and "a" is the
    // first to finish in the new activation, making 2. In the third case "a" finishes before the
    // slow list, so the slow list's own end adds nothing.
    const std::vector<Case> cases{
        {{"a", "b", "a"}, {1, 1, 1}},
        {{"a", "again", "b", "b"}, {1, 1, 2, 2}},
        {{"slow", "a", "wait"}, {0, 1, 1}},
        {{"slow", "wait", "a"}, {0, 1, 1}},
        {{"slow", "again", "wait", "a"}, {0, 1, 1, 2}},
        {{"again", "again", "b", "again", "slow", "wait"}, {0, 0, 1, 1, 1, 2}},
    };
    StartTriggers(On("a", R"(<Debug Message="-"/>)") + On("b", R"(<Debug Message="-"/>)") +
                  On("slow", R"(<Wait Duration="1"/>)"));
    TriggerCollection& triggers = *Find<Element>("Box").GetTriggers();
    int told = 0;
    triggers.TriggerColectionFinished += {Testing::Owner(), [&told] { ++told; }};
    const auto again = [&] {
        // Deactivating comes first because it closes the current activation, ending a list that
        // still runs, before a new one begins.
        triggers.Deactivate();
        triggers.Activate();
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(Text::Join(" ", test.Steps));
        again();
        // Reset after the reactivation, not before it, so that anything told while the previous
        // case was being closed does not count towards this one.
        told = 0;
        for (std::size_t step = 0; step < test.Steps.size(); ++step) {
            const std::string& what = test.Steps[step];
            if (what == "wait") {
                RunFor(2);
            } else if (what == "again") {
                again();
            } else {
                Fire(what);
            }
            EXPECT_EQ(told, test.Told[step]) << what;
        }
        RunFor(2);
    }
}

TEST_F(TriggersTest, AnEventThatTheOwnerLacksFailsTheActivation) {
    using Kind = Model::Enums::Event;
    StartTriggers("");
    for (const auto& [event, message] : {std::pair{Kind::ItemDropped, "Only Placeholder support the ItemDropped event"},
                                         {Kind::NotSpecified, "The event 'NotSpecified' is not supported."}}) {
        const auto trigger = Make<EventTrigger>(*Make<Model::Triggers::EventTriggerModel>(), Find<Element>("Box"));
        // Setting the event is outside the guarded call: an event that does not suit the owner is
        // accepted here and refused at activation, where the owner's type matters.
        trigger->SetEvent(event);
        EXPECT_THAT(Testing::FailureOf([&] { trigger->Activate(); }), HasSubstr(message));
    }
}

TEST_F(TriggersTest, ANotificationTriggerKeepsItsEventAndWithoutAParameterHearsAll) {
    StartTriggers(
        R"(<NotificationTrigger Id="Any" Notification="PhaseCompleted"><Actions><Debug Id="A" Message="-"/></Actions>
                     </NotificationTrigger>)");
    // The assignment is ignored without an error: the trigger still reports Notification and still
    // answers signals.
    Find<EventTrigger>("Any").SetEvent(Model::Enums::Event::Click);
    EXPECT_EQ(Find<EventTrigger>("Any").GetEvent(), Model::Enums::Event::Notification);
    Fire("one");
    Fire("two");
    // A broadcast of another kind adds no third "A". Leaving out the parameter widens what is
    // heard within PhaseCompleted, not across kinds.
    GetEngine().BroadcastNotification(Notification::PopupClosed);
    EXPECT_EQ(Completed(), "A A");
}

TEST_F(TriggersTest, ANotificationTriggerAnswersWhatItsPropertiesHoldWhenTheNotificationComes) {
    StartTriggers(R"(<NotificationTrigger Id="Hears" Notification="PhaseCompleted" Parameter="one">
                       <Actions><Debug Id="Heard" Message="-"/></Actions></NotificationTrigger>)");
    NotificationTrigger& trigger = Find<NotificationTrigger>("Hears");
    // Comparing the whole text also makes a double run count as a failure, since it would read
    // "Heard Heard". Each call empties the record for the next one.
    const auto heard = [&](Notification notification, const std::string& parameter) {
        GetEngine().BroadcastNotification(notification, parameter);
        return Completed() == "Heard";
    };
    EXPECT_TRUE(heard(Notification::PhaseCompleted, "one"));
    EXPECT_FALSE(heard(Notification::PhaseCompleted, "two"));

    // Set, set while the trigger's changes are held back, cleared, and given another kind.
    trigger.SetParameter("two");
    EXPECT_FALSE(heard(Notification::PhaseCompleted, "one"));
    EXPECT_TRUE(heard(Notification::PhaseCompleted, "two"));
    {
        // While this transaction is open the trigger must already answer to "three" and no longer
        // to "two". It therefore cannot depend on a change announcement that the transaction holds
        // back.
        const Core::DependencyPropertyTransaction heldBack{&trigger};
        trigger.SetParameter("three");
        EXPECT_FALSE(heard(Notification::PhaseCompleted, "two"));
        EXPECT_TRUE(heard(Notification::PhaseCompleted, "three"));
    }
    // With the local value gone there is no parameter to compare, so any text will do.
    trigger.ClearLocalValue(NotificationTrigger::ParameterProperty);
    EXPECT_TRUE(heard(Notification::PhaseCompleted, "anything"));
    trigger.SetNotification(Notification::PopupClosed);
    EXPECT_FALSE(heard(Notification::PhaseCompleted, "anything"));
    EXPECT_TRUE(heard(Notification::PopupClosed, "anything"));
}

// Triggers, conditions and the other listeners of a lab hear a notification in the order they began to listen,
// whatever notification each one waits for, and in whichever element and scope it lies.
TEST_F(TriggersTest, ANotificationReachesItsListenersInTheOrderTheyBeganToListen) {
    const auto debug = [](std::string_view id) { return Format(R"(<Debug Id="{0}" Message="-"/>)", id); };
    // An empty parameter leaves the attribute out altogether, so that trigger hears every
    // PhaseCompleted whatever its text.
    const auto heard = [&](std::string_view id, std::string_view parameter) {
        return Format(R"(<NotificationTrigger Notification="PhaseCompleted"{0}><Actions>{1}</Actions>
                         </NotificationTrigger>)",
                      parameter.empty() ? "" : Format(R"( Parameter="{0}")", parameter), debug(id));
    };
    // The letters follow the document order, so the expected texts below read alphabetically when
    // listeners are served in the order they began. The triggers differ in kind, parameter,
    // element and scope, to show that none of these groups them apart.
    StartScene(Format(R"(
        <Element Id="First"><Triggers>{0}<EventTrigger Event="Notification"><Actions>{1}</Actions></EventTrigger>
            {2}</Triggers></Element>
        <Element Id="Scope" IsScope="true"><Triggers>{3}</Triggers><Elements>
          <Element Id="Inner"><Triggers>{4}<Trigger><Conditions>
              <NotificationCondition Notification="PhaseCompleted" Parameter="go"/></Conditions>
              <Actions>{5}</Actions></Trigger></Triggers></Element></Elements></Element>
        <Element Id="Last"><Triggers>{6}{7}</Triggers></Element>)",
                      heard("A", "go"), debug("B"), heard("C", "other"), heard("D", ""), heard("E", "go"), debug("F"),
                      heard("G", "other"), heard("H", "go")));
    EXPECT_EQ(Completed(), "");

    Fire("go");
    const std::string go = Completed();
    Fire("other");
    const std::string other = Completed();
    // Carries the text "go" but another kind, so the triggers set to PhaseCompleted stay silent
    // and just the event trigger, which names no kind, answers.
    GetEngine().BroadcastNotification(Notification::PopupClosed, "go");
    const std::string closed = Completed();
    Fire("go");
    EXPECT_EQ(go, "A B D E F H");
    EXPECT_EQ(other, "B C D G");
    EXPECT_EQ(closed, "B");
    // The condition stays matched, and its trigger does not run again.
    EXPECT_EQ(Completed(), "A B D E H");
}

// A trigger whose notification or parameter changes while a notification is under way hears it as its
// properties stand when the notification reaches it, as every listener is asked in its turn.
TEST_F(TriggersTest, ATriggerWhoseParameterChangesDuringANotificationHearsItAsItStandsWhenReached) {
    // The document order sets the turns: Passed comes before the trigger that makes the changes,
    // and the other three come after it.
    StartTriggers(R"(
        <NotificationTrigger Id="Passed" Notification="PhaseCompleted" Parameter="later">
          <Actions><Debug Id="PassedHeard" Message="-"/></Actions></NotificationTrigger>
        <NotificationTrigger Notification="PhaseCompleted" Parameter="go">
          <Actions><Debug Id="Changer" Message="-"/></Actions></NotificationTrigger>
        <NotificationTrigger Id="Ahead" Notification="PhaseCompleted" Parameter="later">
          <Actions><Debug Id="AheadHeard" Message="-"/></Actions></NotificationTrigger>
        <NotificationTrigger Id="AnyAhead" Notification="PopupClosed">
          <Actions><Debug Id="AnyAheadHeard" Message="-"/></Actions></NotificationTrigger>
        <NotificationTrigger Id="Leaving" Notification="PhaseCompleted" Parameter="go">
          <Actions><Debug Id="LeavingHeard" Message="-"/></Actions></NotificationTrigger>)");
    bool isChanging = true;
    Action::WhenCompleted() += {Testing::Owner(), [&](const ActionEventArgs& args) {
                                    // The order of the two tests matters. The flag is used up only
                                    // when the Changer's action completes, so other actions ending
                                    // first do not spend it, and later signals do not apply the
                                    // changes again.
                                    if (args.Action.GetId() != "Changer" || !std::exchange(isChanging, false)) {
                                        return;
                                    }
                                    Find<NotificationTrigger>("Passed").SetParameter("go");
                                    Find<NotificationTrigger>("Ahead").SetParameter("go");
                                    // Changed twice: it hears the notification once.
                                    Find<NotificationTrigger>("Ahead").SetParameter("");
                                    Find<NotificationTrigger>("AnyAhead").SetNotification(Notification::PhaseCompleted);
                                    Find<NotificationTrigger>("Leaving").SetParameter("other");
                                }};
    Fire("go");
    // Passed had its turn before it was changed and so stays silent. Ahead and AnyAhead now match
    // and are heard, while Leaving waits for "other" by the time it is reached.
    EXPECT_EQ(Completed(), "Changer AheadHeard AnyAheadHeard");
    Fire("go");
    EXPECT_EQ(Completed(), "PassedHeard Changer AheadHeard AnyAheadHeard");
    // Ahead was left with an empty parameter, which matches any text, so it hears "other" too,
    // along with AnyAhead, which has none, and Leaving, which now asks for it.
    Fire("other");
    EXPECT_EQ(Completed(), "AheadHeard AnyAheadHeard LeavingHeard");
}

// A state's triggers listen while it is active: those that a notification activates do not hear it, and those
// that it deactivates before it reaches them are not run by it. The triggers of the elements around the box wait
// for the same notification, so that those the change adds and removes share their list with the ones that the
// notification has yet to reach.
TEST_F(TriggersTest, ANotificationThatChangesAStateRunsNoneOfTheTriggersThatTheChangeAddsOrRemoves) {
    StartScene(R"(<Element Id="Before"><Triggers>)" + On("go", R"(<Debug Id="BeforeHeard" Message="-"/>)") +
               R"(</Triggers></Element>
        <Element Id="Box"><StateGroups><StateGroup Id="Lid"><States>
        <State Id="Shut" IsDefault="true"><Triggers>)" +
               On("go", R"(<Debug Id="Opening" Message="-"/><GotoState TargetElement="Box" StateId="Open"/>)") +
               On("go", R"(<Debug Id="ShutHeard" Message="-"/>)") + R"(</Triggers></State>
        <State Id="Open"><Triggers>)" +
               On("go", R"(<Debug Id="OpenHeard" Message="-"/>)") + R"(</Triggers></State>
        </States></StateGroup></StateGroups></Element>
        <Element Id="After"><Triggers>)" +
               On("go", R"(<Debug Id="AfterHeard" Message="-"/>)") + R"(</Triggers></Element>)");
    Fire("go");
    // The second trigger of Shut would have been next, but Opening has already left that state.
    // The one in Open joined during the signal and has to wait for the next one.
    EXPECT_EQ(Completed(), "BeforeHeard Opening AfterHeard");
    Fire("go");
    // OpenHeard comes last although its element stands before After in the document, because that
    // trigger began to listen later.
    EXPECT_EQ(Completed(), "BeforeHeard AfterHeard OpenHeard");
}

// What an element is given only once its lab runs lies in room made then, after the elements of its class have
// taken the room they needed when built; each value keeps its own place, also where the element needs more of
// that room than one block of it holds.
TEST_F(TriggersTest, ValuesThatTriggersGiveAnElementAfterItWasBuiltKeepTheirOwnPlaces) {
    const std::pair<const char*, const char*> numbers[] = {{"Mass", "2.5"},         {"ClickCount", "3"},
                                                           {"Temperature", "40.5"}, {"EmphasisDuration", "6"},
                                                           {"Visit", "7"},          {"DragLineThickness", "0.25"}};
    const char* switches[] = {"AllowTrashing", "AllowHandRotation", "IsHighlightable"};
    std::string first;
    std::string second;
    // The second set puts a 1 before the same digits, so Mass goes from 2.5 to 12.5 and
    // DragLineThickness from 0.25 to 10.25. Every number differs between the sets, so a value left
    // over from the first would be noticed. The doubled braces come out of Format as single ones.
    for (const auto& [name, value] : numbers) {
        first += Format(R"(<Setter Target="{{Binding {0}, ElementId=Jar}}" Value="{1}"/>)", name, value);
        second += Format(R"(<Setter Target="{{Binding {0}, ElementId=Jar}}" Value="1{1}"/>)", name, value);
    }
    for (const char* name : switches) {
        first += Format(R"(<Setter Target="{{Binding {0}, ElementId=Jar}}" Value="false"/>)", name);
        second += Format(R"(<Setter Target="{{Binding {0}, ElementId=Jar}}" Value="true"/>)", name);
    }
    StartScene(R"(<Element Id="Box"><Triggers>)" + On("first", first) + On("second", second) +
               R"(</Triggers></Element><Element Id="Jar"/>)");
    const auto read = [&](const char* name) {
        const Element& jar = Find<Element>("Jar");
        return jar.GetValueAnyType(jar.GetProperty(name));
    };
    // All nine properties are written by one signal before any is read, so a value stored over its
    // neighbour's place is caught whichever was written first.
    for (const auto& [signal, prefix, isOn] : {std::tuple{"first", "", false}, {"second", "1", true}}) {
        Fire(signal);
        for (const auto& [name, value] : numbers) {
            // The properties are read without naming their type, so whole and fractional numbers
            // can be compared alike as doubles.
            EXPECT_EQ(Convert::ToDouble(read(name)), std::stod(prefix + std::string(value))) << signal << " " << name;
        }
        for (const char* name : switches) {
            EXPECT_EQ(read(name).As<bool>(), isOn) << signal << " " << name;
        }
    }
}

// A bound parameter is read from its source, which may hold a new value before the binding has passed it on: here
// the field's own handler announces the change before anything else hears of it.
TEST_F(TriggersTest, ANotificationTriggerWithABoundParameterAnswersItsSourceAsItStands) {
    StartTriggers(R"(<NotificationTrigger Notification="PhaseCompleted" Parameter="{Binding Value, ElementId=Phase}">
                       <Actions><Debug Id="Heard" Message="-"/></Actions></NotificationTrigger>)",
                  R"(<Fields><Field Id="Phase" Type="string" Value="one">
                       <ChangedHandler><Debug Id="Announce" Message="-"/></ChangedHandler></Field></Fields>)");
    std::string announced;
    // Sends the new value as a signal from inside the field's change handler, that is, before
    // SetValue has returned to the test. A trigger comparing against the last value its binding
    // delivered could still hold "one" here.
    Action::WhenCompleted() += {Testing::Owner(), [&](const ActionEventArgs& args) {
                                    if (args.Action.GetId() == "Announce") {
                                        announced = Find<Field>("Phase").GetValue().As<std::string>();
                                        Fire(announced);
                                    }
                                }};
    Fire("one");
    EXPECT_EQ(Completed(), "Heard");
    Find<Field>("Phase").SetValue(Value("two"));
    EXPECT_EQ(announced, "two");
    // "Heard" follows "Announce" in the same change, so the trigger matched "two" during the
    // handler. The two signals afterwards show that "one" has been given up and that "two" is
    // heard once.
    EXPECT_EQ(Completed(), "Announce Heard");
    Fire("one");
    Fire("two");
    EXPECT_EQ(Completed(), "Heard");
}

} // namespace
} // namespace Zemra::Zarar::ViewModels::Triggers

namespace Zemra::Zarar::ViewModels::Triggers {
namespace {

/// How many lists of events the side table holds for the whole process.
std::size_t SideLists() {
    return Kit::Detail::SideLists::GetCount();
}

// Each state of the box's lid follows the box's click with a trigger of its own that goes to the next state, so that
// the trigger that hears a click leaves the click's list and the next state's joins it while the click is raised;
// the box follows its own click, focus and showing besides. Clicks, focus moves, hiding, showing and a save with a
// resume come at random, and each step's ids must be what a plain account of the current state gives: each click
// heard once by the box and once by the trigger of the state it came in, none by the one that it left for.
TEST_F(TriggersTest, ClicksThatMoveTheStateHearEachClickOnceAcrossFocusShowingAndResumes) {
    // Taken before any scene is started, as the figure that every finished run must come back to.
    const std::size_t listsBefore = SideLists();
    for (const int states : {2, 3, 5}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(Format("{0} states, seed {1}", states, seed));
            std::string lid;
            for (int state = 0; state < states; ++state) {
                // The states form a ring: with three of them T0 leads to T1, T1 to T2 and T2 back
                // to T0. With two, the state left by one click is the very one entered by the
                // next.
                lid += Format(R"(<State Id="T{0}" IsDefault="{1}"><Triggers><EventTrigger Event="Click"><Actions>
                                   <Debug Id="S{0}" Message="-"/>
                                   <GotoState TargetElement="{{Binding ElementId=Box}}" StateId="T{2}"/>
                                 </Actions></EventTrigger></Triggers></State>)",
                              state, state == 0 ? "true" : "false", (state + 1) % states);
            }
            std::string triggers;
            for (const char* event : {"Click", "Focused", "Defocused", "Shown", "Hidden"}) {
                triggers += Format(R"(<EventTrigger Event="{0}"><Actions><Debug Id="{0}" Message="-"/></Actions>
                                      </EventTrigger>)",
                                   event);
            }
            StartScene(Format(R"(<Element Id="Box"><Triggers>{0}</Triggers>
                                   <StateGroups><StateGroup Id="Lid"><States>{1}</States></StateGroup></StateGroups>
                                 </Element><Element Id="Other"/>)",
                              triggers, lid));
            // Discards the "Shown" of the opening, which the first step's expected ids do not
            // include.
            Completed();
            std::mt19937 random(seed);
            int current = 0;
            bool isFocused = false;
            bool isShown = true;
            std::string played;
            for (int step = 0; step < 60; ++step) {
                // The raw generator is used with a remainder because its sequence is fixed by the
                // standard for a given seed, while the library's distributions may differ between
                // platforms. A failing seed can thus be replayed.
                const unsigned choice = random() % 10;
                std::vector<std::string> expected;
                std::string what;
                // A draw whose branch does not fit falls through to a later one. While the box is
                // hidden, 0 to 8 all show it again; while it is shown and focused, 7 and 8 resume
                // instead of hiding. The box is thus never hidden while focused, so hiding has no
                // loss of focus to account for.
                if (choice < 5 && isShown) {
                    what = "click";
                    // The box is looked up at each step, since an earlier step may have resumed
                    // the lab.
                    Find<Element>("Box").OnGameObjectClick(HandType::Primary, false, true);
                    // The state's id is taken before the account moves on, because the click
                    // belongs to the state it came in. If the newly entered state heard it too, a
                    // second S id would appear.
                    expected = {"Click", Format("S{0}", current)};
                    current = (current + 1) % states;
                } else if (choice < 7 && isShown) {
                    // Only what is shown takes the focus.
                    what = isFocused ? "focus other" : "focus box";
                    Find<Element>(isFocused ? "Other" : "Box").Focus();
                    expected = {isFocused ? "Defocused" : "Focused"};
                    isFocused = !isFocused;
                } else if (choice < 9 && !isFocused) {
                    what = isShown ? "hide" : "show";
                    Element& box = Find<Element>("Box");
                    isShown ? box.Hide() : box.Show();
                    expected = {isShown ? "Hidden" : "Shown"};
                    isShown = !isShown;
                } else {
                    what = "resume";
                    Resume();
                    // The resumed lab shows the box as it opens, before its triggers follow it, and gives the
                    // focus back to what had it.
                    isShown = true;
                }
                Step();
                std::vector<std::string> heard = Text::Split(Completed(), ' ');
                // A step that should be silent, such as a resume, expects an empty list, so empty
                // pieces from the split must not count as ids.
                std::erase(heard, "");
                // Both sides are sorted because the order between the box's own triggers and the
                // state's is not at issue here. Sorting keeps repeats, so an id heard twice still
                // fails.
                std::ranges::sort(heard);
                std::ranges::sort(expected);
                played += " " + what;
                // Stops at the first difference, since the account and the lab would disagree from
                // then on. The message lists all the steps played so far.
                ASSERT_EQ(heard, expected) << "after" << played;
                // Also covers resumes: the account leaves the current state alone there, so the
                // save has to bring back the state the box was in.
                EXPECT_EQ(Find<StateGroup>("Lid").GetCurrentStateId(), Format("T{0}", current)) << "step " << step;
            }
            // The lab has to be stopped and its unreferenced objects freed before counting, as
            // lists of objects still alive would be included. Checking after each seed ties a
            // leftover list to the run that made it.
            Stop();
            FreeUnreferencedObjects();
            EXPECT_EQ(SideLists(), listsBefore);
        }
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels::Triggers
