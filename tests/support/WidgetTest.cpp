/*
 * Feeds mouse and keyboard input and then runs frames, so that the widgets under test get to
 * answer it. Clicks and drags share one button helper, which gives press and release frames of
 * their own. The fixture builds the overlay first, then finds the camera in it.
 */
#include "support/WidgetTest.h"

#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/widgets/WidgetTypes.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/events/UICamera.h"
#include "support/AimedClick.h"

namespace Testing {

using namespace Kelvo;

namespace {

void SetButton(bool isPressed) {
    InputFeed::SetMouseButton(0, isPressed);
    SceneTest::RunFrames();
}

} // namespace

void Pointer::MoveTo(Vector2 point) {
    InputFeed::MoveMouse(point);
    SceneTest::RunFrames();
}

void Pointer::Click(Vector2 point) {
    AimAt(point);
    SetButton(true);
    SetButton(false);
}

// From x 0 to x 100 the pointer stops at 25, 50, 75 and 100 with the button down, and frames run
// at each stop.
void Pointer::Drag(Vector2 from, Vector2 to) {
    MoveTo(from);
    SetButton(true);
    for (const float part : {0.25f, 0.5f, 0.75f, 1.0f}) {
        MoveTo(Vector2::Lerp(from, to, part));
    }
    SceneTest::RunFrames(20);
    SetButton(false);
}

// No frame runs between press and release, unlike a click's.
void Pointer::PressKey(KeyCode key) {
    InputFeed::SetKey(key, true);
    InputFeed::SetKey(key, false);
    SceneTest::RunFrames(2);
}

void Pointer::Type(std::string text) {
    InputFeed::TypeText(std::move(text));
    SceneTest::RunFrames();
}

GameObject& CreateOverlay() {
    RegisterWidgetTypes();
    GameObject& root = GameObject::Create("UIRoot");
    root.SetLayer(Layers::GUI);
    root.AddComponent<UIRoot>();
    root.AddComponent<UIPanel>();

    auto& camera = WidgetTools::AddChild<Camera>(root, "Camera");
    camera.IsOrthographic = true;
    camera.OrthographicSize = 1;
    camera.NearClipPlane = -100;
    camera.FarClipPlane = 500;
    camera.Depth = 35;
    camera.ClearFlags = CameraClearFlags::Depth;
    // Must name the layer given to the root above.
    camera.CullingMask = Layers::MaskOf(Layers::GUI);
    camera.GetGameObject().AddComponent<UICamera>();
    return root;
}

// Root is declared before OverlayCamera and so initialised first, which the camera's lookup relies
// on.
WidgetTest::WidgetTest() : Root(CreateOverlay()), OverlayCamera(Root->GetComponentInChildren<Camera>()) {}

GameObject& WidgetTest::AddHitArea(GameObject& parent, Vector2 center, int width, int height) {
    GameObject& object = Add(parent, center, width, height).GetGameObject();
    WidgetTools::AddWidgetCollider(object);
    return object;
}

} // namespace Testing
