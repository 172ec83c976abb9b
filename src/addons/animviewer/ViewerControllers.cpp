/*
 * Runs the viewer's loaded content, its camera and its input as four controllers that do not call
 * one another. Content flows from a load coroutine or a bundle into weak references, and events
 * then tell the subscribers what arrived. Input flows the other way: polled keys, wheel and drags
 * become events whose values fit the camera and template moves. The scene and input controllers
 * act on per-frame Update calls, while the template and camera ones act only when called. Camera
 * moves are relative and accumulate until Reset restores the stored home pose.
 */
#include "addons/animviewer/ViewerControllers.h"

#include "audio/MediaManager.h"
#include "foundation/scene/SearchExtensions.h"
#include "platform/assets/AssetBundle.h"
#include "platform/input/Input.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/statemachine/StateMachine.h"

using Kelvo::Vector3;
using Kelvo::Input::GetKey;
using Kelvo::Input::GetKeyDown;

namespace WebGLAnimViewer {
namespace {

// Content is recognised by these object names. An AnimRoot is looked for first, so a scene holding
// both roots is treated as an animation.
constexpr std::string_view AnimRootName = "AnimRoot";
constexpr std::string_view SceneRootName = "SceneRoot";
constexpr std::string_view SceneCameraName = "SceneCamera";

} // namespace

void SceneController::Init(Kelvo::Component& monoObject) {
    _monoObject = monoObject;
}

// The name is taken by value because the coroutine goes on after the yield, when a caller's string
// may be gone.
Routine SceneController::Load(std::string sceneName) {
    const Ref<Kelvo::SceneOperation> loading =
        Kelvo::SceneManager::LoadSceneAsync(sceneName, Kelvo::LoadSceneMode::Additive);
    co_yield loading;

    if (const Ptr<Kelvo::GameObject> animRoot = Kelvo::GameObject::Find(AnimRootName)) {
        _root = animRoot;
        _rootName = animRoot->GetName();
        OnAnimationSceneLoaded();
    } else if (const Ptr<Kelvo::GameObject> sceneRoot = Kelvo::GameObject::Find(SceneRootName)) {
        _root = sceneRoot;
        _rootName = sceneRoot->GetName();
        _sceneCameras.Clear();
        int index = 0;
        for (const Ptr<Kelvo::Camera>& camera : sceneRoot->GetComponentsInChildren<Kelvo::Camera>(true)) {
            camera->SetEnabled(false);
            // The running index keeps keys apart when cameras share a name: two called "Cam"
            // become "Cam_0" and "Cam_1".
            _sceneCameras[Format("{0}_{1}", camera->GetName(), index++)] = camera;
        }
        // The camera map is filled before this event, so handlers can already list the cameras.
        // IsLoaded and the loaded scene name are set only after the handlers return.
        OnInteractiveSceneLoaded(!_sceneCameras.IsEmpty());
    }
    // Reached even when neither root was found, so that Unload can still remove the scene.
    _isAnimLoaded = true;
    _timeToResume = TimePerResume;
    _loadedSceneName = sceneName;
    UpdateEventList();
}

// Returns false and changes nothing when no scene is loaded. Otherwise the state is cleared at
// once, without waiting for the asynchronous unload to finish.
bool SceneController::Unload() {
    if (!_isAnimLoaded) {
        return false;
    }
    Kelvo::SceneManager::UnloadSceneAsync(_loadedSceneName);
    _timeToResume = 0;
    _isAnimLoaded = false;
    _root = nullptr;
    _rootName.clear();
    _loadedSceneName.clear();
    _sceneCameras.Clear();
    return true;
}

void SceneController::Restart() {
    if (!_isAnimLoaded) {
        return;
    }
    // Copied before the event, because a handler that calls Unload clears _loadedSceneName.
    // Restart itself unloads nothing.
    const std::string sceneName = _loadedSceneName;
    OnRestarting();
    if (_monoObject) {
        _monoObject->StartRoutine(Load(sceneName));
    }
}

// Subscribers hear of the resume before the content receives its event, which is addressed by the
// root's name.
void SceneController::Resume() {
    OnResume();
    Zemra::Zarar::HAL::MediaManager::RaiseEventStatic(_rootName, std::string(ResumeEventName));
}

void SceneController::SendEvent(const std::string& eventName) {
    Zemra::Zarar::HAL::MediaManager::RaiseEventStatic(_rootName, eventName);
}

void SceneController::Update() {
    if (!_isAnimLoaded) {
        return;
    }
    if (GetKeyDown(Kelvo::KeyCode::R)) {
        Resume();
    }
    if (IsAutoResume) {
        // The countdown fires only below zero and then starts again from the full period, dropping
        // any overshoot. With frames of 0.5 s it runs 1.5, 1, 0.5, 0, -0.5 and resumes on the
        // fifth. Pressing R does not restart it.
        _timeToResume -= Kelvo::Time::GetDeltaTime();
        if (_timeToResume < 0) {
            Resume();
            _timeToResume = TimePerResume;
        }
    }
}

std::vector<std::string> SceneController::GetSceneCameraNameList() const {
    std::vector<std::string> keys;
    for (const auto& [key, camera] : _sceneCameras) {
        keys.push_back(key);
    }
    return keys;
}

// The index is a position in GetSceneCameraNameList, so a list shown in that order can pass its
// selection straight in. An index out of range gives null.
Ptr<Kelvo::Camera> SceneController::GetSceneCamera(int index) const {
    const std::vector<std::string> keys = GetSceneCameraNameList();
    return index >= 0 && index < static_cast<int>(keys.size()) ? GetSceneCamera(keys[static_cast<size_t>(index)])
                                                               : nullptr;
}

Ptr<Kelvo::Camera> SceneController::GetSceneCamera(std::string_view key) const {
    const Weak<Kelvo::Camera>* found = _sceneCameras.Find(key);
    return found ? found->Get() : nullptr;
}

void SceneController::UpdateEventList() {
    OnEventListUpdated(GetEventList());
}

std::vector<std::string> SceneController::GetEventList() const {
    std::vector<std::string> names;
    const Ptr<Kelvo::GameObject> root = _rootName.empty() ? nullptr : Kelvo::GameObject::Find(_rootName);
    if (!root) {
        return names;
    }
    for (const Ptr<Kelvo::StateMachine>& machine : root->GetComponentsInChildren<Kelvo::StateMachine>(true)) {
        for (const std::string& name : machine->GetEventNames()) {
            // Machines may share events, and each name is kept once, where first met: "resume",
            // "jump" followed by "resume", "stop" gives "resume", "jump", "stop".
            if (std::ranges::find(names, name) == names.end()) {
                names.push_back(name);
            }
        }
    }
    return names;
}

// Places only the first template in the bundle, and raises no event if there is none. Call Unload
// before loading again, since _prefab is overwritten without destroying the earlier instance.
void PrefabController::Load(Kelvo::AssetBundle& bundle) {
    const auto& names = bundle.GetAssetNames();
    const auto found = std::ranges::find_if(names, &Kelvo::AssetBundle::IsTemplateName);
    if (found == names.end()) {
        return;
    }
    const Ptr<Kelvo::GameObject> original = bundle.LoadAsset<Kelvo::GameObject>(*found);
    if (!original) {
        return;
    }
    Kelvo::GameObject& instance = original->Instantiate();
    _prefab = instance;
    instance.GetTransform().SetLocalPosition(Vector3::Zero);
    OnPrefabLoaded(Zemra::Zarar::Helpers::Extensions::KelvoExtensions::FindChildRecursively(instance, SceneCameraName,
                                                                                            true, false, true));
}

void PrefabController::Unload() {
    if (_prefab) {
        _prefab->Destroy();
        _prefab = nullptr;
    }
}

// The second direction runs along z, not up: (0, -1) with a Step of 0.5 lowers z by 0.5.
void PrefabController::MoveObject(float directionX, float directionY) {
    if (!_prefab) {
        return;
    }
    Kelvo::Transform& transform = _prefab->GetTransform();
    transform.SetLocalPosition(transform.GetLocalPosition() + Vector3{directionX, 0, directionY} * Step);
}

void CameraController::SetActiveCamera(Ptr<Kelvo::Camera> camera) {
    _activeCamera = camera;
    if (camera) {
        _initialCameraPosition = camera->GetTransform().GetPosition();
        _initialCameraRotation = camera->GetTransform().GetRotation();
    }
    // The home pose was just read from this camera, so this leaves it in place; with null it does
    // nothing.
    Reset();
}

void CameraController::Reset() {
    if (_activeCamera) {
        _activeCamera->GetTransform().SetPositionAndRotation(_initialCameraPosition, _initialCameraRotation);
    }
}

// Sideways drags turn about y and vertical ones about x, so a delta of (10, 0) turns by 1 about y.
void CameraController::Rotate(Vector3 delta) {
    if (_activeCamera) {
        _activeCamera->GetTransform().Rotate({-RotationMultiplier * delta.y, RotationMultiplier * delta.x, 0});
    }
}

void CameraController::Orbit(Vector3 delta) {
    if (!_activeCamera || !OrbitTarget) {
        return;
    }
    Kelvo::Transform& camera = _activeCamera->GetTransform();
    const Vector3 centre = OrbitTarget->GetPosition();
    camera.RotateAround(centre, Vector3::Up, RotationMultiplier * delta.x);
    camera.RotateAround(centre, Vector3::Right, -RotationMultiplier * delta.y);
}

void CameraController::Pan(Vector3 delta) {
    if (_activeCamera) {
        // The signs are negative so that the view appears to follow the pointer: a delta.x of 100
        // with a Step of 2 shifts the camera by -2 in x.
        _activeCamera->GetTransform().Translate(Vector3{-PanningMultiplier * delta.x, -PanningMultiplier * delta.y, 0} *
                                                Step);
    }
}

void CameraController::Scale(float scale) {
    if (_activeCamera) {
        // Zooming moves the camera itself and leaves its lens alone: a scroll of 1 with a Step of
        // 4 advances it by 2.
        _activeCamera->GetTransform().Translate(Vector3::Forward * (ScaleMultiplier * scale * Step));
    }
}

// Shifts only the stored home; the camera stays put until the next Reset.
void CameraController::MoveInitialPosition(float directionX, float directionY) {
    if (_activeCamera) {
        _initialCameraPosition = _initialCameraPosition + Vector3{directionX, 0, directionY} * Step;
    }
}

void InputController::Update() {
    using Kelvo::KeyCode;
    const auto pressed = [](KeyCode first, KeyCode second) { return GetKeyDown(first) || GetKeyDown(second); };
    if (pressed(KeyCode::W, KeyCode::UpArrow)) {
        NavigationKeyPressed(0, -1);
    }
    if (pressed(KeyCode::S, KeyCode::DownArrow)) {
        NavigationKeyPressed(0, 1);
    }
    if (pressed(KeyCode::A, KeyCode::LeftArrow)) {
        NavigationKeyPressed(1, 0);
    }
    if (pressed(KeyCode::D, KeyCode::RightArrow)) {
        NavigationKeyPressed(-1, 0);
    }
    if (GetKeyDown(KeyCode::X)) {
        XKeyPressed();
    }
    if (const float scroll = Kelvo::Input::GetMouseScrollDelta().y; scroll != 0) {
        MouseScrolled(scroll);
    }

    const bool isAlt = GetKey(KeyCode::LeftAlt) || GetKey(KeyCode::RightAlt);
    const bool isControl = GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl);
    if (isAlt && Kelvo::Input::GetMouseButton(0)) {
        Drag(AltMouse0Dragged, false);
    } else if (isControl && Kelvo::Input::GetMouseButton(0)) {
        Drag(ControleMouse0Dragged, false);
    } else if (!isAlt && !isControl && Kelvo::Input::GetMouseButton(2)) {
        Drag(Mouse2Dragged, true);
    } else {
        // Zero marks that no drag is under way. Without this, the next drag would begin with a
        // jump from where the last one ended.
        _mousePosStart = Vector3::Zero;
    }
}

// Raises the movement since the previous frame, not since the press: 100, 110, 115 in x gives 10,
// then 5. The first frame only records the position, unless raisesAtStart asks for an opening
// event with a zero delta.
void InputController::Drag(Event<Vector3>& dragged, bool raisesAtStart) {
    const Kelvo::Vector2 pointer = Kelvo::Input::GetMousePosition();
    const Vector3 position{pointer.x, pointer.y, 0};
    if (_mousePosStart == Vector3::Zero) {
        _mousePosStart = position;
        if (!raisesAtStart) {
            return;
        }
    }
    dragged(position - _mousePosStart);
    _mousePosStart = position;
}

} // namespace WebGLAnimViewer
