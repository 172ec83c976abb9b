/*
 * Starts small labs from XML and checks how an element's state groups pick, change, show and save
 * their current state. Most tests build one element "Lamp" with one group "Power" and then ask the
 * group which state is current. The last two tests instead compare the live collections with the
 * lists in the models after each kind of change, and again after a resume. Each start or resume is
 * followed by a new lookup by id or by place, so no test relies on a view model of an earlier lab.
 */
#include "model/scene/ElementModel.h"
#include "model/scene/StateModels.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"
#include "viewmodels/scene/elements/LabTest.h"
#include "viewmodels/scene/states/State.h"
#include "viewmodels/scene/states/StateCollections.h"
#include "viewmodels/scene/states/StateGroup.h"

namespace Zemra::Zarar::ViewModels {
namespace {

using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;
using testing::IsEmpty;

/// The ids of what a collection or a model's list holds, in its order.
template <typename Items>
std::vector<std::string> IdsOf(const Items& items) {
    std::vector<std::string> found;
    // Needs only items that point to something with GetId, so one function reads both live
    // collections and model lists, and the two results can be compared directly.
    for (const auto& item : items) {
        found.push_back(item->GetId());
    }
    return found;
}

class StateGroupTest : public Testing::LabTest {
protected:
    /// An element "Lamp" with one group "Power" of these states, and the group's attributes.
    void StartLamp(std::string_view states, std::string_view attributes = {}) {
        StartLab(Format(R"(<Element Id="Lamp"><StateGroups><StateGroup Id="Power" {0}><States>{1}</States>
            </StateGroup></StateGroups></Element>)",
                        attributes, states));
    }

    // The result is dereferenced unchecked, so the id must be one that the lamp has.
    State& StateOf(const std::string& id) const { return *Find<Element>("Lamp").GetState(id); }
    // Reached through the state "Off", so it works only in a lab that has a state of that id. A
    // test that may remove "Off" has to find the group in another way.
    StateGroup& Power() const { return *StateOf("Off").GetParent<StateGroup>(); }
    // A group without a current state reads as "none", which lets the tables below expect that
    // case as plain text.
    std::string Current() const { return Power().GetCurrentState() ? Power().GetCurrentState()->GetId() : "none"; }
};

constexpr std::string_view ThreeStates = R"(<State Id="Off"/><State Id="Dim"/><State Id="Bright"/>)";

TEST_F(StateGroupTest, StartsInTheSavedStateOrTheDefaultOne) {
    // A saved id wins over the default: with CurrentStateId "Off" and "Dim" as the default, "Off"
    // is current. A saved id that matches no state does not fall back to the default: "Broken"
    // leaves no current state, although "Off" is the default, and the id is still reported as it
    // was saved. With neither a saved id nor a default, the id is empty.
    const struct {
        std::string_view Attributes;
        std::string_view States;
        std::string Current;
        std::string CurrentId;
    } cases[] = {
        {"", R"(<State Id="Off"/><State Id="Dim" IsDefault="true"/>)", "Dim", "Dim"},
        {R"(CurrentStateId="Off")", R"(<State Id="Off"/><State Id="Dim" IsDefault="true"/>)", "Off", "Off"},
        {R"(CurrentStateId="Broken")", R"(<State Id="Off" IsDefault="true"/>)", "none", "Broken"},
        {"", ThreeStates, "none", ""},
    };
    for (const auto& row : cases) {
        StartLamp(row.States, row.Attributes);
        EXPECT_EQ(Current(), row.Current) << row.Attributes;
        EXPECT_EQ(Power().GetCurrentStateId(), row.CurrentId) << row.Attributes;
    }
    // The lab here is still that of the last row, whose group has no current state, so nothing is
    // shown or active.
    EXPECT_FALSE(StateOf("Off").IsShown());
    EXPECT_THAT(Find<Element>("Lamp").GetActiveStates(), IsEmpty());
}

TEST_F(StateGroupTest, TogglesRoundTheStatesInOrder) {
    Testing::ExpectLogged("Can't find state group with Id 'Fuse'");
    StartLamp(ThreeStates);
    std::vector<std::string> visited;
    // Four toggles for three states: the first leads from no state to "Off", and the fourth goes
    // round from "Bright" to "Off" again.
    for (int toggle = 0; toggle < 4; ++toggle) {
        Find<Element>("Lamp").ToggleState("Power");
        visited.push_back(Current());
    }
    EXPECT_THAT(visited, ElementsAre("Off", "Dim", "Bright", "Off"));
    EXPECT_TRUE(StateOf("Off").IsShown());
    EXPECT_FALSE(StateOf("Bright").IsActive());

    // An id that matches no group is only logged, and "Power" stays where the fourth toggle left
    // it.
    Find<Element>("Lamp").ToggleState("Fuse");
    EXPECT_TRUE(Log.Contains("Can't find state group with Id 'Fuse'"));
    EXPECT_EQ(Current(), "Off");
}

TEST_F(StateGroupTest, RefusesDuplicatesAndCannotToggleNothing) {
    Testing::ExpectLogged("StateGroup: Power in Lamp is empty");
    // The duplicate is refused while the lab starts, so the start itself has to run inside
    // FailureOf.
    EXPECT_THAT(FailureOf([&] { StartLamp(R"(<State Id="Off"/><State Id="Off"/>)"); }),
                HasSubstr("Cannot insert State 'Off', the State already exists in StateGroup 'Power'."));

    // A group without states does not stop the lab from starting and is only logged; the failure
    // comes when something tries to toggle it.
    StartLab(R"(<Element Id="Lamp"><StateGroups><StateGroup Id="Power"/></StateGroups></Element>)");
    EXPECT_TRUE(Log.Contains("StateGroup: Power in Lamp is empty"));
    EXPECT_THAT(FailureOf([&] { Find<Element>("Lamp").ToggleState("Power"); }),
                HasSubstr("Tried to toggle state group 'Power' which has no sub states."));
}

TEST_F(StateGroupTest, AStateAnimatesByClipOrByAnimatorButNotByBoth) {
    Testing::ExpectLogged("are specified. This is not possible.");
    const struct {
        std::string_view Animator;
        // The middle of the expected message, from after the clip's id up to "are", with the two
        // blanks that come before that word. The first row gives: State Id "Off": AnimationId
        // "Open" and AnimatorParameterName "Speed"  are specified. This is not possible.
        std::string_view Named;
    } cases[] = {
        {R"(AnimatorParameterName="Speed")", R"(and AnimatorParameterName "Speed"  are)"},
        {R"(AnimatorState="Run")", R"(and AnimatorState "Run"  are)"},
        {R"(AnimatorParameterName="Speed" AnimatorState="Run")",
         R"(, AnimatorParameterName "Speed"  and AnimatorState "Run"  are)"},
    };
    for (const auto& row : cases) {
        StartLamp(Format(R"(<State Id="Off" IsDefault="true" AnimationId="Open" {0}/>)", row.Animator));
        EXPECT_TRUE(Log.Contains(
            Format(R"(State Id "Off": AnimationId "Open" {0} specified. This is not possible.)", row.Named)))
            << row.Animator;
        // The state is the group's default and would otherwise be active from the start, so this
        // shows that the conflict keeps it from being entered.
        EXPECT_FALSE(StateOf("Off").IsActive()) << row.Animator;
    }
    // The two animator attributes may stand together; only a clip beside either of them is
    // refused.
    StartLamp(R"(<State Id="Off" IsDefault="true" AnimatorParameterName="Speed" AnimatorState="Run"/>)");
    EXPECT_TRUE(StateOf("Off").IsActive());
}

TEST_F(StateGroupTest, AnimatesAChangeButShowsAReturnInItsEndPose) {
    StartLamp(R"(<State Id="Off" IsDefault="true"/><State Id="Dim"/>)");
    State& dim = StateOf("Dim");
    // A real change, from "Off" to "Dim", so the animation is to be played.
    Find<Element>("Lamp").GotoState("Dim");
    EXPECT_FALSE(dim.IsSkipAnimation());
    EXPECT_TRUE(dim.IsShown());

    // Hiding and showing the lamp brings the same state back without a change of state. It is then
    // marked to skip its animation, which the change above left unmarked.
    Find<Element>("Lamp").Hide();
    EXPECT_FALSE(dim.IsShown());
    Find<Element>("Lamp").Show();
    EXPECT_TRUE(dim.IsShown());
    EXPECT_TRUE(dim.IsSkipAnimation());
}

TEST_F(StateGroupTest, WithoutAutoPlayTheFirstShowLeavesTheStateHidden) {
    StartLamp(R"(<State Id="Off" IsDefault="true"/>)", R"(AutoPlay="false")");
    // Being active and being shown are separate: the default state is entered at the start, but
    // without AutoPlay it is not shown until the lamp has been hidden and shown again.
    EXPECT_TRUE(StateOf("Off").IsActive());
    EXPECT_FALSE(StateOf("Off").IsShown());
    Find<Element>("Lamp").Hide();
    Find<Element>("Lamp").Show();
    EXPECT_TRUE(StateOf("Off").IsShown());
}

TEST_F(StateGroupTest, GoingToTheCurrentStateChangesNothing) {
    StartLamp(R"(<State Id="Off" IsDefault="true"><Triggers><EventTrigger Id="Watch" Event="Click"/></Triggers>
        </State><State Id="On"/>)");
    State& off = StateOf("Off");
    // Records "Off ended" in Heard each time the state is deactivated. Leaving and entering the
    // state again would therefore be noticed, even though its triggers would end up active either
    // way.
    Listen(off.Deactivated, "Off ended");
    Power().GotoState(off);
    EXPECT_TRUE(off.GetTriggers()->IsActive());
    EXPECT_THAT(Heard, IsEmpty());

    // A change to another state proves that the listener works, so the empty list above means that
    // nothing was raised.
    Power().GotoState(StateOf("On"));
    EXPECT_FALSE(off.GetTriggers()->IsActive());
    EXPECT_THAT(Heard, ElementsAre("Off ended"));
}

TEST_F(StateGroupTest, AStateIdNamesTheFirstStateOfThatIdAcrossGroups) {
    StartLab(R"(<Element Id="Cabinet"><StateGroups>
        <StateGroup Id="Top"><States><State Id="Shut" IsDefault="true"/><State Id="Open"/></States></StateGroup>
        <StateGroup Id="Bottom"><States><State Id="Closed" IsDefault="true"/><State Id="Open"/></States></StateGroup>
        </StateGroups></Element>)");
    // Both groups have a state "Open". Only "Top", the first, moves to it, while "Bottom" stays in
    // "Closed".
    Find<Element>("Cabinet").GotoState("Open");
    EXPECT_THAT(Find<Element>("Cabinet").GetActiveStates(), ElementsAre("Open", "Closed"));
}

TEST_F(StateGroupTest, AResumedStateThatHadItsElementsActiveRunsThemOnce) {
    // A socket that is activated once makes its bulb, and shows that it did.
    StartLab(R"(<Element Id="Lamp"><StateGroups><StateGroup Id="Power"><States><State Id="Off" IsDefault="true"/>
        <State Id="On" IsElementActivated="true"><Elements><Placeholder Id="Socket" ItemId="Bulb"/></Elements></State>
        </States></StateGroup></StateGroups></Element>)",
             R"(<Items><Element Id="Bulb"/></Items>)");
    // "Off" is the default, so "On" is not current, yet its IsElementActivated says that its
    // elements had been active. The socket must therefore have run once, which made its bulb, and
    // be inactive again by now.
    auto& socket = Find<Placeholder>("Socket");
    EXPECT_FALSE(socket.IsActive());
    EXPECT_TRUE(socket.GetItemIdWasUsed());
    EXPECT_TRUE(socket.HasElement());

    // Deactivating the lamp also clears the mark on "On", although that state is not the current
    // one.
    Find<Element>("Lamp").Deactivate();
    EXPECT_FALSE(StateOf("On").IsElementActivated());
}

// Whatever changes the group's states, the document saved next holds them as the group does.
TEST_F(StateGroupTest, TheSavedDocumentHoldsTheStatesInTheGroupsOrder) {
    const auto ids = [](const Collections::StateCollection& states) { return IdsOf(states); };
    const auto modelIds = [](const StateGroup& group) {
        return IdsOf(*group.GetModel<Model::StateGroupModel>().States);
    };
    struct Row {
        std::string_view Change;
        // Gets the group beside its collection, as a new state has to be made with the group it
        // belongs to.
        std::function<void(Collections::StateCollection&, StateGroup&)> Apply;
        std::vector<std::string> Saved;
    };
    const auto glow = [](StateGroup& group) {
        const auto model = Make<Model::StateModel>();
        model->SetId("Glow");
        return Make<State>(*model, group);
    };
    // Each row starts from "Off", "Dim", "Bright". Insert places the new state before the one at
    // that index, so index 2 puts "Glow" ahead of "Bright". MoveItem takes the state out and puts
    // it at its new index, so moving 2 to 0 gives "Bright", "Off", "Dim".
    const std::vector<Row> rows{
        {"remove the middle one", [](auto& states, auto&) { states.Remove(states.GetItem(1)); }, {"Off", "Bright"}},
        {"remove the first by number", [](auto& states, auto&) { states.RemoveAt(0); }, {"Dim", "Bright"}},
        {"insert in front",
         [&](auto& states, auto& group) { states.Insert(0, glow(group)); },
         {"Glow", "Off", "Dim", "Bright"}},
        {"insert in the middle",
         [&](auto& states, auto& group) { states.Insert(2, glow(group)); },
         {"Off", "Dim", "Glow", "Bright"}},
        {"append", [&](auto& states, auto& group) { states.Add(glow(group)); }, {"Off", "Dim", "Bright", "Glow"}},
        {"move the last to the front", [](auto& states, auto&) { states.MoveItem(2, 0); }, {"Bright", "Off", "Dim"}},
        {"move the first to the end", [](auto& states, auto&) { states.MoveItem(0, 2); }, {"Dim", "Bright", "Off"}},
    };
    // Found by place, as a change may take the state that names the group away.
    const auto power = [&]() -> StateGroup& { return *Find<Element>("Lamp").GetStateGroups()->GetItem(0); };
    for (const Row& row : rows) {
        StartLamp(ThreeStates);
        StateGroup& group = power();
        row.Apply(*group.GetStates(), group);
        // The model has to follow at once, before anything is saved.
        EXPECT_EQ(modelIds(group), row.Saved) << row.Change;

        Resume();
        // The group is looked up anew, as the resume makes the lab again from what was saved; its
        // order now comes from the document alone.
        EXPECT_EQ(ids(*power().GetStates()), row.Saved) << row.Change;
        Stop();
    }

    StartLamp(ThreeStates);
    power().GetStates()->Clear();
    EXPECT_THAT(modelIds(power()), IsEmpty());
}

// Whatever changes an element's groups, its model holds them as the element does until the element is destroyed, and
// then as they stood: whether the groups were authored and made at the start, or made when first read or saved.
TEST_F(StateGroupTest, AnElementsModelHoldsItsGroupsAsTheElementDoesUntilTheElementIsDestroyed) {
    const auto groupIds = [](const Element& lamp) { return IdsOf(*lamp.GetStateGroups()); };
    const auto modelIds = [](const Element& lamp) { return IdsOf(*lamp.GetModel<Model::ElementModel>().StateGroups); };
    const auto newGroup = [](Element& lamp, const std::string& id) {
        const auto model = Make<Model::StateGroupModel>();
        model->SetId(id);
        // The group gets a state of its own, such as "GlowState" for "Glow", since a group without
        // states is logged as empty.
        const auto state = Make<Model::StateModel>();
        state->SetId(id + "State");
        model->States->Add(state);
        return Make<StateGroup>(*model, lamp);
    };
    struct Change {
        std::string_view Name;
        std::function<void(Collections::StateGroupCollection&, Element&)> Apply;
    };
    const std::vector<Change> changes{
        {"append", [&](auto& groups, auto& lamp) { groups.Add(newGroup(lamp, "Glow")); }},
        {"insert in front", [&](auto& groups, auto& lamp) { groups.Insert(0, newGroup(lamp, "Glow")); }},
        {"remove the first", [](auto& groups, auto&) { groups.RemoveAt(0); }},
        {"move the last to the front", [](auto& groups, auto&) { groups.MoveItem(groups.GetCount() - 1, 0); }},
        {"clear", [](auto& groups, auto&) { groups.Clear(); }},
    };
    const struct {
        std::string_view Name;
        std::string_view Groups;
        bool IsSavedFirst;
    } starts[] = {
        {"two groups authored", R"(<StateGroup Id="Power"><States><State Id="Off"/></States></StateGroup>
                                   <StateGroup Id="Lid"><States><State Id="Shut"/></States></StateGroup>)",
         false},
        {"none authored, first read", "", false},
        {"none authored, first saved", "", true},
    };
    for (const auto& start : starts) {
        for (const Change& change : changes) {
            SCOPED_TRACE(Format("{0}: {1}", start.Name, change.Name));
            StartLab(Format(R"(<Element Id="Lamp"><StateGroups>{0}</StateGroups></Element>)", start.Groups));
            Element& lamp = Find<Element>("Lamp");
            // Checked before the first call of GetStateGroups, as that read may itself make the
            // groups' collection.
            EXPECT_EQ(lamp.ChangedHandlersCount(Element::StateGroupsProperty), 0);
            // Saving here, ahead of the first read, covers an element whose groups are first
            // needed by the save.
            if (start.IsSavedFirst) {
                Save();
            }
            Collections::StateGroupCollection& groups = *lamp.GetStateGroups();
            // Gives the starts without authored groups the same "Power" and "Lid", so every change
            // works on two groups. Moving the last to the front, for instance, is MoveItem(1, 0)
            // and gives "Lid", "Power" from each start.
            if (groups.GetCount() == 0) {
                groups.Add(newGroup(lamp, "Power"));
                groups.Add(newGroup(lamp, "Lid"));
            }
            change.Apply(groups, lamp);
            EXPECT_EQ(modelIds(lamp), groupIds(lamp));
            for (const Ptr<StateGroup> group : groups) {
                EXPECT_EQ(group->GetParent(), &lamp) << group->GetId();
            }
            // Copied out before the resume, as the ids are compared with those of the lamp that
            // the resume makes.
            const std::vector<std::string> saved = groupIds(lamp);
            Resume();
            EXPECT_EQ(groupIds(Find<Element>("Lamp")), saved);

            Element& resumed = Find<Element>("Lamp");
            // Taken before Discard and held by a Ref, so that the collection can still be changed
            // once its element is destroyed.
            const Ref<Collections::StateGroupCollection> kept = resumed.GetStateGroups();
            resumed.Discard();
            // This late group must not reach the model. After "append", for instance, the model
            // still lists "Power", "Lid" and "Glow", without "Late".
            kept->Add(newGroup(resumed, "Late"));
            EXPECT_EQ(modelIds(resumed), saved) << "after the element was destroyed";
        }
    }
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
