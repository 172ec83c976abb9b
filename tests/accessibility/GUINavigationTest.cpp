#include "accessibility/AccessibleLabTest.h"
#include "accessibility/KeyboardNavigationController.h"
#include "engine/managers/FocusManager.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/popups/GUIPopup.h"
#include "viewmodels/scene/elements/Element.h"
#include "views/common/SceneRoots.h"
#include "views/gui/GUIViewTypes.h"
#include "views/scene/base/ViewableView.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar;
using Accessibility::KeyboardNavigationController;
using Kelvo::KeyCode;
using testing::ElementsAre;
using testing::IsEmpty;

/// The GUI buttons of machines in the lab room and of a popup in front of it, walked by keys.
class GUINavigationTest : public Testing::AccessibleLabTest {
protected:
    GUINavigationTest() {
        // The buttons need objects of their own for a click to reach them.
        SceneRoots::Current().Prepare(false);
        Views::GUI::RegisterGUIViewMappings(GetRegistry());
    }

    /// An element with one screen that holds the given buttons.
    static std::string Machine(const std::string& id, const std::string& buttons, const std::string& extra = "") {
        return Format(R"(<Element Id="{0}" GameObjectId="{0}" Tooltip="{0}" {2}><Screens><Screen Id="{0}Screen"
            GameObjectId="Display"><GUIScreen Id="{0}GUI"><GUIPage Id="{0}Page" IsDefault="true">{1}</GUIPage>
            </GUIScreen></Screen></Screens></Element>)",
                      id, buttons, extra);
    }

    /// A button of a machine's screen that logs its id when clicked, with `attributes` beside its id, as its text.
    static std::string Button(const std::string& id, const std::string& attributes = "") {
        return Format(R"(<GUIButton Id="{0}" {1}><Triggers><EventTrigger Event="Click"><Actions><Debug Message="{0}"/>
            </Actions></EventTrigger></Triggers></GUIButton>)",
                      id, attributes);
    }
    /// The lab with one machine, which Return focuses, before the learner and within reach, with the given buttons.
    void StartWithAFocusableMachine(const std::string& id, const std::string& buttons) {
        StartLab({{id, 0, 1.5f}}, Machine(id, buttons, R"(IsFocusable="true")"));
    }

    /// What the diagnostic overlay shows.
    static std::string DebugText() {
        const Ptr<Kelvo::GameObject> overlay = Kelvo::GameObject::Find("AccessibilityModeDebug");
        const Ptr<Kelvo::Transform> text = overlay ? overlay->GetTransform().Find("DebugText") : nullptr;
        const Ptr<Kelvo::UILabel> label = text ? text->GetGameObject().GetComponent<Kelvo::UILabel>() : nullptr;
        return label ? label->GetText() : "(no overlay)";
    }

    void PressShortcut(KeyCode digit) {
        Kelvo::InputFeed::SetKey(KeyCode::LeftControl, true);
        Kelvo::InputFeed::SetKey(KeyCode::LeftShift, true);
        Step();
        Press(digit, 0);
        Kelvo::InputFeed::SetKey(KeyCode::LeftControl, false);
        Kelvo::InputFeed::SetKey(KeyCode::LeftShift, false);
        Step();
    }
};

TEST_F(GUINavigationTest, ArrowsEnterAMachineWithinReachAndLeaveItAfterItsLastButton) {
    // From the left: a scale out of reach, a balance within reach, and a beaker.
    StartLab(
        {{"FarScale", -2, 7}, {"Balance", -0.3f, 2}, {"Beaker", 0.6f, 2}},
        Machine(
            "FarScale",
            R"(<GUIButton Id="Zero" Text="Zero"><Triggers><EventTrigger Event="Click"><Actions><Debug Message="Zero"/></Actions></EventTrigger></Triggers></GUIButton>
                                    <GUIButton Id="Print" Text="Print"><Triggers><EventTrigger Event="Click"><Actions><Debug Message="Print"/></Actions></EventTrigger></Triggers></GUIButton>)") +
            Machine(
                "Balance",
                R"(<GUIButton Id="Tare" Text="Tare" ClickTriggerNumberKey="04"><Triggers><EventTrigger Event="Click"><Actions><Debug Message="Tare"/></Actions></EventTrigger></Triggers></GUIButton>
                                   <GUIButton Id="Weigh" Text="Weigh"><Triggers><EventTrigger Event="Click"><Actions><Debug Message="Weigh"/></Actions></EventTrigger></Triggers></GUIButton>
                                   <GUIButton Id="Broken" Text="Broken" IsClickable="false"><Triggers><EventTrigger Event="Click"><Actions><Debug Message="Broken"/></Actions></EventTrigger></Triggers></GUIButton>
                                   <GUIButton Id="Idle" Text="Idle"/>)") +
            R"(<Element Id="Beaker" GameObjectId="Beaker" Tooltip="Beaker"/>)");
    ASSERT_THAT(ListedIds(), ElementsAre("FarScale", "Balance", "Beaker"));

    // The first move starts at the balance in the middle of the view. The scale out of reach is passed, and leaving
    // either machine keeps none of its buttons for the next move.
    for (int i = 0; i < 7; ++i) {
        Press(KeyCode::RightArrow, 2);
    }
    EXPECT_THAT(Selected, ElementsAre("Beaker", "FarScale", "Balance", "Tare", "Weigh", "Beaker", "FarScale"));
    Selected.clear();
    for (int i = 0; i < 4; ++i) {
        Press(KeyCode::LeftArrow, 2);
    }
    EXPECT_THAT(Selected, ElementsAre("Beaker", "Balance", "Weigh", "Tare")) << "Coming back, the last button first";
    KeyboardNavigationController::ToggleDebugMode();
    Step();
    EXPECT_EQ(DebugText(), "Tare\nWeigh\n\nSelected Button Text : Tare and Id : Tare; ");
    KeyboardNavigationController::ToggleDebugMode();

    Press(KeyCode::Return);
    EXPECT_THAT(Clicked, ElementsAre("Tare"));
    EXPECT_EQ(Selected.back(), "Tare") << "A click leaves the machine's buttons selected";
    PressShortcut(KeyCode::Alpha4);
    EXPECT_THAT(Clicked, ElementsAre("Tare", "Tare"));

    // Left behind, its shortcut is gone with its buttons.
    Press(KeyCode::LeftArrow, 2);
    ASSERT_EQ(Selected.back(), "FarScale");
    PressShortcut(KeyCode::Alpha4);
    EXPECT_THAT(Clicked, ElementsAre("Tare", "Tare"));
}

/// The log names each button that the keys choose by its id and by the words that it shows, which tell the options
/// of a question apart where their ids do not: the words drawn on it, on one line of the log, whatever its obsolete
/// name says, and none for a button that shows none.
TEST_F(GUINavigationTest, TheLogTellsTheWordsThatEachButtonChosenByKeysShows) {
    StartWithAFocusableMachine("Balance", Button("Tare", R"(Text="Tare")") +
                                              Button("Weigh", R"(Name="Old name" Text="Weigh in&#10;grams")") +
                                              Button("Blank"));
    Testing::ExpectLogged("Keyboard navigation chose [Balance]");
    Testing::ExpectLogged("Keyboard navigation chose [Tare] \"Tare\"");
    Testing::ExpectLogged("Keyboard navigation chose [Weigh] \"Weigh in grams\"");
    Testing::ExpectLogged(testing::ContainsRegex(R"(Keyboard navigation chose \[Blank\]$)"));
    Press(KeyCode::RightArrow, 2);
    Press(KeyCode::Return, 3);
    ASSERT_THAT(Clicked, ElementsAre("Balance"));
    for (int i = 0; i < 3; ++i) {
        Press(KeyCode::RightArrow, 1);
    }
    EXPECT_THAT(Selected, ElementsAre("Balance", "Tare", "Weigh", "Blank"));
}

TEST_F(GUINavigationTest, TheFirstMoveInAFocusedMachineSelectsItsOnlyButton) {
    StartWithAFocusableMachine("Stirrer", Button("Start", R"(Text="Start")"));
    Press(KeyCode::RightArrow, 2);
    ASSERT_THAT(Selected, ElementsAre("Stirrer"));
    Press(KeyCode::Return, 3);
    ASSERT_THAT(Clicked, ElementsAre("Stirrer"));
    EXPECT_EQ(GetEngine().GetFocusManager()->GetFocusedObject(), &Find<ViewModels::Element>("Stirrer"));
    ASSERT_EQ(KeyboardNavigationController::GetInstance()->GetNavigatableGUIButtons().size(), 1u);

    Press(KeyCode::RightArrow, 1);
    EXPECT_THAT(Selected, ElementsAre("Stirrer", "Start"));
    Press(KeyCode::Return, 1);
    EXPECT_THAT(Clicked, ElementsAre("Stirrer", "Start")) << "Return clicks the button although no element is selected";
}

/// A machine's button chosen by keys is lit until the learner's pointer takes over, as a thing in the room is: once the
/// pointer moves, the keys' choice goes dark, and their next press lights it again.
TEST_F(GUINavigationTest, AMachinesButtonChosenByKeysGoesDarkWhenThePointerTakesOver) {
    StartWithAFocusableMachine("Stirrer", Button("Start", R"(Text="Start")") + Button("Stop", R"(Text="Stop")"));
    Press(KeyCode::RightArrow, 2);
    Press(KeyCode::Return, 3);
    Press(KeyCode::RightArrow, 1);
    ASSERT_THAT(Selected, ElementsAre("Stirrer", "Start"));
    const auto stateOf = [this](const std::string& id) {
        const auto view = Cast<Views::ViewableView>(Find<ViewModels::GUI::GUIButton>(id).GetView());
        const Ptr<Kelvo::UIButton> button =
            view && view->GetGameObject() ? view->GetGameObject()->GetComponentInChildren<Kelvo::UIButton>() : nullptr;
        return button ? button->GetState() : Kelvo::ButtonState::Disabled;
    };
    ASSERT_EQ(stateOf("Start"), Kelvo::ButtonState::Hover);
    TakeOverWithThePointer();
    ASSERT_EQ(Kelvo::UICamera::GetCurrentScheme(), Kelvo::ControlScheme::Mouse);
    EXPECT_NE(stateOf("Start"), Kelvo::ButtonState::Hover) << "the button chosen by keys stays lit beside the pointer";
    Press(KeyCode::RightArrow, 1);
    EXPECT_EQ(Selected.back(), "Stop");
    EXPECT_EQ(stateOf("Stop"), Kelvo::ButtonState::Hover);
}

TEST_F(GUINavigationTest, APopupInFrontOfTheLabTakesTheKeysUntilItCloses) {
    StartLab({{"Beaker", 0, 2}}, R"(<Element Id="Beaker" GameObjectId="Beaker" Tooltip="Beaker"/>)", {},
             R"(<GUI><GUIPopup Id="Warning" IsVisible="false">
                  <GUIButton Id="Ok" Text="OK" Position="0,0" Size="100,40"/>
                  <GUIButton Id="Cancel" Name="Cancel" Text="Cancel" Position="0,60" Size="100,40"/>
                  <GUIButton Id="Later" Name="Later" IsVisible="false" Position="0,120" Size="100,40"/>
                </GUIPopup></GUI>)");
    auto& navigation = *KeyboardNavigationController::GetInstance();
    auto& popup = Find<ViewModels::GUI::GUIPopup>("Warning");
    popup.SetIsVisible(true);
    Step();
    ASSERT_TRUE(navigation.IsUIPopupNavigationMode());

    // Its buttons need neither a name nor a command while the tablet is down; the arrows are not the popup's.
    Press(KeyCode::RightArrow);
    EXPECT_THAT(Selected, IsEmpty());
    Press(KeyCode::Tab);
    Press(KeyCode::Tab);
    Press(KeyCode::Tab);
    EXPECT_THAT(Selected, ElementsAre("Ok", "Cancel", "Ok"));
    KeyboardNavigationController::ToggleDebugMode();
    Step();
    EXPECT_EQ(DebugText(), "UI Popup Active Selected Button Text OK and Id Ok");
    Press(KeyCode::UpArrow);
    Press(KeyCode::Return);
    EXPECT_THAT(Clicked, ElementsAre("Ok"));

    // A button that shows later joins the walk once the popup is looked at again.
    Find<ViewModels::GUI::GUIButton>("Later").SetIsVisible(true);
    RunFor(0.5);
    Selected.clear();
    for (int i = 0; i < 3; ++i) {
        Press(KeyCode::Tab);
    }
    EXPECT_THAT(Selected, ElementsAre("Ok", "Cancel", "Later"));

    popup.SetIsVisible(false);
    Step();
    EXPECT_FALSE(navigation.IsUIPopupNavigationMode());
    Selected.clear();
    Press(KeyCode::RightArrow, 2);
    EXPECT_THAT(Selected, ElementsAre("Beaker"));
}

} // namespace

namespace {

/// A machine's button with a number, hidden by content after its number was registered, is not pressed by it.
TEST_F(GUINavigationTest, AShortcutPressesNoButtonThatContentHid) {
    StartLab(
        {{"Balance", 0, 2}},
        Machine(
            "Balance",
            R"(<GUIButton Id="Tare" Text="Tare" ClickTriggerNumberKey="4"><Triggers><EventTrigger Event="Click"><Actions><Debug Message="Tare"/></Actions></EventTrigger></Triggers></GUIButton>
                        <GUIButton Id="Weigh" Text="Weigh"><Triggers><EventTrigger Event="Click"><Actions><Debug Message="Weigh"/></Actions></EventTrigger></Triggers></GUIButton>)"));
    Press(KeyCode::RightArrow, 2);
    Press(KeyCode::RightArrow, 2);
    ASSERT_EQ(Selected.back(), "Tare");
    PressShortcut(KeyCode::Alpha4);
    ASSERT_THAT(Clicked, ElementsAre("Tare"));
    Find<ViewModels::GUI::GUIButton>("Tare").SetIsVisible(false);
    Step(45);
    PressShortcut(KeyCode::Alpha4);
    EXPECT_THAT(Clicked, ElementsAre("Tare"));
}

} // namespace

namespace {

/// Where the learner's pointer rests while the keys walk a focused machine's buttons.
enum class Resting { OverTheMachine, OverNothing, OverAnotherThing };

struct OnlyTheKeysChoice {
    Resting Pointer;
    int Button;   // how many moves past entering the machine's buttons
    bool Clicked; // Return pressed on the button before looking
    bool Focused; // the machine was focused by Return, else its buttons were entered by the arrows from the room
};

std::string NameOf(const testing::TestParamInfo<OnlyTheKeysChoice>& info) {
    static const char* const names[] = {"OverTheMachine", "OverNothing", "OverAnotherThing"};
    return std::string(names[static_cast<int>(info.param.Pointer)]) + "_Button" + std::to_string(info.param.Button) +
           (info.param.Clicked ? "_Pressed" : "") + (info.param.Focused ? "_Focused" : "_FromTheRoom");
}

class OnlyTheKeysChoiceTest : public GUINavigationTest, public testing::WithParamInterface<OnlyTheKeysChoice> {};

/// In a focused machine, the button that the keys chose is the one thing that looks chosen: the machine's own label
/// does not stay up beside it, nor does what the resting pointer lies on, whichever button it is and whether or not
/// it was pressed.
TEST_P(OnlyTheKeysChoiceTest, TheKeysChoiceAloneLooksChosen) {
    const OnlyTheKeysChoice& param = GetParam();
    const std::string button = R"(<GUIButton Id="{0}" Text="{0}"><Triggers><EventTrigger Event="Click"><Actions>
        <Debug Message="{0}"/></Actions></EventTrigger></Triggers></GUIButton>)";
    const std::vector<std::string> ids = {"Start", "Stop", "Reset"};
    std::string buttons;
    for (const auto& id : ids) {
        buttons += Format(button, id);
    }
    StartLab({{"Stirrer", 0, 1.5f, 0.4f}, {"Lamp", -0.5f, 1.5f}},
             Machine("Stirrer", buttons, param.Focused ? R"(IsFocusable="true")" : "") +
                 R"(<Element Id="Lamp" GameObjectId="Lamp" Tooltip="Lamp"/>)");
    GetEngine().GetPlayerCamera()->GetGameObject().AddComponent<Kelvo::UICamera>().EventType =
        Kelvo::CameraEventType::World;
    const Ptr<Kelvo::Camera> camera = GetEngine().GetPlayerCamera();
    const auto restAt = [&](Resting where) {
        const Ptr<Kelvo::GameObject> lamp = Kelvo::GameObject::Find("Lamp");
        const Kelvo::Vector3 screenPoint =
            where == Resting::OverTheMachine
                ? Kelvo::Vector3{camera->GetPixelWidth() / 2.0f, camera->GetPixelHeight() / 2.0f, 0}
            : where == Resting::OverNothing ? Kelvo::Vector3{4, 4, 0}
                                            : camera->WorldToScreenPoint(lamp->GetTransform().GetPosition());
        Kelvo::InputFeed::MoveMouse({screenPoint.x, screenPoint.y});
        Step(3);
    };
    restAt(param.Pointer);
    Press(KeyCode::RightArrow, 2);
    while (Selected.empty() || Selected.back() != "Stirrer") {
        ASSERT_LT(Selected.size(), 4u) << "the keys never reach the machine";
        Press(KeyCode::RightArrow, 2);
    }
    if (param.Focused) {
        Press(KeyCode::Return, 3);
        ASSERT_EQ(GetEngine().GetFocusManager()->GetFocusedObject(), &Find<ViewModels::Element>("Stirrer"));
        // The pointer rests again where it was, over what the focus brought under it.
        restAt(param.Pointer);
    }
    for (int i = 0; i <= param.Button; ++i) {
        Press(KeyCode::RightArrow, 1);
    }
    const std::string& chosen = ids.at(static_cast<size_t>(param.Button));
    ASSERT_EQ(Selected.back(), chosen);
    if (param.Clicked) {
        Press(KeyCode::Return, 1);
        ASSERT_EQ(Clicked.back(), chosen);
    }
    const auto stateOf = [this](const std::string& id) {
        const auto view = Cast<Views::ViewableView>(Find<ViewModels::GUI::GUIButton>(id).GetView());
        const Ptr<Kelvo::UIButton> widget =
            view && view->GetGameObject() ? view->GetGameObject()->GetComponentInChildren<Kelvo::UIButton>() : nullptr;
        return widget ? widget->GetState() : Kelvo::ButtonState::Disabled;
    };
    RunFor(3);
    // A machine that is not focused has its screen asleep in this lab, and none of its buttons shows a state.
    for (const auto& id : ids) {
        EXPECT_EQ(stateOf(id) == Kelvo::ButtonState::Hover, param.Focused && id == chosen) << id << " lit";
    }
    for (const std::string id : {"Stirrer", "Lamp"}) {
        EXPECT_FALSE(Find<ViewModels::Element>(id).IsTooltipShown()) << id << "'s label is up beside " << chosen;
    }
}

std::vector<OnlyTheKeysChoice> AllChoices() {
    std::vector<OnlyTheKeysChoice> cases;
    for (const Resting pointer : {Resting::OverTheMachine, Resting::OverNothing, Resting::OverAnotherThing}) {
        for (int button = 0; button < 3; ++button) {
            for (const bool clicked : {false, true}) {
                for (const bool focused : {true, false}) {
                    cases.push_back({pointer, button, clicked, focused});
                }
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, OnlyTheKeysChoiceTest, testing::ValuesIn(AllChoices()), NameOf);

} // namespace
