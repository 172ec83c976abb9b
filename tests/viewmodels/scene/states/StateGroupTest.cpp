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

class StateGroupTest : public Testing::LabTest {
protected:
    /// An element "Lamp" with one group "Power" of these states, and the group's attributes.
    void StartLamp(std::string_view states, std::string_view attributes = {}) {
        StartLab(Format(R"(<Element Id="Lamp"><StateGroups><StateGroup Id="Power" {0}><States>{1}</States>
            </StateGroup></StateGroups></Element>)",
                        attributes, states));
    }

    State& StateOf(const std::string& id) const { return *Find<Element>("Lamp").GetState(id); }
    StateGroup& Power() const { return *StateOf("Off").GetParent<StateGroup>(); }
    std::string Current() const { return Power().GetCurrentState() ? Power().GetCurrentState()->GetId() : "none"; }
};

constexpr std::string_view ThreeStates = R"(<State Id="Off"/><State Id="Dim"/><State Id="Bright"/>)";

TEST_F(StateGroupTest, StartsInTheSavedStateOrTheDefaultOne) {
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
    EXPECT_FALSE(StateOf("Off").IsShown());
    EXPECT_THAT(Find<Element>("Lamp").GetActiveStates(), IsEmpty());
}

TEST_F(StateGroupTest, TogglesRoundTheStatesInOrder) {
    Testing::ExpectLogged("Can't find state group with Id 'Fuse'");
    StartLamp(ThreeStates);
    std::vector<std::string> visited;
    for (int toggle = 0; toggle < 4; ++toggle) {
        Find<Element>("Lamp").ToggleState("Power");
        visited.push_back(Current());
    }
    EXPECT_THAT(visited, ElementsAre("Off", "Dim", "Bright", "Off"));
    EXPECT_TRUE(StateOf("Off").IsShown());
    EXPECT_FALSE(StateOf("Bright").IsActive());

    Find<Element>("Lamp").ToggleState("Fuse");
    EXPECT_TRUE(Log.Contains("Can't find state group with Id 'Fuse'"));
    EXPECT_EQ(Current(), "Off");
}

TEST_F(StateGroupTest, RefusesDuplicatesAndCannotToggleNothing) {
    Testing::ExpectLogged("StateGroup: Power in Lamp is empty");
    EXPECT_THAT(FailureOf([&] { StartLamp(R"(<State Id="Off"/><State Id="Off"/>)"); }),
                HasSubstr("Cannot insert State 'Off', the State already exists in StateGroup 'Power'."));

    StartLab(R"(<Element Id="Lamp"><StateGroups><StateGroup Id="Power"/></StateGroups></Element>)");
    EXPECT_TRUE(Log.Contains("StateGroup: Power in Lamp is empty"));
    EXPECT_THAT(FailureOf([&] { Find<Element>("Lamp").ToggleState("Power"); }),
                HasSubstr("Tried to toggle state group 'Power' which has no sub states."));
}

TEST_F(StateGroupTest, AStateAnimatesByClipOrByAnimatorButNotByBoth) {
    Testing::ExpectLogged("are specified. This is not possible.");
    const struct {
        std::string_view Animator;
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
        EXPECT_FALSE(StateOf("Off").IsActive()) << row.Animator;
    }
    StartLamp(R"(<State Id="Off" IsDefault="true" AnimatorParameterName="Speed" AnimatorState="Run"/>)");
    EXPECT_TRUE(StateOf("Off").IsActive());
}

TEST_F(StateGroupTest, AnimatesAChangeButShowsAReturnInItsEndPose) {
    StartLamp(R"(<State Id="Off" IsDefault="true"/><State Id="Dim"/>)");
    State& dim = StateOf("Dim");
    Find<Element>("Lamp").GotoState("Dim");
    EXPECT_FALSE(dim.IsSkipAnimation());
    EXPECT_TRUE(dim.IsShown());

    Find<Element>("Lamp").Hide();
    EXPECT_FALSE(dim.IsShown());
    Find<Element>("Lamp").Show();
    EXPECT_TRUE(dim.IsShown());
    EXPECT_TRUE(dim.IsSkipAnimation());
}

TEST_F(StateGroupTest, WithoutAutoPlayTheFirstShowLeavesTheStateHidden) {
    StartLamp(R"(<State Id="Off" IsDefault="true"/>)", R"(AutoPlay="false")");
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
    Listen(off.Deactivated, "Off ended");
    Power().GotoState(off);
    EXPECT_TRUE(off.GetTriggers()->IsActive());
    EXPECT_THAT(Heard, IsEmpty());

    Power().GotoState(StateOf("On"));
    EXPECT_FALSE(off.GetTriggers()->IsActive());
    EXPECT_THAT(Heard, ElementsAre("Off ended"));
}

TEST_F(StateGroupTest, AStateIdNamesTheFirstStateOfThatIdAcrossGroups) {
    StartLab(R"(<Element Id="Cabinet"><StateGroups>
        <StateGroup Id="Top"><States><State Id="Shut" IsDefault="true"/><State Id="Open"/></States></StateGroup>
        <StateGroup Id="Bottom"><States><State Id="Closed" IsDefault="true"/><State Id="Open"/></States></StateGroup>
        </StateGroups></Element>)");
    Find<Element>("Cabinet").GotoState("Open");
    EXPECT_THAT(Find<Element>("Cabinet").GetActiveStates(), ElementsAre("Open", "Closed"));
}

TEST_F(StateGroupTest, AResumedStateThatHadItsElementsActiveRunsThemOnce) {
    // A socket that is activated once makes its bulb, and shows that it did.
    StartLab(R"(<Element Id="Lamp"><StateGroups><StateGroup Id="Power"><States><State Id="Off" IsDefault="true"/>
        <State Id="On" IsElementActivated="true"><Elements><Placeholder Id="Socket" ItemId="Bulb"/></Elements></State>
        </States></StateGroup></StateGroups></Element>)",
             R"(<Items><Element Id="Bulb"/></Items>)");
    auto& socket = Find<Placeholder>("Socket");
    EXPECT_FALSE(socket.IsActive());
    EXPECT_TRUE(socket.GetItemIdWasUsed());
    EXPECT_TRUE(socket.HasElement());

    Find<Element>("Lamp").Deactivate();
    EXPECT_FALSE(StateOf("On").IsElementActivated());
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
