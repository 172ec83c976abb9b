/*
 * Builds small GUIs from markup and drives them the way a user would: the pointer is moved or
 * clicked at a pixel, or a view model property is changed, and the result is read from click
 * counts, page visibility, colours and transforms. StartGUI comes first in a test, because Find,
 * ObjectOf and ViewOf look up by Id what the markup created. CountClicks then names the buttons to
 * listen to, and Clicks gains an entry once a listed button is clicked, so a refused click shows
 * as a missing entry. The last two tests leave buttons and check how a viewport keeps its place on
 * the image that holds it.
 */
#include "views/gui/controls/GUIButtonView.h"

#include "engine/services/IPauseManager.h"

#include "platform/input/Input.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/graphics/UILabel.h"
#include "viewmodels/gui/controls/GUIViewport.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/gui/widgets/GUIWidget.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/common/JvdModelExtensions.h"
#include "views/gui/GUIViewFixture.h"
#include "views/gui/controls/GUIViewportView.h"

namespace Zemra::Zarar::Views::GUI {

namespace {

using GUIButtonViewTest = GUIViewFixture;
using Helpers::PauseState;
using Helpers::Extensions::JvdModelExtensions::ToKelvoColor;
using ::testing::ElementsAre;
using ::testing::Pair;
using Testing::Pointer::Click;

// Markup measures y downwards while the transform measures it upwards, so a position of 10,20
// becomes x 10 and y -20. A depth of 5 becomes z -0.05, a hundredth for each level of depth.
TEST_F(GUIButtonViewTest, ARayThroughTheButtonClicksItAndItsDepthBringsItForward) {
    StartGUI(R"(<GUIPanel Id="Panel"><GUIButton Id="Go" Position="10,20" Size="200,60" Depth="5" Text="Go"/>
        <GUIButton Id="Other" Position="400,20" Size="200,60" Text="Other"/></GUIPanel>)");
    CountClicks({"Go", "Other"});
    EXPECT_THAT(ObjectOf("Go").GetTransform().GetLocalPosition(), IsNear({10, -20, -0.05f}));

    // Go covers x from 10 to 210 and Other x from 400 to 600, both with y from 20 to 80. The last
    // click, at x 300, falls into the gap between them and must count for neither.
    Click(PixelOf(110, 50));
    Click(PixelOf(500, 50));
    Click(PixelOf(500, 50));
    Click(PixelOf(300, 50));
    EXPECT_THAT(Clicks, ElementsAre(Pair("Go", 1), Pair("Other", 2)));
}

// The button's data context is the engine, so its command would toggle the music. That gives two
// separate signs of a click that slipped through: an entry in Clicks and music that is switched
// off.
TEST_F(GUIButtonViewTest, AButtonThatIsNotClickableTakesNoClickFromThePointer) {
    StartGUI(R"(<GUIPanel><GUIButton Id="Go" Size="200,60" DataContext="{Binding ElementId=Engine}"
        Command="ToggleMusicCommand"/>
        </GUIPanel>)");
    CountClicks({"Go"});
    auto& button = Find<ViewModels::GUI::GUIButton>("Go");
    button.SetIsClickable(false);
    Click(PixelOf(100, 30));
    EXPECT_THAT(Clicks, ElementsAre()) << "its disabled look says that it takes no click";
    EXPECT_TRUE(GetEngine().GetAudioCenter()->IsMusicEnabled()) << "and its command does not run";
    // The same pixel is clicked again once the button is clickable. Without this the earlier
    // refusal would prove little, since a click that simply missed the button would look the same.
    button.SetIsClickable(true);
    Click(PixelOf(100, 30));
    EXPECT_THAT(Clicks, ElementsAre(Pair("Go", 1)));
    EXPECT_FALSE(GetEngine().GetAudioCenter()->IsMusicEnabled());
}

// With a repeat every 0.1 seconds, a hold of 0.55 seconds passes 0.1, 0.2, 0.3, 0.4 and 0.5. The
// extra 0.05 keeps the release well away from the moment of a repeat, so the count does not hang
// on frame timing.
TEST_F(GUIButtonViewTest, AHeldButtonRepeatsOnlyWhileItIsClickable) {
    StartGUI(R"(<GUIPanel><GUIButton Id="Hold" Size="200,60" ClickMode="Hold" RapidClickDelay="0.1"/></GUIPanel>)");
    CountClicks({"Hold"});
    auto& button = Find<ViewModels::GUI::GUIButton>("Hold");
    // Held for half a second and a little more; made not clickable after `clickableFor` seconds of that, if ever.
    constexpr double Held = 0.55;
    // The pointer is moved and a little time run before the press, so that the button is already
    // under the pointer when the mouse goes down. Each call ends with the button clickable and its
    // count at zero, so the calls do not depend on one another.
    const auto hold = [&](double clickableFor) {
        Kelvo::InputFeed::MoveMouse(PixelOf(100, 30));
        RunFor(0.1);
        Kelvo::InputFeed::SetMouseButton(0, true);
        RunFor(std::min(clickableFor, Held));
        // For the full 0.55 seconds this sets true again and changes nothing. For 0.25 it switches
        // the button off in the middle of the hold, and the remaining 0.3 seconds run with the
        // mouse still down.
        button.SetIsClickable(clickableFor >= Held);
        RunFor(Held - std::min(clickableFor, Held));
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunFor(0.1);
        button.SetIsClickable(true);
        // Indexing creates a zero entry when no click came, so a hold without clicks returns 0.
        // The exchange also clears the count for the next call.
        return std::exchange(Clicks["Hold"], 0);
    };
    EXPECT_EQ(hold(Held), 6) << "five repeats and the release";
    EXPECT_EQ(hold(0), 0);
    // The repeats at 0.1 and 0.2 seconds count. The release at 0.55 does not, because the button
    // is no longer clickable by then.
    EXPECT_EQ(hold(0.25), 2) << "the repeats before it was made not clickable";
}

TEST_F(GUIButtonViewTest, TheHoveredButtonIsTheOneUnderThePointer) {
    StartGUI(R"(<GUIPanel><GUIButton Id="A" Size="200,60"/><GUIButton Id="B" Position="300,0" Size="200,60"/>
        </GUIPanel>)");
    const auto hovered = [&] { return GetEngine().GetPlayer()->GetHoveredItem(); };
    Testing::Pointer::MoveTo(PixelOf(100, 30));
    EXPECT_EQ(hovered(), &Find<ViewModels::GUI::GUIButton>("A"));
    // Another button that stops being clickable leaves the hover alone.
    Find<ViewModels::GUI::GUIButton>("B").SetIsClickable(false);
    EXPECT_EQ(hovered(), &Find<ViewModels::GUI::GUIButton>("A"));
    // This pixel lies right of A, which ends at x 200, left of B, which starts at 300, and below
    // both, which end at y 60.
    Testing::Pointer::MoveTo(PixelOf(250, 300));
    EXPECT_EQ(hovered(), nullptr);
}

TEST_F(GUIButtonViewTest, AButtonTintsItsTextByItsStateColoursAndDisablesWhileNotClickable) {
    StartGUI(R"(<GUIPanel>
        <GUIButton Id="Plain" Size="200,60" Normal="200,0,0" Hover="0,200,0" Pressed="0,0,200" Disabled="50,50,50"/>
        <GUIButton Id="SamePressed" Position="300,0" Size="200,60" Normal="200,0,0" Hover="0,200,0" Pressed="200,0,0"/>
        <GUIButton Id="Text" Position="600,0" Size="200,60" Normal="200,0,0" Hover="0,200,0" TextColor="9,9,9"/>
        </GUIPanel>)");
    const auto color = [](int r, int g, int b) { return ToKelvoColor(Model::Color::FromBytes(r, g, b, 255)); };
    struct Case {
        const char* Button;
        Kelvo::Color Normal, Hover, Pressed, Disabled;
    };
    // Plain states all four colours and gets them as written. SamePressed has a pressed colour
    // equal to its normal one, and the hover colour is used for the press instead; its missing
    // disabled colour becomes white. Text has a TextColor, which takes the place of Normal and
    // also serves as the disabled colour, while its missing pressed colour becomes white.
    for (const Case& c :
         {Case{"Plain", color(200, 0, 0), color(0, 200, 0), color(0, 0, 200), color(50, 50, 50)},
          Case{"SamePressed", color(200, 0, 0), color(0, 200, 0), color(0, 200, 0), color(255, 255, 255)},
          Case{"Text", color(9, 9, 9), color(0, 200, 0), color(255, 255, 255), color(9, 9, 9)}}) {
        SCOPED_TRACE(c.Button);
        const std::vector<Ptr<Kelvo::UIButton>> buttons = ObjectOf(c.Button).GetComponents<Kelvo::UIButton>();
        // An assertion and not an expectation, because the next line dereferences the first
        // component and needs it to exist.
        ASSERT_EQ(buttons.size(), 1) << "a button without an image tints only its text";
        Kelvo::UIButton& button = *buttons[0];
        EXPECT_EQ(button.GetDefaultColor(), c.Normal);
        EXPECT_EQ(button.HoverColor, c.Hover);
        EXPECT_EQ(button.PressedColor, c.Pressed);
        EXPECT_EQ(button.DisabledColor, c.Disabled);
    }

    const Kelvo::UILabel& text =
        *ObjectOf("Plain").GetTransform().Find("_label")->GetGameObject().GetComponent<Kelvo::UILabel>();
    Kelvo::UIButton& plain = *ObjectOf("Plain").GetComponent<Kelvo::UIButton>();
    Testing::Pointer::MoveTo(PixelOf(100, 30));
    // A change to or from the hover colour is given half a second before the label is read. The
    // disabled colour further down is read without running any time, so it has to be set in the
    // same call that changes the state.
    RunFor(0.5);
    EXPECT_EQ(plain.GetState(), Kelvo::ButtonState::Hover);
    EXPECT_EQ(text.GetColor(), color(0, 200, 0));
    EXPECT_EQ(GetEngine().GetPlayer()->GetHoveredItem(), &Find<ViewModels::GUI::GUIButton>("Plain"));
    Testing::Pointer::MoveTo(PixelOf(250, 300));
    RunFor(0.5);
    EXPECT_EQ(text.GetColor(), color(200, 0, 0));
    EXPECT_EQ(GetEngine().GetPlayer()->GetHoveredItem(), nullptr);

    Find<ViewModels::GUI::GUIButton>("Plain").SetIsClickable(false);
    EXPECT_EQ(plain.GetState(), Kelvo::ButtonState::Disabled);
    EXPECT_EQ(text.GetColor(), color(50, 50, 50)) << "at once";
    Find<ViewModels::GUI::GUIButton>("Plain").SetIsClickable(true);
    EXPECT_EQ(plain.GetState(), Kelvo::ButtonState::Normal);
    EXPECT_EQ(text.GetColor(), color(200, 0, 0));
}

// Both buttons lie on the same pixels of different pages, so one click position serves for both
// and the visible page decides who gets it. The first click reaches OnLab without a call to
// ShowPage, which shows that the screen opens on its first page.
TEST_F(GUIButtonViewTest, AButtonOnAHiddenPageTakesNoClick) {
    StartGUI(R"(<GUIScreen Id="Home"><GUIPage Id="Lab"><GUIButton Id="OnLab" Size="200,60"/></GUIPage>
        <GUIPage Id="Theory"><GUIButton Id="OnTheory" Size="200,60"/></GUIPage></GUIScreen>)");
    Find<ViewModels::Viewable>("Home").Show();
    CountClicks({"OnLab", "OnTheory"});
    Click(PixelOf(100, 30));
    Find<ViewModels::GUI::GUIScreen>("Home").ShowPage("Theory");
    Click(PixelOf(100, 30));
    EXPECT_THAT(Clicks, ElementsAre(Pair("OnLab", 1), Pair("OnTheory", 1)));
}

// Far covers y from 150 to 210, so the click at y 180 is inside its own rectangle. It is refused
// because the list that clips it ends at y 100.
TEST_F(GUIButtonViewTest, AButtonScrolledOutOfItsClipTakesNoClick) {
    StartGUI(R"(<GUIPanel><GUIPanel Id="List" Size="300,100">
            <GUIButton Id="Near" Position="0,0" Size="200,60"/><GUIButton Id="Far" Position="0,150" Size="200,60"/>
        </GUIPanel>
        <GUIScrollBar Target="List" Direction="TopToBottom" Clipping="SoftClip" Position="310,0">
            <Foreground Size="10,30"/><Background Size="10,100"/></GUIScrollBar></GUIPanel>)");
    CountClicks({"Near", "Far"});
    Click(PixelOf(100, 30));
    Click(PixelOf(100, 180));
    EXPECT_THAT(Clicks, ElementsAre(Pair("Near", 1)));
}

TEST_F(GUIButtonViewTest, NavigatingSwitchesTheScreensPageWhenClicked) {
    StartGUI(R"(<GUIScreen Id="Home"><GUIPage Id="Lab">
            <GUIButton Id="ToTheory" Size="200,60" NavigateTo="Theory"/></GUIPage>
            <GUIPage Id="Theory" TrackViewAs="Theory"/></GUIScreen>)");
    Find<ViewModels::Viewable>("Home").Show();
    auto& button = Find<ViewModels::GUI::GUIButton>("ToTheory");
    auto& pause = *GetEngine().GetPauseManager();
    // A frozen or paused lab takes no click on its buttons, nor does a button that is not clickable: the page stays
    // and the learner has read no theory.
    const std::tuple<PauseState, bool, const char*> refused[] = {{PauseState::Freeze, true, "frozen"},
                                                                 {PauseState::Pause, true, "paused"},
                                                                 {PauseState::Play, false, "not clickable"}};
    for (const auto& [state, isClickable, why] : refused) {
        pause.SetState(state);
        button.SetIsClickable(isClickable);
        Click(PixelOf(100, 30));
        EXPECT_TRUE(Find<ViewModels::Viewable>("Lab").IsVisible()) << why;
        EXPECT_FALSE(Find<ViewModels::Viewable>("Theory").IsVisible()) << why;
        // The page that tracks itself as theory raises this count when it is reached, so a refused
        // click must leave it at 0 as well as leave the page hidden.
        EXPECT_EQ(GetEngine().GetTheoryClicks(), 0) << why;
    }
    // The loop ends with a button that is not clickable, so both conditions are put back before
    // the click that has to succeed.
    pause.SetState(PauseState::Play);
    button.SetIsClickable(true);
    Click(PixelOf(100, 30));
    EXPECT_TRUE(Find<ViewModels::Viewable>("Theory").IsVisible());
    EXPECT_FALSE(Find<ViewModels::Viewable>("Lab").IsVisible());
    EXPECT_EQ(GetEngine().GetTheoryClicks(), 1);
}

TEST_F(GUIButtonViewTest, AViewportTellsItsImageWhichPartItFramesAndWritesItsPlace) {
    StartGUI(R"(<GUIPanel><GUIImage Id="Photo" ImageSource="Solid" Size="200,100">
        <GUIViewport Id="Lens" Size="50,50" ImageSource="Frame"/></GUIImage></GUIPanel>)");
    auto& lens = ViewOf<GUIViewportView>("Lens");
    std::vector<Model::Vector2> moves;
    lens.OnViewportMove += {Testing::Owner(), [&](Model::Vector2 position) { moves.push_back(position); }};
    // The move is reported as a share of the 200 by 100 image: 20 / 200 is 0.1 and -10 / 100 is
    // -0.1.
    lens.OnComponentMoved({20, -10, 0});
    EXPECT_THAT(moves, ElementsAre(Model::Vector2{0.1f, -0.1f}));
    // The window is the lens's share of the image, in the image's texture coordinates.
    const Model::Vector2 size = Find<ViewModels::GUI::GUIWidget>("Lens").GetSize();
    EXPECT_EQ(lens.GetRelativeRectToParent(), (Kelvo::Rect{0.1f, -0.1f, size.X / 200, size.Y / 100}));
    // The move is also written back to the view model as markup text, with y turned downwards
    // again: a local y of -10 becomes 10.
    EXPECT_EQ(Find<ViewModels::GUIBase>("Lens").GetPosition(), "20,10");
}

TEST_F(GUIButtonViewTest, AViewportZoomedOutStaysInsideItsImageAndCorrectsItsPlaceQuietly) {
    StartGUI(R"(<GUIPanel><GUIImage Id="Photo" ImageSource="Solid" Size="200,100">
        <GUIViewport Id="Lens" Position="140,0" ImageSource="Frame"/></GUIImage></GUIPanel>)");
    auto& lens = Find<ViewModels::GUI::GUIViewport>("Lens");
    ASSERT_EQ(lens.GetSize(), (Model::Vector2{50, 25}));
    int changes = 0;
    lens.AddHandler(ViewModels::GUIBase::ActualPositionProperty, {Testing::Owner(), [&] { ++changes; }});
    // At zoom 2 the width grows from 50 to 100. Left at 140 the lens would end at 240, past the
    // image's 200; it moves to 90 and so keeps its right edge at 190.
    lens.SetZoom(2);
    EXPECT_EQ(lens.GetSize(), (Model::Vector2{100, 50}));
    EXPECT_EQ(lens.GetActualPosition(), (Model::Vector2{90, 0}));
    EXPECT_THAT(ObjectOf("Lens").GetTransform().GetLocalPosition(), IsNear({90, 0, -0.01f}));
    // The actual position did change, from 140 to 90, yet the handler was not called: a correction
    // of this kind is not announced to listeners.
    EXPECT_EQ(changes, 0);
    lens.SetZoom(1);
    // Zooming back in puts the lens at the image's corner and does not restore the 140 from the
    // markup.
    EXPECT_THAT(ObjectOf("Lens").GetTransform().GetLocalPosition(), IsNear({0, 0, 0}));
}

} // namespace

} // namespace Zemra::Zarar::Views::GUI
