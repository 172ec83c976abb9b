#pragma once

#include "engine/Forward.h"
#include "platform/scene/GameObject.h"

namespace Kelvo {
class Camera;
}

namespace Zemra::Zarar {

/// The objects under which the views hang theirs. The bootstrapper builds them for each simulation; they outlive the
/// loading of scenes, and read as null before that and after a reload.
struct SceneRoots {
    static constexpr int UILayer = 29;
    static constexpr float UICameraDepth = 35;

    static SceneRoots& Current() { return Global<SceneRoots>(); }

    void Prepare(bool isOVRMode);
    /// What the bindings under the GUI root resolve against.
    void SetRootContext(Object& engine) const;

    /// The parent of instantiated assets.
    Weak<Kelvo::GameObject> AssetRoot;
    Weak<Kelvo::GameObject> BindingHost;
    /// "UIRoot", and below it "Camera", "Anchor" and "PopUps", each the parent of the next.
    Weak<Kelvo::GameObject> GUIRoot;
    Weak<Kelvo::GameObject> GUICamera;
    Weak<Kelvo::GameObject> GuiAnchor;
    Weak<Kelvo::Transform> PopupRootTransform;
    Weak<Kelvo::Camera> MainGUICamera;
    Weak<Interfaces::IPerformanceController> PerformanceController;
    /// Of the media animation that plays; its view sets it.
    Weak<Kelvo::GameObject> AnimRoot;
};

} // namespace Zemra::Zarar
