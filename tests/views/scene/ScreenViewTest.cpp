/*
 * Checks how a screen's view finds its object, places its own camera and attaches the GUI screen
 * it shows. The tests of the first fixture build their objects before `StartScene`, because the
 * views look them up by name while the scene starts. The second fixture starts a whole lab from
 * bundles instead, since its test needs a player's view with a camera, which arrives after the
 * screen is shown.
 */
#include "SceneViewFixture.h"

#include "core/IoCContainer.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/scene/screens/Screen.h"
#include "views/scene/screens/ScreenView.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::GameObject;
using Testing::IsNear;
using ViewModels::Screen;
using Views::ScreenView;

// Defines the GUI screen "Home" that the `GUIScreenItem` of the screens below refers to; both
// fixtures use it.
const std::string Templates = R"(<GUIScreenItems><GUIScreen Id="Home"/></GUIScreenItems>)";

class ScreenViewTest : public Testing::SceneViewFixture {
protected:
    // `ScreenViewOf` relies on this mapping for its cast. It is made before a test starts its
    // scene, when the views are created.
    ScreenViewTest() { GetRegistry().RegisterFor<Screen>().TypeOf<Views::IView>().To<ScreenView>(); }

    ScreenView& ScreenViewOf(const std::string& id) const {
        return CastOrThrow<ScreenView>(Find<Screen>(id).GetView());
    }
};

// Two objects share the name: one directly below the monitor and one deeper, under the stand. A
// search that stopped at its first match would return the direct child, which has no collider.
TEST_F(ScreenViewTest, TakesTheLastObjectOfItsNameUnderItsElement) {
    GameObject& monitor = MakeBox("Monitor", {0.5f, 0.5f, 0.1f});
    GameObject::Create("Display", monitor.GetTransform());
    GameObject& stand = GameObject::Create("Stand", monitor.GetTransform());
    GameObject& last = GameObject::Create("Display", stand.GetTransform());
    last.AddComponent<Kelvo::BoxCollider>().SetSize({0.01f, 0.3f, 0.4f});
    StartScene(R"(<Element Id="Monitor" GameObjectId="Monitor"><Screens>
        <Screen Id="Panel" GameObjectId="Display" GUIScreenItem="Home"/></Screens></Element>)",
               Templates);
    EXPECT_EQ(ScreenViewOf("Panel").GetGameObject(), &last);
}

TEST_F(ScreenViewTest, AScreenThatIsNotThereIsAnError) {
    MakeBox("Monitor", {0.5f, 0.5f, 0.1f});
    // Announced before the start, because the error is logged while the scene starts. The element
    // it names is the screen itself, "Panel", and not the monitor around it.
    Testing::ExpectLogged("Could not find Screen GameObject with ID 'Nowhere' for Element with ID 'Panel'");
    StartScene(R"(<Element Id="Monitor" GameObjectId="Monitor"><Screens>
        <Screen Id="Panel" GameObjectId="Nowhere" GUIScreenItem="Home"/></Screens></Element>)",
               Templates);
    EXPECT_THAT(Log.Errors(), testing::Contains(testing::HasSubstr(
                                  "Could not find Screen GameObject with ID 'Nowhere' for Element with ID 'Panel'")));
}

// The collider is thin along x, so the screen faces that way: its y of 1.6 is the width in the
// picture and its z of 0.9 the height.
TEST_F(ScreenViewTest, ItsOwnCameraFramesItWithAMargin) {
    GameObject& monitor = MakeBox("Monitor", {0.5f, 0.5f, 0.1f});
    GameObject& display = GameObject::Create("Display", monitor.GetTransform());
    display.AddComponent<Kelvo::BoxCollider>().SetSize({0.01f, 1.6f, 0.9f});
    StartScene(R"(<Element Id="Monitor" GameObjectId="Monitor"><Screens>
        <Screen Id="Panel" GameObjectId="Display" GUIScreenItem="Home"/></Screens></Element>)",
               Templates);
    const Ptr<GameObject> cameraObject = ScreenViewOf("Panel").GetCamera();
    ASSERT_TRUE(cameraObject);
    EXPECT_EQ(cameraObject->GetTransform().GetParent(), &display.GetTransform());
    const Kelvo::Camera& camera = *cameraObject->GetComponent<Kelvo::Camera>();
    EXPECT_FALSE(camera.IsEnabled());
    EXPECT_FLOAT_EQ(camera.NearClipPlane, 0.01f);
    const float horizontal = ScreenView::GetHorizontalFov(camera) * Kelvo::Mathf::Deg2Rad;
    // The distance at which half the height fits in half the vertical angle, 0.45 / tan 30° or
    // about 0.78, against the same for half the width; the larger one shows the whole screen, and
    // 1.2 adds the margin. In a 16:9 view both come to 0.78, so the camera stands about 0.94 away.
    // In a narrower view the width decides.
    const float expected =
        1.2f * std::max(0.45f / std::tan(30 * Kelvo::Mathf::Deg2Rad), 0.8f / std::tan(horizontal / 2));
    // The camera stands on the positive x side of the screen and looks back at it.
    EXPECT_THAT(cameraObject->GetTransform().GetLocalPosition(), IsNear({expected, 0, 0}));
    EXPECT_THAT(cameraObject->GetTransform().GetForward(), IsNear({-1, 0, 0}));
}

// Detaching and hiding are separate steps: `StartHide` detaches at once but leaves the GUI screen
// shown, and `FinishHide` hides it.
TEST_F(ScreenViewTest, ItsGUIScreenIsAttachedWhileItShowsAndADetachOnTheWayOutCanBeTakenBack) {
    GameObject& monitor = MakeBox("Monitor", {0.5f, 0.5f, 0.1f});
    GameObject::Create("Display", monitor.GetTransform()).AddComponent<Kelvo::BoxCollider>().SetSize({0.01f, 1, 1});
    StartScene(R"(<Element Id="Monitor" GameObjectId="Monitor"><Screens>
        <Screen Id="Panel" GameObjectId="Display" GUIScreenItem="Home"/></Screens></Element>)",
               Templates);
    Screen& panel = Find<Screen>("Panel");
    ViewModels::GUI::GUIScreen& gui = *panel.GetGUIScreen();
    EXPECT_TRUE(gui.IsShown());
    EXPECT_EQ(gui.GetScreen(), &panel);
    EXPECT_EQ(gui.GetParent(), &panel);
    // The handlers are added after the scene has started, so the first attachment, which the
    // checks above confirm, is not in the list.
    std::vector<std::string> told;
    gui.AttachedToScreen += {Testing::Owner(), [&](Screen& screen) { told.push_back("attached " + screen.GetId()); }};
    gui.DetachedFromScreen += {Testing::Owner(), [&] { told.push_back("detached"); }};

    panel.StartHide();
    EXPECT_TRUE(gui.IsShown()) << "a hiding animation detaches without hiding";
    // Taking the hiding back attaches the GUI screen again, which is the first "attached Panel" in
    // the list.
    panel.CancelHidingProcess();
    panel.StartHide();
    // Adds no entry, since `StartHide` has already detached; a second "detached" here would break
    // the expected order.
    panel.FinishHide();
    EXPECT_FALSE(gui.IsShown());
    panel.Show();
    EXPECT_TRUE(gui.IsShown());
    // Without a `StartHide` before it, `Hide` does both steps and tells of the detachment once.
    panel.Hide();
    EXPECT_FALSE(gui.IsShown());
    EXPECT_THAT(told, testing::ElementsAre("detached", "attached Panel", "detached", "attached Panel", "detached"));
}

} // namespace

#include "LabRigFixture.h"
#include "views/player/relative/DisableAtFarDistance.h"

namespace {

using namespace Zemra::Zarar;

class ScreenWithPlayerTest : public Testing::LabRigFixture {
protected:
    ScreenWithPlayerTest() { UseGUIViews(); }
};

// The glTF text continues lists that are already begun, hence the leading commas. Monitor names
// Display as node 4 and is itself node 3, which the last argument adds; a change in the number of
// nodes before them shifts both.
TEST_F(ScreenWithPlayerTest, AScreenShownBeforeThePlayerIsSetUpOnceThePlayerIsThere) {
    ExpectUnlistedBundles({"lab", "templates"});
    StartLab(
        R"(<Element Id="Monitor" GameObjectId="Monitor"><Screens>
        <Screen Id="Panel" GameObjectId="Display" GUIScreenItem="Home"/></Screens></Element>)",
        std::string(Hands) + Templates,
        R"(,{"name":"Monitor","children":[4],"extras":{"components":[{"type":"BoxCollider","Size":[0.5,0.5,0.1]}]}},
                {"name":"Display","extras":{"components":[{"type":"BoxCollider","Size":[0.01,0.3,0.4]}]}})",
        ",3");
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
    const Ptr<Kelvo::Transform> display = ObjectOf("Monitor").GetTransform().Find("Display");
    ASSERT_TRUE(display);
    // Guards the `GetChild(0)` that follows.
    ASSERT_GT(display->GetChildCount(), 0) << "the GUI screen's own panel";
    const Ptr<Kelvo::Transform> panel = &display->GetChild(0);
    const Ptr<Components::DisableAtFarDistance> distance =
        panel->GetGameObject().GetComponent<Components::DisableAtFarDistance>();
    ASSERT_TRUE(distance);
    // The target is the player's camera, so it can only be filled in once the player's view
    // exists.
    EXPECT_EQ(distance->TargetGameObject, &GetPlayerView().GetCamera()->GetGameObject());
}

} // namespace
