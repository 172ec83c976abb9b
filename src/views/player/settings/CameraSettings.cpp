#include "views/player/settings/CameraSettings.h"

#include "engine/IEngine.h"
#include "engine/services/IEngineHost.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/components/Camera.h"
#include "platform/system/Screen.h"
#include "platform/widgets/core/UIWidget.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "views/player/cameras/BaseCameraController.h"
#include "views/player/cameras/CameraFade.h"
#include "views/player/input/ExtendedUICamera.h"
#include "views/player/relative/FollowTransform.h"
#include "views/player/vr/HeadMount.h"
#include "views/player/vr/IOVRCameraRig.h"
#include "views/scene/player/PlayerView.h"
#include "views/scene/scenes/SceneView.h"

namespace Zemra::Zarar::Views::PlayerSetting {

namespace {

/// The layer of the content that the player's eye leaves out.
constexpr int HiddenContentLayer = 29;
constexpr float KivtabDistance = 18;
/// The narrowest shape, width over height, that the labs' views are framed for: a window narrower than that, as one
/// held upright, shows the whole width that the view shows at that shape, and more above and below, where one that
/// kept the height would cut the bench at its sides.
constexpr float FramedAspect = 5.0f / 4;
/// How high above the learner's feet the eye of a player who walks stands, where no headset tells it: in metres.
constexpr float StandingEyeHeight = 1.6f;

float ScreenHeightFactor() {
    const float dpi = Kelvo::Screen::GetDpi();
    // A screen that does not tell its density counts as a large one.
    const float inches = dpi > 0 ? static_cast<float>(Kelvo::Screen::GetHeight()) / dpi : Kelvo::Mathf::Infinity;
    if (inches < 4) {
        return 0.85f;
    }
    return inches < 8 ? 1.1f : 1.25f;
}

/// Two frames after the call, so that a scene's own listener is gone by then.
Routine WaitTwoFramesThen(Callback action) {
    co_yield WaitForEndOfFrame{};
    co_yield WaitForEndOfFrame{};
    action();
}

Ptr<SceneView> FindCurrentSceneView(IEngine& engine) {
    const Ptr<ViewModels::Collections::SceneCollection> scenes = engine.GetScenes();
    const Ptr<ViewModels::Scene> scene = scenes ? scenes->GetCurrentScene() : nullptr;
    return scene ? Cast<SceneView>(scene->GetView()) : nullptr;
}

} // namespace

float BaseCameraSetting::GetKivtabScaleFactor() const {
    return GetKivtabHandScale() * KivtabDistance / GetCamera()->FieldOfView * ScreenHeightFactor();
}

const Type& BaseCameraSetting::GetUICameraType() const {
    return TypeOf<Components::ExtendedUICamera>();
}

void BaseCameraSetting::SetCullingMask(Kelvo::Camera& camera) {
    camera.CullingMask = ~(1 << HiddenContentLayer);
}

void BaseCameraSetting::SetupAudioListener() {
    if (IsMainCameraInitialized()) {
        // The lab takes its first step in the frame in which its scene starts showing, and a resumed lab may play a
        // sound in it, as a task whose condition held at the save completes: the eye listens from then on.
        DoSetupAudioListener();
        // The listener goes on the eye, so the wait runs there too and ends with it.
        GetCamera()->GetTransform().StartRoutine(WaitTwoFramesThen({this, &BaseCameraSetting::DoSetupAudioListener}));
    }
}

Ptr<Kelvo::Camera> StandardCameraSetting::GetCamera() const {
    const Ptr<Kelvo::GameObject> mainCamera = _mainCameraGO;
    if (!mainCamera) {
        throw PlatformException("Player has not been shown (Player is shown after Scene, to avoid black screen)");
    }
    if (!_camera) {
        _camera = mainCamera->GetComponent<Kelvo::Camera>();
    }
    return _camera;
}

Ptr<Kelvo::GameObject> StandardCameraSetting::GetPlayerHandsRootParent() const {
    return GetPlayerView().GetGameObject();
}

Ptr<IOVRCameraRig> StandardCameraSetting::FindRig() const {
    return GetPlayerObject().GetComponentInChildren<IOVRCameraRig>(true);
}

void StandardCameraSetting::SetupSceneCamera(Ptr<BaseCameraController> cameraControllerComponent) {
    _camera = nullptr;
    Kelvo::GameObject& mainCamera = GetPlayerView().GetSceneMainCamera();
    _mainCameraGO = &mainCamera;
    Kelvo::Transform& turned = MountCamera(*GetCamera());
    const Ptr<Interfaces::IEngineHost> host = Interfaces::IEngineHost::GetDefault();
    if (const Ptr<Kelvo::GameObject> anchor = host ? host->GetGuiAnchor() : nullptr) {
        if (const Ptr<Kelvo::UIWidget> widget = anchor->GetComponent<Kelvo::UIWidget>()) {
            widget->SetEnabled(true);
        }
    }
    if (cameraControllerComponent) {
        cameraControllerComponent->CameraTarget = &turned;
    }
}

Kelvo::Transform& StandardCameraSetting::MountCamera(Kelvo::Camera& camera) {
    // At once, so that what is set up next in this show finds no rig. The rig held the eye at the height that a
    // headset tracks; the camera takes its place at a standing eye's height, not at the feet, which the player's
    // object stands on as it walks: there the eye looked along the floor, under every bench.
    if (const Ptr<IOVRCameraRig> rig = FindRig()) {
        rig->GetRigObject().DestroyImmediate();
        _isEyeStanding = true;
    }
    SetCullingMask(camera);
    // A camera framed for a shape of its own keeps it.
    if (camera.FramedAspect <= 0) {
        camera.FramedAspect = FramedAspect;
    }
    Kelvo::Transform& transform = camera.GetTransform();
    Kelvo::GameObject& player = GetPlayerObject();
    if (transform.GetParent() != &player.GetTransform()) {
        transform.SetParent(&player.GetTransform(), false);
        transform.ResetLocal();
    }
    if (_isEyeStanding) {
        transform.SetLocalPosition(Kelvo::Vector3::Up * StandingEyeHeight);
    }
    return transform;
}

void StandardCameraSetting::Hide() {
    const Ptr<Kelvo::GameObject> mainCamera = _mainCameraGO;
    if (!mainCamera) {
        return;
    }
    Kelvo::Transform& transform = mainCamera->GetTransform();
    const Ptr<SceneView> sceneView = FindCurrentSceneView(GetEngine());
    const Ptr<Kelvo::GameObject> focusCamera = sceneView ? sceneView->GetCamera() : nullptr;
    if (focusCamera) {
        Kelvo::Transform& focus = focusCamera->GetTransform();
        transform.SetParent(focus.GetParent(), false);
        transform.ResetLocal();
        transform.SetPositionAndRotation(focus.GetPosition(), focus.GetRotation());
    } else {
        transform.SetParent(nullptr, true);
    }
    _mainCameraGO = nullptr;
    _camera = nullptr;
}

Kelvo::Vector3 StandardCameraSetting::GetPlayerEyeWorldPosition() const {
    return _mainCameraGO->GetTransform().GetPosition();
}

void StandardCameraSetting::FadeMainCamera(bool isFadeIn, const Callback& cameraFadeOnCompleteAction) {
    auto& fade = _mainCameraGO->AddComponent<Components::CameraFade>();
    fade.FadeMode =
        isFadeIn ? Components::CameraFade::CameraFadeMode::FadeIn : Components::CameraFade::CameraFadeMode::FadeOut;
    fade.OnComplete = cameraFadeOnCompleteAction;
}

void StandardCameraSetting::EnableMainCamera(bool isEnabled) {
    if (const Ptr<Kelvo::Camera> camera = _mainCameraGO->GetComponent<Kelvo::Camera>()) {
        camera->SetEnabled(isEnabled);
    }
}

void StandardCameraSetting::AttachPlayerToAnotherCamera(Kelvo::Camera& /*camera*/) {
    throw NotImplementedException(
        "Cannot attach Player to another camera in standard mode. Currently this is only for VR!");
}

void StandardCameraSetting::DetachPlayerFromAnotherCamera() {
    throw NotImplementedException(
        "Cannot detach Player from another camera in standard mode. Currently this is only for VR!");
}

void StandardCameraSetting::DoSetupAudioListener() {
    if (const Ptr<Kelvo::GameObject> mainCamera = _mainCameraGO) {
        mainCamera->GetOrAddComponent<Kelvo::AudioListener>();
    }
}

Kelvo::Transform& HeadsetCameraSetting::MountCamera(Kelvo::Camera& camera) {
    const Ptr<IOVRCameraRig> rig = FindRig();
    if (!rig) {
        return StandardCameraSetting::MountCamera(camera);
    }
    SetCullingMask(camera);
    Kelvo::Transform& transform = camera.GetTransform();
    Kelvo::GameObject& player = GetPlayerObject();
    if (transform.GetParent() != &player.GetTransform()) {
        transform.SetParent(&player.GetTransform(), false);
        transform.ResetLocal();
    }
    camera.StereoTargetEye = Kelvo::StereoTargetEyeMask::Both;
    player.GetOrAddComponent<Components::HeadMount>().Mount(camera, *rig);
    return transform;
}

void HeadsetCameraSetting::Hide() {
    DetachPlayerFromAnotherCamera();
    if (const Ptr<Components::HeadMount> mount = GetPlayerObject().GetComponent<Components::HeadMount>()) {
        mount->Unmount();
    }
    StandardCameraSetting::Hide();
}

void HeadsetCameraSetting::AttachPlayerToAnotherCamera(Kelvo::Camera& camera) {
    DetachPlayerFromAnotherCamera();
    Kelvo::Transform& player = GetPlayerObject().GetTransform();
    _positionBeforeRide = player.GetPosition();
    _rotationBeforeRide = player.GetRotation();
    _parentBeforeRide = player.GetParent();
    Kelvo::GameObject& carrier = Kelvo::GameObject::Create("PlayerCarrier");
    auto& follow = carrier.AddComponent<Components::FollowTransform>();
    follow.Target = &camera.GetGameObject();
    follow.IsFollowingScale = false;
    follow.Refresh();
    _carrier = &carrier;
    player.SetParent(&carrier.GetTransform(), false);
    player.ResetLocal();
}

void HeadsetCameraSetting::DetachPlayerFromAnotherCamera() {
    const Ptr<Kelvo::GameObject> carrier = std::exchange(_carrier, nullptr);
    if (!carrier) {
        return;
    }
    Kelvo::Transform& player = GetPlayerObject().GetTransform();
    player.SetParent(_parentBeforeRide, false);
    player.SetPositionAndRotation(_positionBeforeRide, _rotationBeforeRide);
    carrier->Destroy();
}

} // namespace Zemra::Zarar::Views::PlayerSetting
