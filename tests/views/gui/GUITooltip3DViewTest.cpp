#include "views/gui/panels/GUITooltip3DView.h"

#include "core/IoCContainer.h"
#include "kit/text/Text.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/text/ArabicShaper.h"
#include "support/PlayerCamera.h"
#include "support/ViewlessDrivers.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/screens/Screen.h"
#include "views/gui/GUIViewFixture.h"
#include "views/scene/base/SceneViewTypes.h"
#include "views/scene/components/ElementComponents.h"
#include "views/scene/elements/ElementView.h"
#include "views/scene/screens/ScreenView.h"

namespace Zemra::Zarar::Views {

namespace {

using Kelvo::GameObject;
using Testing::IsNear;

/// A flask whose body is a box 0.2 wide and 0.4 high about (1, 2, 3), and the tooltip it lends when hovered, seen
/// by a player 1.6 m above the origin who looks along z.
class GUITooltip3DViewTest : public GUI::GUIViewFixture {
protected:
    GUITooltip3DViewTest() {
        RegisterSceneViewMappings(GetRegistry());
        GetRegistry().RegisterFor<ViewModels::Screen>().TypeOf<IView>().To<ScreenView>();
        Testing::RegisterViewlessDrivers(GetRegistry(), Playback);
        Testing::UseCameraOnlyPlayerView(GetRegistry());
    }

    GUITooltip3DView& HoverFlask(Kelvo::Vector3 position = {1, 2, 3}, int labelWidth = 300,
                                 const std::string& tooltip = "Conical flask",
                                 const std::string& labelAttributes = "") {
        GameObject& flask = GameObject::Create("Flask");
        flask.GetTransform().SetPosition(position);
        flask.AddComponent<Kelvo::BoxCollider>().SetSize({0.2f, 0.4f, 0.2f});
        GameObject& ignored = GameObject::Create("Shadow", flask.GetTransform());
        ignored.SetLayer(31);
        ignored.AddComponent<Kelvo::BoxCollider>().SetSize({5, 5, 5});
        StartScene(Format(R"(<Element Id="Flask" GameObjectId="Flask" Tooltip="{0}"/>)", tooltip),
                   Format(R"(<GUI><GUITooltip3D Id="HoverTooltip" Align="BottomRight" Offset="0.1,0">)"
                          R"(<GUILabel Id="Text" Text="{{Binding Tooltip}}" Size="{0},40" {1}/></GUITooltip3D></GUI>)",
                          labelWidth, labelAttributes));
        Find<ViewModels::Element>("Flask").OnGameObjectTooltip(true);
        Testing::SceneTest::RunFrames(2);
        const Ptr<Components::TooltipVisibilityBinding> binding =
            flask.GetComponent<Components::TooltipVisibilityBinding>();
        if (!binding || !binding->TooltipScreen || !binding->TooltipScreen->GetGUIScreen()) {
            throw InvalidOperationException("The flask lent no tooltip.");
        }
        return CastOrThrow<GUITooltip3DView>(binding->TooltipScreen->GetGUIScreen()->GetView());
    }

    /// The pixels, from the left of the screen, between which the tooltip is drawn.
    std::pair<float, float> DrawnSpan(const GUITooltip3DView& tooltip) const {
        const Kelvo::Transform& panel = tooltip.GetUIPanel()->GetTransform();
        const Kelvo::Bounds bounds = Kelvo::WidgetTools::CalculateRelativeWidgetBounds(panel);
        const Kelvo::Camera& camera = *GetEngine().GetPlayerCamera();
        float left = std::numeric_limits<float>::max();
        float right = std::numeric_limits<float>::lowest();
        for (const float x : {bounds.Min().x, bounds.Max().x}) {
            for (const float y : {bounds.Min().y, bounds.Max().y}) {
                const float pixel = camera.WorldToScreenPoint(panel.TransformPoint({x, y, 0})).x;
                left = std::min(left, pixel);
                right = std::max(right, pixel);
            }
        }
        return {left, right};
    }
};

TEST_F(GUITooltip3DViewTest, TheTooltipStandsAtThePivotsCornerOfTheElementAndFadesIn) {
    GUITooltip3DView& tooltip = HoverFlask();
    EXPECT_THAT(tooltip.GetDefaultTooltipPosition(), IsNear({1.2f, 1.8f, 3}));
    const Kelvo::UIPanel& panel = *tooltip.GetUIPanel();
    Testing::SceneTest::RunSeconds(0.3);
    EXPECT_FLOAT_EQ(panel.GetAlpha(), 1);
    EXPECT_THAT(panel.GetTransform().GetLocalScale(), IsNear(Kelvo::Vector3::One));
}

struct PlacementCase {
    const char* Where;
    Kelvo::Vector3 Flask;
    int LabelWidth;

    friend void PrintTo(const PlacementCase& each, std::ostream* out) { *out << each.Where; }
};

class GUITooltip3DPlacementTest : public GUITooltip3DViewTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(GUITooltip3DPlacementTest, TheTooltipIsDrawnInsideThePictureAndMovesOnlyAsFarAsItMust) {
    GUITooltip3DView& tooltip = HoverFlask(GetParam().Flask, GetParam().LabelWidth);
    Testing::SceneTest::RunSeconds(0.3);
    const auto [left, right] = DrawnSpan(tooltip);
    const float anchor = GetEngine().GetPlayerCamera()->WorldToScreenPoint(tooltip.GetDefaultTooltipPosition()).x;
    // It is at least as wide as its label makes it at that distance: nothing squeezed it to fit.
    EXPECT_GT(right - left, static_cast<float>(GetParam().LabelWidth) * 1.1f);
    if (right - left > 1280) {
        // Too wide for the picture, it is read from its start.
        EXPECT_NEAR(left, 0, 3);
        return;
    }
    EXPECT_GE(left, -3);
    EXPECT_LE(right, 1283);
    // It stays beside its element where it fits there, and otherwise comes to rest against an edge.
    const float placed =
        GetEngine().GetPlayerCamera()->WorldToScreenPoint(tooltip.GetUIPanel()->GetTransform().GetPosition()).x;
    if (std::abs(placed - anchor) > 1) {
        EXPECT_LT(std::min(left, 1280 - right), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, GUITooltip3DPlacementTest,
                         testing::Values(PlacementCase{"InTheMiddle", {1, 2, 3}, 300},
                                         PlacementCase{"NearTheRightEdge", {2.8f, 2, 3}, 300},
                                         PlacementCase{"NearTheLeftEdge", {-3.2f, 2, 3}, 300},
                                         PlacementCase{"WiderThanThePicture", {1, 2, 3}, 1100}),
                         [](const auto& info) { return std::string(info.param.Where); });

class RightToLeftTooltipTest : public GUITooltip3DViewTest {
protected:
    RightToLeftTooltipTest() { SettingsAttributes = R"(Language="ar")"; }

    const std::string FirstWord = "\u0645\u0646\u0636\u062F\u0629";
    /// Too long for the most width of the card.
    const std::string Sentence = FirstWord + " \u0627\u0644\u0645\u0639\u0627\u064A\u0631\u0629 \u062D\u064A\u062B "
                                             "\u0633\u062A\u062C\u062F \u0627\u0644\u0633\u062D\u0627\u062D\u0629";

    /// The label of a tooltip whose card hugs its text up to 120 wide.
    Kelvo::UILabel& HoverWithACard(const std::string& tooltip) {
        GUITooltip3DView& view =
            HoverFlask({1, 2, 3}, 120, tooltip,
                       R"(TextSize="19" ImageSource="Card" AutoResizeWithLabel="true" AutoResizeOffset="24,12")");
        const Ptr<Kelvo::UILabel> label = view.GetGameObject()->GetComponentInChildren<Kelvo::UILabel>();
        if (!label) {
            throw InvalidOperationException("The tooltip has no label.");
        }
        return *label;
    }
};

// A tooltip too long for the most width of its card is wrapped there: right to left, its lines must be broken
// before they are put in display order, and the tooltip keeps the alignment that its template gives it.
TEST_F(RightToLeftTooltipTest, AWrappedTooltipReadsFromItsFirstWordsAndKeepsItsAlignment) {
    const Kelvo::UILabel& label = HoverWithACard(Sentence);
    ExpectWrappedFromTheFirstWord(label, FirstWord);
    EXPECT_NE(label.GetAlignment(), Kelvo::TextAlignment::Right);
}

// A tooltip that grows past that width once it shows is wrapped then: its binding shows the text once more, broken
// for the wrapped width.
TEST_F(RightToLeftTooltipTest, ATooltipThatGrowsPastItsCardsWidthReadsFromItsFirstWords) {
    const Kelvo::UILabel& label = HoverWithACard(FirstWord);
    ASSERT_EQ(label.GetOverflow(), Kelvo::TextOverflow::ResizeFreely);
    Find<ViewModels::Element>("Flask").SetTooltip(Sentence);
    Testing::SceneTest::RunFrames(2);
    ExpectWrappedFromTheFirstWord(label, FirstWord);
}

TEST_F(GUITooltip3DViewTest, AFadedOutTooltipLeavesItsScreenForTheAnchor) {
    GUITooltip3DView& tooltip = HoverFlask();
    Testing::SceneTest::RunSeconds(0.3);
    Find<ViewModels::Element>("Flask").OnGameObjectTooltip(false);
    Testing::SceneTest::RunSeconds(0.3);
    EXPECT_FLOAT_EQ(tooltip.GetUIPanel()->GetAlpha(), 0);
    EXPECT_FALSE(tooltip.GetViewModel().GetScreen());
    EXPECT_EQ(tooltip.GetGameObject()->GetTransform().GetParent(), &SceneRoots::Current().GuiAnchor->GetTransform());
}

} // namespace

} // namespace Zemra::Zarar::Views
