/*
 * Checks which things in a lab the keyboard can reach, in what order, and what the arrows and
 * Return do with them. A test places objects by position, describes elements over them in markup
 * and starts the lab, then reads ListedIds for the list, Selected for what the arrows chose and
 * Clicked for what Return pressed. The list follows changes in the lab with a delay, so lab time
 * has to pass between a change and its check. Selected adds up from press to press, and tests
 * clear it before the part they measure.
 */
#include "accessibility/AccessibleLabTest.h"
#include "accessibility/KeyboardNavigationController.h"
#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/KeyCode.h"
#include "platform/system/Debug.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar;
using Accessibility::KeyboardNavigationController;
using Kelvo::KeyCode;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

class LabRoomNavigationTest : public Testing::AccessibleLabTest {};

// The wall is left out here: it is an object in the scene that blocks the view, but no element
// that could be listed. Corner stands last in the markup and third in the list, so the order
// cannot come from the markup.
constexpr std::string_view Elements = R"(
    <Element Id="Left" GameObjectId="Left" Tooltip="Burette"/>
    <Element Id="Ahead" GameObjectId="Ahead" Tooltip="Flask"/>
    <Element Id="Right" GameObjectId="Right" Tooltip="Beaker"/>
    <Element Id="Hidden" GameObjectId="Hidden" Tooltip="Pipette"/>
    <Element Id="Corner" GameObjectId="Corner" Tooltip="Funnel"/>)";

TEST_F(LabRoomNavigationTest, ArrowsWalkWhatTheLearnerSeesFromLeftToRightAndWrapAround) {
    // 30 degrees left, straight ahead and 30 degrees right, two metres away; behind the wall one element lies
    // wholly hidden and one shows a corner past the wall's edge.
    StartLab({{"Left", -1, 1.732f},
              {"Ahead", 0, 2},
              {"Right", 1, 1.732f},
              {"Wall", 0, 4},
              {"Hidden", 0, 5},
              {"Corner", 0.85f, 5, 0.4f}},
             Elements);
    // The order is that of the angle from straight ahead: Left at -30 degrees, Ahead at 0, Corner
    // at about 10 (0.85 across at a depth of 5) and Right at 30. Hidden is at 0 degrees too, but
    // is not seen.
    EXPECT_THAT(ListedIds(), ElementsAre("Left", "Ahead", "Corner", "Right"));

    for (int i = 0; i < 4; ++i) {
        Press(KeyCode::RightArrow, 2);
    }
    // The first press lands on the right-hand neighbour of the element straight ahead. The third
    // goes past the end of the list, from Right to Left, and the fourth press completes the round.
    EXPECT_THAT(Selected, ElementsAre("Corner", "Right", "Left", "Ahead"));
    Selected.clear();
    Press(KeyCode::LeftArrow, 2);
    Press(KeyCode::LeftArrow, 2);
    // From Ahead one step left is Left, the first of the list, and the next step wraps to Right,
    // the last.
    EXPECT_THAT(Selected, ElementsAre("Left", "Right"));
}

} // namespace

namespace {

TEST_F(LabRoomNavigationTest, ContentTakesAnElementOutAndPutsItBack) {
    StartLab({{"Left", -1, 1.732f}, {"Ahead", 0, 2}, {"Right", 1, 1.732f}}, R"(
        <Element Id="Left" GameObjectId="Left" Tooltip="Burette"/>
        <Element Id="Ahead" GameObjectId="Ahead" Tooltip="Flask"/>
        <Element Id="Right" GameObjectId="Right" Tooltip="Beaker"/>)");
    auto& navigation = *KeyboardNavigationController::GetInstance();
    auto& ahead = Find<ViewModels::Element>("Ahead");
    // Both messages are announced before the calls that provoke them: the second removal of the
    // same element, and the addition of a null one.
    Testing::ExpectLogged("Remove navigatable -> Ahead has already being added for removal");
    Testing::ExpectLogged("Adding navigatable that is null");
    navigation.RemoveNavigatable(&ahead);
    navigation.RemoveNavigatable(&ahead);
    EXPECT_TRUE(Log.Contains("Remove navigatable -> Ahead has already being added for removal"));
    // The requests do not have to show in the list at once; it is read after 0.6 seconds of lab
    // time.
    RunFor(0.6);
    EXPECT_THAT(ListedIds(), ElementsAre("Left", "Right"));
    // Added back, it returns at once rather than at the next mission.
    navigation.AddNavigatable(&ahead);
    RunFor(0.6);
    EXPECT_THAT(ListedIds(), ElementsAre("Left", "Ahead", "Right"));
    navigation.AddNavigatable(nullptr);
    EXPECT_TRUE(Log.Contains("Adding navigatable that is null"));
    // Each request leaves a diagnostic line in the log, not beside it.
    const auto lines = Log.Messages(Kelvo::LogType::Log);
    // Two removals and two additions were asked for, yet just one line has each ending. The exact
    // counts also require that starting the lab writes no such line.
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& line) { return line.ends_with("viewable : True"); }),
              1);
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& line) { return line.ends_with("viewable : False"); }),
              1);
}

TEST_F(LabRoomNavigationTest, ActionsTakeAnElementOutAndPutItBackAndOnlyReportWhatTheyCannotFind) {
    Testing::ExpectLogged("AddNavigatable -> Cannot find Navigatable ID Ghost. Please make sure the ID is assigned");
    Testing::ExpectLogged("RemoveNavigatable -> Navigatable Id not set");
    // Builds a trigger that runs the given actions when PhaseCompleted is broadcast with the given
    // signal as its parameter, so that each broadcast below sets off one group of actions and
    // leaves the others alone.
    const auto on = [](const char* signal, const char* actions) {
        return Format(R"(<NotificationTrigger Notification="PhaseCompleted" Parameter="{0}"><Actions>{1}</Actions>
            </NotificationTrigger>)",
                      signal, actions);
    };
    // The triggers sit on Left, which no action removes, so they are still there for each later
    // broadcast.
    StartLab({{"Left", -1, 1.732f}, {"Ahead", 0, 2}, {"Right", 1, 1.732f}},
             Format(R"(<Element Id="Left" GameObjectId="Left" Tooltip="Burette"><Triggers>{0}{1}{2}</Triggers></Element>
                <Element Id="Ahead" GameObjectId="Ahead" Tooltip="Flask"/>
                <Element Id="Right" GameObjectId="Right" Tooltip="Beaker"/>)",
                    on("out", R"(<RemoveNavigatable NavigatableId="Ahead"/>)"),
                    on("in", R"(<AddNavigatable NavigatableId="Ghost"/><AddNavigatable NavigatableId="Ahead"/>)"),
                    on("none", R"(<RemoveNavigatable/><RemoveNavigatable NavigatableId="Right"/>)")));
    const auto broadcast = [this](const char* signal) {
        GetEngine().BroadcastNotification(Model::Enums::Notification::PhaseCompleted, signal);
        RunFor(0.6);
    };
    broadcast("out");
    EXPECT_THAT(ListedIds(), ElementsAre("Left", "Right"));
    broadcast("in");
    EXPECT_TRUE(Log.Contains("Cannot find Navigatable ID Ghost"));
    // Ghost comes before Ahead in the same trigger, so an action that finds nothing must not stop
    // the one after it.
    EXPECT_THAT(ListedIds(), ElementsAre("Left", "Ahead", "Right"));
    broadcast("none");
    EXPECT_TRUE(Log.Contains("RemoveNavigatable -> Navigatable Id not set"));
    // The removal without an id is reported and takes nothing out; the one after it still removes
    // Right.
    EXPECT_THAT(ListedIds(), ElementsAre("Left", "Ahead"));
}

/// What a click on the chosen element does to it, and whether the element can still be chosen after it.
struct AfterTheClick {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* Name;
    // Markup put inside the Actions of the click trigger on Ahead. It is passed to Format as an
    // argument, so the braces of its bindings are single.
    const char* Actions;
    // Decides three checks together: whether an index is still selected, whether the tooltip is
    // still shown, and whether further presses of Return click again.
    bool StaysChosen;
};

class ReturnTest : public LabRoomNavigationTest, public testing::WithParamInterface<AfterTheClick> {};

// The cases differ in when and how the element goes. The one with the Wait leaves it visible at
// the moment of the click and hides it 0.8 seconds later, so a check made only at the click would
// miss it.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ReturnTest,
    testing::Values(
        AfterTheClick{"Stays", "", true},
        AfterTheClick{"HiddenAtOnce", R"(<Setter Target="{Binding IsVisible, ElementId=Ahead}" Value="false"/>)",
                      false},
        AfterTheClick{"HiddenWhenTheHandArrives",
                      R"(<Wait Duration="0.8"/><Setter Target="{Binding IsVisible, ElementId=Ahead}" Value="false"/>)",
                      false},
        AfterTheClick{"TakenOutOfTheList", R"(<RemoveNavigatable NavigatableId="Ahead"/>)", false}),
    [](const testing::TestParamInfo<AfterTheClick>& info) { return std::string(info.param.Name); });

/// Return on a chosen element: what its click leaves choosable stays chosen and lit, so that Return alone presses it
/// again; what the click takes away (hidden at once, hidden later, or put out of the list) leaves nothing chosen, and
/// Return then presses nothing at all.
TEST_P(ReturnTest, KeepsTheChoiceOnlyWhileTheClickedElementCanStillBeChosen) {
    StartLab({{"Left", -1, 1.732f}, {"Ahead", 0, 2}}, Format(R"(
        <Element Id="Left" GameObjectId="Left" Tooltip="Burette"/>
        <Element Id="Ahead" GameObjectId="Ahead" Tooltip="Flask"><Triggers>
          <EventTrigger Event="Click"><Actions>{0}</Actions></EventTrigger></Triggers></Element>)",
                                                             GetParam().Actions));
    const bool staysChosen = GetParam().StaysChosen;
    // The list has two entries, so two presses are enough to reach Ahead from wherever the choice
    // starts. The test for empty comes first because back() on an empty vector is undefined.
    for (int step = 0; step < 2 && (Selected.empty() || Selected.back() != "Ahead"); ++step) {
        Press(KeyCode::RightArrow, 2);
    }
    ASSERT_EQ(Selected.back(), "Ahead");
    // Emptied so that the last check sees only what Return itself might choose.
    Selected.clear();
    Press(KeyCode::Return, 2);
    EXPECT_THAT(Clicked, ElementsAre("Ahead"));
    EXPECT_EQ(KeyboardNavigationController::GetInstance()->GetSelectedIndex() !=
                  KeyboardNavigationController::NothingSelected,
              staysChosen);
    EXPECT_EQ(Find<ViewModels::Element>("Ahead").IsTooltipShown(), staysChosen) << "lit";
    for (int press = 0; press < 3; ++press) {
        Press(KeyCode::Return, 1);
    }
    // One click came before the loop, and its three presses add three more if the element is still
    // chosen: 1 + 3 = 4. Otherwise the count stays at 1.
    EXPECT_EQ(Clicked.size(), staysChosen ? 4u : 1u);
    EXPECT_THAT(Selected, testing::IsEmpty()) << "Return chooses nothing else";
}

} // namespace

namespace {

TEST_F(LabRoomNavigationTest, ATaskThatNamesItsElementsListsOnlyThoseItsLookupKnows) {
    // The wall hides "Hidden" from the learner, but a list that the task names is not filtered by sight.
    StartLab({{"Left", -1, 1.732f}, {"Ahead", 0, 2}, {"Wall", 0, 4}, {"Hidden", 0, 5}}, R"(
        <Element Id="Left" GameObjectId="Left" Tooltip="Burette"/>
        <Element Id="Ahead" GameObjectId="Ahead" Tooltip="Flask"/>
        <Element Id="Hidden" GameObjectId="Hidden" Tooltip="Pipette"/>)",
             {}, R"(<Quests><Quest Id="Quest"><Missions><Mission Id="Mission"><Tasks>
                  <Task Id="Task" Navigatables="Hidden;Missing"><CompletedWhen><DataCondition
                    Target="{Binding ClickCount, ElementId=Hidden}" Comparison="GreaterThan" Value="9"/></CompletedWhen>
                  </Task></Tasks></Mission></Missions></Quest></Quests>)");
    EXPECT_THAT(ListedIds(), ElementsAre("Hidden"));
}

TEST_F(LabRoomNavigationTest, APlaceholderJoinsTheListWhenItCanTakeWhatIsHeldAndSaysWhatGoesThere) {
    // The flask's tag is one of the two that Spot accepts, which lets Spot join once the flask is
    // held. Bench is not listed itself; the flask that lies on it is.
    StartLab({{"Spot", -0.5f, 2}, {"Bench", 0, 2}, {"Bin", 0.5f, 2}}, R"(
        <Placeholder Id="Spot" GameObjectId="Spot" AcceptsTags="Flask;Beaker"/>
        <Placeholder Id="Bench" GameObjectId="Bench">
          <CurrentElement Id="Flask" GameObjectId="Flask" Tags="Flask" Tooltip="Conical flask"/>
        </Placeholder>
        <Placeholder Id="Bin" GameObjectId="Bin" PlaceholderBehaviour="Trash" Tooltip="Bin"/>)");
    // A bin is always a place to go; an empty spot only once it shows where the held thing would go.
    EXPECT_THAT(ListedIds(), ElementsAre("Flask", "Bin"));
    // With nothing in the hand the bin has no words for a held thing, although its Tooltip is set.
    EXPECT_EQ(Find<ViewModels::Element>("Bin").GetAccessibilityTooltip(), "");
    // With two entries in the list, two presses to the right end on Flask by way of Bin.
    Press(KeyCode::RightArrow, 2);
    Press(KeyCode::RightArrow, 2);
    ASSERT_EQ(Selected.back(), "Flask");
    Press(KeyCode::Return, 2);
    ASSERT_EQ(GetEngine().GetPlayerHoldingElement(Model::HandType::Primary), &Find<ViewModels::Element>("Flask"));
    EXPECT_THAT(ListedIds(), Contains("Spot"));
    // The words are made from the Tooltip of the held element, not from its id or its tag.
    EXPECT_EQ(Find<ViewModels::Element>("Spot").GetAccessibilityTooltip(), "Place Conical flask here");
}

} // namespace

namespace {

/// A task whose start actions name the shelf; the cupboard can be focused but says nothing, so the shelf
/// inside it is listed only for the task.
class TaskElementTest : public Testing::AccessibleLabTest, public testing::WithParamInterface<const char*> {};

TEST_P(TaskElementTest, TheElementThatATasksActionsNameJoinsTheList) {
    // Shelf is at -1 and Ahead at 0, so Shelf comes first. The binding has doubled braces because
    // this markup is itself the template for Format, which turns them into single ones. The
    // condition of more than 9 clicks is never met, so the task does not end before the list is
    // read.
    StartLab({{"Cupboard", 1, 1.732f}, {"Ahead", 0, 2}, {.Id = "Shelf", .X = -1, .Z = 1.732f, .Parent = "Cupboard"}},
             R"(<Element Id="Ahead" GameObjectId="Ahead" Tooltip="Flask"/>
        <Element Id="Cupboard" GameObjectId="Cupboard" IsFocusable="true"><Elements>
            <Element Id="Shelf" GameObjectId="Shelf" Tooltip="Shelf"><StateGroups><StateGroup Id="Light"><States>
                <State Id="Off" IsDefault="true"/><State Id="On"/></States></StateGroup></StateGroups></Element>
        </Elements></Element>)",
             {},
             Format(R"(<Quests><Quest Id="Quest"><Missions><Mission Id="Mission"><Tasks><Task Id="Task">
            <CompletedWhen><DataCondition Target="{{Binding ClickCount, ElementId=Ahead}}" Comparison="GreaterThan"
            Value="9"/></CompletedWhen><StartActions>{0}</StartActions></Task></Tasks></Mission></Missions>
            </Quest></Quests>)",
                    GetParam()));
    EXPECT_THAT(ListedIds(), ElementsAre("Shelf", "Ahead"));
}

// Two kinds of action that name their target by TargetElement. GotoState needs a state to go to,
// which is why the shelf has the group Light with the state On.
INSTANTIATE_TEST_SUITE_P(Actions, TaskElementTest,
                         testing::Values(R"(<CreateItem TargetElement="Shelf" IncludeChildren="true" ItemId="Flask"/>)",
                                         R"(<GotoState TargetElement="Shelf" StateId="On"/>)"));

} // namespace

namespace {

TEST_F(LabRoomNavigationTest, InsideAFocusedElementItsTwoNearestNeighboursAreListedBesideItsChildren) {
    // Measured from Stand at 0, Beaker is 0.3 away, Flask 0.4 and Burner 1.5, so Burner is the one
    // left out. It stands before the other two in the markup, so taking the first two siblings
    // would give a different list.
    StartLab({{"Bench", 0, 3, 0.05f},
              {.Id = "Stand", .X = 0, .Z = 3, .Parent = "Bench"},
              {.Id = "Clamp", .X = 0.1f, .Z = 3, .Size = 0.05f, .Parent = "Stand"},
              {.Id = "Beaker", .X = -0.3f, .Z = 3, .Parent = "Bench"},
              {.Id = "Flask", .X = 0.4f, .Z = 3, .Parent = "Bench"},
              {.Id = "Burner", .X = -1.5f, .Z = 3, .Parent = "Bench"}},
             R"(<Element Id="Bench" GameObjectId="Bench" IsFocusable="true"><Elements>
                 <Element Id="Stand" GameObjectId="Stand" IsFocusable="true" Tooltip="Stand"><Elements>
                     <Element Id="Clamp" GameObjectId="Clamp" Tooltip="Clamp"/></Elements></Element>
                 <Element Id="Burner" GameObjectId="Burner" Tooltip="Burner"/>
                 <Element Id="Beaker" GameObjectId="Beaker" Tooltip="Beaker"/>
                 <Element Id="Flask" GameObjectId="Flask" Tooltip="Flask"/></Elements></Element>)");
    GetEngine().GetFocusManager()->Focus(&Find<ViewModels::Element>("Stand"), true);
    RunFor(1);
    // From left to right the places are -0.3, 0.1 and 0.4, so the child stands between the two
    // neighbours. The focused Stand is not in its own list.
    EXPECT_THAT(ListedIds(), ElementsAre("Beaker", "Clamp", "Flask"));
}

} // namespace

namespace {

TEST_F(LabRoomNavigationTest, TheElementsOfEachStateAreListedPastAGroupWithoutStates) {
    Testing::ExpectLogged("StateGroup: Empty in Rack is empty");
    // The group without states comes before Lid, so the walk through the groups has to go on after
    // reporting it. Tube is declared only inside the state Open, and is found there.
    StartLab({{"Rack", 0, 2}, {.Id = "Tube", .X = 0.3f, .Z = 2, .Parent = "Rack"}},
             R"(<Element Id="Rack" GameObjectId="Rack"><StateGroups><StateGroup Id="Empty"/>
                 <StateGroup Id="Lid"><States><State Id="Open" IsDefault="true"><Elements>
                     <Element Id="Tube" GameObjectId="Tube" Tooltip="Test tube"/></Elements></State></States>
                 </StateGroup></StateGroups></Element>)");
    EXPECT_THAT(ListedIds(), ElementsAre("Tube"));
}

} // namespace

namespace {

TEST_F(LabRoomNavigationTest, APlaceholderThatShowsWhereTheHeldThingGoesJoinsTheListASecondLater) {
    StartLab({{"Spot", -0.5f, 2}, {"Bench", 0, 2}}, R"(
        <Placeholder Id="Spot" GameObjectId="Spot" AcceptsTags="Flask"/>
        <Placeholder Id="Bench" GameObjectId="Bench">
          <CurrentElement Id="Flask" GameObjectId="Flask" Tags="Flask" Tooltip="Conical flask"/>
        </Placeholder>)");
    // The flask is the only entry at first, so one press is sure to choose it.
    Press(KeyCode::RightArrow, 0.1);
    ASSERT_EQ(Selected.back(), "Flask");
    // No time is given to this press, so that the wait below can catch the moment at which the
    // hologram appears.
    Press(KeyCode::Return, 0);
    auto& spot = Find<ViewModels::Placeholder>("Spot");
    ASSERT_TRUE(RunUntil([&] { return spot.IsHologramVisible(); }, 5));
    // The two checks stand at 0.9 and 1.1 seconds after the hologram was first seen, one on each
    // side of the second that has to pass.
    RunFor(0.9);
    EXPECT_THAT(ListedIds(), Not(Contains("Spot")));
    RunFor(0.2);
    EXPECT_THAT(ListedIds(), Contains("Spot"));
}

} // namespace

namespace {

/// A flask straight ahead, between a burette and a beaker, that content hides on the notification "hide".
class HiddenFlaskTest : public LabRoomNavigationTest {
protected:
    /// Chooses the flask with the arrows, then lets content hide it; nothing else changes, so the list is not built
    /// anew.
    void ChooseTheFlaskAndHideIt() {
        StartLab({{"Left", -1, 1.732f}, {"Ahead", 0, 2}, {"Right", 1, 1.732f}}, R"(
            <Element Id="Left" GameObjectId="Left" Tooltip="Burette"/>
            <Element Id="Ahead" GameObjectId="Ahead" Tooltip="Flask"><Triggers>
              <NotificationTrigger Notification="PhaseCompleted" Parameter="hide"><Actions>
                <Setter Target="{Binding IsVisible, ElementId=Ahead}" Value="false"/></Actions></NotificationTrigger>
            </Triggers></Element>
            <Element Id="Right" GameObjectId="Right" Tooltip="Beaker"/>)");
        // The first press goes to the right of the middle, and the second comes back to it.
        Press(KeyCode::RightArrow, 2);
        Press(KeyCode::LeftArrow, 2);
        ASSERT_EQ(Selected.back(), "Ahead");
        GetEngine().BroadcastNotification(Model::Enums::Notification::PhaseCompleted, "hide");
        RunFor(2);
        // Without this a setter that did nothing would let the tests go on with a visible flask.
        ASSERT_FALSE(Find<ViewModels::Element>("Ahead").IsVisibleInHierarchy());
        Selected.clear();
    }
};

TEST_F(HiddenFlaskTest, AnElementThatContentHidesIsPassedOverByTheArrows) {
    // A failed ASSERT in a helper returns only from the helper, so the test has to check for it
    // here and stop.
    ASSERT_NO_FATAL_FAILURE(ChooseTheFlaskAndHideIt());
    for (int i = 0; i < 3; ++i) {
        Press(KeyCode::RightArrow, 2);
    }
    for (int i = 0; i < 3; ++i) {
        Press(KeyCode::LeftArrow, 2);
    }
    // The list still holds Left, Ahead and Right, with the choice on Ahead. To the right it goes
    // to Right, wraps to Left, then skips Ahead to Right; to the left it skips Ahead to Left,
    // wraps to Right and skips to Left again.
    EXPECT_THAT(Selected, ElementsAre("Right", "Left", "Right", "Left", "Right", "Left"));
    // Return takes what was last said, which the learner can still see.
    Press(KeyCode::Return, 2);
    EXPECT_THAT(Clicked, ElementsAre("Left"));
}

TEST_F(HiddenFlaskTest, ReturnDoesNotClickAnElementThatContentHidAfterItWasChosen) {
    ASSERT_NO_FATAL_FAILURE(ChooseTheFlaskAndHideIt());
    // The flask was named before content hid it; a pointer could no longer click it, and neither does Return.
    Press(KeyCode::Return, 2);
    EXPECT_THAT(Clicked, testing::IsEmpty());
    // The choice is gone with it: the arrows start afresh among what is left, and Return clicks what they name.
    Press(KeyCode::RightArrow, 2);
    // One press must name exactly one element. Which of the two remaining ones it is stays open,
    // and only the hidden flask is ruled out.
    ASSERT_THAT(Selected, testing::SizeIs(1));
    EXPECT_NE(Selected.back(), "Ahead");
    Press(KeyCode::Return, 2);
    // Clicked is not emptied in between, so a single entry also shows that the earlier Return did
    // not click belatedly.
    EXPECT_THAT(Clicked, ElementsAre(Selected.back()));
}

} // namespace
