/*
 * Checks a GUI screen that is shown on a display in the 3D scene: where it hangs, how it is scaled
 * and turned, and that a click through a world camera reaches its button. The constructor
 * registers the scene's views and drivers, which StartMonitor relies on when it starts the scene.
 * StartMonitor creates the objects first, since the XML names them by GameObjectId, and returns
 * the view of the screen for the tests to inspect.
 */
#include "views/gui/panels/GUIScreenView.h"

#include "core/IoCContainer.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/events/UICamera.h"
#include "support/ViewlessDrivers.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/screens/Screen.h"
#include "views/gui/GUIViewFixture.h"
#include "views/player/relative/ScreenScaleRoot.h"
#include "views/scene/base/SceneViewTypes.h"
#include "views/scene/screens/ScreenView.h"

namespace Zemra::Zarar::Views {

namespace {

using Kelvo::GameObject;
using Testing::IsNear;

/// A monitor in the lab whose display is 0.5 high, with the GUI screen of 1024 by 768 that it shows.
class GUIScreenViewTest : public GUI::GUIViewFixture {
protected:
    GUIScreenViewTest() {
        RegisterSceneViewMappings(GetRegistry());
        GetRegistry().RegisterFor<ViewModels::Screen>().TypeOf<IView>().To<ScreenView>();
        Testing::RegisterViewlessDrivers(GetRegistry(), Playback);
    }

    GUIScreenView& StartMonitor() {
        GameObject& monitor = GameObject::Create("Monitor");
        monitor.AddComponent<Kelvo::BoxCollider>().SetSize({0.1f, 0.6f, 0.8f});
        GameObject& display = GameObject::Create("Display", monitor.GetTransform());
        // The display is thin along x, and its height of 0.5 is the extent along z, not y.
        display.AddComponent<Kelvo::BoxCollider>().SetSize({0.01f, 0.7f, 0.5f});
        // The display stands on the front face of the monitor.
        display.GetTransform().SetLocalPosition({0.06f, 0, 0});
        StartScene(R"(<Element Id="Monitor" GameObjectId="Monitor"><Screens>
            <Screen Id="Panel" GameObjectId="Display" GUIScreenItem="Home"/></Screens></Element>)",
                   R"(<GUIScreenItems><GUIScreen Id="Home" Resolution="1024,768">
                   <GUIButton Id="Go" Position="10,20" Size="200,60" Depth="5"/></GUIScreen></GUIScreenItems>)");
        // The GUI screen is reached through the element's first screen, whose GUIScreenItem names
        // "Home".
        const Ptr<ViewModels::GUI::GUIScreen> screen =
            Find<ViewModels::Element>("Monitor").GetUIScreens().at(0)->GetGUIScreen();
        return CastOrThrow<GUIScreenView>(screen->GetView());
    }
};

TEST_F(GUIScreenViewTest, TheWidgetsHangUnderTheScreenScaledToItsHeight) {
    GUIScreenView& view = StartMonitor();
    const Ptr<GameObject> scaler = view.GetScreenScaler();
    ASSERT_TRUE(scaler);
    EXPECT_EQ(scaler->GetName(), "ScreenScaling");
    EXPECT_EQ(scaler->GetTransform().GetParent()->GetGameObject().GetName(), "Display");
    // One pixel becomes 0.5 / 768, about 0.00065 units, so 768 pixels fill the height, and 1024
    // take 0.667 of the display's 0.7 width.
    EXPECT_THAT(scaler->GetTransform().GetLocalScale(), IsNear(Kelvo::Vector3::One * (0.5f / 768), 1e-7f));
    EXPECT_FLOAT_EQ(scaler->GetComponent<Components::ScreenScaleRoot>()->ScaledHeight, 384);
    // The turn lays the plane of the widgets across the display's y and z, as the display is thin
    // along x.
    EXPECT_THAT(scaler->GetTransform().GetLocalEulerAngles(), IsNear({0, 270, 270}));
    EXPECT_EQ(view.GetGameObject()->GetTransform().GetParent(), &scaler->GetTransform());
    EXPECT_EQ(view.GetGameObject()->GetLayer(), scaler->GetLayer());
}

TEST_F(GUIScreenViewTest, ARayThroughTheButtonOnTheDisplayClicksIt) {
    StartMonitor();
    CountClicks({"Go"});
    // The button's world position is taken from its collider, so the test need not repeat the
    // scaling and turning.
    const Kelvo::Vector3 button = ObjectOf("Go").GetComponent<Kelvo::BoxCollider>()->GetBounds().Center;
    GameObject& eye = GameObject::Create("Eye");
    auto& camera = eye.AddComponent<Kelvo::Camera>();
    camera.NearClipPlane = 0.05f;
    eye.AddComponent<Kelvo::UICamera>().EventType = Kelvo::CameraEventType::World;
    // The eye stands one unit out on +x, the side on which the display is mounted.
    eye.GetTransform().SetPosition(button + Kelvo::Vector3{1, 0, 0});
    eye.GetTransform().LookAt(button);
    Testing::SceneTest::RunFrames();
    const Kelvo::Vector3 pixel = camera.WorldToScreenPoint(button);
    Testing::Pointer::Click({pixel.x, pixel.y});
    // The second click is 200 pixels off the button and must miss, so the count of 1 belongs to
    // the first.
    Testing::Pointer::Click({pixel.x, pixel.y + 200});
    EXPECT_EQ(Clicks["Go"], 1);
}

} // namespace

} // namespace Zemra::Zarar::Views
