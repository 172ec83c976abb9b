/*
 * Moves the crosshair each frame, picks its picture and runs the click that comes from resting on
 * a target. OnUpdate takes the position from the controller if one is ready and from the mouse
 * otherwise. Both paths write _currentScreenPosition, pixels in x and y and depth in z, from which
 * the object is then placed in the world. The picture camera is brought in line with the eye after
 * that, and the click's wait is advanced last. Textures and the debug label are shared through
 * Global, while the click's state and clock belong to the component.
 */
#include "views/player/input/CrosshairComponent.h"

#include "engine/IEngine.h"
#include "localization/fonts/FontScaler.h"
#include "net/errors/FatalError.h"
#include "platform/assets/Resources.h"
#include "platform/headset/Headset.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/materials/Shader.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Time.h"
#include "platform/system/Application.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/text/Font.h"
#include "settings/Setup.h"
#include "viewmodels/progression/engine/Engine.h"
#include "views/player/cameras/BaseCameraController.h"
#include "views/player/vr/VrInfo.h"
#include "views/scene/components/QuintorElement.h"

namespace Dependencies::OVR::Scripts {

namespace {

using Kelvo::Vector3;
namespace VrInfo = Zemra::Zarar::Helpers::OVR::VrInfo;

/// Screen pixels for each unit of the mouse axes.
constexpr float SENSITIVITY_X = 6;
constexpr float SENSITIVITY_Y = 8;
/// The share of the screen in which it moves.
constexpr float ACTIVE_HORIZONTAL_AREA = 0.8f;
constexpr float ACTIVE_VERTICAL_AREA = 0.95f;
// The depth before the first surface is found; SettleOnSurface moves it from there.
constexpr float DEFAULT_ZDEPTH = 10;
/// After the flat GUI's camera and a film's, before a loading screen's.
constexpr float PictureCameraDepth = 36;
// A change of depth smaller than this is taken at once, a larger one is eased over several frames.
constexpr float DepthJump = 0.5f;
// Degrees added to the controller's own pitch, as is the next one for Pico.
constexpr float DaydreamPitch = 15;
constexpr float PicoPitch = 35;
// Keeps the picture just in front of what the controller points at: a hit at 5 puts it at 4.9.
constexpr float ControllerDepthShare = 0.98f;
/// Of the click progress; eight pictures share the wait.
constexpr float ProgressFrameSeconds = CrosshairComponent::TimeToWaitForClick / 8;
// Index in TextureNames of the first progress picture; the count runs down from here to 8.
constexpr int LastProgressFrame = 15;

constexpr int DebugFontSize = 25;
constexpr float DebugLabelScale = 0.002f;
constexpr float DebugLabelHeight = 0.05f;
constexpr int DebugLabelDepth = 99999;

struct CrosshairTextures {
    // The transparent comparison lets ShowTexture search by string_view without building a string.
    std::map<std::string, Ref<Kelvo::Texture>, std::less<>> TexturesDictionary;
    Weak<Kelvo::UILabel> DebugLabel;
};

CrosshairTextures& Textures() {
    return Global<CrosshairTextures>();
}

// Loads only while the map holds fewer entries than there are names, so repeated calls cost
// little. The names must differ from each other: a duplicate would keep the map short and load
// everything again at each call.
void LoadTextures() {
    auto& dictionary = Textures().TexturesDictionary;
    if (dictionary.size() >= CrosshairComponent::TextureNames.size()) {
        return;
    }
    for (const std::string_view name : CrosshairComponent::TextureNames) {
        dictionary[std::string(name)] = Kelvo::Resources::Load<Kelvo::Texture>(name);
    }
}

// Looks at the collider's object and up through its parents, inactive ones included, since the
// collider may lie deeper than the element that carries the type. On a screen the callers skip
// FaceCamera, and the picture keeps the rotation it had.
bool IsScreen(Kelvo::Collider& collider) {
    for (const Ptr<QuintorElement> element : collider.GetGameObject().GetComponentsInParent<QuintorElement>(true)) {
        if (element->Type == QuintorElement::ElementTypes::Screen) {
            return true;
        }
    }
    return false;
}

} // namespace

// Fields left out here, such as PictureCamera, CameraController and IsHeldStill, are set directly
// by Crosshair.
void CrosshairComponent::Describe(TypeBuilder<CrosshairComponent>& type) {
    type.Field("AllowMovement", &CrosshairComponent::AllowMovement)
        .Field("CrosshairObject", &CrosshairComponent::CrosshairObject)
        .Field("CrosshairCamera", &CrosshairComponent::CrosshairCamera)
        .Field("DisablePlayerLeftRightRotation", &CrosshairComponent::DisablePlayerLeftRightRotation)
        .Field("DisablePlayerUpDownRotation", &CrosshairComponent::DisablePlayerUpDownRotation)
        .Field("OVRHoverDistance", &CrosshairComponent::OVRHoverDistance)
        .Field("OVRHoverSeconds", &CrosshairComponent::OVRHoverSeconds);
}

Ptr<Kelvo::UILabel> CrosshairComponent::GetDebugLabel() {
    return Textures().DebugLabel;
}

void CrosshairComponent::OnStart() {
    LoadTextures();
    if (const Ptr<Kelvo::GameObject> object = CrosshairObject) {
        // Found before the first ChangeCrosshairState, because ShowTexture does nothing without a
        // renderer.
        _renderer = object->GetComponentInChildren<Kelvo::Renderer>(true);
    }
    ChangeCrosshairState(CrosshairState::Default);
    FitActiveArea();
    if (Zemra::Zarar::ViewModels::Engine::HasDefault()) {
        CreateDebugLabel();
    }
    // With a headset the head does the looking, so mouse motion is ignored from here on.
    AllowMovement = !Kelvo::Headset::Current().IsPresent() && !VrInfo::IsPico();
    _isShowing = true;
}

// While it is shown the mouse aims with it, and a click goes where it lies: the desktop's pointer, which moves by other
// amounts and is not where the click goes, must not be drawn for the learner to aim with.
void CrosshairComponent::OnEnable() {
    Kelvo::Input::SetCursorDrawnByTheScene(true);
}

void CrosshairComponent::OnDisable() {
    Kelvo::Input::SetCursorDrawnByTheScene(false);
    Kelvo::Input::SetCursorLockMode(Kelvo::CursorLockMode::None);
    // Drops a wait that was under way, so it cannot run on to a click once the component is
    // enabled again.
    ResetClickProgressState();
}

// While the mouse aims with it, the window holds the desktop's pointer and tells only its motion: the crosshair moves
// by the motion and turns the view when pushed against the edge of its area, which a pointer that stopped at the
// screen's edge, or left the window, stopped short. The window lets the pointer go, and draws it again, while it has
// not the focus, which the learner took elsewhere, and while the full-screen error is shown, whose Retry the pointer
// presses.
void CrosshairComponent::HoldTheDesktopPointer() {
    const bool isAiming = _isShowing && CrosshairCamera && AllowMovement && !VrInfo::IsControllerReady();
    const bool isHeld =
        isAiming && Kelvo::Application::IsFocused() && !Zemra::Zarar::Components::FatalError::HasDefault();
    Kelvo::Input::SetCursorDrawnByTheScene(isHeld);
    Kelvo::Input::SetCursorLockMode(isHeld ? Kelvo::CursorLockMode::Locked : Kelvo::CursorLockMode::None);
}

// Centres the area in the camera's pixels and puts the crosshair in its middle. For 1000 by 800
// pixels the margins are 100 and 20, so x may run from 100 to 900 and y from 20 to 780, starting
// at (500, 400) with the default depth.
void CrosshairComponent::FitActiveArea() {
    const Ptr<Kelvo::Camera> camera = CrosshairCamera;
    const Kelvo::Rect pixels = camera ? camera->GetPixelRect() : Kelvo::Rect{};
    const float width = pixels.width;
    const float height = pixels.height;
    const float marginX = width * (1 - ACTIVE_HORIZONTAL_AREA) / 2;
    const float marginY = height * (1 - ACTIVE_VERTICAL_AREA) / 2;
    _activeArea = Kelvo::Rect{marginX, marginY, width - 2 * marginX, height - 2 * marginY};
    _currentScreenPosition = {width / 2, height / 2, DEFAULT_ZDEPTH};
}

// Makes the label that OnUpdate fills with the frame rate. It starts disabled, and its text is
// refreshed only while something has enabled it through GetDebugLabel. Both objects take the
// crosshair's layer, so the same camera draws them.
void CrosshairComponent::CreateDebugLabel() {
    const Ptr<Kelvo::GameObject> object = CrosshairObject;
    if (!object) {
        return;
    }
    Kelvo::GameObject& panelObject = Kelvo::GameObject::Create("DebugPanel", object->GetTransform());
    panelObject.SetLayer(object->GetLayer());
    panelObject.AddComponent<Kelvo::UIPanel>();
    Kelvo::GameObject& labelObject = Kelvo::GameObject::Create("DebugLabel", panelObject.GetTransform());
    labelObject.SetLayer(object->GetLayer());
    Kelvo::UILabel& label = labelObject.AddComponent<Kelvo::UILabel>();
    label.SetFont(&Kelvo::Font::GetDefault());
    float scaleFactor = 1;
    label.SetFontSize(Zemra::Zarar::Helpers::FontScaler::GetNearestFontSize(DebugFontSize, scaleFactor));
    label.SetText("hello world");
    label.SetDepth(DebugLabelDepth);
    label.SetPivot(Kelvo::Pivot::Bottom);
    label.SetOverflow(Kelvo::TextOverflow::ResizeFreely);
    label.SetAlignment(Kelvo::TextAlignment::Center);
    label.SetEffect(Kelvo::TextEffect::Outline);
    const Ref<Kelvo::Material> material = Make<Kelvo::Material>(Kelvo::Shader::Get("Unlit/Dynamic Font Front"));
    label.SetMaterial(material);
    labelObject.GetTransform().SetLocalPosition(Vector3::Up * DebugLabelHeight);
    labelObject.GetTransform().SetLocalEulerAngles({0, 180, 0});
    labelObject.GetTransform().SetLocalScale(Vector3::One * (scaleFactor * DebugLabelScale));
    label.SetEnabled(false);
    Textures().DebugLabel = label;
}

void CrosshairComponent::OnUpdate() {
    // Comes before the early return, so that the desktop's pointer is also let go when the camera
    // is gone or the crosshair is no longer shown.
    HoldTheDesktopPointer();
    const Ptr<Kelvo::Camera> camera = CrosshairCamera;
    if (!camera || !_isShowing) {
        return;
    }
    if (const Ptr<Kelvo::UILabel> label = GetDebugLabel();
        label && label->IsActiveAndEnabled() && Zemra::Zarar::ViewModels::Engine::HasDefault()) {
        label->SetText(Format("FPS: {0}", Zemra::Zarar::ViewModels::Engine::GetDefault().GetFrameRate()));
    }
    if (VrInfo::IsControllerReady()) {
        FollowController();
    } else {
        FollowMouse();
    }
    if (const Ptr<Kelvo::GameObject> object = CrosshairObject) {
        // Sets the world position, which replaces the local offset given at creation.
        object->GetTransform().SetPosition(camera->ScreenToWorldPoint(_currentScreenPosition));
    }
    FollowWithThePictureCamera(*camera);
    UpdateClickProgress();
}

// It sees what the eye sees, as the eye sees it, and only the crosshair's layer, after every other camera: the eye
// leaves that layer to it.
void CrosshairComponent::FollowWithThePictureCamera(Kelvo::Camera& eye) {
    const Ptr<Kelvo::Camera> picture = PictureCamera;
    const Ptr<Kelvo::GameObject> object = CrosshairObject;
    if (!picture || !object) {
        return;
    }
    const int layer = Kelvo::Layers::MaskOf(object->GetLayer());
    // Copied each frame so that changes to the eye carry over. The lines below must follow the
    // copy, which would bring back the eye's own values.
    picture->CopyFrom(eye);
    picture->CullingMask = layer;
    picture->ClearFlags = Kelvo::CameraClearFlags::Depth;
    picture->Depth = PictureCameraDepth;
    // Draws to the screen even when the eye draws into a texture.
    picture->TargetTexture = nullptr;
    // Takes only this layer from the eye: with a layer mask of 4, an eye's mask of 7 becomes 3.
    // Without a picture camera the method has returned by now, and the eye keeps the layer.
    eye.CullingMask &= ~layer;
}

// Adds the mouse's motion to the position, keeps it inside the active area and tells the camera
// controller whether it pushes against an edge. While held still only the depth is updated, since
// the surface under the crosshair may still change.
void CrosshairComponent::FollowMouse() {
    if (IsHeldStill) {
        SettleOnSurface();
        return;
    }
    const float dx = AllowMovement ? Kelvo::Input::GetAxis("Mouse X") * SENSITIVITY_X : 0;
    const float dy = AllowMovement ? Kelvo::Input::GetAxis("Mouse Y") * SENSITIVITY_Y : 0;
    const float x = std::clamp(_currentScreenPosition.x + dx, _activeArea.Min().x, _activeArea.Max().x);
    const float y = std::clamp(_currentScreenPosition.y + dy, _activeArea.Min().y, _activeArea.Max().y);
    if (const Ptr<Zemra::Zarar::Helpers::OVR::CameraControl::BaseCameraController> controller = CameraController) {
        // The motion is added to the already clamped position. With a right edge at 900, a
        // crosshair at 895 moved by 12 stops at 900, and 912 lies beyond the edge, so the view
        // turns. Sideways this needs motion; up and down, resting exactly on the edge is enough.
        const bool isPushedSideways =
            !DisablePlayerLeftRightRotation && (x + dx < _activeArea.Min().x || x + dx > _activeArea.Max().x);
        const bool isPushedUpOrDown =
            !DisablePlayerUpDownRotation && (y + dy <= _activeArea.Min().y || y + dy >= _activeArea.Max().y);
        controller->UpdateCamera(isPushedSideways, isPushedUpOrDown);
    }
    _currentScreenPosition = {x, y, _currentScreenPosition.z};
    SettleOnSurface();
}

// Sets the depth so that the picture floats OVRHoverDistance in front of whatever the ray through
// it hits. Without a hit it keeps the last depth, brought into the clamping range. It needs a
// camera, which OnUpdate has checked.
void CrosshairComponent::SettleOnSurface() {
    const Ptr<Kelvo::Camera> camera = CrosshairCamera;
    const Kelvo::Ray ray = camera->ScreenPointToRay(_currentScreenPosition.XY());
    const std::optional<Kelvo::RaycastHit> hit = Kelvo::Physics::Raycast(ray);
    float target =
        std::clamp(_currentScreenPosition.z, OVRHoverDistanceClamping.Minimum, OVRHoverDistanceClamping.Maximum);
    bool isOnScreen = false;
    if (hit) {
        target = Vector3::Distance(camera->GetTransform().GetPosition(), hit->Point) - OVRHoverDistance;
        const Ptr<Kelvo::Collider> collider = hit->Collider;
        isOnScreen = collider && IsScreen(*collider);
    }
    float& depth = _currentScreenPosition.z;
    if (std::abs(target - depth) < DepthJump) {
        depth = target;
    } else {
        // Covers a share of the gap each frame. With a frame of 0.02 s and an OVRHoverSeconds of
        // 0.2, a tenth is covered: from 10 towards 6 the depth goes to 9.6. The limit of 1 keeps a
        // long frame from overshooting.
        depth += (target - depth) * std::min(1.0f, Kelvo::Time::GetDeltaTime() / OVRHoverSeconds);
    }
    if (!isOnScreen) {
        FaceCamera();
    }
}

// Turns the holder like the controller, so the picture, which lies on its forward axis, swings to
// where the controller points. The screen position is derived from the picture here, the reverse
// of the mouse's path.
void CrosshairComponent::FollowController() {
    Kelvo::Transform& holder = GetTransform();
    Vector3 angles = VrInfo::GetControllerOrientation().EulerAngles();
    angles.x += VrInfo::IsPico() ? PicoPitch : (VrInfo::IsDaydream() ? DaydreamPitch : 0);
    holder.SetLocalEulerAngles(angles);
    Vector3 scale = holder.GetLocalScale();
    const bool isLeftHanded =
        Zemra::Zarar::Settings::Setup::Default().GetHandedness() == Zemra::Zarar::Model::Enums::HandednessEnum::Left;
    const bool isMirrored = scale.x < std::numeric_limits<float>::denorm_min();
    // Flips x only when its sign disagrees with the handedness; flipping it on each frame would
    // make the picture alternate. For a left hand 1 becomes -1 once and then stays.
    if (isMirrored != isLeftHanded) {
        scale.x = -scale.x;
    }
    holder.SetLocalScale(scale);

    const Ptr<Kelvo::Camera> camera = CrosshairCamera;
    const Ptr<Kelvo::GameObject> object = CrosshairObject;
    if (!object) {
        return;
    }
    // Set before the ray is cast, so that the position is up to date even when nothing is hit.
    _currentScreenPosition = camera->WorldToScreenPoint(object->GetTransform().GetPosition());
    const std::optional<Kelvo::RaycastHit> hit =
        Kelvo::Physics::Raycast(Kelvo::Ray(holder.GetPosition(), holder.GetForward()));
    if (!hit) {
        return;
    }
    object->GetTransform().SetLocalPosition(Vector3::Forward * (ControllerDepthShare * hit->Distance));
    const Ptr<Kelvo::Collider> collider = hit->Collider;
    if (!collider || !IsScreen(*collider)) {
        FaceCamera();
    }
    // Taken again because the picture has moved; OnUpdate places the object from this value and
    // would otherwise put it back at the old depth.
    _currentScreenPosition = camera->WorldToScreenPoint(object->GetTransform().GetPosition());
}

void CrosshairComponent::FaceCamera() {
    const Ptr<Kelvo::GameObject> object = CrosshairObject;
    const Ptr<Kelvo::Camera> camera = CrosshairCamera;
    if (object && camera) {
        object->GetTransform().SetRotation(camera->GetTransform().GetRotation());
    }
}

void CrosshairComponent::ChangeCrosshairState(CrosshairState state) {
    _state = state;
    // The state's number is the index of its picture, so the enumeration and TextureNames must
    // keep the same order.
    ShowTexture(static_cast<int>(state));
}

void CrosshairComponent::ShowTexture(int index) {
    const Ptr<Kelvo::Renderer> renderer = _renderer;
    if (!renderer) {
        return;
    }
    LoadTextures();
    const auto& dictionary = Textures().TexturesDictionary;
    const auto found = dictionary.find(CrosshairComponent::TextureNames.at(index));
    // The search result is used unchecked, relying on LoadTextures having made an entry for every
    // name. The texture goes into this renderer's property block, leaving the shared material as
    // it is.
    renderer->GetPropertyBlock().SetTexture("_MainTex", found->second);
}

// Starts from zero at each call, so moving on to another active target begins the wait anew.
void CrosshairComponent::StartWaitingToShowProgressCircle() {
    _crosshairClickState = ClickState::WaitForProgressShown;
    _crosshairClickTick = 0;
}

void CrosshairComponent::ResetClickProgressState() {
    _crosshairClickState = ClickState::Default;
    _crosshairClickTick = 0;
    ChangeCrosshairState(CrosshairState::Default);
}

// Each phase counts from zero; time left over from the one before is dropped.
void CrosshairComponent::SetClickState(ClickState state) {
    _crosshairClickState = state;
    _crosshairClickTick = 0;
}

// Runs the wait in two phases: first TimeToWaitForClickProgress with the picture unchanged, then
// TimeToWaitForClick with the progress pictures, ending in a click. In the default state nothing
// is counted.
void CrosshairComponent::UpdateClickProgress() {
    if (_crosshairClickState == ClickState::Default) {
        return;
    }
    _crosshairClickTick += Kelvo::Time::GetDeltaTime();
    if (_crosshairClickState == ClickState::WaitForProgressShown && _crosshairClickTick >= TimeToWaitForClickProgress) {
        SetClickState(ClickState::WaitForClick);
    } else if (_crosshairClickState == ClickState::WaitForClick && _crosshairClickTick >= TimeToWaitForClick) {
        const Ptr<Kelvo::Camera> mainCamera = Kelvo::Camera::GetMain();
        if (const Ptr<Kelvo::UICamera> events = mainCamera ? mainCamera->GetComponent<Kelvo::UICamera>() : nullptr) {
            events->Click();
        }
        // Returning to the default state makes the click happen once: resting on longer does not
        // repeat it until the wait is started again. Without an event camera the wait ends here
        // with no click.
        ResetClickProgressState();
        return;
    }
    if (_crosshairClickState == ClickState::WaitForClick) {
        // If the wait were 2 s, each picture would last 0.25 s: at 0.6 s two have passed, and
        // picture 13 is shown. The clamp keeps rounding near the end from going below 8, the last
        // picture.
        const int frame = LastProgressFrame - static_cast<int>(std::floor(_crosshairClickTick / ProgressFrameSeconds));
        ShowTexture(std::clamp(frame, 8, LastProgressFrame));
    }
}

} // namespace Dependencies::OVR::Scripts
