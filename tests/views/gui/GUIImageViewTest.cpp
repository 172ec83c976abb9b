/*
 * Tests how images, labels, check boxes and videos of a document become platform widgets. A test
 * starts a document, changes a view model found by its id, and checks the components on the named
 * child objects below the element's own object. Values set in code are often checked at once,
 * whereas bound values and removed components need frames to pass first. Pictures and videos by
 * address come from a loopback server that lives inside the test, after the assets and the atlas
 * have been supplied.
 */
#include "views/gui/widgets/GUIImageView.h"

#include "addons/ShortVideo.h"
#include "addons/video/MovieTexturePlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/textures/Image.h"
#include "support/LoopbackServer.h"
#include "support/Pictures.h"
#include "viewmodels/gui/widgets/GUIVideo.h"
#include "views/gui/bindings/media/ExternalImageBinding.h"
#include "views/gui/bindings/media/ExternalVideoBinding.h"

#include "platform/physics/Collider.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Transform.h"
#include "platform/system/Debug.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "platform/widgets/graphics/UITexture.h"
#include "viewmodels/gui/controls/GUICheckbox.h"
#include "viewmodels/gui/popups/GUIPopup.h"
#include "viewmodels/gui/widgets/GUIImage.h"
#include "viewmodels/gui/widgets/GUILabel.h"
#include "views/gui/GUIViewFixture.h"
#include "views/gui/bindings/properties/WexaImageBinding.h"
#include "views/gui/widgets/GUILabelView.h"
#include "views/gui/widgets/UITiledOffsetSprite.h"

namespace Zemra::Zarar::Views::GUI {

namespace {

using ViewModels::GUI::GUIImage;
using ViewModels::GUI::GUILabel;

class GUIImageViewTest : public GUIViewFixture {
protected:
    // Finds a child by name at any depth and returns its component, or null if it has none, so a
    // test can also assert that a component is missing. The child itself must exist, because the
    // result of FindDescendant is dereferenced.
    template <class T>
    Ptr<T> ComponentOf(const std::string& id, std::string_view child) const {
        return ObjectOf(id).GetTransform().FindDescendant(child)->GetGameObject().GetComponent<T>();
    }
    // The child names are easy to confuse: "_background" carries the image of ImageSource, and
    // "_background_img" carries the one of BackgroundImageSource. The sprite must exist, so a test
    // that expects it to be gone uses ComponentOf.
    Kelvo::UISprite& SpriteOf(const std::string& id, std::string_view child = "_background") const {
        return *ComponentOf<Kelvo::UISprite>(id, child);
    }
};

TEST_F(GUIImageViewTest, ASpriteOfTheAtlasTakesDepthColourAndItsOwnSizeWhenGivenNone) {
    StartGUI(R"(<GUIPanel><GUIImage Id="Native" ImageSource="Disc" Depth="3" Color="255,0,0"/>
        <GUIImage Id="Sized" ImageSource="Card" Size="120,80" BackgroundImageSource="Frame" ImageOffset="5,6"/>
        <GUIImage Id="Bound" ImageSource="Solid" BackgroundImageSource="{Binding Icon}"/></GUIPanel>)");
    Kelvo::UISprite& native = SpriteOf("Native");
    EXPECT_EQ(native.GetDepth(), 3);
    EXPECT_EQ(native.GetColor(), Kelvo::Color::Red);
    // Without a Size in the document, the sprite keeps the size it has in its atlas; the next
    // image shows that a given Size wins over it.
    EXPECT_EQ(native.GetLocalSize(), *native.GetNativeSize());

    EXPECT_EQ(SpriteOf("Sized").GetLocalSize(), (Kelvo::Vector2{120, 80}));
    Kelvo::UISprite& background = SpriteOf("Sized", "_background_img");
    // The image gives no Depth of its own, and its background lies at a negative depth so that it
    // is drawn behind.
    EXPECT_EQ(background.GetDepth(), -1);
    EXPECT_THAT(background.GetTransform().GetLocalPosition(), IsNear({5, -26, 0}));

    // A bound name leaves a binding component on the child, and its Path is the text between the
    // braces without the word Binding.
    const auto binding = ComponentOf<Helpers::Ploma::WexaImageBinding>("Bound", "_background_img");
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->Path, "Icon");
}

TEST_F(GUIImageViewTest, ASpriteNameThatIsClearedAndSetInOneFrameStaysShown) {
    StartGUI(R"(<GUIPanel><GUILabel Id="Caption" Text="Disc"/>
        <GUIImage Id="Icon" Source="Caption" ImageSource="Solid" BackgroundImageSource="{Binding Text}"/></GUIPanel>)");
    // The binding delivers the label's text during a frame, so the sprite name can't be checked
    // before this step.
    Step();
    ASSERT_EQ(SpriteOf("Icon", "_background_img").GetSpriteName(), "Disc");
    // The atlas is remembered because a sprite that is brought back needs it as well as the name;
    // with the name alone it would have nothing to draw from.
    const Ptr<Kelvo::UIAtlas> atlas = SpriteOf("Icon", "_background_img").GetAtlas();
    // An empty name takes the sprite away; a name given again in the same frame must bring one back.
    auto& caption = Find<GUILabel>("Caption");
    caption.SetText("");
    caption.SetText("Card");
    Step(2);
    // The component is looked up again, since the sprite found before the name was cleared may
    // have been replaced by another.
    const Ptr<Kelvo::UISprite> sprite = ComponentOf<Kelvo::UISprite>("Icon", "_background_img");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetSpriteName(), "Card");
    EXPECT_EQ(sprite->GetAtlas(), atlas);
}

TEST_F(GUIImageViewTest, AnImageShownAgainInTheFrameItWasHiddenKeepsFollowingItsBoundSprite) {
    StartGUI(R"(<GUIPanel><GUILabel Id="Caption" Text="Disc"/></GUIPanel>
        <GUIPopup Id="Card" IsNotificationPopup="false"><GUIImage Id="Icon" Source="Caption" ImageSource="Solid"
        BackgroundImageSource="{Binding Text}"/></GUIPopup>)");
    auto& card = Find<ViewModels::GUI::GUIPopup>("Card");
    Step();
    ASSERT_EQ(SpriteOf("Icon", "_background_img").GetSpriteName(), "Disc");
    // Hide and Show come with no step in between, so whatever hiding takes down is still being
    // removed when showing sets it up again.
    card.Hide();
    card.Show();
    Step(2);
    // The text changes only after the popup is back. The name "Disc" was there before, so an image
    // that had lost its binding would look right until this change.
    Find<GUILabel>("Caption").SetText("Card");
    Step();
    EXPECT_TRUE(ComponentOf<Helpers::Ploma::WexaImageBinding>("Icon", "_background_img"));
    EXPECT_EQ(SpriteOf("Icon", "_background_img").GetSpriteName(), "Card");
}

TEST_F(GUIImageViewTest, ATileModeChangeRebuildsTheSpriteAndKeepsTheImage) {
    StartGUI(R"(<GUIPanel><GUIImage Id="Grid" ImageSource="Solid" Size="100,60" TileMode="TiledOffset"
        TileSize="2,3"/></GUIPanel>)");
    // This object is meant to survive the change of tile mode, so the reference is used again
    // below. The component in tiled belongs to the first mode and is not touched after the change.
    GameObject& image = ObjectOf("Grid").GetTransform().FindDescendant("_background")->GetGameObject();
    auto& tiled = *image.GetComponent<Helpers::UITiledOffsetSprite>();
    EXPECT_EQ(image.GetTransform().GetParent()->GetGameObject().GetName(), "_backgroundScale");
    // Tiles of 16 by 48 (the solid sprite is 16 pixels square): the two scales multiply to the size, and the
    // tiles, seven across and two down, the last ones cut, cover exactly the image's 100 by 60.
    EXPECT_THAT(image.GetTransform().GetLocalScale(), IsNear({16, -48, 1}));
    // 100 / 16 = 6.25 and 60 / 48 = 1.25, so the seventh column is a quarter of a tile wide and
    // the second row a quarter high. Both Y scales are negative and cancel out, which keeps the
    // image at a positive height of 60.
    EXPECT_THAT(image.GetTransform().GetParent()->GetLocalScale(), IsNear({6.25f, -1.25f, 1}));
    const Kelvo::WidgetGeometry& geometry = tiled.GetGeometry();
    // Seven columns by two rows make 14 tiles of four corners each, 56 vertices in all.
    EXPECT_EQ(geometry.Vertices.size(), 7U * 2 * 4);
    // The corners start far outside the image on the wrong sides, so the first vertex replaces
    // both.
    Kelvo::Vector2 low{1e9f, 1e9f};
    Kelvo::Vector2 high{-1e9f, -1e9f};
    for (const Kelvo::Vector3& vertex : geometry.Vertices) {
        // Each vertex goes out to the world and back into the space of the element, so that the
        // scale of the object and that of its parent both count in the measured size.
        const Kelvo::Vector3 point =
            ObjectOf("Grid").GetTransform().InverseTransformPoint(image.GetTransform().TransformPoint(vertex));
        low = Kelvo::Vector2::Min(low, {point.x, point.y});
        high = Kelvo::Vector2::Max(high, {point.x, point.y});
    }
    EXPECT_NEAR(high.x - low.x, 100, 1e-3f);
    EXPECT_NEAR(high.y - low.y, 60, 1e-3f);
    // What surrounds the image measures it at that size too.
    const Kelvo::Bounds bounds = tiled.CalculateBounds(ObjectOf("Grid").GetTransform());
    EXPECT_THAT(bounds.Size, IsNear({100, 60, 0}));

    // Leaving the tiled mode must also undo the extra scale parent: the same object goes back
    // directly under the element, and the size is held by the sprite again and no longer by two
    // scales.
    Find<GUIImage>("Grid").SetTileMode(Model::Enums::SpriteType::Sliced);
    Testing::SceneTest::RunFrames(2);
    // Checked first, because the lines below would read through a dangling reference if the object
    // had been rebuilt.
    ASSERT_TRUE(IsAlive(&image));
    EXPECT_EQ(image.GetTransform().GetParent(), &ObjectOf("Grid").GetTransform());
    EXPECT_FALSE(image.GetComponent<Helpers::UITiledOffsetSprite>());
    EXPECT_EQ(image.GetComponent<Kelvo::UISprite>()->GetSpriteType(), Kelvo::SpriteType::Sliced);
    EXPECT_EQ(image.GetComponent<Kelvo::UISprite>()->GetLocalSize(), (Kelvo::Vector2{100, 60}));
}

TEST_F(GUIImageViewTest, ATooltipGetsOneTriggerColliderCentredByThePivot) {
    StartGUI(R"(<GUIPanel><GUIImage Id="Tip" ImageSource="Solid" Size="100,50" Align="BottomRight" Tooltip="Hot"/>
        <GUIImage Id="Plain" ImageSource="Solid" Size="100,50"/></GUIPanel>)");
    const std::vector<Ptr<Kelvo::BoxCollider>> colliders = ObjectOf("Tip").GetComponents<Kelvo::BoxCollider>();
    ASSERT_EQ(colliders.size(), 1);
    EXPECT_TRUE(colliders[0]->IsTrigger());
    // The element's origin is its bottom right corner, so the middle of a 100 by 50 box lies at
    // (-50, 25). A collider centred on the origin would catch the pointer outside the image.
    EXPECT_THAT(colliders[0]->GetCenter(), IsNear({-50, 25, 0}));
    EXPECT_THAT(colliders[0]->GetSize(), IsNear({100, 50, 0}));
    Find<GUIImage>("Tip").SetTooltip("Hotter");
    // A changed text has to reuse the collider; one more for every change would pile up on the
    // object.
    EXPECT_EQ(ObjectOf("Tip").GetComponents<Kelvo::BoxCollider>().size(), 1);
    EXPECT_FALSE(ObjectOf("Plain").GetComponent<Kelvo::BoxCollider>());
}

TEST_F(GUIImageViewTest, ALabelBreaksAtBackslashNAndCentresUnderACentralPivot) {
    // In this raw string the break is a backslash followed by the letter n, as an author would
    // type it in a document. The expected text further down is an ordinary literal, where the same
    // spelling is a real line break.
    StartGUI(R"(<GUIPanel><GUILabel Id="Two" Text="one\ntwo" Size="300,80" Align="Top"/>
        <GUILabel Id="Left" Text="left" Size="300,80" Align="TopLeft"/></GUIPanel>)");
    const Ptr<Kelvo::UILabel> two = ViewOf<GUILabelView>("Two").GetLabelWidget();
    EXPECT_EQ(two->GetText(), "one\ntwo");
    EXPECT_EQ(two->GetLineCount(), 2);
    // The alignment follows the pivot: Top is central across the width and centres the lines,
    // while TopLeft must not.
    EXPECT_EQ(two->GetAlignment(), Kelvo::TextAlignment::Center);
    EXPECT_NE(ViewOf<GUILabelView>("Left").GetLabelWidget()->GetAlignment(), Kelvo::TextAlignment::Center);

    Find<GUILabel>("Two").SetText("three");
    // The pointer taken before the change still shows the new text, so the label is updated in
    // place and not built again.
    EXPECT_EQ(two->GetText(), "three");
    EXPECT_EQ(two->GetDepth(), 1);
}

class RightToLeftLabelTest : public GUIImageViewTest {
protected:
    // The language must be set in the constructor, because the settings are read when the test
    // starts its document.
    RightToLeftLabelTest() { SettingsAttributes = R"(Language="ar")"; }
};

// A card that hugs its text wraps it once the text is wider than the card may grow. Right to left, the lines must
// be broken before they are turned into display order, or the card shows the end of the sentence first.
TEST_F(RightToLeftLabelTest, ACardThatWrapsItsTextShowsItsFirstWordsOnTheTopLine) {
    const std::string firstWord = "\u0627\u0642\u0631\u0623";
    // The sentence is put together in reading order with the first word in front, which lets the
    // helper look for that word on the top line.
    const std::string sentence = firstWord + " \u0627\u0644\u0631\u0633\u0627\u0644\u0629 \u0639\u0644\u0649 "
                                             "\u062C\u0647\u0627\u0632\u0643 \u0627\u0644\u0644\u0648\u062D\u064A.";
    // The text is far wider than the starting width of 120, so the card has to grow and then wrap.
    // The two raw strings join into one format before Format fills in the sentence.
    StartGUI(Format(R"(<GUIPanel><GUILabel Id="Card" ImageSource="Card" Size="120,24" TextSize="19" )"
                    R"(AutoResizeWithLabel="true" AutoResizeOffset="36,24" Text="{0}"/></GUIPanel>)",
                    sentence));
    ExpectWrappedFromTheFirstWord(*ViewOf<GUILabelView>("Card").GetLabelWidget(), firstWord);
}

// The mark shows only while the box is checked and its panel is visible, so each change of one has
// to take the other into account.
TEST_F(GUIImageViewTest, AnUncheckedBoxShowsNoMarkAndAHiddenOneNever) {
    StartGUI(R"(<GUIPanel Id="Panel"><GUICheckbox Id="Box" Size="40,40" CheckImageSource="Disc"/></GUIPanel>)");
    Kelvo::UISprite& mark = SpriteOf("Box", "_check");
    EXPECT_FALSE(mark.IsEnabled());
    auto& box = Find<ViewModels::GUI::GUICheckbox>("Box");
    box.SetIsChecked(true);
    EXPECT_TRUE(mark.IsEnabled());
    // Hiding the panel turns the mark off without changing IsChecked, which is why showing the
    // panel again brings it back.
    Find<ViewModels::Viewable>("Panel").SetIsVisible(false);
    EXPECT_FALSE(mark.IsEnabled());
    Find<ViewModels::Viewable>("Panel").SetIsVisible(true);
    EXPECT_TRUE(mark.IsEnabled());
    // Showing a panel must not simply enable everything below it: the box was unchecked just
    // before, so its mark has to stay off after the panel has been hidden and shown.
    box.SetIsChecked(false);
    Find<ViewModels::Viewable>("Panel").SetIsVisible(false);
    Find<ViewModels::Viewable>("Panel").SetIsVisible(true);
    EXPECT_FALSE(mark.IsEnabled());
}

TEST_F(GUIImageViewTest, AnAtlasNamedByABindingComesFromTheDataAndNotFromTheAssets) {
    // The object has to exist before the document starts, and its name must equal the label's
    // text, since the binding finds the atlas by that name. It is made in the scene and not among
    // the assets, so a lookup there would not give this one.
    auto& themed = GameObject::Create("Night atlas").AddComponent<Kelvo::UIAtlas>();
    StartGUI(R"(<GUIPanel><GUILabel Id="Theme" Text="Night atlas"/>
        <GUIImage Id="Icon" Source="Theme" ImageSource="Disc" AtlasPath="{Binding Text}"/></GUIPanel>)");
    Step();
    const auto binding = ComponentOf<Helpers::Ploma::WexaAtlasBinding>("Icon", "_background");
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->Path, "Text");
    // Compares the address and not the name, so that another atlas can't pass for the one made
    // here.
    EXPECT_EQ(SpriteOf("Icon").GetAtlas(), &themed);
}

TEST_F(GUIImageViewTest, AnotherImageAssetReplacesTheTextureOfTheSameWidget) {
    StartGUI(R"(<GUIPanel><GUIImage Id="Picture" Size="100,80"/></GUIPanel>)", PicturesAsset);
    // The map keeps a reference to each texture for the whole test, so the comparisons by identity
    // below stay valid.
    std::map<std::string, Ref<Kelvo::Texture2D>> textures = LoadPictures();

    auto& image = Find<GUIImage>("Picture");
    image.SetImageSource("Flask");
    // The widget is remembered to show that a second asset changes just its texture. Anything that
    // holds on to the widget keeps working after the image changes.
    const Ptr<Kelvo::UIWidget> widget = ViewOf<GUIImageView>("Picture").GetImageWidget();
    ASSERT_TRUE(Is<Kelvo::UITexture>(widget));
    EXPECT_EQ(Cast<Kelvo::UITexture>(widget)->GetMainTexture(), textures["Flask"]);
    image.SetImageSource("Beaker");
    EXPECT_EQ(ViewOf<GUIImageView>("Picture").GetImageWidget(), widget);
    EXPECT_EQ(Cast<Kelvo::UITexture>(widget)->GetMainTexture(), textures["Beaker"]);
    EXPECT_FALSE(widget->GetGameObject().GetComponent<Kelvo::UISprite>());
}

TEST_F(GUIImageViewTest, ARemotePictureLoadsThroughItsOwnSourceAndTheBackgroundFitsAroundIt) {
    Testing::LoopbackServer server;
    // The picture is as large as the element, 200 by 100, so fitting it does not change its size
    // and the numbers below stay easy to follow.
    server.Serve("/flask.png", Kelvo::Image(200, 100, {200, 30, 30, 255}).EncodePng());
    // Documents may not name web addresses; the address comes from the learner's data, here from code.
    StartGUI(R"(<GUIPanel><GUIImage Id="Photo" Size="200,100" BackgroundImageSource="Card" Depth="3"/></GUIPanel>)",
             PicturesAsset);
    LoadPictures();
    // The atlas is supplied before the address is set, because the binding shows a loading bar
    // whose sprite is named below.
    GetEngine().FindAsset("_Atlas")->AddComponent<Kelvo::UIAtlas>();
    Find<GUIImage>("Photo").SetImageSource(server.UrlOf("/flask.png"));
    GameObject& image = ObjectOf("Photo").GetTransform().FindDescendant("_background")->GetGameObject();
    const Ptr<Helpers::Ploma::CachedExternalImageBinding> binding =
        image.GetComponent<Helpers::Ploma::CachedExternalImageBinding>();
    ASSERT_TRUE(binding);
    // The binding does not hold the address itself. It reads it through the lookup by the
    // element's id, so a later change of ImageSource reaches it by the same path.
    EXPECT_EQ(binding->Path, "EngineRoot.Lookup.Photo.ImageSource");
    EXPECT_EQ(binding->LoadingBarSpriteId, "progressBar_Large");
    EXPECT_EQ(binding->ZDepth, 3);
    const Ptr<Kelvo::UITexture> texture = image.GetComponent<Kelvo::UITexture>();
    ASSERT_TRUE(texture);
    EXPECT_FALSE(image.GetComponent<Kelvo::UISprite>());
    // The widget is there at once but has no texture until the download has finished, so the test
    // runs frames until one appears or the limit is reached.
    ASSERT_TRUE(RunUntil([&] { return texture->GetMainTexture() != nullptr; }, 10));
    Testing::SceneTest::RunFrames();
    EXPECT_EQ(texture->GetMainTexture()->GetWidth(), 200);
    Kelvo::UISprite& background = SpriteOf("Photo", "_background_img");
    // The background is 40 larger than the picture in each direction: 200 + 40 = 240 and 100 + 40
    // = 140. It is checked after further frames because it can be fitted only once the picture has
    // arrived.
    EXPECT_EQ(background.GetWidth(), 240);
    EXPECT_EQ(background.GetHeight(), 140);
}

/// A picture whose header claims more pixels than can be shown is refused before it is decoded, with its address.
TEST_F(GUIImageViewTest, ARemotePictureThatClaimsTooManyPixelsIsRefusedWithItsAddress) {
    std::vector<std::string> warnings;
    // The handler is added before any address is set, so no refusal can be missed, and it keeps
    // warnings alone, since other messages would upset the count.
    Kelvo::Debug::LogMessageReceived() +=
        {Testing::Owner(), [&](const std::string& message, const std::string&, Kelvo::LogType type) {
             if (type == Kelvo::LogType::Warning) {
                 warnings.push_back(message);
             }
         }};
    Testing::LoopbackServer server;
    server.Serve("/huge.png", Testing::Pictures::PngClaiming(60000, 60000));
    // Here just one side is beyond 16384, as 12000 lies below it, so a picture must be refused
    // even if only its width is too large.
    server.Serve("/wide.png", Testing::Pictures::PngClaiming(60000, 12000));
    StartGUI(R"(<GUIPanel><GUIImage Id="Huge" Size="200,100"/><GUIImage Id="Wide" Size="200,100"/></GUIPanel>)",
             PicturesAsset);
    LoadPictures();
    GetEngine().FindAsset("_Atlas")->AddComponent<Kelvo::UIAtlas>();
    Find<GUIImage>("Huge").SetImageSource(server.UrlOf("/huge.png"));
    Find<GUIImage>("Wide").SetImageSource(server.UrlOf("/wide.png"));
    // All three parts must stand in one message, so that an address can't be paired with the size
    // of the other picture.
    const auto refusalOf = [&](const std::string& path, const std::string& size) {
        return testing::AllOf(testing::HasSubstr(server.UrlOf(path)), testing::HasSubstr(size),
                              testing::HasSubstr("16384"));
    };
    ASSERT_TRUE(RunUntil([&] { return warnings.size() >= 2; }, 10));
    // The two downloads may finish in either order, so the order is left open, but a third warning
    // would fail the match.
    EXPECT_THAT(warnings, testing::UnorderedElementsAre(refusalOf("/huge.png", "60000 by 60000"),
                                                        refusalOf("/wide.png", "60000 by 12000")));
}

TEST_F(GUIImageViewTest, AVideoPlaysItsOwnAddressInATextureWithItsVolume) {
    Testing::LoopbackServer server;
    server.Serve("/clip.mp4", Testing::ShortVideo());
    // The screen shows once the atlas of the loading bar has arrived.
    StartGUI(R"(<GUIScreen Id="Player"><GUIVideo Id="Clip" Size="320,180" Volume="0.5" IsAutoPlay="true"
        IsPausable="false"/></GUIScreen>)",
             PicturesAsset);
    LoadPictures();
    GetEngine().FindAsset("_Atlas")->AddComponent<Kelvo::UIAtlas>();
    auto& video = Find<ViewModels::GUI::GUIVideo>("Clip");
    // The address is set while the screen is still hidden, so the video is already known when the
    // screen shows.
    video.SetVideoURL(server.UrlOf("/clip.mp4"));
    Find<ViewModels::Viewable>("Player").Show();
    GameObject& screen = ObjectOf("Clip").GetTransform().FindDescendant("_video")->GetGameObject();
    EXPECT_FLOAT_EQ(screen.GetComponent<Kelvo::AudioSource>()->GetVolume(), 0.5f);
    const Ptr<Helpers::Ploma::ExternalVideoBinding> binding =
        screen.GetComponent<Helpers::Ploma::ExternalVideoBinding>();
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->Path, "EngineRoot.Lookup.Clip.VideoURL");
    // The document sets just IsAutoPlay and IsPausable; the other two values are the defaults, no
    // repeat and a visible time.
    EXPECT_TRUE(binding->IsAutoPlay && !binding->IsAutoRepeat && binding->IsTimeVisible && !binding->IsPausable);
    // Waits in two stages, because the player is added only after the video has been fetched, and
    // the second condition reads through it without a check for null.
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(screen.GetComponent<Components::MovieTexturePlayer>()); }, 10));
    ASSERT_TRUE(
        RunUntil([&] { return screen.GetComponent<Components::MovieTexturePlayer>()->IsMovieTexturePlaying(); }, 5));
    // The square video fits within 320 by 180, as its resize mode asks by default.
    const Ptr<Kelvo::UITexture> texture = screen.GetComponent<Kelvo::UITexture>();
    // A square in an area of 320 by 180 is limited by the shorter side, so both sides become 180.
    EXPECT_EQ(texture->GetWidth(), 180);
    EXPECT_EQ(texture->GetHeight(), 180);
    // The screen is hidden and frames are run while the server still exists, so playback can end
    // before the server is destroyed with the test.
    Find<ViewModels::Viewable>("Player").Hide();
    Testing::SceneTest::RunFrames();
}

} // namespace

} // namespace Zemra::Zarar::Views::GUI
