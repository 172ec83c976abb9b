#include "app/Modules.h"
#include "model/EngineModel.h"
#include "model/media/MediaModels.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/core/UIWidget.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"
#include "views/common/JvdModelExtensions.h"
#include "views/common/WexaEnumExtensions.h"
#include "views/common/WexaExtensions.h"

namespace {

using namespace Zemra::Zarar;
using namespace Helpers::Extensions;
using Kelvo::Vector2;
using Model::GUI::GUIWidgetResizeMode;
using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;

class ConversionsTest : public Testing::SceneTest {
protected:
    ConversionsTest() { Modules::RegisterTypes(); }
};

TEST_F(ConversionsTest, TheModelsPlaneIsTheFloorAndTheWidgetsPlaneTheScreen) {
    EXPECT_EQ(JvdModelExtensions::ToKelvoVector3(Model::Vector2{2, 3}), Kelvo::Vector3(2, 0, 3));
    EXPECT_EQ(JvdModelExtensions::ToWEXAPosition(Model::Vector2{2, 3}), Kelvo::Vector3(2, 3, 0));
}

TEST_F(ConversionsTest, EnumerationsMapByNameAndRefuseWhatTheKitLacks) {
    EXPECT_EQ(WexaEnumExtensions::ToWexaEnum(Model::Enums::Clipping::SoftClip), Kelvo::PanelClipping::SoftClip);
    EXPECT_THAT(FailureOf([] { WexaEnumExtensions::ToWexaEnum(Model::Enums::SpriteType::Skewed); }),
                HasSubstr("Enum of Type Skewed for Zemra.Zarar.Model.Enums.SpriteType, is not yet supported"));
    EXPECT_EQ(WexaEnumExtensions::ToVector2(Kelvo::Pivot::TopLeft), Vector2(-1, 1));
    EXPECT_EQ(WexaEnumExtensions::ToVector2(Kelvo::Pivot::BottomRight), Vector2(1, -1));
    EXPECT_EQ(WexaEnumExtensions::ToVector2(Kelvo::Pivot::Center), Vector2(0, 0));
    EXPECT_EQ(WexaEnumExtensions::ToVector2(static_cast<Kelvo::Pivot>(42)), Vector2(0, 0));
}

TEST_F(ConversionsTest, ResizingKeepsTheNaturalShapeWhenItFits) {
    auto& widget = Kelvo::GameObject::Create("Picture").AddComponent<Kelvo::UIWidget>();
    const struct {
        Vector2 Natural;
        Vector2 Target;
        GUIWidgetResizeMode Mode;
        Vector2 Size;
    } cases[] = {
        {{200, 100}, {100, 100}, GUIWidgetResizeMode::Stretch, {100, 100}},
        {{200, 100}, {100, 100}, GUIWidgetResizeMode::FitIfBigger, {100, 50}},
        {{200, 100}, {100, 100}, GUIWidgetResizeMode::AlwaysFit, {100, 50}},
        {{50, 25}, {100, 100}, GUIWidgetResizeMode::FitIfBigger, {50, 25}},
        {{50, 25}, {100, 100}, GUIWidgetResizeMode::AlwaysFit, {100, 50}},
        {{50, 25}, {0, 0}, GUIWidgetResizeMode::Stretch, {50, 25}},
        {{50, 25}, {0, 0}, GUIWidgetResizeMode::AlwaysFit, {50, 25}},
        {{30, 0}, {100, 40}, GUIWidgetResizeMode::AlwaysFit, {40, 40}},
    };
    for (const auto& [natural, target, mode, size] : cases) {
        JvdModelExtensions::Resize(widget, natural, target, mode);
        EXPECT_EQ(widget.GetLocalSize(), size) << ToText(mode) << " " << natural.x << "x" << natural.y;
    }
}

TEST_F(ConversionsTest, TheFirstAssetOfAFileNameWins) {
    Testing::LogCapture log;
    const auto model = Make<Model::EngineModel>();
    model->Assets = Make<List<Model::AssetModel>>();
    for (const char* path : {"a/x.png", "b/X.PNG", "c/y.png"}) {
        const auto asset = Make<Model::AssetModel>();
        asset->AssetPath = path;
        model->Assets->Add(asset);
    }
    JvdModelExtensions::CleanupDuplicateAssets(*model);
    std::vector<std::string> kept;
    for (const auto asset : *model->Assets) {
        kept.push_back(*asset->AssetPath);
    }
    EXPECT_THAT(kept, ElementsAre("a/x.png", "c/y.png"));
    EXPECT_THAT(log.Warnings(), ElementsAre("Duplicate Asset: b/X.PNG"));
}

TEST_F(ConversionsTest, OnlyAClickableWidgetGetsTheScrollWheel) {
    EXPECT_FALSE(WexaExtensions::CheckAndAddUIScrollWheelView(Kelvo::GameObject::Create("Label")));
}

} // namespace
