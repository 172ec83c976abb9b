/*
 * Drives the widget controls with simulated pointer, wheel and keyboard input and checks what a
 * user would see and what the controls report. Each test builds its control under the shared root,
 * feeds input at positions given from the middle of the screen, runs frames where something must
 * animate, then compares values, positions or recorded events. Two helpers build the larger
 * setups, a scrolling list with its bar and a text input with its label, and the numbers in the
 * tests follow from the sizes chosen there.
 */
#include "platform/input/Input.h"
#include "platform/widgets/controls/Sliders.h"
#include "platform/widgets/controls/Tweeners.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/controls/UIPopupList.h"
#include "platform/widgets/controls/UITooltip.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/events/Dragging.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "platform/widgets/layout/UISwipePager.h"
#include "support/WidgetTest.h"

namespace Kelvo {
namespace {

namespace Pointer = Testing::Pointer;
using testing::ElementsAre;

class Controls : public Testing::WidgetTest {
protected:
    /// Ten buttons of 50 in a window of 200 by 200 in the middle of the screen, with a bar at x 120.
    UIScrollView& MakeList() {
        auto& view = WidgetTools::AddChild<UIScrollView>(*Root, "List");
        view.GetPanel().Clipping = PanelClipping::SoftClip;
        view.GetPanel().BaseClipRegion = {0, 0, 200, 200};
        for (int row = 0; row < 10; ++row) {
            // Row centres run down from 75 in steps of 50, so rows 0 to 3 (75, 25, -25, -75) fill
            // the window from 100 to -100 and row 4 at -125 starts just below it. The ten rows are
            // 500 high, which leaves 300 to scroll.
            GameObject& object = AddHitArea(view.GetGameObject(), {0, 75 - 50 * static_cast<float>(row)}, 200, 50);
            object.AddComponent<UIDragScrollView>();
            object.AddComponent<UIButton>().Clicked += {Testing::Owner(), [this, row] { ClickedRows.push_back(row); }};
        }
        auto& bar = AddHitArea(*Root, {120, 0}, 20, 200).AddComponent<UIScrollBar>();
        bar.Foreground = Add(bar.GetGameObject(), {}, 20, 200);
        bar.FillDirection = BarDirection::TopToBottom;
        view.SetVerticalScrollBar(bar);
        RunFrames(2);
        return view;
    }

    UIInput& MakeInput(TextOverflow overflow) {
        auto& input = AddHitArea(*Root, {}, 200, 30).AddComponent<UIInput>();
        auto& label = Add<UILabel>(input.GetGameObject(), {-100, 10}, 200, 20);
        label.SetPivot(Pivot::TopLeft);
        label.SetOverflow(overflow);
        input.SetLabel(label);
        return input;
    }

    // Rows in the order their buttons reported a click; a row that was clipped or dragged must
    // leave no entry.
    std::vector<int> ClickedRows;
};

TEST_F(Controls, AButtonTintsItsTargetAndClicksOnlyWhileEnabled) {
    GameObject& object = AddHitArea(*Root, {}, 100, 40);
    UIWidget& face = Add(object, {}, 100, 40);
    auto& button = object.AddComponent<UIButton>();
    button.TweenTarget = face.GetGameObject();
    button.HoverColor = Color::Red;
    int clicks = 0;
    button.Clicked += {Testing::Owner(), [&] { ++clicks; }};
    // The pointer arrives before StateChanged is subscribed to, so the first change to Hover is
    // not among the recorded states.
    Pointer::MoveTo(OnScreen({}));
    std::vector<ButtonState> states;
    button.StateChanged += {Testing::Owner(), [&](ButtonState state) { states.push_back(state); }};

    Pointer::Click(OnScreen({}));
    RunSeconds(0.3);
    EXPECT_EQ(face.GetColor(), Color::Red);
    EXPECT_THAT(states, ElementsAre(ButtonState::Pressed, ButtonState::Hover));

    button.SetInteractable(false);
    // Switches the hover tween on again after the button was disabled, to check that it does not
    // paint over DisabledColor.
    face.GetComponent<TweenColor>()->SetEnabled(true);
    Pointer::Click(OnScreen({}));
    EXPECT_EQ(face.GetColor(), button.DisabledColor) << "a finished tween does not bring its colour back";
    EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, AButtonMayBeDestroyedByItsOwnClick) {
    GameObject& object = AddHitArea(*Root, {}, 100, 40);
    const Weak<GameObject> weak = object;
    // The handler destroys the button's object while the button is still delivering the click, so
    // the button must not touch itself afterwards. The second click lands on the same spot and
    // must find nothing to call.
    object.AddComponent<UIButton>().Clicked += {Testing::Owner(), [&] { weak->DestroyImmediate(); }};
    Pointer::Click(OnScreen({}));
    Pointer::Click(OnScreen({}));
    EXPECT_FALSE(weak);
}

TEST_F(Controls, ASliderFollowsThePointerInStepsAndReportsAtOnce) {
    auto& slider = AddHitArea(*Root, {}, 200, 20).AddComponent<UISlider>();
    slider.Foreground = Add(slider.GetGameObject(), {}, 200, 10);
    slider.Thumb = AddHitArea(slider.GetGameObject(), {}, 20, 40).GetTransform();
    // Five steps allow the values 0, 0.25, 0.5, 0.75 and 1, so the 0.01 set below is rounded to 0
    // and reported as such.
    slider.NumberOfSteps = 5;
    std::vector<float> values;
    slider.Changed += {Testing::Owner(), [&] { values.push_back(slider.GetValue()); }};
    slider.SetValue(0.01f);
    EXPECT_THAT(values, ElementsAre(0));

    // At value 0 the thumb is centred on x -100. A press at y 15 misses the slider, which reaches
    // only to 10, and catches the thumb, which reaches to 20. Ending at x 10 gives 110 / 200 =
    // 0.55, rounded to 0.5, and the drag goes on though y 90 is off the control.
    Pointer::Drag(OnScreen({-100, 15}), OnScreen({10, 90}));
    EXPECT_THAT(values, ElementsAre(0, 0.25f, 0.5f));
    EXPECT_EQ(slider.Foreground->GetDrawRect(), (Rect{-100, -5, 100, 10}));

    slider.FillDirection = BarDirection::RightToLeft;
    // Filled from the right, x 50 is 50 of 200 along the bar, hence 0.25.
    Pointer::Click(OnScreen({50, 0}));
    EXPECT_EQ(slider.GetValue(), 0.25f);
    EXPECT_THAT(slider.Thumb->GetLocalPosition(), Testing::IsNear({50, 0, 0}));

    slider.IsLocked = true;
    Pointer::Click(OnScreen({-90, 0}));
    EXPECT_EQ(slider.GetValue(), 0.25f);
}

TEST_F(Controls, AButtonScrolledOutOfTheClipDoesNotClick) {
    UIScrollView& view = MakeList();
    Pointer::Click(OnScreen({0, 75}));
    Pointer::Click(OnScreen({0, -125}));
    // Drags the list up by 100 of its 300, so the bar stands at a third. Row 0 is now at 175,
    // above the window, and row 2 has come to 75, where row 0 was.
    Pointer::Drag(OnScreen({0, -75}), OnScreen({0, 25}));
    EXPECT_NEAR(view.GetVerticalScrollBar()->GetValue(), 1 / 3.0f, 0.01f);
    Pointer::Click(OnScreen({0, 175}));
    Pointer::Click(OnScreen({0, 75}));
    EXPECT_THAT(ClickedRows, ElementsAre(0, 2));
}

TEST_F(Controls, WheelAndBarScrollAsFarAsTheContentGoes) {
    UIScrollView& view = MakeList();
    const auto scrolled = [&] { return view.GetTransform().GetLocalPosition().y; };
    Pointer::MoveTo(OnScreen({}));
    InputFeed::Scroll({0, -1});
    RunSeconds(1);
    EXPECT_NEAR(scrolled(), 49, 0.1f);

    // Pulls the bar far past its lower end at -100; the list must stop at 300, the content's 500
    // less the window's 200. The clip offset runs the opposite way, which keeps the window in
    // place while the list moves.
    Pointer::Drag(OnScreen({120, 50}), OnScreen({120, -300}));
    EXPECT_NEAR(scrolled(), 300, 0.1f);
    EXPECT_NEAR(view.GetPanel().ClipOffset.y, -300, 0.1f);

    int fades = 0;
    view.VerticalScrollBarAlphaChanged += {Testing::Owner(), [&] { ++fades; }};
    // The loop ends only because each row leaves its parent at once and the next one moves to
    // index 3. Three rows of 50 fit in the window of 200, so the list returns to its start and the
    // bar fades out.
    while (view.GetTransform().GetChildCount() > 3) {
        view.GetTransform().GetChild(3).GetGameObject().DestroyImmediate();
    }
    RunSeconds(1);
    EXPECT_NEAR(scrolled(), 0, 0.1f);
    EXPECT_EQ(view.GetVerticalScrollBar()->GetAlpha(), 0);
    EXPECT_GT(fades, 1);
}

TEST_F(Controls, AFlungListGlidesOn) {
    UIScrollView& view = MakeList();
    Pointer::MoveTo(OnScreen({0, -60}));
    InputFeed::SetMouseButton(0, true);
    // The held pointer travels 60 in all, so a list that has moved more than 100 a second later
    // kept going after the release.
    for (const float y : {-60.0f, -40.0f, -20.0f, 0.0f}) {
        Pointer::MoveTo(OnScreen({0, y}));
    }
    InputFeed::SetMouseButton(0, false);
    RunSeconds(1);
    EXPECT_GT(view.GetTransform().GetLocalPosition().y, 100);
}

TEST_F(Controls, ADropDownOpensBelowScrollsAndClosesOnAChoiceOrAClickElsewhere) {
    auto& list = AddHitArea(*Root, {}, 120, 30).AddComponent<UIPopupList>();
    list.Items = {"Water", "Ethanol", "Acetone", "Hexane"};
    list.MaxVisibleItems = 2;
    list.Caption = Add<UILabel>(list.GetGameObject(), {}, 100, 20);
    // The list's lower edge is at -15, so this point, 36 below it, lies on the second visible row
    // whatever item is scrolled there.
    const Vector2 secondRow = OnScreen({0, -15 - 36});

    Pointer::Click(OnScreen({}));
    Pointer::Click(secondRow);
    EXPECT_EQ(list.Caption->GetText(), "Ethanol");
    EXPECT_FALSE(list.IsOpen());

    Pointer::Click(OnScreen({}));
    // Scrolls the two-row window to its end by dragging near the right edge, which brings Hexane,
    // the last of four items, to the second row.
    Pointer::Drag(OnScreen({56, -35}), OnScreen({56, -100}));
    Pointer::Click(secondRow);
    EXPECT_EQ(list.GetValue(), "Hexane");

    Pointer::Click(OnScreen({}));
    ASSERT_TRUE(list.IsOpen());
    // At 60 below the list this is past both visible rows: the click closes the list and leaves
    // the value alone.
    Pointer::Click(OnScreen({0, -15 - 60}));
    EXPECT_FALSE(list.IsOpen());
    EXPECT_EQ(list.GetValue(), "Hexane");
}

TEST_F(Controls, AnInputTakesTheKeyboardOnlyWhileSelected) {
    UIInput& input = MakeInput(TextOverflow::ResizeFreely);
    input.CharacterLimit = 6;
    int submits = 0;
    input.Submitted += {Testing::Owner(), [&] { ++submits; }};
    Pointer::Type("lost");
    Pointer::Click(OnScreen({}));
    // Five characters go in, the arrow steps back over 水 and Backspace takes é, which leaves four.
    // Of "xyz" only x and y fit the limit of 6, which counts characters and not bytes.
    Pointer::Type("[b]é水");
    Pointer::PressKey(KeyCode::LeftArrow);
    Pointer::PressKey(KeyCode::Backspace);
    Pointer::Type("xyz");
    EXPECT_EQ(input.GetValue(), "[b]xy水");
    EXPECT_EQ(input.GetLabel()->GetLayout().GetCharacters().size(), 6u) << "typed text is not markup";

    // Selects the whole text, so that "pw" replaces it instead of meeting a full input. Return
    // then submits and gives up the keyboard, so the last "lost" goes nowhere.
    Pointer::Drag(OnScreen({-99, 0}), OnScreen({90, 0}));
    input.SetPassword(true);
    Pointer::Type("pw");
    Pointer::PressKey(KeyCode::Return);
    Pointer::Type("lost");
    EXPECT_EQ(input.GetValue(), "pw");
    EXPECT_EQ(input.GetLabel()->GetText(), "••");
    EXPECT_EQ(submits, 1);
}

TEST_F(Controls, AnInputKeepsItsCaretInView) {
    UIInput& input = MakeInput(TextOverflow::ResizeHeight);
    input.OnReturnKey = ReturnKeyAction::NewLine;
    Vector3 caret;
    input.CaretMoved += {Testing::Owner(), [&](const std::array<Vector3, 4>& corners) { caret = corners[0]; }};
    Pointer::Click(OnScreen({}));
    Pointer::Type("a");
    Pointer::PressKey(KeyCode::Return);
    EXPECT_THAT(caret, Testing::IsNear({0, -32, 0}));
    Pointer::PressKey(KeyCode::UpArrow);
    EXPECT_EQ(input.GetCursorPosition(), 0);

    input.GetLabel()->SetMaxLineCount(1);
    // The text is far wider than the label's 200 and may not wrap, so the label must show its
    // tail, with the caret near the right edge.
    input.SetValue(std::string(50, 'm') + "end");
    EXPECT_THAT(input.GetLabel()->GetText(), testing::EndsWith("end"));
    EXPECT_NEAR(caret.x, 192, 8);
}

TEST_F(Controls, ATooltipStaysOnScreenAndLeavesWithThePointer) {
    auto& tooltip = WidgetTools::AddChild<UITooltip>(*Root, "Tooltip");
    tooltip.TextLabel = Add<UILabel>(tooltip.GetGameObject(), {}, 200, 20);
    GameObject& target = AddHitArea(*Root, {600, 0}, 40, 40);
    Pointer::MoveTo(OnScreen({600, 0}));
    UITooltip::Show("Pipette", target.GetTransform());
    RunSeconds(0.2);
    EXPECT_EQ(tooltip.GetComponent<UIPanel>()->GetAlpha(), 1);
    // Centred on the pointer at x 600 the tooltip would run off the screen, so it is moved left to
    // 540.
    EXPECT_THAT(tooltip.GetTransform().GetLocalPosition(), Testing::IsNear({540, -36, 0}, 0.1f));

    Pointer::MoveTo(OnScreen({}));
    RunSeconds(0.2);
    EXPECT_EQ(tooltip.GetComponent<UIPanel>()->GetAlpha(), 0);
}

TEST_F(Controls, ASwipeTurnsOnePageAndAShortOneTurnsBack) {
    auto& pager = AddHitArea(*Root, {}, 800, 400).AddComponent<UISwipePager>();
    pager.Content = GameObject::Create("Pages", pager.GetTransform()).GetTransform();
    Add(pager.Content->GetGameObject(), {}, 800, 400);
    const UIWidget& second = Add(pager.Content->GetGameObject(), {}, 800, 400);
    std::vector<int> pages;
    pager.PageChangeFinished += {Testing::Owner(), [&](int page) { pages.push_back(page); }};

    // The swipe of 50 is too short and settles back on page 0, the first of 300 turns to page 1,
    // and the second finds no further page and reports 1 again. The second of frames after each
    // lets the movement end before the next swipe.
    for (const float length : {50.0f, 300.0f, 300.0f}) {
        Pointer::Drag(OnScreen({}), OnScreen({-length, 0}));
        RunSeconds(1);
    }
    EXPECT_THAT(pages, ElementsAre(0, 1, 1));
    EXPECT_THAT(second.GetTransform().GetPosition(), Testing::IsNear({}));
}

} // namespace
} // namespace Kelvo
