#include "core/IoCContainer.h"
#include "platform/physics/Collider.h"
#include "platform/render/materials/Material.h"
#include "platform/render/materials/Shader.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIPanel.h"
#include "support/LogCapture.h"
#include "support/ViewlessDrivers.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/screens/Screen.h"
#include "views/gui/GUIViewFixture.h"
#include "views/gui/panels/GUITooltip3DView.h"
#include "views/scene/base/SceneViewTypes.h"
#include "views/scene/components/ElementComponents.h"
#include "views/scene/elements/ElementView.h"
#include "views/scene/screens/ScreenView.h"

namespace Zemra::Zarar::Views {
namespace {

using Components::TooltipVisibilityBinding;
using Kelvo::GameObject;
using TooltipState = TooltipVisibilityBinding::TooltipState;

/// A flask that lends a 3D tooltip with one label while it is hovered.
class ElementTooltipTest : public GUI::GUIViewFixture {
protected:
    ElementTooltipTest() {
        RegisterSceneViewMappings(GetRegistry());
        GetRegistry().RegisterFor<ViewModels::Screen>().TypeOf<IView>().To<ScreenView>();
        Testing::RegisterViewlessDrivers(GetRegistry(), Playback);
    }

    TooltipVisibilityBinding& StartWithFlask() {
        GameObject& flask = GameObject::Create("Flask");
        flask.AddComponent<Kelvo::BoxCollider>().SetSize({0.2f, 0.4f, 0.2f});
        StartScene(R"(<Element Id="Flask" GameObjectId="Flask" Tooltip="Conical flask"/>)",
                   R"(<GUI><GUITooltip3D Id="HoverTooltip"><GUILabel Id="Text" Text="{Binding Tooltip}" Size="300,40"/>
                   </GUITooltip3D></GUI>)");
        Testing::SceneTest::RunFrames();
        return *flask.GetComponent<TooltipVisibilityBinding>();
    }

    void Hover(bool isOver) {
        Find<ViewModels::Element>("Flask").OnGameObjectTooltip(isOver);
        Testing::SceneTest::RunFrames();
    }
};

TEST_F(ElementTooltipTest, HoveringAgainDuringTheFadeKeepsTheSameTooltip) {
    const Testing::LogCapture log;
    TooltipVisibilityBinding& binding = StartWithFlask();
    Hover(true);
    ASSERT_EQ(binding.GetTooltipState(), TooltipState::Shown);
    const Ptr<ViewModels::GUI::GUIScreen> shown = binding.TooltipScreen->GetGUIScreen();
    ASSERT_TRUE(shown);
    Testing::SceneTest::RunSeconds(0.3);

    Hover(false);
    EXPECT_EQ(binding.GetTooltipState(), TooltipState::Hiding);
    Hover(true);
    EXPECT_EQ(binding.GetTooltipState(), TooltipState::Shown);
    EXPECT_EQ(binding.TooltipScreen->GetGUIScreen(), shown);
    EXPECT_FALSE(binding.TooltipScreen->IsStartHiding());

    Hover(false);
    Testing::SceneTest::RunSeconds(0.5);
    EXPECT_EQ(binding.GetTooltipState(), TooltipState::Hidden);
    // The tooltip's own screen object has no box to scale it by, and needs none.
    EXPECT_FALSE(log.Contains("Cannot find BoxCollider"));
}

TEST_F(ElementTooltipTest, TheTooltipDrawsFromTheQueueOfItsFirstChildsAtlas) {
    // The widget kit's own atlas draws with a material of its own here, in a queue of its own.
    Kelvo::UIAtlas& builtIn = Kelvo::UIAtlas::GetBuiltIn();
    const Ref<Kelvo::Material> before = builtIn.SpriteMaterial;
    builtIn.SpriteMaterial = Make<Kelvo::Material>("Unlit/Transparent Colored");
    builtIn.SpriteMaterial->SetRenderQueue(3150);
    const Finally restore{[&] { builtIn.SpriteMaterial = before; }};
    TooltipVisibilityBinding& binding = StartWithFlask();
    Hover(true);
    auto& view = CastOrThrow<GUITooltip3DView>(binding.TooltipScreen->GetGUIScreen()->GetView());
    const Ptr<Kelvo::UIAtlas> atlas = ViewOf("Text").GetUIAtlas();
    ASSERT_TRUE(atlas);
    EXPECT_EQ(view.GetGameObject()->GetComponent<Kelvo::UIPanel>()->StartingRenderQueue, 3150);
}

TEST_F(ElementTooltipTest, NoTooltipShowsWhileTheLearnerDragsSomething) {
    TooltipVisibilityBinding& binding = StartWithFlask();
    GetEngine().GetPlayer()->SetDraggingItem(&Find<ViewModels::Element>("Flask"));
    Hover(true);
    EXPECT_EQ(binding.GetTooltipState(), TooltipState::Hidden);
}

/// Leaving a lab, or switching the builder to play mode, takes the scene away with the element and the tooltip that the
/// pointer rests on, before the engine goes: that is no fault of the tooltip's to report.
TEST_F(ElementTooltipTest, ATooltipThatGoesWithItsSceneLeavesNoError) {
    StartWithFlask();
    Hover(true);
    Testing::SceneTest::RunSeconds(0.3);
    const Testing::LogCapture log;
    GameObject::Find("Flask")->DestroyImmediate();
    Stop();
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

/// A tooltip whose own object is gone while the element it was shown on stands is a fault of the lab's, and is
/// reported.
TEST_F(ElementTooltipTest, ATooltipWithoutItsObjectIsReportedWhenItHides) {
    TooltipVisibilityBinding& binding = StartWithFlask();
    Hover(true);
    Testing::SceneTest::RunSeconds(0.3);
    const Ptr<ViewModels::GUI::GUIScreen> shown = binding.TooltipScreen->GetGUIScreen();
    ASSERT_TRUE(shown);
    const Ptr<GUITooltip3DView> view = Cast<GUITooltip3DView>(shown->GetView());
    ASSERT_TRUE(view && view->GetGameObject());
    view->GetGameObject()->DestroyImmediate();
    Testing::ExpectLogged("DetachFromUIScreen of GUITooltip3DView Error!");
    Hover(false);
}

} // namespace
} // namespace Zemra::Zarar::Views
