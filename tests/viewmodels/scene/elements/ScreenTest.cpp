/*
 * Checks what the learner reads in the lab: the tablet in the left hand, screens on elements,
 * tooltip panels, and the layout and visibility of GUI parts. Both suite names are aliases of
 * LabTest and have no SetUp, so each test starts its own scene. Screens name a template by id and
 * show a copy of it. The tablet is raised and lowered by clicks, popups and conversations, and the
 * tests follow which of these may lower it again.
 */
#include "LabTest.h"
#include "engine/managers/ConversationManager.h"
#include "engine/managers/MessageDialog.h"
#include "engine/managers/PopupManager.h"
#include "support/ScriptedVoice.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/scene/elements/TooltipController.h"
#include "viewmodels/scene/screens/FloatingScreen.h"

namespace Zemra::Zarar::ViewModels {
namespace {

using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;
using testing::StartsWith;
using ScreenTest = Testing::LabTest;
using HandTest = Testing::LabTest;

// GUIScreenItem attributes refer to these ids, so a scene that uses Home or Chart has to pass
// this, or its own declaration, as the second argument of StartLab.
const std::string Templates = R"(<GUIScreenItems><GUIScreen Id="Home"/><GUIScreen Id="Chart"/></GUIScreenItems>)";

TEST_F(HandTest, TheRaisedTabletBlocksTheLabAndLeavesOtherPopupsAlone) {
    // The tag Tablet matches the player's KivtabTag, which makes Pad the tablet. Picking it up is
    // not allowed, so a click enlarges it where it is.
    StartLab(R"(<Element Id="Cup"/>)", Templates, R"(<CurrentElement Id="Pad" Tags="Tablet" IsPickUpAllowed="false">
        <Screens><Screen Id="Display" GUIScreenItem="Home"/></Screens></CurrentElement>)");
    EXPECT_FALSE(Find<Element>("Pad").GetAllowTrashing());
    Click("Pad");
    Resume();
    // The raised tablet has to survive the resume, so the hand is looked up only afterwards.
    auto& hand = Find<Hand>("LeftHand");
    EXPECT_TRUE(hand.IsKivtabEnlarged());
    EXPECT_FALSE(Find<Element>("Cup").IsClickEnabled());
    EXPECT_TRUE(hand.GetKivtabGuiScreen()->IsClickEnabled());

    const auto popups = GetEngine().GetPopupManager();
    popups->SetFullScreenPopupVisible("LeftHandHelp", true);
    // Another popup has taken the full screen by now. Lowering the tablet must not close it, and
    // the cup can be clicked again only once that popup is gone as well.
    hand.ShrinkKivtabByUserInput();
    EXPECT_EQ(popups->GetFullScreenPopupIdString(), "LeftHandHelp");
    popups->SetFullScreenPopupVisible("LeftHandHelp", false);
    EXPECT_TRUE(Find<Element>("Cup").IsClickEnabled());
}

TEST_F(HandTest, AConversationRaisesTheTabletUntilItIsClosed) {
    StartLab(
        "",
        R"(<GUIScreenItems><GUIScreen Id="Home"><GUIDialogue Id="Talk" IsVisible="false"/></GUIScreen></GUIScreenItems>
        <Conversations><Conversation Id="Hello" Sentence="Good morning."/></Conversations>)",
        R"(<CurrentElement Id="Pad" Tags="Tablet"><Screens><Screen Id="Display" GUIScreenItem="Home"/></Screens></CurrentElement>)");
    auto& hand = Find<Hand>("LeftHand");
    GUI::GUIDialogue& dialogue = *hand.GetCachedGUIDialogues().at(0);
    // The dialogue starts invisible, so it is opened before it gets its line. The line is what has
    // to raise the tablet.
    dialogue.OpenPopup();
    dialogue.UpdateConversation("Hello", false);
    EXPECT_TRUE(hand.IsKivtabEnlarged());
    dialogue.SetExploreButton(false);
    // With the explore button off, a plain shrink has no effect while the conversation is open.
    // Closing the popup is what lowers the tablet.
    hand.ShrinkKivtab();
    EXPECT_TRUE(hand.IsKivtabEnlarged());
    dialogue.ClosePopup();
    EXPECT_FALSE(hand.IsKivtabEnlarged());
}

TEST_F(HandTest, ASpokenLineThatGoesOnByItselfPutsTheTabletDownUnlessTheLearnerRaisedIt) {
    const auto voice = Make<Testing::ScriptedVoice>();
    // The scripted voice is registered before StartLab, so that the scene starts with it in place.
    GetRegistry().RegisterInstanceFor<Interfaces::IVoiceManagerFactory>().To(voice);
    StartLab("",
             R"(<GUIScreenItems><GUIScreen Id="Home"><GUIDialogue Id="Talk" IsVisible="false"/></GUIScreen>
        </GUIScreenItems><Conversations><Conversation Id="Hello" Sentence="Good morning."/>
        <Conversation Id="Look" Sentence="See the flask.png here."/></Conversations>)",
             R"(<CurrentElement Id="Pad" Tags="Tablet" IsPickUpAllowed="false"><Screens>
        <Screen Id="Display" GUIScreenItem="Home"/></Screens></CurrentElement>)");
    auto& hand = Find<Hand>("LeftHand");
    // Starts a line in the dialogue Talk and returns whether the tablet is up right after it.
    const auto say = [&](const std::string& id) {
        GetEngine().GetConversationManager()->StartConversation("Talk", id, "", false, nullptr, true);
        return hand.IsKivtabEnlarged();
    };
    ASSERT_EQ(GetEngine().GetDialogueMode(), Model::Enums::DialogueMode::Listening);
    // Here the code raised the tablet, not the learner. Hello lowers it, while Look, whose
    // sentence names the picture flask.png, has it up.
    hand.SetIsKivtabEnlarged(true);
    EXPECT_FALSE(say("Hello"));
    EXPECT_TRUE(say("Look"));

    hand.SetIsKivtabEnlarged(false);
    // A click counts as raising by the learner, so the same line Hello now leaves the tablet up.
    // Lowering it by user input ends that, and the next Hello leaves it down.
    Click("Pad");
    ASSERT_TRUE(hand.IsKivtabEnlarged());
    EXPECT_TRUE(say("Hello"));
    hand.ShrinkKivtabByUserInput();
    EXPECT_FALSE(say("Hello"));

    // Without a voice the line has to be read, so the mode changes to Reading and the tablet comes
    // up with no further call.
    GetEngine().GetAudioCenter()->SetIsVoiceEnabled(false);
    EXPECT_EQ(GetEngine().GetDialogueMode(), Model::Enums::DialogueMode::Reading);
    EXPECT_TRUE(hand.IsKivtabEnlarged());
}

TEST_F(HandTest, MakesTheGestureOfTheStateThatItsElementEnters) {
    StartLab("", "", R"(<CurrentElement Id="Pipette"><StateGroups><StateGroup Id="Plunger"><States>
        <State Id="Rest" IsDefault="true"/><State Id="Up" AnimationId="Press" IsReverse="true"/>
        </States></StateGroup></StateGroups></CurrentElement>)");
    Listen(Find<Hand>("LeftHand").GestureAnimationPlayback, "Gesture");
    for (const char* state : {"Up", "Rest", "Up"}) {
        Find<Element>("Pipette").GotoState(state);
    }
    // The name is the AnimationId Press with Reverse added, because the state Up has IsReverse
    // set. Rest has no AnimationId, so three state changes raise the event only twice.
    EXPECT_EQ(Find<Hand>("LeftHand").GetCurrentGesture(), "PressReverse");
    EXPECT_EQ(Heard.size(), 2u);
}

TEST_F(ScreenTest, ShowsItsOwnCopyOfATemplateUntilItIsDestroyed) {
    StartLab(R"(<Element Id="Monitor"><Screens><Screen Id="Display" GUIScreenItem="Home"/></Screens></Element>)",
             Templates);
    Screen& screen = *Find<Element>("Monitor").GetUIScreens().at(0);
    const Ptr<GUI::GUIScreen> first = screen.GetGUIScreen();
    // The screen shows a copy, not the template itself. The copy has an id of its own that begins
    // with the template's, hence StartsWith below.
    EXPECT_NE(first, screen.GetGUIScreenItem());
    screen.ResetGUIScreenItem(GetEngine().GetGUIScreenItems()->GetItem("Chart"), true);
    EXPECT_THAT(screen.GetGUIScreen()->GetId(), StartsWith("Chart"));
    EXPECT_TRUE(screen.IsShown() && screen.GetGUIScreen()->IsActive());

    // Hiding takes two steps: StartHide leaves the screen shown and FinishHide hides it. A call
    // out of order throws, such as cancelling before a start or starting on a hidden screen.
    EXPECT_THAT(FailureOf([&] { screen.CancelHidingProcess(); }), HasSubstr("which is not in hiding process"));
    screen.StartHide();
    EXPECT_TRUE(screen.IsShown());
    screen.FinishHide();
    EXPECT_THAT(FailureOf([&] { screen.StartHide(); }), HasSubstr("It is currently hidden"));

    screen.Deactivate();
    screen.Destroy();
    EXPECT_FALSE(screen.GetGUIScreen());
}

TEST_F(ScreenTest, FloatingScreensAtOneSpotShareTheButtonThatTogglesThem) {
    StartLab(R"(<Element Id="Oven"><Screens>
        <FloatingScreen Id="Front" GameObjectId="Spot" GUIScreenItem="Home"/>
        <FloatingScreen Id="Back" GameObjectId="Spot" GUIScreenItem="Chart"/></Screens></Element>)",
             Templates);
    auto& oven = Find<Element>("Oven");
    // Both screens name the same GameObjectId, Spot, and so get one label base with one button.
    auto& front = CastOrThrow<FloatingScreen>(oven.GetUIScreens().at(0));
    auto& back = CastOrThrow<FloatingScreen>(oven.GetUIScreens().at(1));
    EXPECT_EQ(front.GetLabelBase(), back.GetLabelBase());
    // Turns the oven off and on again first, so the toggling below is checked on screens that have
    // been reactivated.
    oven.Deactivate();
    oven.Activate();
    oven.Show();

    // Makes a click on the oven count as a hit on the button. It then hides both screens and is
    // not counted as a click on the oven. Once front is locked, the button is not clickable and
    // the same click reaches the oven.
    front.CheckClickHit += [] { return true; };
    Click("Oven");
    EXPECT_FALSE(front.IsGUIVisible() || back.IsGUIVisible());
    EXPECT_EQ(oven.GetClickCount(), 0);
    front.SetIsLocked(true);
    Click("Oven");
    EXPECT_FALSE(front.GetLabelBaseButton()->IsClickable());
    EXPECT_EQ(oven.GetClickCount(), 1);
}

TEST_F(ScreenTest, TooltipPanelsAreLentOnlyForTheirOwnTemplate) {
    using Model::GUI::DisplayMode;
    StartLab("", R"(<GUI><GUITooltip3D Id="BigTip"/><GUITooltip3D Id="Tip"/></GUI>)");
    TooltipController& tooltips = *GetEngine().GetTooltipController();
    GUI::GUITooltip3D& first = tooltips.GetUnusedTooltip("Tip", DisplayMode::Hover);
    EXPECT_THAT(first.GetId(), StartsWith("Tip_GUID_"));
    // The first panel is still in use, so a second one is lent. SetInactive gives the first back,
    // and the next request for the same template gets it again.
    EXPECT_NE(&tooltips.GetUnusedTooltip("Tip", DisplayMode::Hover), &first);
    tooltips.SetInactive(first);
    EXPECT_EQ(&tooltips.GetUnusedTooltip("Tip", DisplayMode::Hover), &first);

    EXPECT_FALSE(tooltips.HasPouringTooltip());
    // The empty id asks for the default, and this scene declares none for pouring. The first
    // request still gets a BigTip panel; with that one in use, the second throws.
    EXPECT_THAT(tooltips.GetUnusedTooltip("", DisplayMode::Pouring).GetId(), StartsWith("BigTip_GUID_"));
    EXPECT_THAT(FailureOf([&] { tooltips.GetUnusedTooltip("", DisplayMode::Pouring); }),
                HasSubstr(R"(Cannot find <GUITooltip3D> with Id "")"));
}

TEST_F(ScreenTest, TheFirstTooltipOfEachKindIsItsDefault) {
    using Model::GUI::DisplayMode;
    StartLab("", R"(<GUI><GUITooltip3D Id="Tip"/><GUITooltip3D Id="PourTip" DisplayMode="Pouring"/>
        <GUITooltip3D Id="LateTip"/></GUI>)");
    TooltipController& tooltips = *GetEngine().GetTooltipController();
    EXPECT_TRUE(tooltips.HasTooltip() && tooltips.HasPouringTooltip());
    EXPECT_THAT(tooltips.GetUnusedTooltip("", DisplayMode::Pouring).GetId(), StartsWith("PourTip_GUID_"));
    EXPECT_THAT(tooltips.GetUnusedTooltip("", DisplayMode::Hover).GetId(), StartsWith("Tip_GUID_"));
    // Asking again while the first panel is in use gives another copy of Tip. LateTip is declared
    // after Tip for the same mode, so it does not become the default.
    EXPECT_THAT(tooltips.GetUnusedTooltip("", DisplayMode::Hover).GetId(), StartsWith("Tip_GUID_"));
    EXPECT_THAT(FailureOf([&] { tooltips.GetUnusedTooltip("Missing", DisplayMode::Hover); }),
                HasSubstr(R"(Cannot find <GUITooltip3D> with Id "Missing", please re-check your XML code.)"));
}

TEST_F(ScreenTest, PositionsAreUnitsOrSharesOfTheParent) {
    StartLab(R"(<Element Id="Cup"/>)",
             R"(<GUI><GUIPanel Id="Panel" Size="400,300"><GUILabel Id="Label" Source="Cup"/></GUIPanel></GUI>)");
    auto& label = Find<GUIBase>("Label");
    const float unit = label.GetDPIScaling();
    const Model::Vector2 parent = label.GetParentSize();
    // The panel is 400 by 300 units. A percentage is a share of that, and a number after it is an
    // offset in units: "50%++10,50% -10" gives 200 + 10 = 210 and 150 - 10 = 140 units.
    const std::pair<const char*, Model::Vector2> cases[] = {
        {"", {0, 0}},
        {"10,20", {10 * unit, 20 * unit}},
        {"50%+,100%", {parent.X / 2, parent.Y}},
        {"50%++10,50% -10", {parent.X / 2 + 10 * unit, parent.Y / 2 - 10 * unit}},
    };
    EXPECT_EQ(parent, (Model::Vector2{400 * unit, 300 * unit}));
    for (const auto& [text, position] : cases) {
        label.SetPosition(text);
        EXPECT_EQ(label.GetActualPosition(), position) << text;
    }
    EXPECT_THAT(FailureOf([&] { label.StringToVector2("1,2,3"); }),
                HasSubstr("Could not parse Vector2 from string '1,2,3'"));
    // An entirely empty text means 0,0, but an empty half after the comma is an error.
    EXPECT_THROW(label.StringToVector2("50%,"), FormatException);

    EXPECT_EQ(label.GetContext()->GetId(), "Cup");
    // A source is normally the id of an element, as with Cup; {This} makes the label its own
    // context.
    label.SetSource("{This}");
    EXPECT_EQ(label.GetContext(), &label);
}

TEST_F(ScreenTest, AMessageOpensOnlyTheDialogsThatCanBeSeen) {
    // Both dialogs start invisible and differ only in their panel. Back is invisible itself, so a
    // dialog opened there could not be seen.
    StartLab("", R"(<GUI><GUIPanel Id="Front"><GUIMessageDialog Id="Seen" IsVisible="false"/></GUIPanel>
        <GUIPanel Id="Back" IsVisible="false"><GUIMessageDialog Id="Unseen" IsVisible="false"/></GUIPanel></GUI>)");
    GetEngine().GetMessageDialog()->Show("Title", "Text", Model::Enums::MessageDialogButtons::Ok, nullptr);
    EXPECT_TRUE(Find<GUIBase>("Seen").IsVisible());
    EXPECT_FALSE(Find<GUIBase>("Unseen").IsVisible());
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
