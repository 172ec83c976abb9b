/*
 * Tests how labels get their fonts: scalable sizes are snapped to a few prepared ones, and static
 * fonts swap a label's font for a bitmap font of its language. The first part works on plain
 * values and on a single label, whose transform makes up for the snapped size. The second packs a
 * small resource bundle, switches static fonts on through the loader and compares labels made
 * before and after that.
 */
#include "localization/fonts/BitmapFontLoader.h"
#include "localization/fonts/FontScaler.h"

#include "localization/LocalizationTypes.h"

#include "kit/io/File.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundlePacker.h"
#include "platform/render/materials/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/WidgetTypes.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/text/BitmapFont.h"
#include "platform/widgets/text/Font.h"
#include "support/DrawingTest.h"

namespace {

using namespace Zemra::Zarar::Helpers;

TEST(FontsTest, SizesSnapToThePreparedOnes) {
    // The prepared sizes are 12, 20, 33 and 55. A request goes up to the next of them, so 13 gives
    // 20, while anything above 55 stays at 55 and zero or less gives 0.
    const std::pair<int, int> cases[] = {{-3, 0},  {0, 0},   {1, 12},  {12, 12}, {13, 20}, {20, 20},
                                         {21, 33}, {33, 33}, {34, 55}, {55, 55}, {200, 55}};
    for (const auto& [requested, snapped] : cases) {
        EXPECT_EQ(FontScaler::GetNearestFontSize(requested), snapped) << requested;
    }
    const auto name = BitmapFontLoader::ClearLanguageCode("Main.ja");
    EXPECT_EQ(name.FontName, "Main");
    EXPECT_EQ(name.LanguageCode, "ja");
    // Only a lower-case ending is split off as a language code, so "Main.JA" remains a font name
    // as a whole.
    EXPECT_EQ(BitmapFontLoader::ClearLanguageCode("Main.JA").FontName, "Main.JA");
}

using FontScalingTest = Testing::DrawingTest;

TEST_F(FontScalingTest, ALabelKeepsItsLookAtThePreparedSize) {
    Kelvo::UILabel& label = Kelvo::GameObject::Create().AddComponent<Kelvo::UILabel>();
    label.SetSpacingX(2);
    label.SetSpacingY(4);
    // 16 snaps to 20, and the label is scaled by 16 / 20 = 0.8 to look as large as asked.
    FontScaler::ApplyAdjustedFontSize(label, 16);
    EXPECT_EQ(label.GetFontSize(), 20);
    EXPECT_FLOAT_EQ(label.GetTransform().GetLocalScale().x, 0.8f);
    ASSERT_TRUE(label.GetFractionalSpacing());
    // The scale shrinks the spacing too, so it is divided by 0.8 beforehand: 2 becomes 2.5 and 4
    // becomes 5, which are 2 and 4 again on the screen.
    EXPECT_FLOAT_EQ(label.GetFractionalSpacing()->x, 2 / 0.8f);
    EXPECT_FLOAT_EQ(label.GetFractionalSpacing()->y, 4 / 0.8f);
    // Above the largest prepared size the scale grows instead: 110 / 55 = 2.
    FontScaler::ApplyAdjustedFontSize(label, 110);
    EXPECT_EQ(label.GetFontSize(), 55);
    EXPECT_FLOAT_EQ(label.GetTransform().GetLocalScale().z, 2);
}

/// Static fonts: the bitmap fonts "Main" and "Kana" of the resources, Japanese falling back to "Kana", and "Main"
/// drawn at half the size asked for.
TEST_F(FontScalingTest, StaticFontsReplaceEachLabelsFontByTheBitmapFontOfItsLanguage) {
    Kelvo::RegisterWidgetTypes();
    RegisterLocalizationTypes();
    const std::filesystem::path folder = Testing::TempFolder() / "resources";
    const auto write = [&](const std::string& name, const std::string& content) {
        // The folders must exist before the file is written. The page further down needs no such
        // step, because the font files have created BMFont by then.
        std::filesystem::create_directories((folder / name).parent_path());
        File::Write((folder / name).string(), content);
    };
    for (const char* font : {"Main", "Kana"}) {
        write(Format("BMFont/{0}.fnt", font), "info size=10\nchar id=65 width=8 height=8 xadvance=9");
        write(Format("BMFont/{0}.asset", font),
              std::string(R"({"type": "BitmapFont", "Description": ")") + font + R"(.fnt", "Texture": "Page.png"})");
    }
    File::Write((folder / "BMFont/Page.png").string(), Kelvo::Image(64, 64).EncodePng());
    write("BMFont/BitmapFontConfig.asset", R"({"type": "Zemra.Zarar.Components.BitmapFontConfig",
        "FontFallbacks": [{"LanguageCode": "ja", "FontName": "Kana"}],
        "FontSizeAdjustments": [{"FontName": "Main", "Multiplier": 0.5}]})");
    const Ref<Kelvo::AssetBundle> resources =
        Kelvo::AssetBundle::LoadFromMemory(Kelvo::BundlePacker::Pack(folder.string()), "resources");
    // The scalable face is read from the system, so the test needs this font installed at this
    // path.
    const Bytes face = File::ReadAllBytes("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf");
    const Ref<Kelvo::Material> shared = Make<Kelvo::Material>("Diffuse");

    const auto makeLabel = [&](const std::string& fontName) -> Kelvo::UILabel& {
        Kelvo::UILabel& label = Kelvo::GameObject::Create(fontName).AddComponent<Kelvo::UILabel>();
        label.SetFont(Make<Kelvo::Font>(fontName, face));
        label.SetMaterial(shared);
        label.SetFontSize(18);
        return label;
    };
    // One label is there before static fonts are switched on, the others come after.
    Kelvo::UILabel& before = makeLabel("Main");
    // The loader is not used again by name, but holding it keeps it alive for the labels that are
    // made after it.
    const auto loader = Make<BitmapFontLoader>(resources);
    // Each label asks for size 18, so a row with 18 says that the size was left alone.
    const struct {
        const char* ScalableFont;
        const char* BitmapFont;
        int FontSize;
    } cases[] = {
        {"Main.ja", "Kana", 14},
        // Without a bitmap font for the language the label keeps its own.
        {"Main.ko", "", 18},
        {"Other", "", 18},
    };
    std::vector<Ptr<Kelvo::UILabel>> labels;
    for (const auto& row : cases) {
        labels.push_back(&makeLabel(row.ScalableFont));
    }
    const Kelvo::UILabel& after = makeLabel("Main");
    // Labels are compared only after a frame has run, which gives those made after the loader
    // their turn.
    RunFrames();
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const auto& [scalable, bitmap, size] = cases[index];
        const Kelvo::UILabel& label = *labels[index];
        const Ptr<Kelvo::BitmapFont> font = label.GetBitmapFont();
        EXPECT_EQ(font ? font->GetName() : "", bitmap) << scalable;
        EXPECT_EQ(label.GetFontSize(), size) << scalable;
        // A label that changed to a bitmap font grows in height with its text, while one that kept
        // its font still shrinks the text to fit.
        EXPECT_EQ(label.GetOverflow(), *bitmap ? Kelvo::TextOverflow::ResizeHeight : Kelvo::TextOverflow::ShrinkContent)
            << scalable;
    }
    ASSERT_TRUE(before.GetBitmapFont());
    EXPECT_EQ(before.GetBitmapFont()->GetName(), "Main");
    // The multiplier of "Main" turns 18 into 18 * 0.5 = 9, and the label that was there before the
    // loader gets the same as the one made after it.
    EXPECT_EQ(before.GetFontSize(), 9);
    EXPECT_EQ(after.GetFontSize(), 9);
    // Labels that shared a material share the one made for the bitmap font.
    EXPECT_NE(before.GetMaterial(), shared);
    EXPECT_EQ(after.GetMaterial(), before.GetMaterial());
    // The glyphs are cut from the font's page, so the new material has to carry that page as its
    // texture.
    EXPECT_EQ(before.GetMaterial()->GetMainTexture(), before.GetBitmapFont()->GetTexture());
    resources->Unload(false);
}

} // namespace
