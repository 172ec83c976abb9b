/*
 * Feeds HTML to a page and checks the labels, tables, links, pictures, videos and input fields
 * that it builds, and how it fetches wiki articles in the learner's language. Tests make a page
 * with StartPage, hand it text or an article's slug through ApplyNewValue, let frames pass, and
 * then read its widgets. Links that the page wants to open end up in one list instead of a
 * browser. The wiki tests put a local server behind the engine's settings, which must be written
 * before the engine starts. The last tests draw the page into an offscreen window and count pixels
 * by colour.
 */
#include "addons/ShortVideo.h"
#include "addons/video/MovieTexturePlayer.h"
#include "engine/managers/MessageDialog.h"
#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/render/textures/Image.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "platform/widgets/graphics/UITexture.h"
#include "platform/widgets/layout/ChildLayouts.h"
#include "platform/widgets/text/Markup.h"
#include "platform/window/Window.h"
#include "support/Downloads.h"
#include "support/DrawingTest.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"
#include "support/WidgetTest.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/gui/bindings/WexaUtils.h"
#include "views/gui/bindings/media/ExternalVideoBinding.h"
#include "views/gui/document/MarkdownBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {
namespace {

using Core::MessageDialog;
using Core::MessageDialogButton;
using Kelvo::UILabel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

/// A page of 600 by 400 at the top left of an overlay of 1280 by 720, in the engine's real fonts.
class MarkdownBindingTest : public Testing::EngineFixture {
protected:
    // Starts an empty engine only if the test has not started one, so a test that needs its own
    // document calls Start first. Meant to be called once in a test: `_overlay` keeps just the
    // latest overlay, and the destructor destroys no other.
    MarkdownBinding& StartPage(int width = 600) {
        if (!GetEngineOrNull()) {
            Start("");
        }
        Kelvo::GameObject& overlay = Testing::CreateOverlay();
        _overlay = &overlay;
        Kelvo::GameObject& page = Kelvo::GameObject::Create("Page", overlay.GetTransform());
        // The overlay's origin is its middle, so its left edge is at -640 and its top at 360; the
        // page starts 20 inside both.
        page.GetTransform().SetLocalPosition({-620, 340, 0});
        MarkdownBinding& binding = page.AddComponent<MarkdownBinding>();
        binding.SetEngineRoot(&GetEngine());
        binding.Width = width;
        binding.Height = 400;
        // Later numbers rest on these settings: a heading's size grows from 20, and the text
        // colour 0.2 turns up in markup as 33, since 0.2 * 255 = 51.
        binding.DefaultTextSize = 20;
        binding.FontSize = 20;
        binding.DefaultTextColor = {0.2f, 0.2f, 0.2f, 1};
        binding.HeaderSpacing = 1.3f;
        binding.OnOpenAnotherWiki = {Testing::Owner(), [this](const std::string& slug) { Opened.push_back(slug); }};
        binding.OnOpenURL = {Testing::Owner(), [this](const std::string& url, const std::string& target) {
                                 Opened.push_back(url + " " + target);
                             }};
        // A frame passes before the caller gets the page, so the first text is given to a page
        // that already runs in the engine.
        Step();
        return binding;
    }

    // Runs before the destructor of EngineFixture, so the page goes before anything that the base
    // tears down there. The handle is empty if StartPage never ran or the overlay is already gone.
    ~MarkdownBindingTest() override {
        if (const Ptr<Kelvo::GameObject> overlay = _overlay) {
            overlay->Destroy();
        }
    }

    // Asks for the engine only after Start has run, so StartPage can test for one without touching
    // an engine that does not exist yet.
    Ptr<Engine> GetEngineOrNull() const { return _started ? &GetEngine() : nullptr; }
    // Hides the base's Start in order to set the flag. A test that called EngineFixture::Start
    // directly would leave the flag false, and StartPage would then start an engine again.
    Engine& Start(std::string_view document) {
        _started = true;
        return EngineFixture::Start(document);
    }

    /// The objects right below the page, by name.
    static std::vector<std::string> NamesBelow(const Kelvo::GameObject& object) {
        std::vector<std::string> names;
        for (const Ptr<Kelvo::Transform>& child : object.GetTransform().GetChildren()) {
            names.push_back(child->GetGameObject().GetName());
        }
        return names;
    }

    // Leaves out disabled labels, so the tests count what the page shows. The order is that of the
    // search through the children; tests rely on it when they take the last label for the last
    // paragraph.
    static std::vector<Ptr<UILabel>> LabelsOf(const MarkdownBinding& page) {
        std::vector<Ptr<UILabel>> shown;
        for (const Ptr<UILabel>& label : page.GetGameObject().GetComponentsInChildren<UILabel>(true)) {
            if (label->IsEnabled()) {
                shown.push_back(label);
            }
        }
        return shown;
    }

    // Strips the markup, so that expected texts can be written as a learner reads them. Tests that
    // care about colour or style codes read GetText of the label instead.
    static std::vector<std::string> TextsOf(const MarkdownBinding& page) {
        std::vector<std::string> texts;
        for (const Ptr<UILabel>& label : LabelsOf(page)) {
            texts.push_back(Kelvo::Markup::Strip(label->GetText()));
        }
        return texts;
    }

    // Goes from the transform's own space to the world and from there through the overlay's camera
    // to pixels, the unit in which MovePointer takes its point. Needs StartPage to have run, as
    // the camera is looked up below the overlay.
    Kelvo::Vector2 ScreenPointOf(const Kelvo::Transform& transform, Kelvo::Vector3 local) const {
        const Ptr<Kelvo::Camera> camera = _overlay->GetComponentInChildren<Kelvo::Camera>();
        const Kelvo::Vector3 screen = camera->WorldToScreenPoint(transform.TransformPoint(local));
        return {screen.x, screen.y};
    }

    // The frame after the move lets the engine see the new pointer position, so hover effects can
    // be checked as soon as this returns.
    void MovePointer(Kelvo::Vector2 point) {
        Kelvo::InputFeed::MoveMouse(point);
        Step();
    }

    // What the page asked to open, oldest first: a wiki article as its bare slug, any other
    // address followed by a space and the link's target.
    std::vector<std::string> Opened;

private:
    // Weak, so the fixture does not keep the overlay alive and notices when something else has
    // destroyed it.
    Weak<Kelvo::GameObject> _overlay;
    bool _started = false;
};

TEST_F(MarkdownBindingTest, ATheoryPageIsLaidOutOnceFromTheTopDown) {
    MarkdownBinding& page = StartPage();
    page.ApplyNewValue(R"(<h1>Acids</h1><p>An <strong>acid</strong> gives protons away.</p>
        <ol><li>Strong acids</li><li>Weak acids<ul><li>Acetic acid</li></ul></li></ol><hr/>
        <h3>Table</h3><table><thead><tr><th>Acid</th><th>pKa</th></tr></thead>
        <tbody><tr><td>Acetic acid</td><td>4.76</td></tr></tbody></table><p>Below the table.</p>)");
    Step(2);
    // A list item gives two objects, a Label for its marker and a Paragraph for its text. The
    // three items, the nested one among them, thus make the six entries between the first
    // paragraph and the line.
    EXPECT_THAT(NamesBelow(page.GetGameObject()),
                ElementsAre("Header", "Paragraph", "Label", "Paragraph", "Label", "Paragraph", "Label", "Paragraph",
                            "Line", "Header", "table", "Paragraph"));
    EXPECT_FALSE(Log.Contains("not yet supported"));

    const std::vector<Ptr<UILabel>> labels = LabelsOf(page);
    EXPECT_EQ(labels[0]->GetText(), "[b]Acids");
    // The drawn size is the font size times the scale. Checking the product leaves open how the
    // page splits 42 between the two.
    EXPECT_NEAR(labels[0]->GetFontSize() * labels[0]->GetTransform().GetLocalScale().x, 42, 0.01);
    // The page's text colour is written into the markup, 0.2 * 255 = 51 = hex 33 for each channel.
    // The label's own colour therefore stays white, as the next check shows.
    EXPECT_EQ(labels[1]->GetText(), "[333333]An [b]acid[/b] gives protons away.");
    EXPECT_EQ(labels[1]->GetColor(), Kelvo::Color::White);
    std::vector<std::string> markers;
    // Picks out the list markers and joins each to its x. The outer numbers stand at 34, and the
    // bullet of the nested list 30 further in, at 64.
    for (const Ptr<UILabel>& label : labels) {
        const std::string text = label->GetText();
        if (text == "1." || text == "2." || text == "\u2022") {
            markers.push_back(text + Format("@{0}", label->GetTransform().GetLocalPosition().x));
        }
    }
    EXPECT_THAT(markers, ElementsAre("1.@34", "2.@34", "\u2022@64"));

    // Every widget stands below the one before it, and the paragraph after the table below the table.
    float previousTop = 1;
    // Local y falls as the page goes down, so no top may lie above the one before. Starting from 1
    // lets a first widget at 0 pass, and equal tops are allowed because two widgets can share a
    // row.
    for (const Weak<Kelvo::Component>& widget : page.GetWidgets()) {
        const float top = widget->GetTransform().GetLocalPosition().y;
        EXPECT_LE(top, previousTop) << widget->GetGameObject().GetName();
        previousTop = top;
    }
    const Kelvo::Transform& table = page.GetGameObject().GetComponentInChildren<Kelvo::UITable>()->GetTransform();
    float tableBottom = 0;
    for (const Ptr<Kelvo::Transform>& cell : table.GetChildren()) {
        // The lowest edge of any cell, relative to the table: a cell's y is its top, and its
        // label's height reaches down from there.
        tableBottom = std::min(tableBottom, cell->GetLocalPosition().y - cell->GetComponent<UILabel>()->GetHeight());
    }
    const Ptr<UILabel> below = labels.back();
    EXPECT_THAT(below->GetText(), HasSubstr("Below the table."));
    // The paragraph starts 20 below the table. With the table at -300 and its lowest cell ending
    // at -60 within it, the paragraph would have to be at -380.
    EXPECT_NEAR(below->GetTransform().GetLocalPosition().y, table.GetLocalPosition().y + tableBottom - 20, 0.5);
}

TEST_F(MarkdownBindingTest, ATableBuiltOnAHiddenPageLaysOutItsCellsWhenThePageIsShown) {
    MarkdownBinding& page = StartPage();
    // Set before the text is applied, so the table is built while the page counts as hidden.
    page.IsVisible = false;
    page.ApplyNewValue(R"(<table><thead><tr><th>Indicator</th><th>Changes at pH</th></tr></thead>
        <tbody><tr><td>Methyl orange</td><td>3.1 to 4.4</td></tr></tbody></table><p>Below the table.</p>)");
    Step(2);
    // What the page's view does when it shows the page.
    WexaUtils::SetVisible(page.GetGameObject(), true);
    // The flag goes up before CheckResetScroll, so the page already counts as visible when that
    // runs. The frames after it give the table time to lay itself out.
    page.IsVisible = true;
    page.CheckResetScroll();
    Step(2);

    const Kelvo::Transform& table = page.GetGameObject().GetComponentInChildren<Kelvo::UITable>()->GetTransform();
    std::vector<Kelvo::Vector3> cells;
    for (const Ptr<Kelvo::Transform>& cell : table.GetChildren()) {
        cells.push_back(cell->GetLocalPosition());
    }
    // Stops the test here if the count is wrong, since the lines below index into the list. Cells
    // 0 and 1 are the header row, 2 and 3 the row below it.
    ASSERT_EQ(cells.size(), 4);
    // Cells that were never laid out would lie on one spot. These checks want the second column at
    // least 50 to the right and the second row at least 10 down, with rows and columns in line.
    EXPECT_GT(cells[1].x, cells[0].x + 50);
    EXPECT_NEAR(cells[1].y, cells[0].y, 0.5);
    EXPECT_LT(cells[2].y, cells[0].y - 10);
    EXPECT_NEAR(cells[2].x, cells[0].x, 0.5);
    const Ptr<UILabel> below = LabelsOf(page).back();
    ASSERT_THAT(below->GetText(), HasSubstr("Below the table."));
    // The second row is the last one, so the table ends where its first cell ends: the table's y,
    // plus the cell's, less the label's height.
    const float tableBottom =
        table.GetLocalPosition().y + cells[2].y - table.GetChildren()[2]->GetComponent<UILabel>()->GetHeight();
    EXPECT_NEAR(below->GetTransform().GetLocalPosition().y, tableBottom - 20, 0.5);
}

TEST_F(MarkdownBindingTest, APageThatReplacesATableInTheSameFrameIsNotMovedByIt) {
    MarkdownBinding& page = StartPage();
    const std::string notes = "<p>Rinse the burette.</p><p>Fill it.</p><p>Read the meniscus.</p>";
    const auto topsOf = [&] {
        std::vector<float> tops;
        for (const Weak<Kelvo::Component>& widget : page.GetWidgets()) {
            tops.push_back(widget->GetTransform().GetLocalPosition().y);
        }
        return tops;
    };
    // The notes are first laid out with no table before them, which gives the tops to compare with
    // later.
    page.ApplyNewValue(notes);
    Step(2);
    const std::vector<float> laidOutAlone = topsOf();
    ASSERT_THAT(laidOutAlone, SizeIs(3));

    // The table goes before it has laid itself out; what it would have moved down belongs to the old page.
    page.ApplyNewValue(R"(<table><tbody><tr><td>Acid</td><td>4.76</td></tr><tr><td>Base</td><td>9.25</td></tr>
        </tbody></table><p>Below the table.</p>)");
    // No frame passes between the two pages, so the table is replaced while its own layout is
    // still to come. A Step in between would let it finish and the test would no longer reach this
    // case.
    page.ApplyNewValue(notes);
    Step(2);
    // Compared exactly: the same text on the same page must give the same tops, and a late shift
    // of any size would show.
    EXPECT_EQ(topsOf(), laidOutAlone);
}

TEST_F(MarkdownBindingTest, ALinkWrappedOverTwoLinesHasTwoCollidersAndLightsUpUnderThePointer) {
    // At a width of 240 the link's text does not fit on one line, which is what gives it two
    // colliders.
    MarkdownBinding& page = StartPage(240);
    page.ApplyNewValue(
        R"(<p>Read about <a href="/wiki/weak_acids">weak and strong acids and bases</a>, then go on.</p>)");
    Step();
    const Ptr<Kelvo::GameObject> link = Kelvo::GameObject::Find("Hyperlink");
    ASSERT_TRUE(link);
    const std::vector<Ptr<Kelvo::BoxCollider>> colliders = link->GetComponents<Kelvo::BoxCollider>();
    ASSERT_EQ(colliders.size(), 2);
    // The link's object hangs below the label that holds its text. The link has no text of its
    // own, so its colour is changed by rewriting codes in the label.
    UILabel& label = *link->GetTransform().GetParent()->GetComponent<UILabel>();
    // After the link the text colour is set again, so the comma and the words behind it are not
    // drawn in the link's blue.
    EXPECT_THAT(label.GetText(), HasSubstr("[u]weak and strong acids and bases[/u][333333],"));

    // Points at the second collider, yet the colour code changes before "weak", the first word of
    // the link: both colliders stand for one link and light it up as a whole.
    MovePointer(ScreenPointOf(link->GetTransform(), colliders[1]->GetCenter()));
    EXPECT_THAT(label.GetText(), HasSubstr("[0099ff][u]weak"));
    EXPECT_EQ(GetEngine().GetPlayer()->GetHoveredItem(), Cast<IViewModel>(&GetEngine()));
    // A click takes a press and a release over the link with a frame for each, as the engine reads
    // the button frame by frame. The pressed colour can be seen only between the two.
    Kelvo::InputFeed::SetMouseButton(0, true);
    Step();
    EXPECT_THAT(label.GetText(), HasSubstr("[880088][u]weak"));
    Kelvo::InputFeed::SetMouseButton(0, false);
    Step();
    // The page reports the slug alone, the part of the address after "/wiki/".
    EXPECT_THAT(Opened, ElementsAre("weak_acids"));
    // Far off the page, which spans 20 to 260 across and hangs from the top of the screen. Leaving
    // brings back the resting blue and clears the hovered item.
    MovePointer({1200, 50});
    EXPECT_THAT(label.GetText(), HasSubstr("[0000ff][u]weak"));
    EXPECT_FALSE(GetEngine().GetPlayer()->GetHoveredItem());
}

TEST_F(MarkdownBindingTest, LinksGoToWikisOrAddressesAndNeedAnAddress) {
    MarkdownBinding& page = StartPage();
    page.ApplyNewValue(
        R"(<p><a href="https://example.com/a" target="_self">Web</a> and <a href="notes.html">notes</a></p>)");
    Step();
    // Calls the click handlers directly, so neither pointer nor colliders play a part here.
    for (const Ptr<Kelvo::UIButton>& button : page.GetGameObject().GetComponentsInChildren<Kelvo::UIButton>()) {
        button->OnClick();
    }
    // The web address is passed on with its target. The other link is neither a web address nor a
    // wiki path, so it opens nothing and is only logged with its address.
    EXPECT_THAT(Opened, ElementsAre("https://example.com/a _self"));
    EXPECT_TRUE(Log.Contains("href: notes.html"));
    // A link without an address fails while the page is built, not when it is clicked, and the
    // message quotes the link's text so that an author can find it.
    EXPECT_THAT(Testing::FailureOf([&] { page.ApplyNewValue("<p>A <a>lost link</a></p>"); }),
                HasSubstr("Cannot find 'href' attribute for hyperlink with text \"lost link\""));
}

TEST_F(MarkdownBindingTest, PreviousAndNextLinksShareARow) {
    MarkdownBinding& page = StartPage();
    page.ApplyNewValue(R"(<p><a class="wikiprevpath" href="/wiki/a">Acids</a>
        <a class="wikinextpath" href="/wiki/c">Bases</a></p>)");
    Step();
    const std::vector<Ptr<UILabel>> shown = LabelsOf(page);
    // Two labels and no more: the line break between the links in the source does not become a
    // text of its own.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_THAT(Kelvo::Markup::Strip(shown[0]->GetText()), HasSubstr("\u2190 Acids"));
    EXPECT_EQ(Kelvo::Markup::Strip(shown[1]->GetText()), "Bases \u2192");
    EXPECT_EQ(shown[1]->GetAlignment(), Kelvo::TextAlignment::Right);
    // Compared in world space, since the labels need not have the same parent, and exactly,
    // because a shared row means the same height.
    EXPECT_EQ(shown[0]->GetTransform().GetPosition().y, shown[1]->GetTransform().GetPosition().y);
}

TEST_F(MarkdownBindingTest, APictureMovesWhatFollowsItOnceItHasArrived) {
    Kelvo::Image picture(200, 300, {40, 120, 200, 255});
    const std::string url = Testing::WriteTempFile("beaker.png", picture.EncodePng());
    MarkdownBinding& page = StartPage();
    page.ApplyNewValue(Format(R"(<p>Above<img src="{0}"/>Below</p><p>Further below</p>)", url));
    // The labels are taken before the picture arrives and read again afterwards. The test thus
    // also holds the page to moving the widgets it has, not to building new ones.
    const std::vector<Ptr<UILabel>> labels = LabelsOf(page);
    const auto topOf = [](const Ptr<UILabel>& label) { return label->GetTransform().GetLocalPosition().y; };
    const float before = topOf(labels.back());
    const float belowBefore = topOf(labels[labels.size() - 2]);
    const Ptr<Kelvo::UITexture> texture = page.GetGameObject().GetComponentInChildren<Kelvo::UITexture>();
    // Until the picture is there, the widget keeps a height of 100 for it. The real picture is 300
    // high, so what follows has to move down by 200.
    EXPECT_EQ(texture->GetHeight(), 100);
    ASSERT_TRUE(RunUntil([&] { return texture->GetMainTexture() != nullptr; }, 5));
    EXPECT_EQ(texture->GetHeight(), 300);
    EXPECT_NEAR(topOf(labels.back()), before - 200, 0.01);
    // "Below" is in the same paragraph as the picture and "Further below" in the next one; both
    // must move by the same amount.
    EXPECT_NEAR(topOf(labels[labels.size() - 2]), belowBefore - 200, 0.01);
}

TEST_F(MarkdownBindingTest, HeadingsGrowWithTheirLevelAndARightToLeftPageIsMirrored) {
    MarkdownBinding& page = StartPage();
    page.ApplyNewValue("<h1>a</h1><h2>b</h2><h3>c</h3><h4>d</h4><h5>e</h5><h6>f</h6>");
    std::vector<int> sizes;
    for (const Ptr<UILabel>& label : LabelsOf(page)) {
        sizes.push_back(Kelvo::Mathf::RoundToInt(static_cast<float>(label->GetFontSize()) *
                                                 label->GetTransform().GetLocalScale().x));
    }
    // With a text size of 20, the fifth level is as large as plain text and the sixth is smaller.
    // Rounding hides the small error of multiplying by the scale.
    EXPECT_THAT(sizes, ElementsAre(42, 36, 30, 24, 20, 16));

    // Changed on the running engine, before the next text is applied, so the page has to look at
    // the language each time it builds itself.
    GetEngine().GetLocalizationHelper()->SetLanguageCode("ar");
    page.ApplyNewValue(R"(<p align="left">a</p><p align="center">b</p><ul><li>c</li></ul>)");
    Step();
    const std::vector<Ptr<UILabel>> labels = LabelsOf(page);
    ASSERT_EQ(labels.size(), 4);
    // Left becomes right on a mirrored page, while centred text stays centred.
    EXPECT_EQ(labels[0]->GetAlignment(), Kelvo::TextAlignment::Right);
    EXPECT_EQ(labels[1]->GetAlignment(), Kelvo::TextAlignment::Center);
    // The third label is the bullet. It stands at the page's full width of 600, its right edge,
    // whereas a page read from left to right puts markers near 0.
    EXPECT_EQ(labels[2]->GetTransform().GetLocalPosition().x, 600);
}

TEST_F(MarkdownBindingTest, AVideoTakesItsSizeAndSwitchesFromItsAttributes) {
    Testing::ExpectLogged("VideoPlayer error: LoadFailed");
    // Nothing is served at the clip's address, so loading it must fail. The error is announced to
    // the log check at the top, before it can occur.
    Testing::LoopbackServer server;
    // Cuts off the scheme, so the address begins with two slashes. The page has to add the scheme
    // again, which the check of DirectURL shows.
    const std::string host = server.UrlOf("/").substr(std::string_view("http:").size());
    MarkdownBinding& page = StartPage();
    page.ApplyNewValue(Format(R"(<p><video src="{0}clip.mp4" width="320" height="180" autoplay="true"/></p>)", host));
    const Ptr<ExternalVideoBinding> video = page.GetGameObject().GetComponentInChildren<ExternalVideoBinding>();
    ASSERT_TRUE(video);
    EXPECT_EQ(video->DirectURL, server.UrlOf("/clip.mp4"));
    EXPECT_EQ(video->Size, (Kelvo::Vector2{320, 180}));
    EXPECT_TRUE(video->IsAutoPlay);
    // These switches are not in the tag, so they show the defaults: no repeat, but a visible time
    // and a video that can be paused.
    EXPECT_FALSE(video->IsAutoRepeat);
    EXPECT_TRUE(video->IsTimeVisible && video->IsPausable);
    EXPECT_EQ(video->GetComponent<Kelvo::UITexture>()->GetWidth(), 320);
    ASSERT_TRUE(RunUntil([&] { return Log.Contains("VideoPlayer error: LoadFailed"); }, 10));
    // After a failed load the temporary sprite stays in view, since no film comes to take its
    // place.
    EXPECT_TRUE(video->GetTemporarySprite()->GetGameObject().IsActiveSelf());
    Log.Clear();
}

TEST_F(MarkdownBindingTest, AVideoThatIsReadyBecomesASurfaceThatPlaysAndPausesOnAClick) {
    Testing::LoopbackServer server;
    server.Serve("/clip.mp4", Testing::ShortVideo());
    const std::string host = server.UrlOf("/").substr(std::string_view("http:").size());
    MarkdownBinding& page = StartPage();
    page.ApplyNewValue(Format(R"(<p><video src="{0}clip.mp4" autoplay="true"/></p>)", host));
    const Ptr<ExternalVideoBinding> video = page.GetGameObject().GetComponentInChildren<ExternalVideoBinding>();
    ASSERT_TRUE(video);
    Kelvo::GameObject& screen = video->GetComponent<Kelvo::UITexture>()->GetGameObject();
    // The player is added to the texture's object only when the video is ready, so waiting for the
    // component is waiting for the video.
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(screen.GetComponent<Components::MovieTexturePlayer>()); }, 10));
    auto& surface = *screen.GetComponent<Components::MovieTexturePlayer>();
    EXPECT_TRUE(surface.IsAutoPlay && surface.IsPausable && !surface.IsAutoRepeat);
    // The film has to be running before the click, as the check after it is that one click pauses
    // playback.
    ASSERT_TRUE(RunUntil([&] { return surface.IsMovieTexturePlaying(); }, 5));
    surface.OnMovieClick();
    EXPECT_TRUE(surface.IsPaused());
}

TEST_F(MarkdownBindingTest, ColumnsWiderThanTheirShareOfWordsTakeRoomFromTheOthers) {
    // In the first case the texts add up to the total and stay as they are. In the second they
    // need 600 of 300, so both are halved. In the third the first column is held at its word width
    // of 200, and 83 is the part that 500 of 600 takes of the remaining 100, rounded down. The
    // last has no text at all and must not divide by a sum of zero.
    const struct {
        int Total;
        std::vector<int> Words;
        std::vector<int> Texts;
        std::vector<int> Expected;
    } cases[] = {
        {300, {50, 50}, {100, 200}, {100, 200}},
        {300, {50, 50}, {300, 300}, {150, 150}},
        {300, {200, 20}, {100, 500}, {200, 83}},
        {300, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const auto& [total, words, texts, expected] : cases) {
        // The widths go in as what the texts would like to have and come out adjusted in place, so
        // each case works on a copy.
        std::vector<int> widths = texts;
        MarkdownBinding::AdjustTableColumnWidth(total, words, widths);
        EXPECT_EQ(widths, expected) << total;
    }
}

TEST_F(MarkdownBindingTest, AnInputFieldIsUnderlinedAndReportsEveryField) {
    MarkdownBinding& page = StartPage();
    std::vector<std::vector<std::string>> reports;
    page.InputUpdated += {Testing::Owner(), [&](const MarkdownBinding::InputUpdateEventArgs& args) {
                              reports.push_back(args.InputValues);
                          }};
    page.ApplyNewValue(R"(<p>pH <input characters="10"/> and <input characters="4"/></p>)");
    ASSERT_EQ(page.GetInputs().size(), 2);
    Kelvo::UIInput& first = *page.GetInputs()[0].Get();
    // Ten characters give 100, so at font size 20 a character counts for 10.
    EXPECT_EQ(first.GetLabel()->GetWidth(), 100);
    EXPECT_EQ(first.GetLabel()->GetHeight(), 20);
    const Ptr<Kelvo::UISprite> line = first.GetComponentInChildren<Kelvo::UISprite>();
    // The line hangs 20 down, the label's height, and is as wide as the label: it runs along the
    // lower edge of the field.
    EXPECT_EQ(line->GetTransform().GetLocalPosition().y, -20);
    EXPECT_EQ(line->GetWidth(), 100);
    first.SetValue("7");
    // One change gives one report, and it holds the value of both fields in page order, with an
    // empty text for the field that was not filled in.
    EXPECT_THAT(reports, ElementsAre(ElementsAre("7", "")));
}

TEST_F(MarkdownBindingTest, InlineTagsBecomeLabelMarkup) {
    // Colour channels are written as two hex digits, so 16 becomes 10 and 0 becomes 00, and a
    // space after a comma does no harm. The three spellings of a line break give the same newline,
    // and an empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {R"x(<color value="rgb(255, 0,16)">red</color>)x", "[FF0010]red[-]"},
        {R"x(<color value="rgb(300,0,0)">x</color>)x", "[12C0000]x[-]"},
        {"<strong>b</strong><em>i</em>H<sub>2</sub>O x<sup>2</sup><s>no</s>",
         "[b]b[/b][i]i[/i]H[sub]2[/sub]O x[sup]2[/sup][s]no[/s]"},
        {"a<br>b<br />c<br/>d", "a\nb\nc\nd"},
        {"", ""},
    };
    for (const auto& [html, expected] : cases) {
        EXPECT_EQ(InlineFormattingHelper::ReplaceHtmlTagsByBbCodes(html), expected) << html;
    }
}

// Pages whose articles come from a local server, for a learner whose language is German as used in
// Germany.
class WikiPageTest : public MarkdownBindingTest {
protected:
    // The settings name the server's address, which is known because members are made before this
    // body runs. They are written here so that they stand before a test starts the engine.
    WikiPageTest() {
        SettingsDocument = Format(R"(<Settings Language="de_DE"><Server Url="{0}" Token="t">
            <ServerAPI Id="Wiki" Path="wiki/" CatchError="false"/><ServerAPI Id="GameProgress" Path="progress"/>
            </Server></Settings>)",
                                  Server.UrlOf());
        // The settings also point the game progress at this server, so requests for it get an
        // empty object as their answer.
        Server.Serve("/progress", "{}");
    }

    // The title holds an escaped ampersand, which lets tests see where it is still escaped and
    // where it has become a plain character.
    static constexpr std::string_view Article =
        R"(<Article title="Acids &amp; bases"><Content><HTML><![CDATA[<p>Acids give protons.</p>]]></HTML>
           <Links><Link Slug="bases"/></Links></Content></Article>)";

    Testing::LoopbackServer Server;
};

TEST_F(WikiPageTest, AMissingRegionalArticleIsAskedForInTheGeneralLanguageThenWithoutSuffix) {
    // Served without a language suffix only, so the requests for "acids-de_DE" and "acids-de" find
    // nothing and the page has to go on to the last form.
    Server.Serve("/wiki/acids", std::string(Article));
    MarkdownBinding& page = StartPage();
    std::vector<WikiDownloadEventArgs> downloads;
    page.WikiDownloaded +=
        {Testing::Owner(), [&](const WikiDownloadEventArgs& article) { downloads.push_back(article); }};
    page.ApplyNewValue("Slug.acids");
    EXPECT_THAT(TextsOf(page), ElementsAre("Loading..."));
    ASSERT_TRUE(RunUntil([&] { return !downloads.empty(); }, 10));
    EXPECT_THAT(Server.RequestsTo("/wiki/acids-de_DE"), Not(IsEmpty()));
    EXPECT_THAT(Server.RequestsTo("/wiki/acids-de"), Not(IsEmpty()));
    // The event passes the title on as a heading with its ampersand still escaped, ready to be
    // laid out as HTML. The label further down shows the plain character.
    EXPECT_EQ(downloads[0].Title, "<h1>Acids &amp; bases</h1>");
    EXPECT_EQ(downloads[0].Text, "<p>Acids give protons.</p>");
    EXPECT_THAT(downloads[0].Links, HasSubstr(R"(<Link Slug="bases")"));
    // An article found without a suffix does not count as translated, although it is shown.
    EXPECT_FALSE(page.IsWikiLocalized());
    EXPECT_EQ(LabelsOf(page)[0]->GetText(), "[b]Acids & bases");

    // The count is taken first because a slug that differs from the shown one only in its language
    // suffix must not bring another request. The five frames would give such a request time to
    // leave.
    const std::size_t requests = Server.RequestsTo("/wiki/acids").size();
    page.ApplyNewValue("Slug.acids-fr");
    Step(5);
    EXPECT_EQ(Server.RequestsTo("/wiki/acids").size(), requests);

    // A page that is no article any more lets the same article be asked for again.
    page.ApplyNewValue("");
    EXPECT_EQ(page.GetWikiSlug(), "");
    page.ApplyNewValue("Slug.acids");
    ASSERT_TRUE(RunUntil([&] { return downloads.size() == 2; }, 10));
}

TEST_F(WikiPageTest, LeavingALocalizedPageForOneWithoutTranslationAsksTheLearnerFirst) {
    // The first article exists in German and the second in no form, so only the step from one to
    // the other can raise the question.
    Server.Serve("/wiki/acids-de_DE", std::string(Article));
    // Started here and not by StartPage, because the page needs a view model from this document
    // and the engine's own message has to be dealt with first.
    Start(R"(<GUI><GUIPanel Id="Panel"><GUIMarkdown Id="Theory"/></GUIPanel></GUI>)");
    // The lab brings no German texts of its own, which it tells first; the learner reads it and goes on.
    Interfaces::IMessageDialog& dialog = *GetEngine().GetMessageDialog();
    ASSERT_TRUE(dialog.IsVisible());
    EXPECT_EQ(dialog.GetTitle(), "Language not supported");
    for (const Ptr<MessageDialogButton>& button : CastOrThrow<MessageDialog>(dialog).GetButtons()->ToVector()) {
        button->Click();
    }
    // The same dialog is used for the question below, so it must be closed by now; otherwise the
    // later wait for it would end at once.
    ASSERT_FALSE(dialog.IsVisible());
    MarkdownBinding& page = StartPage();
    page.ViewModel = &Find<ViewModels::GUI::GUIMarkdown>("Theory");
    page.ApplyNewValue("Slug.acids");
    // The first article must have arrived in German before the next is asked for, since the
    // question is put on leaving a translated page.
    ASSERT_TRUE(RunUntil([&] { return page.IsWikiLocalized(); }, 10));
    page.ApplyNewValue("Slug.bases");
    ASSERT_TRUE(RunUntil([&] { return dialog.IsVisible(); }, 10));
    EXPECT_EQ(dialog.GetTitle(), "This page is not available in your language");
    // General German is still tried without asking. The article without a suffix is not requested
    // while the learner has yet to answer.
    EXPECT_THAT(Server.RequestsTo("/wiki/bases-de"), Not(IsEmpty()));
    EXPECT_THAT(Server.RequestsTo("/wiki/bases"), IsEmpty());
    for (const Ptr<MessageDialogButton>& button : CastOrThrow<MessageDialog>(dialog).GetButtons()->ToVector()) {
        // Clicks what is not the positive button, so the learner declines. The page then asks to
        // open the article it came from, which is why "acids" is in the list.
        if (!button->IsPositive()) {
            button->Click();
        }
    }
    EXPECT_THAT(Opened, ElementsAre("acids"));
    Log.Clear();
}

// The same arrangement as for the German pages, but with Arabic as the language, so that text is
// reordered for display.
class RightToLeftWikiTest : public MarkdownBindingTest {
protected:
    RightToLeftWikiTest() {
        SettingsDocument = Format(R"(<Settings Language="ar"><Server Url="{0}" Token="t">
            <ServerAPI Id="Wiki" Path="wiki/" CatchError="false"/><ServerAPI Id="GameProgress" Path="progress"/>
            </Server></Settings>)",
                                  Server.UrlOf());
        Server.Serve("/progress", "{}");
    }

    Testing::LoopbackServer Server;
};

TEST_F(RightToLeftWikiTest, ALinkOfAnArabicArticleIsFoundInTheReorderedText) {
    // The escapes stand in an ordinary string between two raw ones, because a raw string would
    // keep the backslashes as they are.
    Server.Serve("/wiki/acids-ar", R"(<Article title="t"><Content><HTML><![CDATA[<p>)"
                                   "\u0627\u0644\u062D\u0645\u0636 "
                                   R"(<a href="/wiki/bases">pH</a> .</p>]]></HTML></Content></Article>)");
    MarkdownBinding& page = StartPage();
    page.ApplyNewValue("Slug.acids");
    // Waits for the link's object as well as for the article, as the lines below use the object at
    // once.
    ASSERT_TRUE(RunUntil([&] { return page.IsWikiLocalized() && Kelvo::GameObject::Find("Hyperlink"); }, 10));
    const Ptr<Kelvo::GameObject> link = Kelvo::GameObject::Find("Hyperlink");
    EXPECT_THAT(link->GetComponents<Kelvo::BoxCollider>(), SizeIs(1));
    UILabel& label = *link->GetTransform().GetParent()->GetComponent<UILabel>();
    EXPECT_EQ(label.GetAlignment(), Kelvo::TextAlignment::Right);
    // Sets the state directly, so the test depends on finding the link in the text and not on
    // where its collider lies.
    link->GetComponent<Kelvo::UIButton>()->SetState(Kelvo::ButtonState::Hover);
    // The link's place in the source differs from its place in the reordered text. The hover
    // colour has to land right before the link's own words, or other words would be coloured.
    EXPECT_THAT(label.GetText(), HasSubstr("[0099ff][u]pH"));
    link->GetComponent<Kelvo::UIButton>()->OnClick();
    EXPECT_THAT(Opened, ElementsAre("bases"));
}

TEST_F(WikiPageTest, AnExpiredTokenOrABrokenArticleLeavesAMessageOrNothing) {
    Testing::ExpectLogged("root XML is null NullReferenceException: The wiki article is incomplete.");
    // All three forms of the address answer that the token has expired, so no step from one
    // language to the next can end in an article.
    for (const char* path : {"/wiki/acids-de_DE", "/wiki/acids-de", "/wiki/acids"}) {
        Server.On(path, {Testing::LoopbackServer::ExpiredToken()});
    }
    // The element is never closed, so the answer arrives but cannot be read as XML.
    Server.Serve("/wiki/bases-de_DE", "<Article>");
    MarkdownBinding& page = StartPage();
    page.ApplyNewValue("Slug.acids-de_DE");
    // Waits until the loading text has given way to something else, whatever it is, so that a
    // wrong message fails in the next check with its text.
    ASSERT_TRUE(RunUntil([&] { return TextsOf(page) != std::vector<std::string>{"Loading..."}; }, 10));
    EXPECT_THAT(TextsOf(page), ElementsAre(HasSubstr("Theory page's Access Token has expired.\nPlease refresh")));

    page.ApplyNewValue("Slug.bases");
    ASSERT_TRUE(RunUntil([&] { return Log.Contains("root XML is null"); }, 10));
    // A broken article leaves the page empty: neither the loading text nor the message about the
    // token may remain.
    EXPECT_THAT(LabelsOf(page), IsEmpty());
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Ploma

namespace Zemra::Zarar::Helpers::Ploma {
namespace {

/// The same page drawn into an offscreen window. With QUINTOR_PICTURES set to a folder, the picture is saved there.
class MarkdownPictureTest : public MarkdownBindingTest {
protected:
    // The window is made before the test body runs, and so before StartPage makes the overlay that
    // is drawn into it.
    MarkdownPictureTest()
        : _window(Make<Kelvo::Window>(Kelvo::WindowOptions{.Width = 1280, .Height = 720, .IsOffscreen = true})) {}

    // Lets three frames pass so that layout and hover changes have reached the screen before the
    // picture is taken.
    Kelvo::Image Draw(std::string_view name) {
        Step(3);
        return Testing::CapturePicture(name);
    }

    // Tests count pixels in a range of colours instead of comparing whole pictures, so small
    // differences in how glyphs are drawn do not matter.
    static int CountPixels(const Kelvo::Image& picture, const std::function<bool(Kelvo::Color32)>& isWanted) {
        return Testing::CountPixels(picture, isWanted);
    }

private:
    Ref<Kelvo::Window> _window;
};

TEST_F(MarkdownPictureTest, ATheoryPageReadsLikeAPage) {
    Kelvo::Image beaker(160, 120, {255, 255, 255, 255});
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            // The glass covers x from 41 to 119 and y from 0 to 99, which is 79 * 100 = 7900
            // pixels in one exact colour. The check for more than 1000 of them leaves plenty of
            // room.
            const bool isGlass = x > 40 && x < 120 && y < 100;
            beaker.At(x, y) = isGlass ? Kelvo::Color32{70, 140, 220, 255} : Kelvo::Color32{235, 238, 242, 255};
        }
    }
    const std::string url = Testing::WriteTempFile("beaker.png", beaker.EncodePng());
    MarkdownBinding& page = StartPage(640);
    const Ptr<Kelvo::Camera> camera =
        page.GetGameObject().GetComponentInParent<Kelvo::UIRoot>()->GetComponentInChildren<Kelvo::Camera>();
    // A plain light background, so that dark pixels can be counted as text.
    camera->ClearFlags = Kelvo::CameraClearFlags::SolidColor;
    camera->BackgroundColor = {0.97f, 0.97f, 0.95f, 1};
    page.ApplyNewValue(Format(R"(<h1>Acids and bases</h1>
        <p>An <strong>acid</strong> gives protons away, a <em>base</em> takes them up. In water an acid makes )"
                              R"(H<sub>3</sub>O<sup>+</sup> ions; read more about <a href="/wiki/weak_acids">weak )"
                              R"(acids and their equilibria</a>, or about the pH scale.</p>
        <p align="center"><img src="{0}"/></p>
        <h3>Some acids</h3>
        <table><thead><tr><th>Acid</th><th>Formula</th><th>pKa</th></tr></thead>
        <tbody><tr><td>Acetic acid</td><td>CH<sub>3</sub>COOH</td><td>4.76</td></tr>
        <tr><td>Hydrochloric acid</td><td>HCl</td><td>-6.3</td></tr></tbody></table>
        <ol><li>Add the indicator.</li><li>Titrate until the colour changes.</li></ol>)",
                              url));
    // The picture changes the layout when it arrives, so drawing has to wait for it.
    ASSERT_TRUE(RunUntil(
        [&] { return page.GetGameObject().GetComponentInChildren<Kelvo::UITexture>()->GetMainTexture() != nullptr; },
        5));
    const Kelvo::Image picture = Draw("theory-page");
    EXPECT_GT(CountPixels(picture, [](Kelvo::Color32 p) { return p.r < 90 && p.g < 90 && p.b < 90; }), 2000);
    // Fits the resting link colour, 0000ff. The hover colour 0099ff has a green of 153, which is
    // outside this range and inside that of isHoverBlue, so the two counts do not overlap.
    const auto isLinkBlue = [](Kelvo::Color32 p) { return p.b > 150 && p.r < 80 && p.g < 80; };
    EXPECT_GT(CountPixels(picture, isLinkBlue), 100);
    EXPECT_GT(CountPixels(picture, [](Kelvo::Color32 p) { return p.r == 70 && p.g == 140 && p.b == 220; }), 1000);

    const Ptr<Kelvo::GameObject> link = Kelvo::GameObject::Find("Hyperlink");
    ASSERT_TRUE(link);
    MovePointer(ScreenPointOf(link->GetTransform(), link->GetComponent<Kelvo::BoxCollider>()->GetCenter()));
    const Kelvo::Image hovered = Draw("theory-page-hover");
    const auto isHoverBlue = [](Kelvo::Color32 p) { return p.b > 200 && p.g > 110 && p.g < 190 && p.r < 60; };
    EXPECT_GT(CountPixels(hovered, isHoverBlue), 100);
    // The page has a single link, so hovering over it should take most of the resting blue away,
    // not just add the brighter one.
    EXPECT_LT(CountPixels(hovered, isLinkBlue), CountPixels(picture, isLinkBlue) / 4);
}

TEST_F(MarkdownPictureTest, ShowingAPageAgainShowsItsLinksOnlyInTheirParagraph) {
    MarkdownBinding& page = StartPage();
    const Ptr<Kelvo::Camera> camera =
        page.GetGameObject().GetComponentInParent<Kelvo::UIRoot>()->GetComponentInChildren<Kelvo::Camera>();
    camera->ClearFlags = Kelvo::CameraClearFlags::SolidColor;
    camera->BackgroundColor = {0.1f, 0.1f, 0.15f, 1};
    // Grey of 0.6 is 153 in each channel: bright enough to count as text and well below white. It
    // must be set before the text is applied, since the colour is written into the markup.
    page.DefaultTextColor = {0.6f, 0.6f, 0.6f, 1};
    page.ApplyNewValue(R"(<p>Read about <a href="/wiki/weak_acids">weak acids and their equilibria</a>, then go on )"
                       R"(to <a href="https://example.com/bases">the bases</a>.</p><p>The pH scale.</p>)");
    // Nothing on the page is white: the text is grey, the links blue.
    const auto isWhite = [](Kelvo::Color32 p) { return p.r > 235 && p.g > 235 && p.b > 235; };
    // Three equal channels leave out both the blue links and the background, whose blue is a
    // little stronger.
    const auto isText = [](Kelvo::Color32 p) { return p.r > 120 && p.r == p.g && p.g == p.b; };
    const Kelvo::Image shown = Draw("links-first-shown");
    // Makes sure that the first picture shows text and no white. Without this, two empty pictures
    // would pass the comparison below.
    ASSERT_GT(CountPixels(shown, isText), 300);
    ASSERT_EQ(CountPixels(shown, isWhite), 0);
    const Kelvo::Transform& content = page.GetTransform();
    // Taken before the page is hidden. A widget that turned up outside its paragraph later could
    // widen these bounds.
    const Kelvo::Bounds extent = Kelvo::WidgetTools::CalculateRelativeWidgetBounds(content);

    // What the views do when the learner leaves the tablet's page and comes back to it.
    WexaUtils::SetVisible(page.GetGameObject(), false);
    page.IsVisible = false;
    // Frames pass while the page is hidden, so that hiding takes effect before it is shown again.
    Step(2);
    WexaUtils::SetVisible(page.GetGameObject(), true);
    page.IsVisible = true;
    page.CheckResetScroll();
    const Kelvo::Image again = Draw("links-shown-again");
    EXPECT_EQ(CountPixels(again, isWhite), 0);
    // The text may differ by 20 pixels, but not by a link's words drawn a second time in grey.
    EXPECT_NEAR(CountPixels(again, isText), CountPixels(shown, isText), 20);
    const Kelvo::Bounds extentAgain = Kelvo::WidgetTools::CalculateRelativeWidgetBounds(content);
    EXPECT_EQ(extentAgain.Min(), extent.Min());
    EXPECT_EQ(extentAgain.Max(), extent.Max());
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Ploma
