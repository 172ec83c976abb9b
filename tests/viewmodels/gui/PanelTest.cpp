/*
 * Starts small simulations from XML documents and checks how their panels, labels, tables, pages
 * and popups lay out, bind, show, hide and resume. A test hands markup to the fixture, which
 * builds an engine from it; the widgets are then looked up by id, driven through their methods or
 * a simulated click, and read back. Settings text and expected log lines are given before the
 * start, since the start already uses them. Static state, such as the platform flag and the
 * default localization, outlives a test, so the tests that change it put it back. References to
 * widgets belong to the running engine, so they are looked up afresh after a resume.
 */
#include "viewmodels/gui/GUIFixture.h"

#include "engine/managers/PopupManager.h"
#include "foundation/environment/KelvoHelper.h"
#include "localization/LocalizationHelper.h"
#include "model/gui/GUIPanelModels.h"
#include "model/media/MediaModels.h"
#include "platform/widgets/core/UIRoot.h"
#include "support/LoopbackServer.h"
#include "viewmodels/gui/controls/GUIInput.h"
#include "viewmodels/gui/controls/GUIViewport.h"
#include "viewmodels/gui/panels/GUICollection.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "viewmodels/gui/popups/GUIHelpPanel.h"
#include "viewmodels/gui/popups/GUIImageViewer.h"
#include "viewmodels/gui/widgets/GUIMarkdown.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/library/Wiki.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/screens/GUIMessageDialog.h"
#include "viewmodels/scene/screens/Screen.h"

namespace Zemra::Zarar::ViewModels::GUI {

using WidgetTest = GUIFixture;

// Percentages resolve against the parent, and for the outer panel against the screen. On 800 by
// 600, Top is 400 wide, and its right edge at 100% puts its left edge at 800 - 400 = 400. Share is
// then 400 / 2 + 10 = 210 by 300 / 4 - 5 = 70.
TEST_F(WidgetTest, SizesAndPositionsFollowPivotParentAndScreen) {
    StartGUI(R"(<GUIPanel Id="Top" Size="50%,300" Position="100%,0" Pivot="TopRight">
        <GUIImage Id="Share" Size="50%+10,25%-5"/>
        <GUIImage Id="Centred" Size="100,50" Pivot="Center" Align="BottomRight"/>
        <GUIImage Id="Corner" Size="100,50" Position="10,20" Pivot="BottomRight"/></GUIPanel>)");
    EXPECT_EQ(Find<GUIWidget>("Share").GetSize(), (Vector2{210, 70}));
    // The position is an offset from the aligned corner, moved back by the pivot: half of 100 by
    // 50 for Center gives (-50, -25), while for BottomRight the whole size comes off the authored
    // (10, 20), giving (-90, -30).
    EXPECT_EQ(Find<GUIWidget>("Centred").GetActualPosition(), (Vector2{-50, -25}));
    EXPECT_EQ(Find<GUIWidget>("Corner").GetActualPosition(), (Vector2{-90, -30}));
    EXPECT_EQ(Find<GUIWidget>("Top").GetActualPosition(), (Vector2{400, 0}));

    // Without the platform the screen is 800 by 600; with it, 1280 by 720.
    Helpers::KelvoHelper::SetIsKelvoAvailable(true);
    // The new size is read here, so the flag must be set before this call. It can be cleared right
    // after, because the layout keeps what it has computed: Top becomes 640 wide, Share 640 / 2 +
    // 10 = 330, and Top starts at 1280 - 640 = 640. The height of 70 stays, since Top's own height
    // is a fixed 300.
    GetEngine().OnScreenSizeUpdate();
    Helpers::KelvoHelper::SetIsKelvoAvailable(false);
    EXPECT_EQ(Find<GUIWidget>("Share").GetSize(), (Vector2{330, 70}));
    EXPECT_EQ(Find<GUIWidget>("Top").GetActualPosition(), (Vector2{640, 0}));
}

TEST_F(WidgetTest, AuthoringMistakesAreNamed) {
    Testing::ExpectLogged("There is an issue with activation of [");
    Testing::ExpectLogged("Engine.Initialize failed with error [GUIDropDownList 'D' error: Target provided is not a "
                          "valid Binding path: 'Plain']");
    Testing::ExpectLogged("FATAL ERROR: The simulation could not be started");
    // Pairs of a faulty widget and a part of the message its start must fail with. Where the
    // widget has an id, most messages repeat it, so that an author can find the place; keep the
    // ids in markup and message in step when changing a case.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<GUIImage Size="1,2,3"/>)", "Could not parse Vector2 from string '1,2,3'"},
        {R"(<GUIImage ViewportId="V"><GUIViewport Id="V"/></GUIImage>)", "Cyclic dependency error"},
        {R"(<GUITable><GUIItemTemplate><GUITable/></GUIItemTemplate></GUITable>)",
         "Recursive GUITables are not supported"},
        {R"(<GUITable Id="T"><GUILabel Id="L" Text="a;b"/></GUITable>)",
         "Label for with Id 'L' GUITable 'T' is not allowed."},
        {R"(<GUICheckbox Id="C" IsRadio="true"/>)", "Checkbox C needs to have RadioGroup."},
        {R"(<GUIDropDownList Id="D"/>)", "DropDownList doesn't have Target and Items specified."},
        {R"(<GUIDropDownList Id="D" Target="Plain"/>)", "Target provided is not a valid Binding path: 'Plain'"},
        {R"(<GUISlider Id="S"><Foreground/></GUISlider>)", "You need to provide a Thumb Image on S"},
        {R"(<GUISlider Id="S" ActualValueArray="1,,2"><Foreground/><Thumb/></GUISlider>)",
         "ActualValueArray in S is not a floating number"},
        {R"(<GUIScrollBar Target="Nothing"/>)", "Cannot find target Panel with Id 'Nothing'"},
    };
    // The start fails for each widget in turn, and the text of the failure is compared by
    // substring, so wording around the expected part may change freely.
    for (const auto& [widget, message] : cases) {
        const std::string failure = FailureOfGUI(Format("<GUIPanel>{0}</GUIPanel>", widget));
        EXPECT_THAT(failure, HasSubstr(message));
    }
    // The tooltip does hold a GUILabel, but TooltipLabelId names the image. The lookup must
    // therefore go by the id and its type together, and not settle for whichever label it finds.
    // It stands apart from the table because it is not wrapped in a panel.
    EXPECT_THAT(
        FailureOfGUI(R"(<GUITooltip2D Id="Tip" TooltipLabelId="I"><GUIImage Id="I"/><GUILabel/></GUITooltip2D>)"),
        HasSubstr("No GUILabel found for 2D Tooltip Tip"));
}

TEST_F(WidgetTest, ALabelFollowsItsBindingAndItsContext) {
    Testing::ExpectLogged("TextSize='51' is too big and takes too much memory.");
    StartGUI(R"(<GUIPanel Id="Panel" DataContext="A"><GUILabel Id="Bound" Text="{Binding Value}"/>
        <GUILabel Id="Plain" Text="one\ntwo" TextSize="51"/></GUIPanel>)",
             R"(<Attributes><Attribute Id="A" Value="1"/><Attribute Id="B" Value="7"/></Attributes>)");
    auto& label = Find<GUILabel>("Bound");
    // The markup is a raw string, so it holds a backslash followed by an n, while the expected
    // text holds a real line break: the label turns the one into the other.
    EXPECT_EQ(Find<GUILabel>("Plain").GetText(), "one\ntwo");
    EXPECT_THAT(Log.Warnings(), Contains(HasSubstr("TextSize='51' is too big")));
    // The size over the limit is warned of but still applied; it is neither clamped nor refused.
    EXPECT_EQ(Find<GUILabel>("Plain").GetFontSize(), 51);
    Find<Attribute>("A").SetValue(2.5);
    EXPECT_EQ(label.GetText(), "2.5");
    // Changing the panel's context must reach the label below it, which has no context of its own.
    // The same label object is read before and after, so the binding is redirected and the label
    // is not rebuilt.
    Find<GUIPanel>("Panel").SetDataContext(Find<Attribute>("B"));
    EXPECT_EQ(label.GetText(), "7");
    // A text set directly replaces the binding: the change of B to 8 that follows must no longer
    // reach the label.
    label.SetInitialText("fixed");
    Find<Attribute>("B").SetValue(8);
    EXPECT_EQ(label.GetText(), "fixed");
}

/// A label whose text a choice gives shows the text chosen in the lab's language, at any depth of the choice and each
/// time it changes, as a label's plain text is shown; a text without a translation shows as the author wrote it. The
/// titration's cue of what to watch, "Watch the flask turn pink.", stayed in English in the German lab.
TEST_F(WidgetTest, ALabelShowsTheTextThatAChoiceGivesInTheLabsLanguage) {
    // The helper is filled by hand with three of the four texts. The one for outcome 2 is left out
    // on purpose, to show that a text without a translation comes through unchanged.
    const auto german = Make<Helpers::LocalizationHelper>("de_DE", false);
    german->SetCommonTranslation("Watch what happens.", "Sieh zu, was geschieht.");
    german->SetCommonTranslation("Watch the flask turn pink.", "Sieh zu, wie der Kolben pink wird.");
    german->SetCommonTranslation("The film has ended.", "Der Film ist zu Ende.");
    StartGUI(R"(<GUIPanel><GUILabel Id="Cue" Text="{ConditionalSelector Condition={Binding Value, ElementId=Outcome, )"
             R"(Converter=EqualsTo, ConverterParameter=1}, True='Watch the flask turn pink.', )"
             R"(False={ConditionalSelector Condition={Binding Value, ElementId=Outcome, Converter=EqualsTo, )"
             R"(ConverterParameter=2}, True='Watch the last points join the curve.', )"
             R"(False={ConditionalSelector Condition={Binding Value, ElementId=Outcome, Converter=EqualsTo, )"
             R"(ConverterParameter=3}, True='The film has ended.', False='Watch what happens.'}}}"/></GUIPanel>)",
             R"(<Attributes><Attribute Id="Outcome" Value="0"/></Attributes>)");
    // Set after the start, so the label was built under the former default. The loop's first
    // value, 1, differs from the initial 0 and makes the label choose its text again, now in
    // German.
    Helpers::LocalizationHelper::SetDefault(german);
    // The outcomes: 1 the flask turns pink, 2 the curve ends, 3 the film ends, 0 anything else.
    const std::pair<double, const char*> shown[] = {
        {1, "Sieh zu, wie der Kolben pink wird."},
        {2, "Watch the last points join the curve."},
        {3, "Der Film ist zu Ende."},
        {0, "Sieh zu, was geschieht."},
        {1, "Sieh zu, wie der Kolben pink wird."},
    };
    // The sequence visits all the branches of the nested choice and ends by going back to 1, which
    // shows that a text is translated again on a later change and not just the first time.
    for (const auto& [outcome, text] : shown) {
        Find<Attribute>("Outcome").SetValue(outcome);
        EXPECT_EQ(Find<GUILabel>("Cue").GetText(), text) << outcome;
    }
    // The default is static and would otherwise hand the German texts to the tests that follow.
    // The checks above do not abort the test, so a mismatch there still lets this line run.
    Helpers::LocalizationHelper::SetDefault(nullptr);
}

/// A label's binding reads from its data context unless it names the engine: one without a context says where it
/// stands, what it binds and the context that it needs, and that context, on the label or a panel above it, makes it
/// show the value.
TEST_F(WidgetTest, ALabelWithoutABindingSourceIsNamedWithItsPlaceAndTheContextThatItLacks) {
    // Gives the engine document a name, which the failure message must repeat together with a line
    // number.
    SettingsAttributes = R"(EngineXML="Engine_Labels.xml")";
    Testing::ExpectLogged("There is an issue with activation of [");
    const std::string attributes = R"(<Attributes><Attribute Id="A" Value="1"/></Attributes>)";
    // The hint depends on the binding. With an ElementId the advice names that element, here A;
    // without one it gives Beaker as an example, although the document has no such element. The
    // first case also shows that naming an ElementId does not by itself supply a source.
    const std::pair<std::string, std::string> cases[] = {
        {R"(<GUILabel Text="{Binding Value, ElementId=A, StringFormat='{0} g'}"/>)",
         R"(: the label's text "{Binding Value, ElementId=A, StringFormat='{0} g'}" binds from the label's )"
         R"(DataContext, which neither it nor an element above it has: give the label, or a panel above it, )"
         R"(DataContext="{Binding ElementId=A}", or bind through ElementId=Engine.)"},
        {R"(<GUILabel Text="{Binding Value}"/>)",
         R"(: the label's text "{Binding Value}" binds from the label's DataContext, which neither it nor an element )"
         R"(above it has: give the label, or a panel above it, a DataContext such as )"
         R"(DataContext="{Binding ElementId=Beaker}", or bind through ElementId=Engine.)"},
    };
    for (const auto& [label, hint] : cases) {
        SCOPED_TRACE(label);
        // The braces inside the label's own text, such as '{0} g', survive because they arrive as
        // an argument: placeholders are replaced in the template alone.
        const std::string failure = FailureOfGUI(Format("<GUIPanel>\n{0}\n</GUIPanel>", label), attributes);
        EXPECT_THAT(failure, HasSubstr("Cannot find binding source!"));
        EXPECT_THAT(failure, testing::ContainsRegex(R"(Engine_Labels\.xml, line [0-9]+: the label's text)"));
        EXPECT_THAT(failure, HasSubstr(hint));
        // Ends the failed simulation before the next case starts its own.
        Stop();
    }
    // The context that the message asks for is enough, on the panel or on the label.
    StartGUI(
        R"(<GUIPanel DataContext="{Binding ElementId=A}"><GUILabel Id="OnPanel" Text="{Binding Value, ElementId=A}"/>
        </GUIPanel><GUIPanel><GUILabel Id="OnLabel" DataContext="{Binding ElementId=A}" Text="{Binding Value}"/></GUIPanel>)",
        attributes);
    EXPECT_EQ(Find<GUILabel>("OnPanel").GetText(), "1");
    EXPECT_EQ(Find<GUILabel>("OnLabel").GetText(), "1");
}

/// Laying out a text costs time with its length: a text beyond the limit, however it reaches a label (written, bound,
/// set later, on a button), is refused with the place, the label and the limit, and the label shows none; a text at
/// the limit is shown.
TEST_F(WidgetTest, ALabelRefusesATextLongerThanItsLimit) {
    // Taken from the label itself, so the test keeps to the boundary if the limit changes:
    // `longest` has exactly that many characters and must be shown, `tooLong` has one more and
    // must be refused.
    const std::size_t most = GUILabel::MostTextLength;
    const std::string longest(most, 'x');
    const std::string tooLong = longest + "y";
    Testing::ExpectLogged(Format("more than the {0} that a label may show", most));
    // The doubled braces around Binding are escapes for Format and reach the document as single
    // ones.
    StartGUI(Format(R"(<GUIPanel Id="Panel" DataContext="A"><GUILabel Id="Written" Text="{0}"/>
        <GUILabel Id="Bound" Text="{{Binding Value}}"/><GUILabel Id="Later"/><GUIButton Id="Button" Text="{0}"/>
        <GUILabel Id="Longest" Text="{1}"/></GUIPanel>)",
                    tooLong, longest),
             R"(<Fields><Field Id="A" Type="string" Value="1"/></Fields>)");
    EXPECT_EQ(Find<GUILabel>("Written").GetText(), "");
    // The button's text is held by a label that is found under the button's own id, so the limit
    // applies there too.
    EXPECT_EQ(Find<GUILabel>("Button").GetText(), "");
    EXPECT_EQ(Find<GUILabel>("Longest").GetText(), longest);
    EXPECT_EQ(Find<GUILabel>("Bound").GetText(), "1");
    // The label showed "1" before this. A refused text must clear it, since keeping the old value
    // would show something that the field no longer holds.
    Find<Field>("A").SetValue(Value(tooLong));
    EXPECT_EQ(Find<GUILabel>("Bound").GetText(), "");
    Find<GUILabel>("Later").SetInitialText(tooLong);
    EXPECT_EQ(Find<GUILabel>("Later").GetText(), "");
    // Both parts must stand in the same log entry, which ties the place to the label.
    EXPECT_THAT(Log.Errors(), Contains(testing::AllOf(HasSubstr("the engine document"), HasSubstr("'Written'"))));
}

TEST_F(WidgetTest, TextOnAScreenInTheLabUsesPreparedFontSizes) {
    StartScene(
        R"(<Element Id="Monitor"><Screens><Screen Id="Display" GUIScreenItem="Home"/></Screens></Element>)",
        R"(<GUIScreenItems><GUIScreen Id="Home"><GUILabel Id="Label" TextSize="25"/></GUIScreen></GUIScreenItems>)");
    // Goes from the element through its screen to the label, the path by which a screen in the
    // scene owns its widgets. `at` makes an absent screen or label fail with an exception instead
    // of reading past the end.
    auto& label =
        *Find<Element>("Monitor").GetUIScreens().at(0)->GetGUIScreen()->FindChildrenRecursively<GUILabel>().at(0);
    // The columns are the size asked for, the font size used and the scale. Font size times scale
    // gives back the request: 33 * (25 / 33) = 25, and 55 * (60 / 55) = 60, so a request may be
    // scaled down or up. Zero keeps a scale of 1, as 0 / 0 would give no number.
    for (const auto& [size, font, scale] : {std::tuple{25, 33, 25.0f / 33}, {60, 55, 60.0f / 55}, {0, 0, 1.0f}}) {
        label.SetTextSize(size);
        EXPECT_EQ(label.GetFontSize(), font);
        EXPECT_EQ(label.GetFontScale(), scale);
    }
}

TEST_F(WidgetTest, AViewportLiesAboveItsImageAndShrinksWithTheZoom) {
    StartGUI(
        R"(<GUIPanel><GUIImage Id="Slide" Size="800,600" Depth="5"><GUIViewport Id="Lens" Depth="3" MaximumZoom="4.5"/></GUIImage></GUIPanel>)");
    auto& lens = Find<GUIViewport>("Lens");
    EXPECT_TRUE(lens.IsShown());
    // One above the image's depth of 5; the authored depth of 3 would put the lens behind the
    // image and does not count.
    EXPECT_EQ(lens.GetDepth(), 6);
    // Resizing the image must resize the lens with it. At the zoom it starts with, the lens
    // measures a quarter of the image both ways: 400 by 200 gives 100 by 50.
    Find<GUIImage>("Slide").SetInitialSize("400,200");
    EXPECT_EQ(lens.GetSize(), (Vector2{100, 50}));
    lens.IncreaseZoom();
    // The authored MaximumZoom, which need not be a whole number.
    EXPECT_EQ(lens.GetZoom(), 4.5);
    lens.SetZoom(1.5);
    lens.DecreaseZoom();
    EXPECT_EQ(lens.GetZoom(), 1);
}

TEST_F(WidgetTest, ImagesOpenFullScreenAndInTheViewer) {
    StartGUI(R"(<GUIPanel><GUIImageViewer Id="Viewer"/><GUIButton Id="Thumb" ImageSource="cell.png"/></GUIPanel>)",
             R"(<Images><Image Id="Cell" Title="A cell" URL="cell.png"/></Images>)");
    auto& viewer = Find<GUIImageViewer>("Viewer");
    EXPECT_FALSE(viewer.IsViewSingleItem());
    viewer.ViewSingleItem("Cell");
    EXPECT_TRUE(viewer.IsViewSingleItem());
    // Compares addresses: the viewer shows the library's own image, not a copy of it.
    EXPECT_EQ(viewer.GetCurrentItem(), &Find<Image>("Cell"));
    EXPECT_EQ(viewer.GetCurrentItemTitle(), "A cell");
    EXPECT_EQ(viewer.GetCurrentItemURL(), "cell.png");
    // Viewing an item counts as a visit to the theory. The two refused calls below must leave the
    // count at 1, so the id has to be checked before anything is counted or replaced.
    EXPECT_EQ(GetEngine().GetTheoryClicks(), 1);
    EXPECT_THAT(FailureOf([&] { viewer.ViewSingleItem("None"); }), HasSubstr("Lookup doesn't contain key: None"));
    // An id of something that is no image is refused as a wrong cast, and the image shown stays.
    EXPECT_THAT(FailureOf([&] { viewer.ViewSingleItem("Thumb"); }), HasSubstr("InvalidCast"));
    EXPECT_EQ(viewer.GetCurrentItem(), &Find<Image>("Cell"));
    EXPECT_EQ(GetEngine().GetTheoryClicks(), 1);

    // The button names its picture by URL, and the library's image with the same URL is found from
    // it.
    EXPECT_EQ(Find<GUIButton>("Thumb").TryGetImage(), &Find<Image>("Cell"));
    Find<GUIButton>("Thumb").ViewFullScreen();
    EXPECT_THAT(ToText(Read("Engine", "MediaCenter.FullScreenImageURL")), HasSubstr("cell.png"));
    // Closing the viewer also clears the full-screen address, although it was the button that set
    // it.
    viewer.CloseViewSingleItem();
    EXPECT_FALSE(viewer.IsViewSingleItem());
    EXPECT_EQ(ToText(Read("Engine", "MediaCenter.FullScreenImageURL")), "");
}

TEST_F(WidgetTest, ATheoryPageUnlocksSelectsAndShowsItsArticle) {
    StartGUI(R"(<GUIPanel Id="Outer" IsVisible="false"><GUIMarkdown Id="Theory"/></GUIPanel>)");
    // With both flags false the article is put in the widget but the hidden panel around it stays
    // hidden. The second call, with both true, opens that panel and leaves a single selected wiki,
    // so the first call added none that remains.
    auto& page = GUIMarkdown::ShowWikiMarkdown(GetEngine(), "Theory", "acids", false, false);
    EXPECT_FALSE(IsVisible("Outer"));
    GUIMarkdown::ShowWikiMarkdown(GetEngine(), "Theory", "acids-de", true, true);
    EXPECT_TRUE(IsVisible("Outer"));
    // Asserted, because the next line reads the first entry.
    ASSERT_EQ(GetEngine().GetWikis()->GetCount(), 1);
    EXPECT_TRUE(GetEngine().GetWikis()->GetItem(0)->IsSelected());
    EXPECT_THAT(FailureOf([&] { GUIMarkdown::ShowWikiMarkdown(GetEngine(), "None", "a", true, true); }),
                HasSubstr("Cannot find GUIMarkdown with Id 'None'"));

    // The image sits inside a paragraph after plain text, and the links begin after a space, so
    // neither method may expect its element at the very start of the string.
    page.PopulateImages(R"(text <p><img src="a.png" title="A"/></p>)");
    page.PopulateHyperlinks(R"( <Links><Link title="T" url="u"/></Links>)");
    EXPECT_EQ(Read("Theory", "Images.0.Title"), Value("A"));
    EXPECT_EQ(page.GetHyperlinks()->At(0), (Hyperlink{"T", "u"}));
}

using PanelTest = GUIFixture;

TEST_F(PanelTest, TheCollectionShowsPanelsHandsDownTheFontAndKeepsTheDocumentInStep) {
    // Gives the whole GUI element instead of just its content, as the default font is an attribute
    // of that element.
    Start(R"(<GUI DefaultFont="Fonts/Main"><GUIPanel Id="Old"><GUILabel Id="Label"/></GUIPanel><GUIScreen Id="Home"/>
        <GUIMessageDialog Id="Message" IsVisible="false"/></GUI>)");
    GUICollection& gui = *GetEngine().GetGUI();
    EXPECT_TRUE(Find<GUILabel>("Label").IsShown());
    EXPECT_EQ(Find<GUILabel>("Label").GetFontPath(), "Fonts/Main");
    // A panel is shown once the collection is up, but a GUIScreen is not shown merely by being in
    // it.
    EXPECT_FALSE(Find<GUIScreen>("Home").IsShown());
    EXPECT_TRUE(Is<GUIMessageDialog>(gui[2]));

    gui.RefreshAll();
    EXPECT_TRUE(gui[0]->IsPanelViewDirty());
    EXPECT_EQ(Kelvo::UIRoot::GetTextPixelDensity(), 800.0f / 720);

    const auto model = Make<Model::GUI::GUIPanelModel>();
    model->SetId("New");
    // Inserted between Old and Home, so it moves to the front once Old is removed. A panel added
    // while the engine runs must be activated by the insertion itself.
    gui.Insert(1, Make<GUIPanel>(*model, gui.GetGUIRoot()));
    EXPECT_TRUE(gui[1]->IsActive());
    gui.RemoveAt(0);
    // The resume rebuilds the GUI from the save. That New is there and Old is not shows that the
    // insertion and the removal both reached the document. `gui` belongs to the engine before the
    // resume, so the collection is fetched again below.
    Resume();
    EXPECT_EQ(GetEngine().GetGUI()->GetItem(0)->GetId(), "New");
    EXPECT_FALSE(FindOrNull("Old"));
}

TEST_F(PanelTest, AButtonSwitchesBetweenSiblingPanels) {
    // The button's context is the panel to leave and its parameter the sibling to show. Caption is
    // a sibling as well and must stay visible, so the command may not hide everything but its
    // target.
    StartGUI(
        R"(<GUIPanel><GUIPanel Id="One"><GUIButton Id="Go" DataContext="One" Command="ShowOtherPanel" CommandParameter="Two"/></GUIPanel>
        <GUIPanel Id="Two" IsVisible="false"/><GUILabel Id="Caption"/></GUIPanel>)");
    Click("Go");
    EXPECT_FALSE(IsVisible("One"));
    EXPECT_TRUE(IsVisible("Two") && IsVisible("Caption"));
}

TEST_F(PanelTest, AScreenShowsOnePageBesideItsDefaultPages) {
    StartGUI(R"(<GUIScreen Id="Home"><GUIPage Id="Bar" IsDefault="true" IsVisible="false"/>
        <GUIPage Id="Lab"><GUIButton Id="OnPage"/></GUIPage>
        <GUIPage Id="Theory" TrackViewAs="Theory"><GUIPopup Id="Note" IsVisible="false"/></GUIPage>
        <GUIPanel><GUIButton Id="Own"/></GUIPanel></GUIScreen>)");
    const auto visible = [&] { return std::vector{IsVisible("Bar"), IsVisible("Lab"), IsVisible("Theory")}; };
    // Bar is shown despite its IsVisible="false", because it is a default page; of the others, the
    // first one, Lab, is shown.
    EXPECT_THAT(visible(), ElementsAre(true, true, false));
    // Opening a popup on a hidden page brings that page forward in place of Lab. Theory is
    // tracked, so being shown this way adds one theory click.
    Find<GUIPopup>("Note").OpenPopup();
    EXPECT_THAT(visible(), ElementsAre(true, false, true));
    EXPECT_EQ(GetEngine().GetTheoryClicks(), 1);
    // The screen's own children come before those of its pages, whatever the order in the
    // document: Own is written last but found first. A hidden page's content would be found too,
    // as Lab is hidden by now and OnPage is still listed.
    EXPECT_THAT(Find<GUIScreen>("Home").FindChildrenRecursively<GUIButton>(),
                ElementsAre(&Find<GUIButton>("Own"), &Find<GUIButton>("OnPage")));
}

TEST_F(PanelTest, AScreenShowsEveryPageOfTheIdAndTellsOfEachShowingEvenOfNoPage) {
    StartGUI(R"(<GUIScreen Id="Home"><GUIPage Id="Bar" IsDefault="true"/><GUIPage Id="Bench"/>
        <GUIPage Id="Twin" IsVisible="false"/><GUIPage Id="Twin" IsVisible="false"/></GUIScreen>)");
    GUIScreen& home = Find<GUIScreen>("Home");
    std::vector<std::string> shown;
    // The handler refers to the local `shown`, so it must not be called after the test body has
    // ended.
    home.ScreenPageShown += {Owner(), [&](const std::string& id) { shown.push_back(id); }};
    const auto visible = [&] {
        std::vector<bool> pages;
        // Walks the pages by position, because two of them share the id Twin and a lookup by id
        // could not tell them apart.
        for (const Ptr<GUIPage> page : *home.GetGUIPages()) {
            pages.push_back(page->IsVisible());
        }
        return pages;
    };
    struct Case {
        std::string Page;
        std::vector<bool> Visible;
    };
    // Twin shows both pages of that id and hides Bench; Nowhere matches no page, so what is
    // visible stays as it was; Bench then hides both twins. Bar, the default page, stays visible
    // throughout. The cases build on one another, so their order matters.
    for (const Case& c : {Case{"Twin", {true, false, true, true}}, Case{"Nowhere", {true, false, true, true}},
                          Case{"Bench", {true, true, false, false}}}) {
        home.ShowPage(c.Page);
        EXPECT_EQ(visible(), c.Visible) << c.Page;
    }
    // The event carries the id asked for, even when no page has it.
    EXPECT_THAT(shown, ElementsAre("Twin", "Nowhere", "Bench"));
}

TEST_F(PanelTest, ASearchBelowAScreenFindsItsPagesAndBelowATableItsRows) {
    StartGUI(R"(<GUIScreen Id="Home"><GUIPage Id="Bench"/><GUIPage Id="Theory"/>
        </GUIScreen><GUIPanel><GUITable Id="Table" ItemSource="{Binding Images, ElementId=Engine}">
            <GUIItemTemplate Id="Row"><GUIPanel Id="Cell"/></GUIItemTemplate></GUITable></GUIPanel>)",
             R"(<Images><Image Id="A" URL="a.png"/><Image Id="B" URL="b.png"/></Images>)");
    const std::vector<Ptr<GUIPage>> pages = Find<GUIScreen>("Home").FindChildrenRecursively<GUIPage>();
    // Asserted, because the lines below index into the list.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0]->GetId(), "Bench");
    EXPECT_EQ(pages[1]->GetId(), "Theory");
    GUITable& table = Find<GUITable>("Table");
    // The matches are the rows themselves, one for each of the two images, in the order of the
    // table. The template's panel is not among them.
    EXPECT_THAT(table.FindChildrenRecursively<GUIPanel>(),
                ElementsAre(table.GetItems()->GetItem(0), table.GetItems()->GetItem(1)));
}

// Runs a table whose rows are made from the engine's images, and describes the rows as text, so
// that a test can follow both the order of the items and which row was used for which.
class TableTest : public GUIFixture {
protected:
    // The text is pasted into an XML attribute as it is, so it must hold no quotes or markup. The
    // call may be repeated within a test: it starts a new simulation, and a reference returned
    // earlier must then no longer be used.
    GUITable& StartTable(const std::string& text) {
        StartGUI(R"(<GUIPanel><GUITable Id="Table" Depth="4" ItemSource="{Binding Images, ElementId=Engine}">
            <GUIItemTemplate Id="Row"><GUIButton Id="Pick" Text=")" +
                     text + R"("/></GUIItemTemplate></GUITable></GUIPanel>)",
                 R"(<Images><Image Id="A" URL="a.png"/><Image Id="B" URL="b.png"/></Images>)");
        return Find<GUITable>("Table");
    }

    // Adds to the engine's collection and never touches the table, so a change in the rows comes
    // from the table following its source. Inserted images share one URL; the id alone tells them
    // apart.
    void InsertImage(int position, const std::string& id) {
        const auto model = Make<Model::ImageModel>();
        model->SetId(id);
        model->URL = "c.png";
        GetEngine().GetImages()->Insert(position, Make<Image>(*model, GetEngine()));
    }

    /// The item of each row, and the id of the button in it.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const Ptr<GUIPanel> row : *Find<GUITable>("Table").GetItems()) {
            EXPECT_EQ(row->GetContext(), row->GetDataContext());
            // One above the table's authored depth of 4, which keeps a row in front of its table.
            EXPECT_EQ(row->GetDepth(), 5);
            rows.push_back(row->GetDataContext()->GetId() + " " + row->GetGUIChildren()->GetItem(0)->GetId());
        }
        return rows;
    }
};

TEST_F(TableTest, RowsFollowTheItemsWhileShownAndAreUsedAgain) {
    GUITable& table = StartTable("Pick me");
    // The button's id marks the row that was made for it: the first keeps the template's id, later
    // ones get a number. This lets the tests see whether a row is new or used again.
    EXPECT_THAT(Rows(), ElementsAre("A Pick", "B Pick_1"));
    // Removing A frees the row with Pick, which C then takes. When D arrives no row is free, so a
    // new one is made, with Pick_2. B keeps its row throughout.
    GetEngine().GetImages()->RemoveAt(0);
    InsertImage(1, "C");
    InsertImage(0, "D");
    EXPECT_THAT(Rows(), ElementsAre("D Pick_2", "B Pick_1", "C Pick"));

    // A hidden table does not follow its items: E is added, yet three rows remain.
    table.Hide();
    InsertImage(0, "E");
    EXPECT_EQ(Rows().size(), 3);
    table.Show();
    // On showing, the rows are filled by position, not matched to their former items. The buttons
    // stand in the order Pick_2, Pick_1, Pick as before and receive E, D and B; the fourth item,
    // C, needs a new row, Pick_3.
    EXPECT_THAT(Rows(), ElementsAre("E Pick_2", "D Pick_1", "B Pick", "C Pick_3"));
    GetEngine().GetImages()->Clear();
    EXPECT_THAT(Rows(), IsEmpty());
}

TEST_F(TableTest, TheNextSimulationUsesItsOwnTemplateOfTheSameId) {
    // Both documents have a template with the id Row. If templates outlived their simulation under
    // that id, the second table would show "first".
    StartTable("first");
    StartTable("second");
    EXPECT_EQ(Find<GUIButton>("Pick").GetText(), "second");
}

using PopupTest = GUIFixture;

// Opening the inner popup opens the outer one around it, which announces nothing because of
// IsNotificationPopup="false". Opening or closing twice in a row counts and announces once. The
// toggle opens the popup again and is announced, while the saved count of openings stays at 1.
TEST_F(PopupTest, OpeningAndClosingAreCountedAnnouncedAndSaved) {
    StartGUI(
        R"(<GUIPopup Id="Outer" IsVisible="false" IsNotificationPopup="false"><GUIPopup Id="Inner" IsVisible="false"/></GUIPopup>)");
    auto& inner = Find<GUIPopup>("Inner");
    inner.OpenPopup();
    inner.OpenPopup();
    EXPECT_TRUE(IsVisible("Outer"));
    inner.ClosePopup();
    inner.ClosePopup();
    inner.ToggleVisibility();
    EXPECT_THAT(Notifications, ElementsAre("PopupOpened", "PopupClosed", "PopupOpened"));
    Resume();
    EXPECT_EQ(Find<GUIPopup>("Inner").GetTimesOpened(), 1);
    EXPECT_EQ(Find<GUIPopup>("Inner").GetTimesClosed(), 1);
}

TEST_F(PopupTest, FullScreenPopupsWhoseIdsContainEachOtherAreKeptApart) {
    StartGUI(
        R"(<GUIPopup Id="Popup" IsVisible="false" IsFullScreen="true"/><GUIPopup Id="Popup2" IsVisible="false" IsFullScreen="true"/>)");
    const auto manager = GetEngine().GetPopupManager();
    // With both orders, the id closed first is once the shorter and once the longer. Matching by a
    // part of the id would drop Popup2 along with Popup, and the first check would find no
    // full-screen popup left.
    for (const auto& [first, second] : {std::pair{"Popup", "Popup2"}, {"Popup2", "Popup"}}) {
        manager->ShowPopup(first);
        manager->ShowPopup(second);
        manager->ClosePopup(first);
        EXPECT_TRUE(manager->IsAnyFullScreenPopup());
        manager->ClosePopup(second);
        EXPECT_FALSE(manager->IsAnyFullScreenPopup());
    }
}

TEST_F(PopupTest, AModalPopupHidesItsOwnerUntilItCloses) {
    StartGUI(R"(<GUIPanel Id="Frame"><GUIPopup Id="Owner"/></GUIPanel><GUIPopup Id="Modal"/>)");
    auto& owner = Find<GUIPopup>("Owner");
    auto& modal = Find<GUIPopup>("Modal");
    owner.SetModalPopup(modal);
    // Neither may be visible: the owner is hidden together with the panel that holds it, and
    // closing the modal popup brings both back.
    EXPECT_FALSE(IsVisible("Frame") || owner.IsVisible());
    modal.ClosePopup();
    EXPECT_TRUE(IsVisible("Frame") && owner.IsVisible());

    modal.OpenPopup();
    owner.SetModalPopup(modal);
    // Releasing differs from closing: the modal popup goes away, but the owner does not return.
    owner.ReleaseModalPopup();
    EXPECT_FALSE(modal.IsVisible() || owner.IsVisible());
}

TEST_F(PopupTest, TheHelpFormChecksTheAddressAndShowsTheServersAnswer) {
    Testing::ExpectLogged("HTTP/1.1 500 Internal Server Error");
    using State = Model::GUI::GUIHelpPanelState;
    // Started before the settings are written, since they need its address.
    Testing::LoopbackServer server;
    // The answers are given in turn, first a success and then a 500. The loop below expects its
    // outcomes in the same order.
    server.On("/help", {{.Body = "{}"}, {.Status = 500}});
    server.Serve("/progress", "{}");
    SettingsDocument = Format(
        R"(<Settings EngineXML="Engine_A.xml"><Server Url="{0}" Token="t"><ServerAPI Id="Help" Path="help" CatchError="false"/>
            <ServerAPI Id="GameProgress" Path="progress"/></Server></Settings>)",
        server.UrlOf());
    StartGUI(R"(<GUIHelpPanel Id="Help"><GUIInput Id="Mail" Text="ann@example"/><GUIInput Id="Question" Text="Why?"/>
        <GUIButton Id="Send" DataContext="Help" Command="SendHelpQuery" CommandParameter="Mail;Question"/>
        <GUIButton Id="Back" DataContext="Help" Command="ShowMainPanel"/></GUIHelpPanel>)");
    auto& help = Find<GUIHelpPanel>("Help");
    // Two ways to miss the second input: no second id at all, and an id that belongs to nothing.
    for (const char* ids : {"Mail", "Mail;Other"}) {
        EXPECT_THAT(FailureOf([&] { help.SendHelpQuery(ids); }), HasSubstr("needs the ids of two inputs"));
    }
    // "ann@example" has no dot after the @ and is refused in the form. If it were sent all the
    // same, it would use up the successful answer and shift the outcomes expected below.
    Click("Send");
    EXPECT_TRUE(help.GetEmailValidationVisible());

    Find<GUIInput>("Mail").SetText("ann@example.org");
    for (const State outcome : {State::Success, State::ServerError}) {
        Click("Send");
        // Shown as soon as the button is clicked, before the answer can be handled; RunUntil then
        // lets the engine go on until the state leaves Processing.
        EXPECT_EQ(help.GetResultMessage(), "Your request is being processed.");
        RunUntil([&] { return help.GetState() != State::Processing; });
        EXPECT_EQ(help.GetState(), outcome);
        EXPECT_TRUE(help.GetBackButtonVisible());
        // Going back hides the result, and the second round sends the same form again from there.
        Click("Back");
        EXPECT_FALSE(help.GetResultPanelVisible());
    }
    // Stops before the question mark, which may be escaped in the body of a request.
    EXPECT_THAT(server.RequestsTo("/help").at(0).Body, HasSubstr("question=Why"));
}

} // namespace Zemra::Zarar::ViewModels::GUI
