#include "accessibility/AccessibleLabTest.h"
#include "accessibility/KeyboardNavigationController.h"
#include "accessibility/ScreenReader.h"
#include "addons/ShortVideo.h"
#include "kit/text/Text.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UITexture.h"
#include "settings/ISetup.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/gui/widgets/GUIMarkdown.h"
#include "viewmodels/progression/library/Wiki.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "views/common/SceneRoots.h"
#include "views/gui/GUIViewTypes.h"
#include "views/gui/bindings/media/ExternalVideoBinding.h"
#include "views/gui/helpers/UIScrollWheelView.h"
#include "views/player/hands/IHandController.h"
#include "views/scene/base/ViewableView.h"
#include "views/scene/player/HandView.h"

#include <gmock/gmock.h>

namespace {

using namespace Zemra::Zarar;
using Accessibility::KeyboardNavigationController;
using Accessibility::ScreenReader;
using Kelvo::KeyCode;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

/// A tablet with a question that shows a picture and a theory page with a document on it, walked by keys and
/// spoken by the screen reader.
class TabletDocumentTest : public Testing::AccessibleLabTest {
protected:
    TabletDocumentTest() {
        SettingsDocument = ServerSettings(R"(<ServerAPI Id="Wiki" Path="wiki/" CatchError="false"/>)");
        // The buttons need objects of their own for a click to reach them.
        SceneRoots::Current().Prepare(false);
        Views::GUI::RegisterGUIViewMappings(GetRegistry());
    }

    static constexpr std::string_view Tablet = R"(<CurrentElement Id="Pad" GameObjectId="Pad" Tags="Tablet"><Screens>
        <Screen Id="PadScreen" GameObjectId="Display"><GUIScreen Id="PadGUI" Resolution="400,600">
          <GUIPage Id="Home" IsDefault="true" Position="-200,-300" Size="400,600">
            <GUIButton Id="HomeTab" Name="Home" Text="Home" Position="50,20" Size="100,30"><Triggers><EventTrigger Event="Click"><Actions><Debug Message="HomeTab"/></Actions></EventTrigger></Triggers></GUIButton>
            <GUIDialogue Id="Question" Position="0,50" Size="400,100">
              <GUIButton Id="Zoom" Name="View image" Text="View image" Command="ViewImageCommand" Position="50,20"
                         Size="100,30"/>
            </GUIDialogue>
          </GUIPage>
          <GUIPage Id="TheoryPage" TrackViewAs="Theory" IsVisible="false" Position="-200,-300" Size="400,600">
            <GUIMarkdown Id="Theory" Position="0,200" Size="400,200"/>
            <GUIButton Id="LinksButton" Name="Related links" Text="Related links" Command="{Binding IterateLinksCommand}"
                       DataContext="{Binding ElementId=Theory}" Position="250,20" Size="100,30"/>
            <GUIButton Id="AcidsTab" Name="Acids" Text="Acids" Position="250,80" Size="100,30"><Triggers><EventTrigger Event="Click"><Actions><Debug Message="AcidsTab"/></Actions></EventTrigger></Triggers></GUIButton>
          </GUIPage>
        </GUIScreen></Screen></Screens></CurrentElement>)";

    void StartTabletLab(std::string_view rest = {}) {
        StartLab({{"Ahead", 0, 1.5f}}, R"(<Element Id="Ahead" GameObjectId="Ahead" Tooltip="Flask"/>)", Tablet,
                 std::string(R"(<Images><Image Id="Curve" Title="Titration curve" AltText="It leaps at 25 mL"/></Images>
                                <Wikis><Wiki Id="Wiki-acids" Slug="acids" Title="Acids"/></Wikis>)") +
                     std::string(rest));
        Find<ViewModels::GUI::GUIDialogue>("Question").SetImageId("Curve");
        auto& navigation = *KeyboardNavigationController::GetInstance();
        navigation.SubscribeToOtherButtonSelected(
            {Testing::Owner(), [this](const std::string& name) { OtherSelected.push_back(name); }});
        navigation.SubscribeToEndOfHyperlinksIteration({Testing::Owner(), [this] { ++EndsOfLinks; }});
        navigation.SubscribeToTheoryPageVisibilityChanged(
            {Testing::Owner(), [this](bool isVisible) { TheoryPageShown.push_back(isVisible); }});
    }

    /// Raises the tablet and waits for its list, 50 updates after it settled.
    void RaiseTablet() {
        auto& view = CastOrThrow<Views::HandView>(Find<ViewModels::Hand>("LeftHand").GetView());
        view.EnlargingKivtabMovementFinished += {Testing::Owner(), [this] { HasSettled = true; }};
        Press(KeyCode::Space, 0);
        ASSERT_TRUE(RunUntil([this] { return HasSettled; }, 5));
        Step(60);
    }

    /// Shows the theory page, once the end of its links can be spoken, and raises the tablet.
    void StartOnTheTheoryPage() {
        StartTabletLab();
        Find<ViewModels::GUI::GUIPage>("TheoryPage").SetIsVisible(true);
        ASSERT_TRUE(AwaitAudio("End of Related Links."));
        RunFor(0.5);
        RaiseTablet();
    }

    /// The name of the clip that the reader plays, "" when it plays none.
    std::string Playing() const {
        const auto source = ReaderSource();
        return source && source->IsPlaying() && source->GetClip() ? source->GetClip()->GetName() : "";
    }
    bool AwaitPlaying(const std::string& text, double seconds = 3) {
        return RunUntil([&] { return Playing() == text; }, seconds);
    }
    bool AwaitAudio(const std::string& text) {
        const std::string target = "/audio.mp3?" + Kit::Text::Replace(text, " ", "_");
        return RunUntil(
            [&] {
                return std::ranges::any_of(Server.RequestsTo("/audio.mp3"),
                                           [&](const auto& request) { return request.Target == target; });
            },
            10);
    }

    /// The links "acids" and "bases" as the document lays them out on the tablet's screen: a row named "Hyperlink"
    /// with a widget button. Their clicks go to `clicks`.
    std::vector<Ptr<Kelvo::UIButton>> AddLinks(std::vector<std::string>& clicks) {
        std::vector<Ptr<Kelvo::UIButton>> links;
        Kelvo::GameObject& screen =
            *CastOrThrow<Views::ViewableView>(Find<ViewModels::GUI::GUIScreen>("PadGUI").GetView()).GetGameObject();
        for (const char* text : {"acids", "bases"}) {
            Kelvo::GameObject& link = Kelvo::GameObject::Create("Hyperlink", screen.GetTransform());
            link.AddComponent<Kelvo::BoxCollider>().SetSize({0.01f, 0.01f, 0});
            link.AddComponent<Kelvo::UILabel>().SetText(text);
            link.AddComponent<Components::UIScrollWheelView>();
            Kelvo::UIButton& button = link.AddComponent<Kelvo::UIButton>();
            button.Clicked += {Testing::Owner(), [&clicks, text] { clicks.emplace_back(text); }};
            links.emplace_back(&button);
        }
        return links;
    }

    std::vector<std::string> OtherSelected;
    std::vector<bool> TheoryPageShown;
    int EndsOfLinks = 0;
    bool HasSettled = false;
};

TEST_F(TabletDocumentTest, TheLinksOfADocumentAreWalkedOnRequestAndReturnClicksWhatWasLastAnnounced) {
    StartOnTheTheoryPage();
    std::vector<std::string> linkClicks;
    AddLinks(linkClicks);
    Press(KeyCode::Tab, 0.1);
    Press(KeyCode::Tab, 0.1);
    Press(KeyCode::Tab, 0.1);
    ASSERT_EQ(Selected.back(), "LinksButton");
    Press(KeyCode::Return, 0.1);
    ASSERT_TRUE(Find<ViewModels::GUI::GUIMarkdown>("Theory").IsIteratingHyperlinks());
    ASSERT_EQ(KeyboardNavigationController::GetInstance()->GetNavigatableHyperlinks().size(), 2u);

    // Tab and Backspace walk the links while the document asks for it; Return clicks the link and ends the walk.
    Press(KeyCode::Tab, 0.1);
    Press(KeyCode::Tab, 0.1);
    Press(KeyCode::Backspace, 0.1);
    EXPECT_THAT(OtherSelected, ElementsAre("acids", "bases", "acids"));
    Press(KeyCode::Return, 0.1);
    EXPECT_THAT(linkClicks, ElementsAre("acids"));

    // Once the selection is on a button again, Return clicks that button and not the link chosen before.
    const size_t clicks = Clicked.size();
    const size_t selections = Selected.size();
    Press(KeyCode::Tab, 0.1);
    ASSERT_EQ(Selected.size(), selections + 1);
    const std::string announced = Selected.back();
    Press(KeyCode::Return, 0.1);
    EXPECT_THAT(linkClicks, ElementsAre("acids"));
    EXPECT_THAT(std::vector(Clicked.begin() + static_cast<std::ptrdiff_t>(clicks), Clicked.end()),
                ElementsAre(announced));

    // A walk past the last link hands the keys back to the tablet and says so.
    for (int i = 0; i < 3 && Selected.back() != "LinksButton"; ++i) {
        Press(KeyCode::Tab, 0.1);
    }
    ASSERT_EQ(Selected.back(), "LinksButton");
    // The document still counts the walk that the click ended as going on: its button switches it off, then on.
    auto& document = Find<ViewModels::GUI::GUIMarkdown>("Theory");
    Press(KeyCode::Return, 0.1);
    if (!document.IsIteratingHyperlinks()) {
        Press(KeyCode::Return, 0.1);
    }
    ASSERT_TRUE(document.IsIteratingHyperlinks());
    for (int i = 0; i < 3 && EndsOfLinks == 0; ++i) {
        Press(KeyCode::Tab, 0.1);
    }
    EXPECT_EQ(EndsOfLinks, 1);
    EXPECT_FALSE(document.IsIteratingHyperlinks());
    EXPECT_TRUE(AwaitPlaying("End of Related Links."));
}

/// A link chosen by keys is lit until the learner's pointer takes over, as a button is: once the pointer moves, the
/// keys' choice goes dark, and their next press lights the next link.
TEST_F(TabletDocumentTest, ALinkChosenByKeysGoesDarkWhenThePointerTakesOver) {
    StartOnTheTheoryPage();
    std::vector<std::string> linkClicks;
    const std::vector<Ptr<Kelvo::UIButton>> links = AddLinks(linkClicks);
    for (int i = 0; i < 4 && (Selected.empty() || Selected.back() != "LinksButton"); ++i) {
        Press(KeyCode::Tab, 0.1);
    }
    ASSERT_FALSE(Selected.empty());
    ASSERT_EQ(Selected.back(), "LinksButton");
    Press(KeyCode::Return, 0.1);
    Press(KeyCode::Tab, 0.1);
    ASSERT_THAT(OtherSelected, ElementsAre("acids"));
    ASSERT_EQ(links[0]->GetState(), Kelvo::ButtonState::Hover);
    TakeOverWithThePointer();
    ASSERT_EQ(Kelvo::UICamera::GetCurrentScheme(), Kelvo::ControlScheme::Mouse);
    EXPECT_NE(links[0]->GetState(), Kelvo::ButtonState::Hover)
        << "the link chosen by keys stays lit beside the pointer";
    Press(KeyCode::Tab, 0.1);
    EXPECT_THAT(OtherSelected, ElementsAre("acids", "bases"));
    EXPECT_EQ(links[1]->GetState(), Kelvo::ButtonState::Hover);
}

TEST_F(TabletDocumentTest, AButtonPressedBeforeTheTabletWentDownIsNotPressedAgainWhenContentRaisesIt) {
    StartTabletLab();
    RaiseTablet();
    Press(KeyCode::Tab, 0.1);
    ASSERT_EQ(Selected.back(), "HomeTab");
    Press(KeyCode::Return, 0.1);
    ASSERT_THAT(Clicked, ElementsAre("HomeTab"));
    auto& hand = Find<ViewModels::Hand>("LeftHand");
    // Content puts the tablet away, and a question raises it again; Return pressed during the raise, with nothing
    // chosen on the tablet since it went down, presses nothing.
    hand.SetIsKivtabEnlarged(false);
    RunFor(1);
    HasSettled = false;
    hand.SetIsKivtabEnlarged(true);
    Press(KeyCode::Return, 0.1);
    EXPECT_THAT(Clicked, ElementsAre("HomeTab"));
    ASSERT_TRUE(RunUntil([this] { return HasSettled; }, 5));
    // Once it settled, Tab chooses anew and Return presses that.
    Step(60);
    Press(KeyCode::Tab, 0.1);
    Press(KeyCode::Return, 0.1);
    EXPECT_THAT(Clicked, ElementsAre("HomeTab", Selected.back()));
}

TEST_F(TabletDocumentTest, VideosOnThePageJoinTheWalkAfterTheLastButton) {
    StartTabletLab();
    RaiseTablet();
    // Two videos as the document lays them out: a row named "Video" with its binding, picture and widget button.
    std::vector<int> videoClicks;
    Kelvo::GameObject& screen =
        *CastOrThrow<Views::ViewableView>(Find<ViewModels::GUI::GUIScreen>("PadGUI").GetView()).GetGameObject();
    for (int index = 0; index < 2; ++index) {
        Kelvo::GameObject& video = Kelvo::GameObject::Create("Video", screen.GetTransform());
        video.AddComponent<Kelvo::BoxCollider>().SetSize({0.01f, 0.01f, 0});
        auto& binding = video.AddComponent<Helpers::Ploma::ExternalVideoBinding>();
        video.AddComponent<Kelvo::UITexture>();
        const std::string clip = Format("/clip{0}.mp4", index);
        Server.Serve(clip, Testing::ShortVideo());
        // As a document gives a video its address.
        binding.DirectURL = Server.UrlOf(clip);
        video.AddComponent<Components::UIScrollWheelView>();
        video.AddComponent<Kelvo::UIButton>().Clicked +=
            {Testing::Owner(), [&videoClicks, index] { videoClicks.push_back(index); }};
    }
    Step(25);

    // After the last visible button come the videos, and after them the first button again.
    for (int i = 0; i < 5; ++i) {
        Press(KeyCode::Tab, 0.1);
    }
    EXPECT_THAT(Selected, ElementsAre("HomeTab", "Zoom", "HomeTab"));
    EXPECT_THAT(OtherSelected, ElementsAre("Video", "Video"));
    // Backspace on the first button goes to the videos too, which are walked forward.
    Press(KeyCode::Backspace, 0.1);
    EXPECT_THAT(OtherSelected, ElementsAre("Video", "Video", "Video"));
    Press(KeyCode::Return, 0.1);
    EXPECT_THAT(videoClicks, ElementsAre(0));

    // Back on a button, Return clicks the button and not the video chosen before.
    Press(KeyCode::Tab, 0.1);
    Press(KeyCode::Tab, 0.1);
    ASSERT_EQ(Selected.back(), "HomeTab");
    Press(KeyCode::Return, 0.1);
    EXPECT_THAT(videoClicks, ElementsAre(0));
    EXPECT_EQ(Clicked.back(), "HomeTab");
}

TEST_F(TabletDocumentTest, TheTheoryPageTellsWhenItShowsAndItsArticleIsReadParagraphByParagraph) {
    Server.Serve("/wiki/acids", R"(<Article title="Acids"><Content><HTML><![CDATA[<p>Acids give protons.</p>
        <p>Water stays.</p>
        <p>Bases take them.</p>]]></HTML></Content></Article>)");
    StartTabletLab();
    RaiseTablet();
    auto& page = Find<ViewModels::GUI::GUIPage>("TheoryPage");
    auto& document = Find<ViewModels::GUI::GUIMarkdown>("Theory");
    page.SetIsVisible(true);
    page.SetIsVisible(false);
    page.SetIsVisible(true);
    EXPECT_THAT(TheoryPageShown, ElementsAre(true, false, true));

    // The article that the page shows is read out a second after its first paragraph could be fetched; a key's
    // selection cuts the reading off.
    // A button without a picture of its own is spoken by its text, even beside engine images without an address.
    ASSERT_TRUE(AwaitAudio("Home"));
    document.SetText("Slug.acids");
    ASSERT_TRUE(AwaitPlaying("Acids give protons.", 10));
    Press(KeyCode::Tab, 0.1);
    ASSERT_THAT(Selected, ElementsAre("HomeTab"));
    EXPECT_TRUE(AwaitPlaying("Home"));
    EXPECT_FALSE(AwaitPlaying("Bases take them."));

    // A button named after the article that is open tells first that it is the current page.
    for (int i = 0; i < 4 && Selected.back() != "AcidsTab"; ++i) {
        Press(KeyCode::Tab, 0.1);
    }
    ASSERT_EQ(Selected.back(), "AcidsTab");
    EXPECT_TRUE(AwaitPlaying("Current Theory Page"));
    EXPECT_TRUE(AwaitPlaying("Acids"));

    // Shown again, the page names the wiki that is selected, half a second later.
    std::vector<std::string> selectedWikis;
    KeyboardNavigationController::GetInstance()->SubscribeToSelectedWikiChanged(
        {Testing::Owner(), [&](ViewModels::Wiki& wiki) { selectedWikis.push_back(wiki.GetTitle()); }});
    Find<ViewModels::Wiki>("Wiki-acids").SetIsSelected(true);
    RunFor(1);
    page.SetIsVisible(false);
    page.SetIsVisible(true);
    EXPECT_THAT(selectedWikis, ElementsAre("Acids"));
    RunFor(0.3);
    EXPECT_NE(Playing(), "Acids selected.");
    EXPECT_TRUE(AwaitPlaying("Acids selected."));

    // Gone with accessibility mode, the navigation leaves nothing attached to the document.
    GetEngine().GetSetup()->SetIsAccessibilityMode(false);
    Step();
    EXPECT_FALSE(KeyboardNavigationController::GetInstance());
    EXPECT_FALSE(document.OnWikiDownloaded.HasHandlers());
    EXPECT_FALSE(document.OnReadWiki.HasHandlers());
}

TEST_F(TabletDocumentTest, AnArticleArrivingAfterAccessibilityModeEndedIsNotSpokenOrFetched) {
    Server.On("/wiki/acids", {{.Body = R"(<Article title="Acids"><Content><HTML><![CDATA[<p>Acids give protons.</p>]]>
        </HTML></Content></Article>)",
                               .IsHeld = true}});
    StartTabletLab();
    ASSERT_TRUE(RunUntil([&] { return !Server.RequestsTo("/wiki/acids").empty(); }, 10));
    GetEngine().GetSetup()->SetIsAccessibilityMode(false);
    Step();
    ASSERT_FALSE(ScreenReader::GetInstance());
    Server.Release();
    ASSERT_TRUE(RunUntil([&] { return Find<ViewModels::Wiki>("Wiki-acids").GetSavedDocument().has_value(); }, 10));
    RunFor(2);
    EXPECT_THAT(AskedTexts(), Not(Contains("Acids selected. / 1F1")));
    EXPECT_THAT(AskedTexts(), Not(Contains("Acids give protons. / 1F1")));
}

TEST_F(TabletDocumentTest, APictureOpenedFullSizeIsSpokenByItsTitleAndThenItsAlternativeText) {
    StartTabletLab();
    RaiseTablet();
    auto& question = Find<ViewModels::GUI::GUIDialogue>("Question");
    // The first look asks for the words; closed, the picture is let go until the tablet's list is built anew.
    question.SetIsViewingImage(true);
    ASSERT_TRUE(AwaitAudio("Titration curve"));
    ASSERT_TRUE(AwaitAudio("It leaps at 25 mL"));
    question.SetIsViewingImage(false);
    RunFor(1);
    question.SetIsViewingImage(true);
    RunFor(0.5);
    EXPECT_EQ(Playing(), "");
    question.SetIsViewingImage(false);

    // A button that changes makes the tablet build its list anew.
    Find<ViewModels::GUI::GUIButton>("HomeTab").SetIsClickable(false);
    Step(25);
    question.SetIsViewingImage(true);
    EXPECT_TRUE(AwaitPlaying("Titration curve"));
    EXPECT_TRUE(AwaitPlaying("It leaps at 25 mL"));
}

TEST_F(TabletDocumentTest, ATextToReadOutIsSpokenInTheWordsItWasFetchedIn) {
    // The click's own announcement stops the reader, so the text waits a moment.
    StartLab({{"Ahead", 0, 1.5f}}, R"(<Element Id="Ahead" GameObjectId="Ahead" Tooltip="Flask"><Triggers>
        <EventTrigger Event="Click"><Actions><Wait Duration="0.2"/><ReadOutText Text="Add [b]water[/b]&#10;slowly" VoiceId="1F1"/>
        </Actions></EventTrigger></Triggers></Element>)",
             {}, R"(<Quests><Quest Id="Quest"><Missions><Mission Id="Mission"><Tasks><Task Id="Task"><CompletedWhen>
                 <DataCondition Target="{Binding ClickCount, ElementId=Ahead}" Comparison="GreaterThan" Value="9"/>
                 </CompletedWhen></Task></Tasks></Mission></Missions></Quest></Quests>)");
    ASSERT_TRUE(AwaitAudio("Add water slowly"));
    RunFor(0.5);
    Press(KeyCode::RightArrow, 0.1);
    Press(KeyCode::Return, 0.1);
    ASSERT_THAT(Clicked, ElementsAre("Ahead"));
    EXPECT_TRUE(AwaitPlaying("Add water slowly"));
    EXPECT_THAT(AskedTexts(), Not(Contains("Add [b]water[/b]\nslowly / 1F1")));
}

} // namespace

namespace {

TEST_F(TabletDocumentTest, AskingForTheLinksOfADocumentWithoutLinksLeavesTheKeysOnTheTablet) {
    StartOnTheTheoryPage();
    // The document has no link laid out on the tablet, as after a link led to a page that could not be had.
    for (int i = 0; i < 4 && (Selected.empty() || Selected.back() != "LinksButton"); ++i) {
        Press(KeyCode::Tab, 0.1);
    }
    ASSERT_EQ(Selected.back(), "LinksButton");
    Press(KeyCode::Return, 0.1);
    auto& document = Find<ViewModels::GUI::GUIMarkdown>("Theory");
    ASSERT_TRUE(document.IsIteratingHyperlinks());
    // Tab ends the walk at once, and says so, as at the end of a list of links; the next Tab is the tablet's again.
    const size_t selections = Selected.size();
    Press(KeyCode::Tab, 0.1);
    EXPECT_EQ(EndsOfLinks, 1);
    EXPECT_FALSE(document.IsIteratingHyperlinks());
    EXPECT_TRUE(AwaitPlaying("End of Related Links."));
    Press(KeyCode::Tab, 0.1);
    EXPECT_EQ(Selected.size(), selections + 1);
}

TEST_F(TabletDocumentTest, ReturnDoesNotPressATabletButtonThatContentHidAfterItWasChosen) {
    StartTabletLab();
    RaiseTablet();
    const auto presses = [this] {
        const auto lines = Log.Messages(Kelvo::LogType::Log);
        return std::ranges::count_if(lines, [](const std::string& line) { return line.ends_with("HomeTab"); });
    };
    Press(KeyCode::Tab, 0.1);
    ASSERT_EQ(Selected.back(), "HomeTab");
    Press(KeyCode::Return, 0.1);
    ASSERT_EQ(presses(), 1);
    // Content hides the chosen button, as a page hides its Continue while it asks a question; the next refreshes
    // keep the list, whose hidden buttons the walk passes over.
    auto& home = Find<ViewModels::GUI::GUIButton>("HomeTab");
    home.SetIsVisible(false);
    Step(45);
    Press(KeyCode::Return, 0.1);
    EXPECT_EQ(presses(), 1);
    EXPECT_THAT(Clicked, ElementsAre("HomeTab"));
    Press(KeyCode::Tab, 0.1);
    EXPECT_EQ(Selected.back(), "Zoom");
    // Shown again, it is chosen and pressed as before.
    home.SetIsVisible(true);
    Step(45);
    Press(KeyCode::Backspace, 0.1);
    ASSERT_EQ(Selected.back(), "HomeTab");
    Press(KeyCode::Return, 0.1);
    EXPECT_EQ(presses(), 2);
}

} // namespace
