/*
 * Shows markdown pages in a started GUI and checks the binding, labels and warnings that come of
 * them, and also checks how a scroller wraps a sprite's offset. A page test goes from the XML to
 * the view with the page's Id, then to the binding that the view holds and the labels below its
 * object. ShowReader has to run before a page is looked up, as it starts the GUI, adds the atlas
 * components and shows the screen. The scroller test starts a panel of its own and calls the
 * scroller directly.
 */
#include "views/gui/widgets/GUIMarkdownView.h"

#include "platform/widgets/graphics/UIAtlas.h"
#include "platform/widgets/graphics/UILabel.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/gui/widgets/GUIWidget.h"
#include "views/gui/GUIViewFixture.h"
#include "views/gui/widgets/UITiledOffsetSprite.h"

namespace Zemra::Zarar::Views::GUI {

namespace {

class GUIMarkdownViewTest : public GUIViewFixture {
protected:
    /// Shows a screen "Reader" of pages, with the pictures' atlases that pages draw from.
    void ShowReader(std::string_view pages) {
        StartGUI(Format(R"(<GUIScreen Id="Reader">{0}</GUIScreen>)", pages), PicturesAsset);
        LoadPictures();
        GetEngine().FindAsset("_Atlas")->AddComponent<Kelvo::UIAtlas>();
        GetEngine().FindAsset("MachineUIAtlas")->AddComponent<Kelvo::UIAtlas>();
        Find<ViewModels::Viewable>("Reader").Show();
        Testing::SceneTest::RunFrames(2);
    }
};

TEST_F(GUIMarkdownViewTest, APageFollowsItsOwnTextAndSharesTheAtlasesOfAllPages) {
    // The markup stands in an XML attribute, so its "<" is escaped; once the XML is read, the text
    // is <p>Burettes</p>.
    ShowReader(R"(<GUIMarkdown Id="P1" Size="300.5,200.5" Text="&lt;p>Burettes&lt;/p>"/>
        <GUIMarkdown Id="P2" Position="0,300" Size="300,200" Text="&lt;p>Pipettes&lt;/p>"/>)");

    auto& first = ViewOf<GUIMarkdownView>("P1");
    const Ptr<Helpers::Ploma::MarkdownBinding> page = first.GetMarkdownBinding();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Path, "EngineRoot.Lookup.P1.Text");
    // The size of 300.5 by 200.5 reaches the page in whole numbers, and the half is not rounded
    // up.
    EXPECT_EQ(page->Width, 300);
    EXPECT_EQ(page->Height, 200);
    EXPECT_EQ(page->LoadingBarAtlas.Get(), GetEngine().FindAsset("_Atlas")->GetComponent<Kelvo::UIAtlas>());
    // Comparing the pointers shows that both pages hold one and the same atlas, not two that are
    // alike.
    EXPECT_EQ(ViewOf<GUIMarkdownView>("P2").GetMarkdownBinding()->HorizontalLineAtlas.Get(),
              page->HorizontalLineAtlas.Get());
    std::vector<std::string> texts;
    for (const Ptr<Kelvo::UILabel>& label : ObjectOf("P1").GetComponentsInChildren<Kelvo::UILabel>()) {
        texts.push_back(label->GetText());
    }
    EXPECT_THAT(texts, ::testing::Contains(::testing::HasSubstr("Burettes")));

    // A change of depth builds the page anew.
    Find<ViewModels::GUI::GUIWidget>("P1").SetDepth(4);
    // The view stays the same object and hands out another binding, so one fetched before the
    // change no longer describes the page.
    EXPECT_NE(first.GetMarkdownBinding(), page);
    EXPECT_EQ(first.GetMarkdownBinding()->Depth, 4);
}

/// A tag that a page cannot show is told with the page, where it is written, the line of its text that holds the tag,
/// and the tags that a page takes.
TEST_F(GUIMarkdownViewTest, ATagThatAPageCannotShowIsToldByPageAndLine) {
    // Set before the screen is started, since the message is logged while the page is brought up.
    Testing::ExpectLogged(
        "the page 'Theory' has <b> on line 3 of its text, which it does not show. A page takes p, "
        "div, h1 to h6, hr, ul and ol of li, table of tr and td, img, video, a and input, and within a "
        "text strong (bold), em (italics)");
    ShowReader(R"(
        <GUIMarkdown Id="Theory" Size="300,200" Text="&lt;p>Acids&#10;give protons.&#10;&lt;b>Bases&lt;/b> take them.&lt;/p>"/>
        )");
    // Where the page itself is written.
    EXPECT_THAT(Log.Warnings(), ::testing::Contains(::testing::ContainsRegex(", line [0-9]+: the page 'Theory' has")));
}

TEST_F(GUIMarkdownViewTest, ATextureScrollerWrapsItsOffset) {
    StartGUI(R"(<GUIPanel><GUIImage Id="Grid" ImageSource="Solid" Size="100,60" TileMode="TiledOffset"/></GUIPanel>)");
    // The tiled sprite sits on the "_background" object below the widget, so the scroller is added
    // there.
    GameObject& image = ObjectOf("Grid").GetTransform().FindDescendant("_background")->GetGameObject();
    auto& scroller = image.AddComponent<Helpers::UITextureScroller>();
    auto& sprite = *image.GetComponent<Helpers::UITiledOffsetSprite>();
    Testing::SceneTest::RunFrames();
    EXPECT_EQ(sprite.GetUVModifiers(), (Kelvo::Rect{0, 0, 0.5f, 1}));
    // Each case is start, distance and result: 0.9 + 0.3 = 1.2 wraps to 0.2, and 0.1 - 1.2 = -1.1
    // wraps up to 0.9 and does not stay negative.
    const std::tuple<float, float, float> cases[] = {{0.9f, 0.3f, 0.2f}, {0.1f, -1.2f, 0.9f}};
    for (const auto& [from, distance, to] : cases) {
        sprite.SetUVModifiers({from, 0, 0.5f, 1});
        scroller.UpdateTexture(distance);
        EXPECT_NEAR(sprite.GetUVModifiers().x, to, 1e-5f) << from << " + " << distance;
    }
}

} // namespace

} // namespace Zemra::Zarar::Views::GUI
