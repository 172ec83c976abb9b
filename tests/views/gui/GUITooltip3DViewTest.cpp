#include "views/gui/panels/GUITooltip3DView.h"

#include "core/IoCContainer.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIPanel.h"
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

/// A flask whose body is a box 0.2 wide and 0.4 high about (1, 2, 3), and the tooltip it lends when hovered.
class GUITooltip3DViewTest : public GUI::GUIViewFixture {
protected:
    GUITooltip3DViewTest() {
        RegisterSceneViewMappings(GetRegistry());
        GetRegistry().RegisterFor<ViewModels::Screen>().TypeOf<IView>().To<ScreenView>();
        Testing::RegisterViewlessDrivers(GetRegistry(), Playback);
    }

    GUITooltip3DView& HoverFlask() {
        GameObject& flask = GameObject::Create("Flask");
        flask.GetTransform().SetPosition({1, 2, 3});
        flask.AddComponent<Kelvo::BoxCollider>().SetSize({0.2f, 0.4f, 0.2f});
        GameObject& ignored = GameObject::Create("Shadow", flask.GetTransform());
        ignored.SetLayer(31);
        ignored.AddComponent<Kelvo::BoxCollider>().SetSize({5, 5, 5});
        StartScene(R"(<Element Id="Flask" GameObjectId="Flask" Tooltip="Conical flask"/>)",
                   R"(<GUI><GUITooltip3D Id="HoverTooltip" Align="BottomRight" Offset="0.1,0">
                   <GUILabel Id="Text" Text="{Binding Tooltip}" Size="300,40"/></GUITooltip3D></GUI>)");
        Find<ViewModels::Element>("Flask").OnGameObjectTooltip(true);
        Testing::SceneTest::RunFrames(2);
        const Ptr<Components::TooltipVisibilityBinding> binding =
            flask.GetComponent<Components::TooltipVisibilityBinding>();
        if (!binding || !binding->TooltipScreen || !binding->TooltipScreen->GetGUIScreen()) {
            throw InvalidOperationException("The flask lent no tooltip.");
        }
        return CastOrThrow<GUITooltip3DView>(binding->TooltipScreen->GetGUIScreen()->GetView());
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
