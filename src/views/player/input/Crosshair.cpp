/*
 * Builds the player's crosshair as two scene objects, a holder that decides where it hangs and a
 * child that carries the picture, and passes later orders on to them. Init comes first: it places
 * the holder under the rig, or leaves it waiting for a camera, then adds the picture, the
 * component that moves it and the binding that reports the hovered item. AttachCrosshair and
 * DrawOverEverything tie it to a camera, and LeaveCamera lets go of that camera again. The parts
 * are held by weak references, so later calls look them up again and skip what is gone.
 */
#include "views/player/input/Crosshair.h"

#include "platform/assets/Resources.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/scene/Transform.h"
#include "views/gui/bindings/input/CrosshairStateBinding.h"
#include "views/player/input/CrosshairComponent.h"
#include "views/player/relative/FollowTransform.h"
#include "views/player/relative/ScaleRelativeToCamera.h"
#include "views/player/vr/IOVRCameraRig.h"
#include "views/player/vr/VrInfo.h"

namespace Dependencies::OVR::Scripts {

namespace {

using Kelvo::GameObject;
using Kelvo::Vector2;
using Kelvo::Vector3;

using CrosshairState = Zemra::Zarar::Model::Enums::CrosshairState;

constexpr const char* DoNotMarkStaticTag = "DoNotMarkStatic";
// Where the picture starts on the holder's forward axis; the component's OnUpdate moves it from
// there.
constexpr float PictureDistance = 2.5f;

struct DelayedClickState {
    bool IsUsingDelayedClick = false;
};

// The layer decides who draws a part: the picture camera is limited to the crosshair object's
// layer and the eye gives that layer up.
GameObject& CreatePart(std::string name) {
    GameObject& part = GameObject::Create(std::move(name));
    part.SetTag(DoNotMarkStaticTag);
    part.SetLayer(Kelvo::Layers::NameToLayer(Crosshair::LayerName));
    return part;
}

} // namespace

bool Crosshair::IsUsingDelayedClick() {
    return Global<DelayedClickState>().IsUsingDelayedClick;
}

// The flag is read only when the hovered state changes, so setting it neither starts nor ends a
// wait by itself.
void Crosshair::SetIsUsingDelayedClick(bool value) {
    Global<DelayedClickState>().IsUsingDelayedClick = value;
}

void Crosshair::Init(Ptr<IOVRCameraRig> cameraRig,
                     Ptr<Zemra::Zarar::Helpers::OVR::CameraControl::BaseCameraController> cameraController,
                     float crosshairSize, bool ignoreXRotation, bool ignoreYRotation) {
    Super::Init();
    GameObject& holder = CreatePart("CrosshairHolder");
    holder.KeepAcrossSceneLoads();
    // HangOn reads _holder without a check, as CreatePicture does _object, so each is set before
    // its call.
    _holder = holder;
    if (cameraRig) {
        HangOn(*cameraRig);
    } else {
        _hangsOnCamera = true;
    }

    GameObject& object = CreatePart("CrosshairObject");
    object.GetTransform().SetParent(holder.GetTransform(), false);
    object.GetTransform().SetLocalPosition(Vector3::Forward * PictureDistance);
    _object = object;
    CreatePicture(crosshairSize);

    CrosshairComponent& component = holder.AddComponent<CrosshairComponent>();
    component.CrosshairObject = object;
    component.CameraController = cameraController;
    // The names cross over: turning about the y axis looks left and right, turning about the x
    // axis looks up and down.
    component.DisablePlayerLeftRightRotation = ignoreYRotation;
    component.DisablePlayerUpDownRotation = ignoreXRotation;
    _crosshairComponent = component;

    // Added last, because OnStateChanged can pass a state on only once _crosshairComponent is set.
    auto& binding = object.AddComponent<Zemra::Zarar::Helpers::Ploma::CrosshairStateBinding>();
    binding.Path = "EngineRoot.Player.HoveredItem";
    binding.OnStateChanged += {this, &Crosshair::OnStateChanged};
}

// Chooses the holder's parent from what the rig offers. Daydream and Pico use the tracking space
// if the left eye is there too; otherwise the centre eye is used, and the holder then turns with
// the head. With neither, it waits for AttachCrosshair, as it does without a rig.
void Crosshair::HangOn(IOVRCameraRig& cameraRig) {
    GameObject& holder = *_holder.Get();
    namespace VrInfo = Zemra::Zarar::Helpers::OVR::VrInfo;
    const Ptr<Kelvo::Transform> trackingSpace = cameraRig.GetTrackingSpace();
    const Ptr<Kelvo::Camera> leftEye = cameraRig.GetLeftEyeCamera();
    if ((VrInfo::IsDaydream() || VrInfo::IsPico()) && trackingSpace && leftEye) {
        holder.GetTransform().SetParent(trackingSpace, false);
        holder.GetTransform().ResetLocal();
        auto& follow = holder.AddComponent<Zemra::Zarar::Components::FollowTransform>();
        follow.Target = leftEye->GetGameObject();
        // Only the eye's position is followed: the component writes the controller's orientation
        // into the holder's angles, and a followed rotation would compete with it.
        follow.IsFollowingRotation = false;
        follow.IsFollowingScale = false;
        return;
    }
    if (const Ptr<Kelvo::Transform> centerEye = cameraRig.GetCenterEyeAnchor()) {
        holder.GetTransform().SetParent(centerEye, false);
        holder.GetTransform().ResetLocal();
    } else {
        _hangsOnCamera = true;
    }
}

// Builds a square around the object's origin, so the aimed point is the picture's middle: a size
// of 0.2 puts the corners at 0.1 to each side. Its two triangles share the diagonal from top left
// to bottom right.
void Crosshair::CreatePicture(float size) {
    GameObject& object = *_object.Get();
    const float half = size / 2;
    const Ref<Kelvo::Mesh> quad = Make<Kelvo::Mesh>();
    quad->SetVertices({{-half, half, 0}, {half, half, 0}, {half, -half, 0}, {-half, -half, 0}});
    quad->SetUvs(0, {Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}, Vector2{0, 0}});
    quad->SetTriangles({0, 1, 2, 0, 2, 3});
    quad->RecalculateNormals();
    object.AddComponent<Kelvo::MeshFilter>().SetSharedMesh(quad);
    auto& renderer = object.AddComponent<Kelvo::MeshRenderer>();
    renderer.SetSharedMaterial(Kelvo::Resources::Load<Kelvo::Material>("Materials/Crosshair"));
    renderer.ShadowCasting = Kelvo::ShadowCastingMode::Off;
    renderer.ReceivesShadows = false;
    renderer.UsesLightProbes = false;
    renderer.UsesReflectionProbes = false;
}

Kelvo::Vector3 Crosshair::GetScreenPosition() const {
    const Ptr<CrosshairComponent> component = _crosshairComponent;
    return component ? component->GetCurrentUICameraPosition() : Vector3::Zero;
}

void Crosshair::AttachCrosshair(Kelvo::Camera& camera) {
    if (const Ptr<CrosshairComponent> component = _crosshairComponent) {
        component->CrosshairCamera = camera;
    }
    // Without a rig the picture hangs in front of the camera that it is attached to.
    if (const Ptr<GameObject> holder = _holder; holder && _hangsOnCamera) {
        holder->GetTransform().SetParent(camera.GetTransform(), false);
        // Only the holder is reset; the picture keeps its own offset in front of it.
        holder->GetTransform().ResetLocal();
    }
}

// Calling it again for the same eye keeps the existing camera. For another eye the old camera is
// destroyed first, so that two never draw the crosshair.
void Crosshair::DrawOverEverything(Kelvo::Camera& eye) {
    if (const Ptr<GameObject> previous = _pictureCamera) {
        if (previous->GetTransform().GetParent() == &eye.GetTransform()) {
            return;
        }
        previous->Destroy();
    }
    GameObject& object = CreatePart("CrosshairCamera");
    object.GetTransform().SetParent(eye.GetTransform(), false);
    object.GetTransform().ResetLocal();
    auto& picture = object.AddComponent<Kelvo::Camera>();
    picture.CopyFrom(eye);
    // It draws nothing until the crosshair first takes it up.
    picture.CullingMask = 0;
    picture.ClearFlags = Kelvo::CameraClearFlags::Depth;
    _pictureCamera = object;
    if (const Ptr<CrosshairComponent> component = _crosshairComponent) {
        component->PictureCamera = picture;
    }
}

void Crosshair::LeaveCamera() {
    if (const Ptr<CrosshairComponent> component = _crosshairComponent) {
        component->CrosshairCamera = nullptr;
        component->PictureCamera = nullptr;
    }
    // It stays with the scene's camera, which the scene takes back.
    if (const Ptr<GameObject> picture = std::exchange(_pictureCamera, nullptr)) {
        picture->Destroy();
    }
    if (const Ptr<GameObject> holder = _holder; holder && _hangsOnCamera) {
        // Detaching keeps the world position, and the holder is marked again to outlive scene
        // loads because it has been under a camera of the scene. A holder that hangs on the rig
        // stays there.
        holder->GetTransform().SetParent(nullptr, true);
        holder->KeepAcrossSceneLoads();
    }
}

void Crosshair::SetShowing(bool isShowing) {
    if (const Ptr<CrosshairComponent> component = _crosshairComponent) {
        component->SetIsShowing(isShowing);
    }
    if (const Ptr<GameObject> holder = _holder) {
        holder->SetActive(isShowing);
    }
}

// The component sits on the holder, not on this object, so it goes on updating while the picture
// is off.
void Crosshair::ShowCrosshair() {
    if (const Ptr<GameObject> object = _object) {
        object->SetActive(true);
    }
}

void Crosshair::HideCrosshair() {
    if (const Ptr<GameObject> object = _object) {
        object->SetActive(false);
    }
}

void Crosshair::SetPouringCrosshair(bool isPouringMode) {
    if (const Ptr<CrosshairComponent> component = _crosshairComponent) {
        component->ChangeCrosshairState(isPouringMode ? CrosshairState::Pour : CrosshairState::Default);
    }
}

void Crosshair::HoldStill(bool isHeldStill) {
    if (const Ptr<CrosshairComponent> component = _crosshairComponent) {
        component->IsHeldStill = isHeldStill;
    }
}

void Crosshair::OnStateChanged(CrosshairState state, bool isActive) {
    const Ptr<GameObject> object = _object;
    if (const Ptr<Zemra::Zarar::Components::ScaleRelativeToCamera> scale =
            object ? object->GetComponent<Zemra::Zarar::Components::ScaleRelativeToCamera>() : nullptr) {
        scale->SetIsEmphasized(isActive);
    }
    const Ptr<CrosshairComponent> component = _crosshairComponent;
    if (!component) {
        return;
    }
    if (IsUsingDelayedClick()) {
        if (isActive) {
            component->StartWaitingToShowProgressCircle();
        } else {
            component->ResetClickProgressState();
        }
    }
    // This has to come after the reset above, which puts the default picture back and would
    // otherwise wipe out the new state's picture.
    component->ChangeCrosshairState(state);
}

} // namespace Dependencies::OVR::Scripts
