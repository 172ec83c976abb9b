/*
 * Drives buttons, checkboxes, drop-down lists, sliders and a scroll bar through small pieces of
 * markup. A test starts its markup, acts by a click, a selection or a change of a bound value, and
 * then reads the other side: the model after the control moved, or the control after the model
 * did. Refusals are checked by part of their message. Drop-down lists bind to the parts of an
 * element, so their fixture starts a whole scene with a pump and attaches its screen before the
 * list is used, while the other controls need GUI markup alone.
 */
#include "viewmodels/gui/GUIFixture.h"

#include "viewmodels/gui/controls/GUICheckbox.h"
#include "viewmodels/gui/controls/GUIDropDownList.h"
#include "viewmodels/gui/controls/GUIScrollBar.h"
#include "viewmodels/gui/controls/GUISlider.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/screens/Screen.h"
#include "viewmodels/scene/states/StateCollections.h"

namespace Zemra::Zarar::ViewModels::GUI {

using ButtonTest = GUIFixture;

TEST_F(ButtonTest, AClickIsCountedRaisedAndRunsItsCommand) {
    StartGUI(R"(<GUIPopup Id="Popup" DataContext="Popup">
        <GUIButton Id="Close" Command="ClosePopupCommand"/><GUIButton Id="Broken" Command="Id"/>
        <GUIButton Id="CloseOther" Command="{Binding PopupManager.ClosePopupCommand, ElementId=Engine}"
                   CommandParameter="{Binding Id, ElementId=Other}"/></GUIPopup><GUIPopup Id="Other"/>)");
    std::vector<bool> wasOpenAtClick;
    for (const char* id : {"Close", "Broken"}) {
        Find<GUIButton>(id).Click += {Owner(), [&] { wasOpenAtClick.push_back(IsVisible("Popup")); }};
    }
    // The command cannot be invoked, and the click is refused with an error that the test catches;
    // the popup stays open for the clicks that follow.
    EXPECT_THAT(FailureOf([&] { Click("Broken"); }), HasSubstr("Failed to invoke method \"Id\"."));
    Click("CloseOther");
    Click("Close");
    EXPECT_FALSE(IsVisible("Popup") || IsVisible("Other"));
    // One entry for two handlers: the refused click on "Broken" never reached its handler, and the
    // handler of "Close" ran while the popup was still open, although the same click closes it.
    EXPECT_THAT(wasOpenAtClick, ElementsAre(true));
    // The refused click counts as well, so the three clicks give 3.
    EXPECT_EQ(GetEngine().GetElementClicks(), 3);
}

/// A button whose command is the bare "ReadMore" counts its click as one on theory, and any other button as one on an
/// element. No data context offers a command under that bare name (a task's is "ReadMoreCommand"), so such a click is
/// counted and then refused.
TEST_F(ButtonTest, ABareReadMoreClickCountsAsTheoryAndOthersAsElements) {
    StartGUI(R"(<GUIPanel Id="Panel" DataContext="{Binding ElementId=Read}"><GUIButton Id="Theory" Command="ReadMore"/>
        <GUIButton Id="Plain"/></GUIPanel>)",
             R"(<Quests><Quest Id="Quest"><Missions><Mission Id="Mission"><Tasks><Task Id="Read"/></Tasks></Mission>
        </Missions></Quest></Quests>)");
    EXPECT_THAT(FailureOf([&] { Click("Theory"); }), HasSubstr("Failed to invoke method \"ReadMore\"."));
    EXPECT_EQ(GetEngine().GetTheoryClicks(), 1);
    EXPECT_EQ(GetEngine().GetElementClicks(), 0);
    Click("Plain");
    EXPECT_EQ(GetEngine().GetTheoryClicks(), 1);
    EXPECT_EQ(GetEngine().GetElementClicks(), 1);
}

// The colour that a button reports can differ from the one it stores. For this one id GetColor
// gives a fixed colour, while the save still holds the written red, with the alpha of 255 filled
// in. Any change that saves what GetColor returns would overwrite the author's colour.
TEST_F(ButtonTest, TheTabletsAnswerButtonsReadAFixedColourAndKeepTheStoredOne) {
    StartGUI(R"(<GUIPanel><GUIButton Id="GUI_KivtabScreen_New_NextConvoA1" Normal="255,0,0"/>
        <GUIButton Id="Other" Normal="0,255,0" TextColor="0,0,0,255"/></GUIPanel>)");
    auto& answer = Find<GUIButton>("GUI_KivtabScreen_New_NextConvoA1");
    EXPECT_EQ(answer.GetColor(), (Model::Color{0.94f, 0.96f, 0.97f, 1}));
    EXPECT_THAT(Save(), HasSubstr(R"(Normal="255,0,0,255")"));
    EXPECT_EQ(Find<GUIButton>("Other").GetColor(), Model::Color::Green());
    // Text colour is optional: a button without the attribute has none, whereas a written opaque
    // black counts as one.
    EXPECT_FALSE(answer.HasTextColor());
    EXPECT_TRUE(Find<GUIButton>("Other").HasTextColor());
}

/// The author learns which colour text is wrong, quoted as it was written, and why.
TEST_F(ButtonTest, AColourThatCannotBeReadIsQuotedAsWritten) {
    // Two kinds of error: three parts of which one is not a whole number from 0 to 255, and a
    // wrong number of parts, here two or five. The first row holds the longest message; the others
    // match only its beginning, which quotes the text.
    const struct {
        const char* Written;
        const char* Message;
    } cases[] = {
        {"Rot,0,0", "Could not parse the Color with value 'Rot,0,0'. Please make sure the color is provided in RGB "
                    "format, range 0 - 255."},
        {"256,0,0", "Could not parse the Color with value '256,0,0'."},
        {"1.5,0,0", "Could not parse the Color with value '1.5,0,0'."},
        {"1,2", "Could not parse color from string '1,2'"},
        {"1,2,3,4,5", "Could not parse color from string '1,2,3,4,5'"},
    };
    for (const auto& row : cases) {
        EXPECT_THAT(FailureOfGUI(Format(R"(<GUIPanel><GUIButton Id="B" Normal="{0}"/></GUIPanel>)", row.Written)),
                    HasSubstr(row.Message));
    }
}

TEST_F(ButtonTest, ARadioGroupAlwaysKeepsOneCheck) {
    StartGUI(R"(<GUIPanel><GUICheckbox Id="A" IsRadio="true" RadioGroup="G" IsChecked="true"/>
        <GUICheckbox Id="B" IsRadio="true" RadioGroup="G" IsChecked="true"/>
        <GUICheckbox Id="C" IsRadio="true" RadioGroup="H" IsChecked="true"/><GUICheckbox Id="D"/></GUIPanel>)");
    // The clicks build on one another, so their order matters. A and B share group G and are both
    // written as checked; clicking A leaves A alone in it, and clicking B moves the check to B. C
    // stays checked throughout, being in group H, and D, which is no radio button, goes on and
    // then off.
    const std::pair<const char*, const char*> clicks[] = {{"A", "AC"}, {"B", "BC"}, {"D", "BCD"}, {"D", "BC"}};
    for (const auto& [clicked, expected] : clicks) {
        Click(clicked);
        std::string checked;
        for (const char* id : {"A", "B", "C", "D"}) {
            checked += Find<GUICheckbox>(id).IsChecked() ? id : "";
        }
        EXPECT_EQ(checked, expected);
    }
    EXPECT_THAT(FailureOf([&] { Find<GUICheckbox>("D").SetCheckImageSource("ImageURL"); }),
                HasSubstr("cannot load from url"));
}

class DropDownListTest : public GUIFixture {
protected:
    /// A list on the screen of a pump that has a speed and two modes.
    GUIDropDownList& StartList(const std::string& attributes) {
        StartScene(R"(<Element Id="Pump"><Screens><Screen Id="Display" GUIScreenItem="Home"/></Screens>
            <Parameters><Parameter Id="Speed" Value="1"/></Parameters>
            <StateGroups><StateGroup Id="Mode"><States><State Id="Off" Title="Resting"/><State Id="On" Title="Pumping"/></States></StateGroup></StateGroups></Element>)",
                   R"(<GUIScreenItems><GUIScreen Id="Home"><GUIDropDownList Id="List" )" + attributes +
                       "/></GUIScreen></GUIScreenItems>");
        // The list is reached through the pump's screen, so that a target such as {Binding
        // Parameters.Speed}, which names no element, is read from the pump.
        Screen& screen = *Find<Element>("Pump").GetUIScreens().at(0);
        screen.GetGUIScreen()->AttachToScreen(screen);
        return *screen.GetGUIScreen()->FindChildrenRecursively<GUIDropDownList>().at(0);
    }

    StateGroup& GetMode() const { return Read("Pump", "StateGroups.Mode").As<StateGroup&>(); }
};

TEST_F(DropDownListTest, FixedItemsAreShownWithTheirMarkupConverted) {
    // An item whose markup cannot be read is offered as it is written.
    Testing::ExpectLogged("MarkupHelper could not prepare text for display: [Salt & pepper]");
    auto& list = StartList(R"(Items="a;; b;H&lt;sub>2&lt;/sub>;Salt &amp; pepper;")");
    // The text is split at semicolons after the XML entities are decoded, so the one in "&lt;"
    // separates nothing. Empty items are dropped, those from ";;" and from the last semicolon, but
    // the space in " b" is kept.
    EXPECT_THAT(list.GetItemTitles().GetValues(), ElementsAre("a", " b", "H[sub]2[/sub]", "Salt & pepper"));
    // An item is selected by its text as written, not by the converted text that is shown.
    list.SetSelectedItem("H<sub>2</sub>");
    EXPECT_EQ(list.GetText(), "H[sub]2[/sub]");
}

TEST_F(DropDownListTest, AParameterAndTheListFollowEachOtherWhileItIsShown) {
    // An item is a title and a number joined by "=", and a bare "3" is both at once.
    auto& list = StartList(R"(Target="{Binding Parameters.Speed}" Items="Low=0.5;High=2;3")");
    auto& speed = Read("Pump", "Parameters.Speed").As<Parameter&>();
    list.SetSelectedItem("3");
    EXPECT_EQ(speed.GetValue(), 3);
    speed.SetValue(2);
    EXPECT_EQ(list.GetText(), "High");
    // No item stands for 7, so the selection is cleared, and clearing it must not write back to
    // the parameter.
    speed.SetValue(7);
    EXPECT_EQ(list.GetSelectedItem(), std::nullopt);
    EXPECT_EQ(speed.GetValue(), 7);
    list.Hide();
    // This is the number of "Low", yet a hidden list no longer follows the parameter and its
    // selection stays empty.
    speed.SetValue(0.5);
    EXPECT_EQ(list.GetSelectedItem(), std::nullopt);

    // Two equals signs in one item are refused. StartList starts another scene here, so this comes
    // after the last use of `list` and `speed`.
    EXPECT_THAT(FailureOf([&] { StartList(R"(Target="{Binding Parameters.Speed}" Items="a=1=2")"); }),
                HasSubstr("the Items has to follow format"));
}

TEST_F(DropDownListTest, AStateGroupFollowsTheListAndIgnoresWhatItDoesNotKnow) {
    // Without Items, the list offers the titles of the states.
    auto& list = StartList(R"(Target="{Binding StateGroups.Mode}")");
    list.SetSelectedItem("Pumping");
    EXPECT_EQ(GetMode().GetStates()->GetSelectedIndex(), 1);
    // Neither an unknown title nor an empty selection changes the group, which stays at "On".
    list.SetSelectedItem("Flying");
    list.SetSelectedItem(std::nullopt);
    EXPECT_EQ(GetMode().GetCurrentStateId(), "On");
    GetMode().ToggleCurrentState();
    EXPECT_EQ(list.GetSelectedItem(), "Resting");
}

TEST_F(DropDownListTest, ACollectionSharesItsSelectionWithTheList) {
    auto& list = StartList(R"(Target="{Binding StateGroups.Mode.States}")");
    const auto states = GetMode().GetStates();
    list.SetSelectedItem("Pumping");
    EXPECT_EQ(states->GetSelectedIndex(), 1);
    states->SelectItem(0);
    EXPECT_EQ(list.GetSelectedItem(), "Resting");
    // An index of -1 means that nothing is selected, and the list shows this as no value.
    states->SelectItem(-1);
    EXPECT_EQ(list.GetSelectedItem(), std::nullopt);
}

class SliderTest : public GUIFixture {
protected:
    GUISlider& StartSlider(const std::string& attributes) {
        StartGUI(
            R"(<GUIPanel Id="Panel"><GUISlider Id="Slider" Value="{Binding Lookup.Heat.Value}" )" + attributes +
                R"(><Foreground Depth="3"/><Thumb Id="Thumb"/></GUISlider></GUIPanel><GUIPanel Id="Switch" IsVisible="false"/>)",
            R"(<Attributes><Attribute Id="Heat" Value="25"/></Attributes>)");
        return Find<GUISlider>("Slider");
    }
};

TEST_F(SliderTest, ThePositionAndTheBoundNumberFollowEachOther) {
    GUISlider& slider = StartSlider("");
    EXPECT_EQ(slider.GetSliderValue(), 0.25f);
    // The thumb lies one above the foreground, whose depth is written as 3.
    EXPECT_EQ(slider.GetThumb()->GetDepth(), 4);
    slider.UpdateSliderValue(0.5f);
    EXPECT_EQ(ValueOf("Heat"), 50);
    Find<Attribute>("Heat").SetValue(75);
    EXPECT_EQ(slider.GetSliderValue(), 0.75f);
    // Two changes, one from each side, leave exactly one notification.
    EXPECT_THAT(Notifications, ElementsAre("SliderValueChanged"));
}

TEST_F(SliderTest, NumbersBetweenAndBeyondTheStopsHaveAPosition) {
    GUISlider& slider = StartSlider(R"(ActualValueArray="0,10,50,100")");
    // The stops are spread evenly over the track whatever their numbers: 0, 10, 50 and 100 lie at
    // 0, 1/3, 2/3 and 1. Between stops the position is interpolated: 30 is halfway from 10 to 50,
    // so (1 + 0.5) / 3 = 0.5. Numbers beyond the ends are held at 0 or 1, but the attribute keeps
    // its own number.
    for (const auto& [number, position] : {std::pair{30, 0.5f}, {50, 2.0f / 3}, {-1, 0.0f}, {101, 1.0f}}) {
        Find<Attribute>("Heat").SetValue(number);
        EXPECT_FLOAT_EQ(slider.GetSliderValue(), position);
        EXPECT_EQ(ValueOf("Heat"), number);
    }
    // The way back is not interpolated: 0.5 is 1.5 intervals along and writes the lower stop, 10,
    // not 30. Positions outside 0 to 1 write the end stops.
    for (const auto& [position, number] : {std::pair{0.5f, 10}, {9.0f, 100}, {-9.0f, 0}}) {
        slider.UpdateSliderValue(position);
        EXPECT_EQ(ValueOf("Heat"), number);
    }
}

// Since a position between stops writes the lower one, rounding matters: 7/22 has no exact float,
// and a product that fell just short of 7 must still write 7, not 6.
TEST_F(SliderTest, EveryStopWritesItsOwnNumber) {
    GUISlider& slider = StartSlider(R"(ActualValueArray="0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22")");
    for (int stop = 0; stop < 23; ++stop) {
        slider.UpdateSliderValue(static_cast<float>(stop) / 22);
        EXPECT_EQ(ValueOf("Heat"), stop);
    }
}

TEST_F(SliderTest, ABoundLockIsAnnouncedAndSavedAsABinding) {
    StartSlider(R"(IsLocked="{Binding IsVisible, ElementId=Switch}")");
    Find<GUIPanel>("Switch").SetIsVisible(true);
    EXPECT_THAT(Notifications, ElementsAre("SliderLocked"));
    // The lock has to survive as a binding, not as the value it had: if "true" alone were saved,
    // hiding the switch afterwards would not unlock the slider.
    Resume();
    EXPECT_TRUE(Find<GUISlider>("Slider").IsLocked());
    Find<GUIPanel>("Switch").SetIsVisible(false);
    EXPECT_FALSE(Find<GUISlider>("Slider").IsLocked());
}

// The bar names a panel that is declared later in the markup, so the target cannot be looked up
// while the bar itself is being read.
TEST_F(SliderTest, AScrollBarFindsAPanelThatComesAfterIt) {
    StartGUI(
        R"(<GUIPanel><GUIScrollBar Id="Bar" Target="List"><Foreground/></GUIScrollBar><GUIPanel Id="List"/></GUIPanel>)");
    EXPECT_EQ(Find<GUIPanel>("List").GetScrollBar(), &Find<GUIScrollBar>("Bar"));
    EXPECT_TRUE(Find<GUIScrollBar>("Bar").GetForeground()->IsShown());
}

} // namespace Zemra::Zarar::ViewModels::GUI
