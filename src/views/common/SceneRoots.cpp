/*
 * Builds the fixed objects that the views hang theirs under, and the camera that draws the GUI.
 * Prepare creates the objects, stores them in the weak fields of SceneRoots and only then links
 * them into one chain below the UI root. SetRootContext relies on the context component that
 * Prepare puts on that root, so it has an effect only after Prepare has run.
 */
#include "views/common/SceneRoots.h"

#include "engine/IEngine.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "platform/render/components/Camera.h"
#include "platform/system/Screen.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/events/UICamera.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/performance/PerformanceController.h"

namespace Zemra::Zarar {
namespace {

using Helpers::Extensions::KelvoExtensions::SetParentAndResetTransform;
using Kelvo::GameObject;

GameObject& CreateKept(const char* name, int layer = 0) {
    GameObject& object = GameObject::Create(name);
    object.SetLayer(layer);
    object.KeepAcrossSceneLoads();
    return object;
}

/// Clears the screen where no other camera draws.
void CreateBackground() {
    auto& camera = CreateKept("Background").AddComponent<Kelvo::Camera>();
    camera.ClearFlags = Kelvo::CameraClearFlags::SolidColor;
    camera.BackgroundColor = Kelvo::Color::Black;
    // A mask of 0 selects no layer, so this camera contributes nothing but its colour; its depth
    // of -100 lies below the 35 of the GUI camera.
    camera.CullingMask = 0;
    camera.Depth = -100;
}

/// The lab's own event camera when the player's input is part of the program, else the widget kit's.
Kelvo::UICamera& AddEventCamera(GameObject& object) {
    // The type is looked up by name, so this code needs no header of it and falls back when it is
    // not registered. A type found under that name must derive from UICamera, or the cast throws.
    const Ptr<const Type> lab = Type::Find("Zemra.Zarar.Components.ExtendedUICamera");
    return lab ? CastOrThrow<Kelvo::UICamera>(object.AddComponent(*lab)) : object.AddComponent<Kelvo::UICamera>();
}

} // namespace

void SceneRoots::Prepare(bool isOVRMode) {
    AssetRoot = CreateKept("AssetRoot");
    BindingHost = CreateKept("BindingHost");
    // In OVR mode there is no background camera, and the GUI camera below is built but switched
    // off.
    if (!isOVRMode) {
        CreateBackground();
    }

    GameObject& uiRoot = CreateKept("UIRoot", UILayer);
    auto& root = uiRoot.AddComponent<Kelvo::UIRoot>();
    root.Scaling = Kelvo::RootScaling::Flexible;
    root.ManualHeight = Kelvo::Screen::GetHeight();
    root.MinimumHeight = 100;
    root.MaximumHeight = 800;
    uiRoot.AddComponent<Helpers::Ploma::WexaRootContext>();
    uiRoot.AddComponent<Kelvo::UIPanel>();
    PerformanceController = uiRoot.AddComponent<Components::PerformanceController>();
    GUIRoot = uiRoot;

    // Not marked as kept itself, unlike the other objects here; it goes under the kept UI root
    // further down.
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.SetLayer(UILayer);
    auto& camera = cameraObject.AddComponent<Kelvo::Camera>();
    camera.IsOrthographic = true;
    camera.OrthographicSize = 1;
    camera.NearClipPlane = -100;
    camera.FarClipPlane = 500;
    camera.Depth = UICameraDepth;
    camera.ClearFlags = Kelvo::CameraClearFlags::Depth;
    // The shift gives a mask with bit 29 alone set, so the camera draws just the UI layer.
    // Clearing depth only leaves the colours already on the screen in place.
    camera.CullingMask = 1 << UILayer;
    auto& events = AddEventCamera(cameraObject);
    events.UseMouse = false;
    events.UseTouch = false;
    events.UseKeyboard = false;
    events.UseController = false;
    // Both components are disabled rather than left out, so GUICamera and MainGUICamera are set in
    // either mode.
    if (isOVRMode) {
        camera.SetEnabled(false);
        events.SetEnabled(false);
    }
    GUICamera = cameraObject;
    MainGUICamera = camera;

    GameObject& anchor = CreateKept("Anchor", UILayer);
    auto& anchorWidget = anchor.AddComponent<Kelvo::UIWidget>();
    anchorWidget.SetPivot(Kelvo::Pivot::TopLeft);
    GuiAnchor = anchor;

    GameObject& popups = CreateKept("PopUps");
    popups.AddComponent<Kelvo::UIPanel>();
    PopupRootTransform = popups.GetTransform();

    SetParentAndResetTransform(cameraObject, uiRoot);
    SetParentAndResetTransform(anchor, cameraObject);
    SetParentAndResetTransform(popups, anchor);
    if (!isOVRMode) {
        // Comes after the parenting, which resets the transform, and ties the widget to the root,
        // by now its ancestor.
        anchorWidget.SetAnchors(uiRoot.GetTransform());
    }
}

void SceneRoots::SetRootContext(Object& engine) const {
    // Without a GUI root the engine is silently dropped, not remembered for later.
    if (const auto context = GUIRoot ? GUIRoot->GetComponent<Helpers::Ploma::WexaRootContext>() : nullptr) {
        context->SetContext(Cast<DependencyObject>(engine), Cast<IEngine>(engine));
    }
}

} // namespace Zemra::Zarar
