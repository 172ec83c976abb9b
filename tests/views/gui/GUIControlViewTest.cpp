/*
 * Runs whole GUIs built from markup strings and checks that the view-model objects and the engine
 * widgets drawn for them stay in step. A test starts its GUI with StartGUI, then reaches the two
 * sides by the Id given in the markup: Find returns the model, while ObjectOf and ViewOf lead to
 * the scene object and its view. Input is simulated through the pointer and keyboard helpers, with
 * PixelOf turning layout coordinates into screen points. Frames are run by hand where a scroll or
 * binding needs time to take effect before it is read. The scene, the Clicks counter and the
 * settings come from the shared fixture, so StartGUI has to come before any lookup.
 */
#include "views/gui/controls/GUIInputView.h"

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/controls/Sliders.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/controls/UIPopupList.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UITexture.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "viewmodels/gui/controls/GUIDropDownList.h"
#include "viewmodels/gui/controls/GUIInput.h"
#include "viewmodels/gui/controls/GUISlider.h"
#include "viewmodels/gui/widgets/GUIRelativeImage.h"
#include "viewmodels/gui/widgets/GUIWidget.h"
#include "views/gui/GUIViewFixture.h"
#include "views/gui/bindings/properties/WexaColliderBinding.h"
#include "views/gui/widgets/GUILabelView.h"

namespace Zemra::Zarar::Views::GUI {

namespace {

using Testing::Pointer::Click;
using ViewModels::GUI::GUIInput;
using ViewModels::GUI::GUISlider;

using GUIControlViewTest = GUIViewFixture;

TEST_F(GUIControlViewTest, TypedMarkupCharactersAreTextAndGoBothWays) {
    StartGUI(R"(<GUIPanel><GUIInput Id="Name" Size="300,40" Text="x"/></GUIPanel>)");
    auto& input = Find<GUIInput>("Name");
    Click(PixelOf(150, 20));
    // Removes the initial "x", so the text compared below is exactly what was typed.
    Testing::Pointer::PressKey(Kelvo::KeyCode::Backspace);
    Testing::Pointer::Type("a<b & [c]");
    EXPECT_EQ(input.GetText(), "a<b & [c]");
    const Ptr<Kelvo::UILabel> label = ViewOf<GUILabelView>("Name").GetLabelWidget();
    EXPECT_EQ(label->GetText(), "a<b & [c]");
    // A label that wrapped would still hold the right text, so the line count is checked too; the
    // label's size is printed on failure.
    EXPECT_EQ(label->GetLineCount(), 1) << label->GetWidth() << "x" << label->GetHeight();

    // The other direction: text set on the model reaches the label with its tags as visible
    // characters instead of turning italic.
    input.SetText("<i>plain</i>");
    EXPECT_EQ(label->GetText(), "<i>plain</i>");
}

TEST_F(GUIControlViewTest, ALineLongerThanItsFieldStaysInsideItWhileTypedAndAtRest) {
    StartGUI(R"(<GUIPanel><GUIInput Id="Plain" Size="200,40" TextSize="20" Text="x"/>
        <GUIInput Id="Pictured" Position="0,100" Size="200,40" TextSize="20" ImageSource="Solid" Text="x"/></GUIPanel>)");
    const std::string typed = "the quick brown fox jumps over the lazy dog";
    // The second value is the field's vertical position, so top + 20 is the middle of a 40 high
    // box: 20 for the first field and 120 for the second.
    for (const auto& [id, top] : {std::pair{"Plain", 0.0f}, std::pair{"Pictured", 100.0f}}) {
        SCOPED_TRACE(id);
        auto& input = Find<GUIInput>(id);
        const Ptr<Kelvo::UILabel> label = ViewOf<GUILabelView>(id).GetLabelWidget();
        Click(PixelOf(190, top + 20));
        // Letters go in one at a time, so the label has to refit the line as it grows instead of
        // once for the finished text.
        for (const char letter : typed) {
            Testing::Pointer::Type(std::string(1, letter));
        }
        EXPECT_EQ(input.GetText(), "x" + typed);
        EXPECT_LE(label->GetWidth(), 200);
        // While the field is being edited the label shows the tail of the line, where the caret
        // is; the model still holds all of it, including the leading "x".
        EXPECT_THAT(label->GetText(), ::testing::EndsWith("lazy dog"));

        // Return ends the editing, and the visible part moves back to the start of the line. Only
        // the label changes; the model's text stays whole.
        Testing::Pointer::PressKey(Kelvo::KeyCode::Return);
        EXPECT_LE(label->GetWidth(), 200);
        EXPECT_THAT(label->GetText(), ::testing::StartsWith("xthe quick"));
        EXPECT_EQ(input.GetText(), "x" + typed);
    }
}

// A long line that content gives the field, at the start or later, is shown from its beginning inside the field, and
// so is a typed one once Home takes the caret back to its start.
TEST_F(GUIControlViewTest, ALongLineThatContentSetsOrHomeReturnsToStaysInsideItsField) {
    const std::string line = "the quick brown fox jumps over the lazy dog";
    StartGUI(Format(R"(<GUIPanel><GUIInput Id="Given" Size="200,40" TextSize="20" Text="{0}"/>
        <GUIInput Id="Set" Position="0,100" Size="200,40" TextSize="20" Text="x"/></GUIPanel>)",
                    line));
    const Ptr<Kelvo::UILabel> given = ViewOf<GUILabelView>("Given").GetLabelWidget();
    EXPECT_LE(given->GetWidth(), 200);
    EXPECT_THAT(given->GetText(), ::testing::StartsWith("the quick"));

    Find<GUIInput>("Set").SetText(line);
    const Ptr<Kelvo::UILabel> set = ViewOf<GUILabelView>("Set").GetLabelWidget();
    EXPECT_LE(set->GetWidth(), 200);
    EXPECT_THAT(set->GetText(), ::testing::StartsWith("the quick"));

    Click(PixelOf(190, 20));
    // The click may put the caret anywhere in the visible part, so End is needed for the "!" to
    // land after "dog".
    Testing::Pointer::PressKey(Kelvo::KeyCode::End);
    Testing::Pointer::Type("!");
    EXPECT_THAT(given->GetText(), ::testing::EndsWith("dog!"));
    Testing::Pointer::PressKey(Kelvo::KeyCode::Home);
    EXPECT_LE(given->GetWidth(), 200);
    EXPECT_THAT(given->GetText(), ::testing::StartsWith("the quick"));
    // Moving the visible part with End and Home must not cut the stored text: it is the whole line
    // plus the typed mark.
    EXPECT_EQ(Find<GUIInput>("Given").GetText(), line + "!");
}

// Sets the language in the constructor, so it is in place before the test body calls StartGUI.
class RightToLeftInputTest : public GUIViewFixture {
protected:
    RightToLeftInputTest() { SettingsAttributes = R"(Language="ar")"; }
};

TEST_F(RightToLeftInputTest, ALineLongerThanItsFieldStaysInsideItWhileTypedAndAtRest) {
    StartGUI(R"(<GUIPanel><GUIInput Id="Field" Size="200,40" TextSize="20" Text="x"/></GUIPanel>)");
    const Ptr<Kelvo::UILabel> label = ViewOf<GUILabelView>("Field").GetLabelWidget();
    Click(PixelOf(190, 20));
    for (const char letter : std::string("the quick brown fox jumps over the lazy dog")) {
        Testing::Pointer::Type(std::string(1, letter));
    }
    // Only the width is checked here, during editing and after Return; which end of the line is
    // visible is left open.
    EXPECT_LE(label->GetWidth(), 200);
    Testing::Pointer::PressKey(Kelvo::KeyCode::Return);
    EXPECT_LE(label->GetWidth(), 200);
}

TEST_F(GUIControlViewTest, AMultiLineInputClipsAScrollViewAndPutsItsBarBesideIt) {
    StartGUI(R"(<GUIPanel><GUIInput Id="Notes" Size="200,100" TextSize="20" Multiline="true" FgScrollBarImageSrc="Solid"
        BgScrollBarImageSrc="Frame" BgScrollBarSize="12,100"/>
        <GUIInput Id="Half" Position="0,200" Size="200,100" Multiline="true" FgScrollBarImageSrc="Solid"/></GUIPanel>)");
    const Ptr<Kelvo::Transform> scroll = ObjectOf("Notes").GetTransform().FindDescendant("_scrollView");
    ASSERT_TRUE(scroll);
    const auto& panel = *scroll->GetGameObject().GetComponent<Kelvo::UIPanel>();
    // The region holds a centre and then a size: centre (0, -50) with 400 by 100 covers x from
    // -200 to 200 and y from -100 to 0, so vertically it matches the 100 high field hanging from
    // its top edge.
    EXPECT_EQ(panel.BaseClipRegion, (Kelvo::Vector4{0, -50, 400, 100}));
    const Ptr<Kelvo::Transform> bar = ObjectOf("Notes").GetTransform().FindDescendant("_scrollBar");
    ASSERT_TRUE(bar);
    // 212 is the field's width of 200 plus the bar's width of 12.
    EXPECT_THAT(bar->GetLocalPosition(), IsNear({212, 0, 0}));
    EXPECT_EQ(ObjectOf("Notes").GetComponentInChildren<Kelvo::UIInput>()->OnReturnKey, Kelvo::ReturnKeyAction::NewLine);

    // The window rests two pixels above the text, and comes back there once the text has been scrolled.
    Testing::SceneTest::RunFrames(2);
    EXPECT_EQ(panel.ClipOffset, (Kelvo::Vector2{0, 2}));
    Click(PixelOf(100, 50));
    // Return adds a line here instead of submitting. Eight lines of size 20 text need about 160
    // units in a window 100 high, so the view has to scroll to keep up with the caret.
    for (int line = 0; line < 8; ++line) {
        Testing::Pointer::Type("line");
        Testing::Pointer::PressKey(Kelvo::KeyCode::Return);
    }
    Testing::SceneTest::RunFrames(2);
    auto& scrollBar = *bar->GetGameObject().GetComponent<Kelvo::UIScrollBar>();
    // Typing at the end has carried the bar past its middle; setting it to 0 then has to bring
    // both the clip offset and the view's own position back to rest.
    EXPECT_GT(scrollBar.GetValue(), 0.5f);
    scrollBar.SetValue(0);
    Testing::SceneTest::RunFrames(2);
    EXPECT_THAT(Kelvo::Vector3::FromXY(panel.ClipOffset), IsNear({0, 2, 0}));
    EXPECT_THAT(scroll->GetLocalPosition(), IsNear({0, 0, 0}));

    // With one image of the two, the input has one line and no scroll view.
    EXPECT_FALSE(ObjectOf("Half").GetTransform().FindDescendant("_scrollView"));
    EXPECT_EQ(ObjectOf("Half").GetComponentInChildren<Kelvo::UIInput>()->OnReturnKey, Kelvo::ReturnKeyAction::Submit);
}

TEST_F(GUIControlViewTest, ChoosingATitleSelectsItsKeyAndTheListShowsTheSelection) {
    // The semicolon between the items separates them, while those ending the &lt; escapes do not,
    // so the list has two items and not four.
    StartGUI(R"(<GUIPanel><GUIDropDownList Id="Gas" Size="200,40" Items="H&lt;sub>2&lt;/sub>;Air"/></GUIPanel>)");
    auto& list = *ObjectOf("Gas").GetComponent<Kelvo::UIPopupList>();
    auto& model = Find<ViewModels::GUI::GUIDropDownList>("Gas");
    EXPECT_THAT(list.Items, ::testing::ElementsAre("H[sub]2[/sub]", "Air"));
    // The widget knows the item by its square-bracket title, but the model must report the key as
    // the markup gave it, with angle brackets.
    list.SetValue("H[sub]2[/sub]");
    EXPECT_EQ(model.GetSelectedItem(), "H<sub>2</sub>");
    // A value that is not among the items passes to the model unchanged.
    list.SetValue("Steam");
    EXPECT_EQ(model.GetSelectedItem(), "Steam");
    model.SetSelectedItem("Air");
    EXPECT_EQ(list.GetValue(), "Air");
}

// A drop-down opens where the learner sees it, whatever corner its alignment holds it by, and not beside it.
TEST_F(GUIControlViewTest, ADropDownOpensWhereItsBoxIsClickedAndNotBesideIt) {
    StartGUI(R"(<GUIPanel>
        <GUIDropDownList Id="Corner" Size="200,40" ImageSource="Solid" Items="Hydrogen;Air"/>
        <GUIDropDownList Id="Left" Position="0,150" Size="200,40" Align="Left" ImageSource="Solid" Items="Hydrogen;Air"/>
        <GUIDropDownList Id="Middle" Position="0,300" Size="200,40" Align="Center" ImageSource="Solid" Items="Hydrogen;Air"/>
        </GUIPanel>)");
    // The points beside a box are chosen to hit it if its alignment were misread. "Corner" spans x
    // 0 to 200 and y 0 to 40; centred on its position it would span -100 to 100 and -20 to 20,
    // catching (-50, -10) and missing (170, 32). "Middle" spans x -100 to 100, so (150, 300) would
    // hit only a box that started at its position.
    const struct {
        const char* Id;
        Kelvo::Vector2 Inside;
        Kelvo::Vector2 Beside;
    } cases[] = {
        {"Corner", PixelOf(170, 32), PixelOf(-50, -10)},
        {"Left", PixelOf(170, 160), PixelOf(-50, 150)},
        {"Middle", PixelOf(80, 310), PixelOf(150, 300)},
    };
    for (const auto& [id, inside, beside] : cases) {
        SCOPED_TRACE(id);
        const Kelvo::UIPopupList& list = *ObjectOf(id).GetComponent<Kelvo::UIPopupList>();
        // Clicked first, while the list is closed, so that an open list can only be the result of
        // this click.
        Click(beside);
        EXPECT_FALSE(list.IsOpen()) << "beside the box";
        Click(inside);
        EXPECT_TRUE(list.IsOpen()) << "inside the box";
        // The second click closes the list again, so no open list is left over the boxes of the
        // next case.
        Click(inside);
        EXPECT_FALSE(list.IsOpen()) << "inside the box again";
    }
}

// Starts one slider bound to the Heat attribute and gathers the colliders through which it can be
// grabbed.
class GUISliderViewTest : public GUIViewFixture {
protected:
    // The given attributes are pasted into the GUISlider tag as they are, so an empty string
    // leaves the tag plain. Heat starts at 25.
    GUISlider& StartSlider(const std::string& attributes) {
        StartGUI(R"(<GUIPanel Id="Panel"><GUISlider Id="Slider" Size="200,20" Value="{Binding Lookup.Heat.Value}" )" +
                     attributes + R"(><Foreground ImageSource="Solid" Size="200,20"/>
                <Thumb Id="Thumb" ImageSource="Disc" Size="20,20"/></GUISlider></GUIPanel>)",
                 R"(<Attributes><Attribute Id="Heat" Value="25"/></Attributes>)");
        return Find<GUISlider>("Slider");
    }

    // Returns the slider's own colliders first, followed by those on the thumb and below it. An
    // empty result means that there is nothing to grab on either.
    std::vector<Ptr<Kelvo::BoxCollider>> Colliders() const {
        std::vector<Ptr<Kelvo::BoxCollider>> colliders = ObjectOf("Slider").GetComponents<Kelvo::BoxCollider>();
        for (const Ptr<Kelvo::BoxCollider>& thumb :
             ObjectOf("Thumb").GetComponentsInChildren<Kelvo::BoxCollider>(true)) {
            colliders.push_back(thumb);
        }
        return colliders;
    }
};

TEST_F(GUISliderViewTest, TheWidgetAndTheValueFollowEachOtherAndTheColliderSpansTheTrack) {
    GUISlider& slider = StartSlider("");
    auto& widget = *ObjectOf("Slider").GetComponent<Kelvo::UISlider>();
    // The widget works in fractions of the track: a Heat of 25 arrives as 0.25.
    EXPECT_FLOAT_EQ(widget.GetValue(), 0.25f);
    widget.SetValue(0.5f);
    EXPECT_FLOAT_EQ(slider.GetSliderValue(), 0.5f);
    const Ptr<Kelvo::BoxCollider> track = ObjectOf("Slider").GetComponent<Kelvo::BoxCollider>();
    EXPECT_THAT(track->GetSize(), IsNear({200, 20, 0.5f}));
    // The centre is half the width of 200, so the collider reaches from x 0 to 200, starting at
    // the slider's origin.
    EXPECT_THAT(track->GetCenter(), IsNear({100, 0, 0}));
}

TEST_F(GUISliderViewTest, ASliderThatIsLockedFromTheStartCannotBeMoved) {
    GUISlider& slider = StartSlider(R"(IsLocked="true")");
    EXPECT_TRUE(ObjectOf("Slider").GetComponent<Kelvo::UISlider>()->IsLocked);
    EXPECT_TRUE(Colliders().empty());
    slider.SetIsLocked(false);
    // Unlocking at run time has to supply the colliders that the locked start left out: one for
    // the track and one for the thumb.
    EXPECT_EQ(Colliders().size(), 2);
    EXPECT_FALSE(ObjectOf("Slider").GetComponent<Kelvo::UISlider>()->IsLocked);
}

TEST_F(GUIControlViewTest, AScrollBarFromTopToBottomBecomesTheVerticalBarOfItsPanel) {
    StartGUI(R"(<GUIPanel><GUIPanel Id="List" Size="300,100"/>
        <GUIScrollBar Id="Bar" Target="List" Direction="TopToBottom" Clipping="SoftClip" Position="310,0">
            <Foreground Id="Thumb" ImageSource="Solid" Size="10,30"/><Background Id="Track" ImageSource="Solid"
            Size="10,100"/></GUIScrollBar></GUIPanel>)");
    // The list's markup asks for no scrolling; it gets its scroll view because the bar names it as
    // Target.
    const auto scrollView = ObjectOf("List").GetComponent<Kelvo::UIScrollView>();
    ASSERT_TRUE(scrollView);
    EXPECT_EQ(scrollView->GetVerticalScrollBar(), ObjectOf("Bar").GetComponent<Kelvo::UIScrollBar>());
    EXPECT_FALSE(scrollView->GetHorizontalScrollBar());
    EXPECT_EQ(scrollView->Movement, Kelvo::ScrollMovement::Vertical);
    // Neither image sets an alignment in the markup; the vertical direction of the bar gives both
    // of them Top.
    for (const char* image : {"Thumb", "Track"}) {
        EXPECT_EQ(Find<ViewModels::GUI::GUIWidget>(image).GetAlign(), Model::Enums::WidgetPivot::Top);
    }
    // Centre (150, -50) is half of 300 by 100, so the clipped rectangle extends right and down
    // from the list's top left corner.
    EXPECT_EQ(ObjectOf("List").GetComponent<Kelvo::UIPanel>()->BaseClipRegion, (Kelvo::Vector4{150, -50, 300, 100}));
}

TEST_F(GUIControlViewTest, TheWheelAndADragOverAPanelScrollItsLinesAsFarAsTheyGo) {
    std::string lines;
    // Lines stand 30 apart, so the last starts at 570 and ends at 594. With 150 visible, about 444
    // units are left to scroll.
    for (int line = 0; line < 20; ++line) {
        lines += Format(R"(<GUILabel Text="Line {0}" Position="0,{1}" Size="280,24"/>)", line, line * 30);
    }
    // The button has the same position and size as the list and lies under it, so a click there
    // tells which of the two receives the pointer.
    StartGUI(Format(R"(<GUIPanel><GUIButton Id="Behind" Position="-200,-100" Size="300,150"/></GUIPanel>
        <GUIPanel Id="Box" Position="-200,-100" Depth="5"><GUIPanel Id="List" Size="300,150">{0}</GUIPanel>
        <GUIScrollBar Id="Bar" Target="List" Direction="TopToBottom" Position="310,0">
            <Foreground ImageSource="Solid" Size="10,150"/><Background ImageSource="Solid" Size="10,150"/>
        </GUIScrollBar></GUIPanel>)",
                    lines));
    Testing::SceneTest::RunFrames(2);
    auto& bar = *ObjectOf("Bar").GetComponent<Kelvo::UIScrollBar>();
    ASSERT_EQ(bar.GetValue(), 0);
    // The middle of the list: -200 + 150 and -100 + 75.
    Testing::Pointer::MoveTo(PixelOf(-50, -25));
    Kelvo::InputFeed::Scroll({0, -1});
    Testing::SceneTest::RunSeconds(1);
    EXPECT_GT(bar.GetValue(), 0.05f) << "the wheel over the lines";
    // More turns than the lines need, one per frame, to show that the bar settles at its end.
    for (int turn = 0; turn < 60; ++turn) {
        Kelvo::InputFeed::Scroll({0, -1});
        Testing::SceneTest::RunFrames();
    }
    Testing::SceneTest::RunSeconds(1);
    EXPECT_NEAR(bar.GetValue(), 1, 0.01f) << "the wheel stops at the last line";
    // Dragging down by 120 units pulls the lines back towards the first. That is about 0.27 of the
    // 444 hidden units, so the bar should fall from 1 to near 0.73, with some margin below the
    // limit.
    Testing::Pointer::Drag(PixelOf(-50, -80), PixelOf(-50, 40));
    Testing::SceneTest::RunSeconds(1);
    EXPECT_LT(bar.GetValue(), 0.85f) << "a drag over the lines";

    // A hidden list leaves the pointer to what lies behind it.
    CountClicks({"Behind"});
    Find<ViewModels::Viewable>("List").SetIsVisible(false);
    Testing::SceneTest::RunFrames(2);
    // The same point where the wheel scrolled the list before.
    Click(PixelOf(-50, -25));
    EXPECT_EQ(Clicks["Behind"], 1);
}

TEST_F(GUIControlViewTest, APanelClipsTheRectangleThatItsPivotPutsAroundIt) {
    StartGUI(R"(<GUIPanel><GUIPanel Id="Board" Size="400,300" Depth="12"/></GUIPanel>)");
    auto& board = Find<ViewModels::GUI::GUIWidget>("Board");
    // A depth of 12 becomes -0.12, a hundredth of a unit per step; the tolerance allows for float
    // rounding.
    EXPECT_NEAR(ObjectOf("Board").GetTransform().GetLocalPosition().z, -0.12f, 1e-6f);
    using Model::Enums::WidgetPivot;
    // The pivot sits at the panel's origin, so the centre lies half the size away on the opposite
    // side, with y pointing up. For 400 by 300, TopRight puts it at (-200, -150), to the left and
    // below.
    const std::vector<std::pair<WidgetPivot, Kelvo::Vector2>> centres{
        {WidgetPivot::TopRight, {-200, -150}}, {WidgetPivot::Top, {0, -150}},   {WidgetPivot::TopLeft, {200, -150}},
        {WidgetPivot::Left, {200, 0}},         {WidgetPivot::Center, {0, 0}},   {WidgetPivot::Right, {-200, 0}},
        {WidgetPivot::BottomLeft, {200, 150}}, {WidgetPivot::Bottom, {0, 150}}, {WidgetPivot::BottomRight, {-200, 150}},
    };
    for (const auto& [pivot, centre] : centres) {
        // One board goes through the pivots in turn, so the region must be worked out afresh at
        // each change and keep nothing of the previous one.
        board.SetAlign(pivot);
        EXPECT_EQ(ObjectOf("Board").GetComponent<Kelvo::UIPanel>()->BaseClipRegion,
                  (Kelvo::Vector4{centre.x, centre.y, 400, 300}))
            << ToText(pivot);
    }
}

TEST_F(GUIControlViewTest, APanelsColliderBindingSwitchesItsButtonsByItsPathAndConverter) {
    StartGUI(R"(<GUIPanel><GUIPanel Id="Plain" ColliderBinding="{Binding IsSaving}"><GUIButton Id="A" Size="50,50"/>
        </GUIPanel><GUIPanel Id="Inverted" ColliderBinding="{Binding IsSaving, Converter=Invert}">
            <GUIButton Id="B" Size="50,50"/></GUIPanel>
        <GUIPanel Id="Other" ColliderBinding="{Binding IsSaving, Converter=ToBoolean}"><GUIButton Id="C" Size="50,50"/>
        </GUIPanel><GUIPanel Id="Loose" ColliderBinding="IsSaving"><GUIButton Id="D" Size="50,50"/></GUIPanel>
        </GUIPanel>)");
    Testing::SceneTest::RunFrames();
    struct Case {
        const char* Button;
        bool WhileSaving;
        bool Otherwise;
    };
    // Buttons A and C follow the flag and B is its opposite. D stays enabled in both states,
    // because its panel's attribute lacks the braces of a binding.
    const std::vector<Case> cases{{"A", true, false}, {"B", false, true}, {"C", true, false}, {"D", true, true}};
    for (const bool isSaving : {true, false}) {
        GetEngine().SetIsSaving(isSaving);
        // Gives the bindings a frame to pass the new flag on to the colliders before they are
        // read.
        Testing::SceneTest::RunFrames();
        for (const Case& expected : cases) {
            EXPECT_EQ(ObjectOf(expected.Button).GetComponent<Kelvo::BoxCollider>()->IsEnabled(),
                      isSaving ? expected.WhileSaving : expected.Otherwise)
                << expected.Button << (isSaving ? " while saving" : " otherwise");
        }
    }
    EXPECT_FALSE(ObjectOf("Loose").GetComponent<Helpers::Ploma::WexaColliderBinding>());
}

TEST_F(GUIControlViewTest, ARelativeImageShowsTheWindowOfItsMagnification) {
    StartGUI(R"(<GUIPanel><GUIRelativeImage Id="Zoom" Size="100,100" Magnification="4" TexturePosition="0.25,0.5"/>
        </GUIPanel>)",
             PicturesAsset);
    // The pictures are loaded before the image source names one of them.
    LoadPictures();
    Find<ViewModels::GUIBase>("Zoom").SetImageSource("Flask");
    auto& texture = ObjectOf("Zoom").GetTransform().FindDescendant("_background")->GetGameObject();
    ASSERT_TRUE(texture.GetComponent<Kelvo::UITexture>());
    // Magnification 4 shows 1/4 of the picture in each direction, and TexturePosition is the
    // corner where that window starts: u runs from 0.25 to 0.5 and v from 0.5 to 0.75.
    EXPECT_EQ(texture.GetComponent<Kelvo::UITexture>()->GetUvRect(), (Kelvo::Rect{0.25f, 0.5f, 0.25f, 0.25f}));
}

} // namespace

} // namespace Zemra::Zarar::Views::GUI
