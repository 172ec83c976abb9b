#include "core/collections/ObservableCollection.h"
#include "core/collections/ObservableDictionary.h"
#include "kit/Guid.h"
#include "kit/collections/List.h"
#include "support/ScriptFixture.h"
#include "viewmodels/scene/states/StateCollections.h"
#include "viewmodels/scene/states/StateGroup.h"

namespace Zemra::Zarar::ViewModels {
namespace {

using Model::HandType;

/// The groups of an element, none where it has no collection of them.
std::vector<Ptr<StateGroup>> GroupsOf(Ptr<Element> element) {
    const auto groups = element ? element->GetStateGroups() : nullptr;
    return groups ? groups->ToVector() : std::vector<Ptr<StateGroup>>{};
}

/// The sample's scripted element, "Flask", with the groups given, and "Stand" beside it with a group of its own and
/// whatever else is given. A click on the flask runs `clickActions`; the notification "go" runs `goActions`.
/// `flaskTriggers` go beside the flask's two, and `others` after the stand.
std::string LabOf(std::string_view flaskGroups, std::string_view clickActions, std::string_view goActions = {},
                  std::string_view standAttributes = {}, std::string_view flaskTriggers = {},
                  std::string_view others = {}) {
    return Format(R"(
      <Element Id="Flask" Title="Flask" IsClickable="{{Binding IsVisible, ElementId=Stand}}">
        <Triggers>
          <EventTrigger Event="Click"><Actions>{1}</Actions></EventTrigger>
          <NotificationTrigger Notification="PhaseCompleted" Parameter="go"><Actions>{2}</Actions></NotificationTrigger>
          {4}
        </Triggers>
        <StateGroups>{0}</StateGroups>
      </Element>
      <Element Id="Stand" {3}>
        <StateGroups><StateGroup Id="Height"><States>
          <State Id="Low" IsDefault="true"/><State Id="High"/>
        </States></StateGroup></StateGroups>
      </Element>{5})",
                  flaskGroups, clickActions, goActions, standAttributes, flaskTriggers, others);
}

std::string Group(std::string_view id, std::string_view states, std::string_view attributes = {}) {
    return Format(R"(<StateGroup Id="{0}" {2}><States>{1}</States></StateGroup>)", id, states, attributes);
}

/// Each with a path of its own, which a recorded history names it by.
std::string GotoState(std::string_view state,
                      std::string_view target = R"(TargetElement="{Binding ElementId=Flask}")") {
    static int made = 0;
    return Format(R"(<GotoState {0} StateId="{1}" HashedPath="Goto{2}" Id="Goto{2}"/>)", target, state, ++made);
}

constexpr std::string_view TwoStates = R"(<State Id="Closed" IsDefault="true"/><State Id="Open" AnimationId="Open"/>)";

/// How a lab's groups hold their states.
enum class Holding {
    /// Every group makes its states and their collection as it is made.
    AtOnce,
    /// The collection waits for its first reader; every state is made with its group.
    Collected,
    /// The collection waits, and so does each state that may, held as its model.
    HeldAsModels,
};

/// Runs a lab each way that its groups may hold their states, and writes down whatever the lab shows: each save, the
/// states that the elements report, what the lab logged and a recorded history.
class StatesCollectedWhenNeededTest : public Testing::ScriptFixture {
protected:
    ~StatesCollectedWhenNeededTest() override {
        StateGroup::SetStatesCollectedWhenNeeded(true);
        StateGroup::SetStatesHeldAsModelsWhenNeeded(true);
    }

    struct Run {
        std::vector<std::string> Trace;
        /// Groups whose `States` was still to be made once the lab had started.
        int Waiting = 0;
        /// States held as their models once the lab had started.
        int Held = 0;
    };

    Run Play(const std::string& lab, Holding holding, bool isRecorded, std::string_view rest = {}) {
        StateGroup::SetStatesCollectedWhenNeeded(holding != Holding::AtOnce);
        StateGroup::SetStatesHeldAsModelsWhenNeeded(holding == Holding::HeldAsModels);
        const GuidSequence ids{11};
        Log.Clear();
        SettingsAttributes = isRecorded ? R"(IsPlayHistoryRecordMode="true")" : "";
        Run run;
        if (!Attempt(run, "start", [&] { StartScene(lab, rest); })) {
            AddLog(run);
            Stop();
            return run;
        }
        run.Waiting = CountWaiting(&StateGroup::AreStatesStillToBeCollected);
        run.Held = CountWaiting(&StateGroup::CountStatesHeldAsModels);
        Note(run, "started");
        Attempt(run, "click", [&] {
            Find<Element>("Flask").OnGameObjectClick(HandType::Primary, true);
            RunFor(0.5);
        });
        Note(run, "clicked");
        Attempt(run, "notification", [&] {
            Fire("go");
            RunFor(0.5);
        });
        Note(run, "notified");
        Attempt(run, "toggle", [&] {
            Find<Element>("Flask").ToggleState("Lid");
            Step();
        });
        Note(run, "toggled");
        // Inactive and active again: the current state is left and entered again, the others told so.
        for (const bool isActive : {false, true}) {
            Attempt(run, isActive ? "reactivation" : "deactivation", [&] {
                Element& flask = Find<Element>("Flask");
                flask.SetValueAnyType(flask.GetProperty("IsActive"), isActive);
                Step();
            });
            Note(run, isActive ? "reactivated" : "deactivated");
        }
        if (isRecorded) {
            run.Trace.push_back(RecordedHistoryWithoutTimes());
        }
        Attempt(run, "resume", [&] { Resume(); });
        Note(run, "resumed");
        Attempt(run, "click after the resume", [&] {
            Find<Element>("Flask").OnGameObjectClick(HandType::Primary, true);
            RunFor(0.5);
        });
        Note(run, "clicked after the resume");
        // Read at last by a reader of the collection itself, in its order.
        Attempt(run, "read of the collection",
                [&] { run.Trace.push_back("states: " + StatesAsTheCollectionHoldsThem()); });
        Attempt(run, "toggle after the read", [&] {
            Find<Element>("Flask").ToggleState("Lid");
            Step();
        });
        Note(run, "toggled after the read");
        AddLog(run);
        Stop();
        return run;
    }

    struct LabCase {
        std::string Name;
        std::string Lab;
        /// The groups, of the elements, the cork and the jar, whose collection waits in it.
        int Waiting;
        /// The states of those groups that are held as their models in it.
        int Held;
        /// Further children of the engine, such as its items.
        std::string Rest;
    };

    /// Plays each lab each way, unrecorded and recorded, and compares what each shows with what the lab whose groups
    /// make everything at once shows.
    template <std::size_t Count>
    void ExpectSameEitherWay(const LabCase (&labs)[Count]) {
        // What the first lab of the process logs once is no lab's.
        Play(labs[0].Lab, Holding::AtOnce, false, labs[0].Rest);
        for (const LabCase& lab : labs) {
            for (const bool isRecorded : {false, true}) {
                SCOPED_TRACE(lab.Name + (isRecorded ? ", recorded" : ""));
                const Run atOnce = Play(lab.Lab, Holding::AtOnce, isRecorded, lab.Rest);
                EXPECT_EQ(atOnce.Waiting, 0);
                EXPECT_EQ(atOnce.Held, 0);
                for (const Holding holding : {Holding::Collected, Holding::HeldAsModels}) {
                    SCOPED_TRACE(holding == Holding::Collected ? "collected when first read" : "held as models");
                    const Run whenNeeded = Play(lab.Lab, holding, isRecorded, lab.Rest);
                    EXPECT_EQ(whenNeeded.Waiting, lab.Waiting);
                    EXPECT_EQ(whenNeeded.Held, holding == Holding::HeldAsModels ? lab.Held : 0);
                    ExpectSameTrace(atOnce.Trace, whenNeeded.Trace);
                }
            }
        }
    }

    /// Whether each step also checks that what is written down of the current states shares the states' ids.
    bool ChecksThatCurrentStatesShareTheirIds = false;

private:
    template <class Work>
    bool Attempt(Run& run, const std::string& what, Work work) {
        return ScriptFixture::Attempt(run.Trace, what, work);
    }

    void AddLog(Run& run) {
        for (const std::string& message : Log.Messages()) {
            run.Trace.push_back("log: " + message);
        }
    }

    void Note(Run& run, const std::string& moment) {
        std::string states;
        for (const std::string id : {"Flask", "Stand"}) {
            states += " " + id + ": " + Text::Join(",", Find<Element>(id).GetActiveStates());
        }
        // What a tag finds, as a voice's speaker is found by it.
        const auto tagged = GetEngine().GetTagLookup();
        states += " tagged Ajar: " + std::to_string(tagged->ContainsKey("Ajar") ? tagged->At("Ajar")->GetCount() : 0);
        run.Trace.push_back(moment + ": completed " + Completed() + ";" + states);
        run.Trace.push_back(Save());
        if (ChecksThatCurrentStatesShareTheirIds) {
            ExpectCurrentStatesShareTheirIds(moment);
        }
    }

    /// What the elements and their groups write down of the current states reads as the states' ids, and shares the
    /// text that each state holds its id in.
    void ExpectCurrentStatesShareTheirIds(const std::string& moment) const {
        SCOPED_TRACE(moment);
        const auto textOf = [](const DependencyObject& object, const DependencyProperty& property) {
            const Value value = object.GetValueAnyType(property);
            return value.IsText() ? &value.GetText() : nullptr;
        };
        for (const std::string id : {"Flask", "Stand"}) {
            const Element& element = Find<Element>(id);
            std::vector<const std::string*> idsOfCurrent;
            for (const Ptr<StateGroup> group : GroupsOf(&const_cast<Element&>(element))) {
                // A group that has never had a current state has written down none.
                const std::string* written = textOf(*group, StateGroup::CurrentStateIdProperty);
                const Ptr<State> current = group->GetCurrentState();
                EXPECT_EQ(written ? *written : "", current ? current->GetId() : "") << group->GetId();
                if (current) {
                    EXPECT_EQ(written, textOf(*current, DependencyObject::IdProperty)) << group->GetId();
                    idsOfCurrent.push_back(textOf(*current, DependencyObject::IdProperty));
                }
            }
            const Value active = element.GetValueAnyType(Element::ActiveStatesProperty);
            const auto list = Cast<ListBase>(active);
            if (!list) {
                EXPECT_TRUE(idsOfCurrent.empty()) << id;
                continue;
            }
            ASSERT_EQ(list->GetCount(), static_cast<int>(idsOfCurrent.size())) << id;
            for (std::size_t index = 0; index < idsOfCurrent.size(); ++index) {
                const Value& held = list->GetValues()[index];
                ASSERT_TRUE(held.IsText()) << id;
                EXPECT_EQ(&held.GetText(), idsOfCurrent[index]) << id << " " << index;
            }
        }
    }

    std::string StatesAsTheCollectionHoldsThem() const {
        std::vector<std::string> found;
        for (const Ptr<StateGroup> group : GroupsOf(&Find<Element>("Flask"))) {
            for (const Ptr<State> state : *group->GetStates()) {
                found.push_back(group->GetId() + "." + state->GetId() + (state->IsActive() ? "*" : ""));
            }
        }
        return Text::Join(" ", found);
    }

    /// `count` summed over the groups of the elements, the cork and the jar.
    template <class Count>
    int CountWaiting(Count count) const {
        int waiting = 0;
        for (const std::string id : {"Flask", "Stand", "Cork", "Jar"}) {
            const auto element = Cast<Element>(FindOrNull(id));
            for (const Ptr<StateGroup> group : GroupsOf(element)) {
                waiting += static_cast<int>(std::invoke(count, *group));
            }
        }
        return waiting;
    }
};

/// A table of labs, each played through a click, a notification, a toggle, a deactivation, a save and its resume,
/// with its groups' states collected as the group is made and when first read, unrecorded and recorded: the saves,
/// the made-up ids in them, the states reported, the log and the history are the same either way. The labs cover
/// every shape of group (one state, two, three, no default, a saved current state, states without ids, with
/// elements or triggers of their own, two groups), beside those whose collection is made at once (empty, a duplicate
/// id, read by a binding by name).
TEST_F(StatesCollectedWhenNeededTest, AGroupWhoseStatesAreCollectedWhenFirstReadActsAsOneThatCollectsThemAtOnce) {
    const std::string child = R"(<Elements><Element Id="Cork"><StateGroups><StateGroup Id="Seat"><States>
          <State Id="In" IsDefault="true"/><State Id="Out"/></States></StateGroup></StateGroups></Element></Elements>)";
    const LabCase labs[] = {
        {"the sample's group", LabOf(Group("Lid", TwoStates), GotoState("Open")), 2, 2},
        {"one state", LabOf(Group("Lid", R"(<State Id="Closed" IsDefault="true"/>)"), GotoState("Closed")), 2, 1},
        {"three states, none the default",
         LabOf(Group("Lid", R"(<State Id="Closed"/><State Id="Open"/><State Id="Half"/>)"), GotoState("Half"),
               GotoState("Closed")),
         2, 4},
        {"a saved current state", LabOf(Group("Lid", TwoStates, R"(CurrentStateId="Open")"), GotoState("Closed")), 2,
         1},
        {"a saved current state that is not there",
         LabOf(Group("Lid", TwoStates, R"(CurrentStateId="Ajar")"), GotoState("Open")), 2, 2},
        {"states without ids, whose ids are made up",
         LabOf(Group("Lid", R"(<State IsDefault="true"/><State/>)"), GotoState("Open")), 2, 1},
        {"a change to a state that is not there", LabOf(Group("Lid", TwoStates), GotoState("Ajar")), 2, 2},
        {"a change of the other element",
         LabOf(Group("Lid", TwoStates), GotoState("High", R"(TargetElement="{Binding ElementId=Stand}")")), 2, 2},
        {"states with elements of their own",
         LabOf(Group("Lid", R"(<State Id="Closed" IsDefault="true"/><State Id="Open">)" + child + "</State>"),
               GotoState("Open"), GotoState("Closed")),
         3, 2},
        {"a state with triggers of its own",
         LabOf(Group("Lid", Format(R"(<State Id="Closed" IsDefault="true"/><State Id="Open"><Triggers>{0}</Triggers>
                                        </State>)",
                                   On("go", GotoState("High", R"(TargetElement="{Binding ElementId=Stand}")")))),
               GotoState("Open")),
         2, 1},
        {"two groups",
         LabOf(Group("Lid", TwoStates) + Group("Label", R"(<State Id="Blank"/><State Id="Named"/>)"),
               GotoState("Open") + GotoState("Named")),
         3, 4},
        {"an empty group", LabOf(Group("Lid", ""), GotoState("Open")), 1, 1},
        {"a duplicate id", LabOf(Group("Lid", R"(<State Id="Closed"/><State Id="Closed"/>)"), GotoState("Open")), 0, 0},
        {"a group read by name through a binding",
         LabOf(Group("Lid", TwoStates), GotoState("Open"), "",
               R"(Title="{Binding StateGroups.Lid.States.1.Id, ElementId=Flask}")"),
         1, 1},
        {"the current state read through a binding",
         LabOf(Group("Lid", TwoStates), GotoState("Open"), "",
               R"(Title="{Binding StateGroups.Lid.CurrentState.Id, ElementId=Flask}")"),
         2, 2},
    };
    Testing::ExpectLogged("Can't find state with Id");
    Testing::ExpectLogged("is empty");
    ExpectSameEitherWay(labs);
}

/// What reaches a group's states other than through their collection, or before it is made: a condition and a
/// setter that read a state by the group's name, a state's own binding, a state that shares an element's id or its
/// group's, a placeholder within a state and an item made from a template into it, an element destroyed before or
/// after its state changed, and a collection first read only after a state changed.
TEST_F(StatesCollectedWhenNeededTest, WhatReachesAGroupsStatesBesideTheirCollectionFindsThemAsBefore) {
    const std::string toHigh = GotoState("High", R"(TargetElement="{Binding ElementId=Stand}")");
    const std::string jar = R"(<Element Id="Jar"><StateGroups><StateGroup Id="Cap"><States>
          <State Id="On" IsDefault="true"/><State Id="Off"/></States></StateGroup></StateGroups></Element>)";
    const auto when = [](std::string_view target, std::string_view value, std::string_view actions) {
        return Format(R"(<Trigger><Conditions><DataCondition Target="{0}" Value="{1}"/></Conditions>
                           <Actions>{2}</Actions></Trigger>)",
                      target, value, actions);
    };
    const LabCase labs[] = {
        {"a condition on the current state's id",
         LabOf(Group("Lid", TwoStates), GotoState("Open"), "", "",
               when("{Binding StateGroups.Lid.CurrentState.Id, ElementId=Flask}", "Open", toHigh)),
         2, 2},
        {"a condition on a state read by its place",
         LabOf(Group("Lid", TwoStates), GotoState("Open"), "", "",
               when("{Binding StateGroups.Lid.States.1.IsActive, ElementId=Flask}", "true", toHigh)),
         1, 1},
        {"a setter that reads a state only after the state changed",
         LabOf(Group("Lid", TwoStates), GotoState("Open"),
               R"(<Setter HashedPath="Read" Target="{Binding Tooltip, ElementId=Stand}"
                          Value="{Binding StateGroups.Lid.States.1.IsActive, ElementId=Flask}"/>)"),
         2, 2},
        {"a state's own binding to what changes",
         LabOf(Group("Lid", R"(<State Id="Closed" IsDefault="true"/>
                               <State Id="Open" AnimationId="{Binding Title, ElementId=Stand}"/>)"),
               GotoState("Open"),
               R"(<Setter HashedPath="Ajar" Target="{Binding Title, ElementId=Stand}" Value="Ajar"/>)",
               R"(Title="Wide")"),
         2, 1},
        {"a state whose id is an element's",
         LabOf(Group("Lid", R"(<State Id="Closed" IsDefault="true"/><State Id="Jar"/>)"), GotoState("Jar"),
               GotoState("Off", R"(TargetElement="{Binding ElementId=Jar}")"), "", "", jar),
         3, 3},
        {"two states whose ids differ by case",
         LabOf(Group("Lid", R"(<State Id="Open"/><State Id="open"/>)"), GotoState("open")), 2, 3},
        {"two states whose ids differ by a blank",
         LabOf(Group("Lid", R"(<State Id="Open"/><State Id="Open "/>)"), GotoState("Open")), 2, 3},
        {"a group and its state of one id",
         LabOf(Group("Lid", R"(<State Id="Lid" IsDefault="true"/><State Id="Open"/>)"), GotoState("Open"),
               GotoState("Lid")),
         2, 2},
        {"a placeholder within a state",
         LabOf(Group("Lid", R"(<State Id="Closed" IsDefault="true"/><State Id="Open"><Elements>
                               <Placeholder Id="Spot"/></Elements></State>)"),
               GotoState("Open"), GotoState("Closed")),
         2, 1},
        {"an element destroyed before its group is read",
         LabOf(Group("Lid", TwoStates), GotoState("Open"),
               R"(<DestroyItem HashedPath="Gone" TargetElement="{Binding ElementId=Jar}"/>)", "", "", jar),
         3, 3},
        {"an element destroyed after its state changed",
         LabOf(Group("Lid", TwoStates),
               GotoState("Open") + GotoState("Off", R"(TargetElement="{Binding ElementId=Jar}")"),
               R"(<DestroyItem HashedPath="Gone" TargetElement="{Binding ElementId=Jar}"/>)", "", "", jar),
         3, 3},
        {"an item with a group of its own made into a placeholder within a state",
         LabOf(Group("Lid", R"(<State Id="Closed" IsDefault="true"/><State Id="Open"><Elements>
                               <Placeholder Id="Spot"/></Elements></State>)"),
               R"(<CreateItem HashedPath="Make" TargetElement="{Binding ElementId=Flask}" IncludeChildren="true"
                              ItemId="Tube" NewId="Tube1"/>)" +
                   GotoState("Open"),
               GotoState("Full", R"(TargetElement="{Binding ElementId=Tube1}")")),
         2, 1,
         R"(<Items><Element Id="Tube"><StateGroups><StateGroup Id="Fill"><States>
              <State Id="Empty" IsDefault="true"/><State Id="Full"/></States></StateGroup></StateGroups></Element></Items>)"},
    };
    ExpectSameEitherWay(labs);
}

/// The states that a group may hold as their models until they are first read, beside those that it must make with
/// it: a state entered by id, by a toggle, from another element and by a binding of its place; one whose id names no
/// element to a binding; and one of each kind that is made at once (a text that an expression gives in each of its
/// texts, a data context, its own scope, a look of its own, a made-up id, the default and the saved current state).
TEST_F(StatesCollectedWhenNeededTest, AStateHeldAsItsModelUntilFirstReadActsAsOneMadeWithItsGroup) {
    const std::string toHigh = GotoState("High", R"(TargetElement="{Binding ElementId=Stand}")");
    const auto withOpen = [](std::string_view attributes) {
        return Group("Lid", Format(R"(<State Id="Closed" IsDefault="true"/><State Id="Open" {0}/>)", attributes));
    };
    const LabCase labs[] = {
        {"four states entered by id out of their order",
         LabOf(Group("Lid", R"(<State Id="Closed" IsDefault="true"/><State Id="Ajar"/><State Id="Open"/>
                               <State Id="Gone"/>)"),
               GotoState("Open"), GotoState("Ajar")),
         2, 4},
        {"a held state entered by the other element's click", LabOf(withOpen(""), toHigh, GotoState("Open")), 2, 2},
        {"a binding that names a held state as an element",
         LabOf(withOpen(""), GotoState("Open"), "", R"(Title="{Binding Id, ElementId=Open}")"), 2, 2},
        {"a binding to a held state's place, read after it was entered",
         LabOf(withOpen(""), GotoState("Open"),
               R"(<Setter HashedPath="Read" Target="{Binding Tooltip, ElementId=Stand}"
                          Value="{Binding StateGroups.Lid.States.1.Id, ElementId=Flask}"/>)"),
         2, 2},
        {"plain texts of its own", LabOf(withOpen(R"(Title="Wide open" IsVisible="false")"), GotoState("Open")), 2, 2},
        {"a title that a binding gives",
         LabOf(withOpen(R"(Title="{Binding Title, ElementId=Stand}")"), GotoState("Open"), "", R"(Title="Wide")"), 2,
         1},
        {"a visibility that a binding gives",
         LabOf(withOpen(R"(IsVisible="{Binding IsVisible, ElementId=Stand}")"), GotoState("Open")), 2, 1},
        {"tags that a binding gives", LabOf(withOpen(R"(Tags="{Binding Title, ElementId=Stand}")"), GotoState("Open")),
         2, 1},
        {"a data context", LabOf(withOpen(R"(DataContext="{Binding ElementId=Stand}")"), GotoState("Open")), 2, 1},
        {"a scope of its own", LabOf(withOpen(R"(IsScope="true")"), GotoState("Open")), 2, 1},
        {"a look of its own", LabOf(withOpen(R"(AnimationSpeed="2" SoundEffect="Click")"), GotoState("Open")), 2, 1},
        {"the clip's first frame", LabOf(withOpen(R"(AnimationId="{Reset}")"), GotoState("Open")), 2, 1},
        {"two defaults", LabOf(withOpen(R"(IsDefault="true")"), GotoState("Closed")), 2, 1},
        {"a toggle from no state past a made-up id",
         LabOf(Group("Lid", R"(<State/><State Id="Open"/><State Id="Ajar"/>)"), GotoState("Shut")), 2, 3},
        {"tags of its own, which the lab's lookup of tags finds",
         LabOf(withOpen(R"(Tags="Lid;Ajar")"), GotoState("Open")), 2, 1},
        {"an id that no state may have",
         LabOf(Group("Lid", R"(<State Id="Closed" IsDefault="true"/><State Id="Open.Lid"/>)"), GotoState("Open.Lid")),
         0, 0},
        {"a visibility that is no truth value", LabOf(withOpen(R"(IsVisible="maybe")"), GotoState("Open")), 0, 0},
        {"a visibility written otherwise", LabOf(withOpen(R"(IsVisible=" False")"), GotoState("Open")), 2, 1},
        {"a title that opens with a blank before a binding",
         LabOf(withOpen(R"(Title=" {Binding Title, ElementId=Stand}")"), GotoState("Open"), "", R"(Title="Wide")"), 2,
         2},
        {"a current state that a binding gives",
         LabOf(Group("Lid", TwoStates, R"(CurrentStateId="{Binding Title, ElementId=Stand}")"), GotoState("Closed"), "",
               R"(Title="Open")"),
         2, 1},
        {"a made-up id beside a held state",
         LabOf(Group("Lid", R"(<State Id="Closed" IsDefault="true"/><State/><State Id="Open"/>)"), GotoState("Open")),
         2, 2},
    };
    Testing::ExpectLogged("Could not parse value [maybe]");
    Testing::ExpectLogged("Can't find state with Id");
    ExpectSameEitherWay(labs);
}

/// What an element and its groups write down of their current states (the element's `ActiveStates`, each group's
/// saved `CurrentStateId`) shares the texts of the states' ids, at every step of each lab: entered by a click, a
/// notification, a toggle, a resume; with made-up ids, an id that a binding gives, no default, a saved current state,
/// a state that is not there and two groups. What the lab shows is the same as with states made at once.
TEST_F(StatesCollectedWhenNeededTest, WhatAnElementWritesDownOfItsCurrentStatesSharesTheirIds) {
    ChecksThatCurrentStatesShareTheirIds = true;
    const LabCase labs[] = {
        {"the sample's group", LabOf(Group("Lid", TwoStates), GotoState("Open")), 2, 2},
        {"two groups",
         LabOf(Group("Lid", TwoStates) + Group("Label", R"(<State Id="Blank"/><State Id="Named"/>)"),
               GotoState("Open") + GotoState("Named")),
         3, 4},
        {"no default", LabOf(Group("Lid", R"(<State Id="Closed"/><State Id="Open"/>)"), GotoState("Open")), 2, 3},
        {"a saved current state", LabOf(Group("Lid", TwoStates, R"(CurrentStateId="Open")"), GotoState("Closed")), 2,
         1},
        {"states without ids, whose ids are made up",
         LabOf(Group("Lid", R"(<State IsDefault="true"/><State/>)"), GotoState("Open")), 2, 1},
        {"an id that a binding gives",
         LabOf(Group("Lid", R"(<State Id="Closed" IsDefault="true"/><State Id="{Binding Title, ElementId=Stand}"/>)"),
               GotoState("Ajar"), "", R"(Title="Ajar")"),
         1, 1},
        {"a change to a state that is not there", LabOf(Group("Lid", TwoStates), GotoState("Ajar")), 2, 2},
        {"a toggle from no state past a made-up id",
         LabOf(Group("Lid", R"(<State/><State Id="Open"/><State Id="Ajar"/>)"), GotoState("Shut")), 2, 3},
    };
    Testing::ExpectLogged("Can't find state with Id");
    ExpectSameEitherWay(labs);
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
