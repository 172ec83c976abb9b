#include "localization/fonts/BitmapFontLoader.h"
#include "localization/fonts/FontScaler.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/graphics/UILabel.h"
#include "support/DrawingTest.h"

namespace {

using namespace Zemra::Zarar::Helpers;

TEST(FontsTest, SizesSnapToThePreparedOnes) {
    const std::pair<int, int> cases[] = {{-3, 0},  {0, 0},   {1, 12},  {12, 12}, {13, 20}, {20, 20},
                                         {21, 33}, {33, 33}, {34, 55}, {55, 55}, {200, 55}};
    for (const auto& [requested, snapped] : cases) {
        EXPECT_EQ(FontScaler::GetNearestFontSize(requested), snapped) << requested;
    }
    const auto name = BitmapFontLoader::ClearLanguageCode("Main.ja");
    EXPECT_EQ(name.FontName, "Main");
    EXPECT_EQ(name.LanguageCode, "ja");
    EXPECT_EQ(BitmapFontLoader::ClearLanguageCode("Main.JA").FontName, "Main.JA");
}

using FontScalingTest = Testing::DrawingTest;

TEST_F(FontScalingTest, ALabelKeepsItsLookAtThePreparedSize) {
    Kelvo::UILabel& label = Kelvo::GameObject::Create().AddComponent<Kelvo::UILabel>();
    label.SetSpacingX(2);
    label.SetSpacingY(4);
    FontScaler::ApplyAdjustedFontSize(label, 16);
    EXPECT_EQ(label.GetFontSize(), 20);
    EXPECT_FLOAT_EQ(label.GetTransform().GetLocalScale().x, 0.8f);
    ASSERT_TRUE(label.GetFractionalSpacing());
    EXPECT_FLOAT_EQ(label.GetFractionalSpacing()->x, 2 / 0.8f);
    EXPECT_FLOAT_EQ(label.GetFractionalSpacing()->y, 4 / 0.8f);
    FontScaler::ApplyAdjustedFontSize(label, 110);
    EXPECT_EQ(label.GetFontSize(), 55);
    EXPECT_FLOAT_EQ(label.GetTransform().GetLocalScale().z, 2);
}

} // namespace
