#pragma once

#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class AssetBundle;
class Camera;
} // namespace Kelvo

namespace WebGLAnimViewer {

/// Loads a packaged animation or interactive scene, finds its root and cameras, knows the events that its
/// state machines wait for, and resumes or restarts it.
class SceneController : public Object {
    PLAIN_OBJECT(SceneController, Object)

public:
    static constexpr std::string_view ResumeEventName = "resume";
    static constexpr float TimePerResume = 2;

    void Init(Kelvo::Component& monoObject);

    Event<> OnAnimationSceneLoaded;
    Event<bool> OnInteractiveSceneLoaded;
    Event<std::vector<std::string>> OnEventListUpdated;
    Event<> OnRestarting;
    Event<> OnResume;

    bool IsAutoResume = false;

    Routine Load(std::string sceneName);
    bool Unload();
    void Restart();
    void Resume();
    void SendEvent(const std::string& eventName);
    /// Once per frame.
    void Update();

    bool IsLoaded() const { return _isAnimLoaded; }
    const std::string& GetLoadedSceneName() const { return _loadedSceneName; }
    Ptr<Kelvo::GameObject> GetRoot() const { return _root; }
    std::vector<std::string> GetSceneCameraNameList() const;
    Ptr<Kelvo::Camera> GetSceneCamera(int index) const;
    Ptr<Kelvo::Camera> GetSceneCamera(std::string_view key) const;
    void UpdateEventList();
    std::vector<std::string> GetEventList() const;

private:
    Weak<Kelvo::Component> _monoObject;
    OrderedMap<std::string, Weak<Kelvo::Camera>> _sceneCameras;
    Weak<Kelvo::GameObject> _root;
    std::string _rootName;
    std::string _loadedSceneName;
    bool _isAnimLoaded = false;
    float _timeToResume = 0;
};

/// Places the template of a content bundle before the viewer's camera.
class PrefabController : public Object {
    PLAIN_OBJECT(PrefabController, Object)

public:
    /// The template's own camera object "SceneCamera", or none.
    Event<Ptr<Kelvo::GameObject>> OnPrefabLoaded;

    /// Throws when the template cannot be loaded, naming the file and the fault.
    void Load(Kelvo::AssetBundle& bundle);
    void Unload();
    /// By `Step` times the directions.
    void MoveObject(float directionX, float directionY);
    /// A share of the placed model's size, so that the keys move a millimetre model and a room alike.
    float Step = 1;
    bool IsLoaded() const { return static_cast<bool>(_prefab); }
    Ptr<Kelvo::GameObject> GetPrefab() const { return _prefab; }

private:
    Weak<Kelvo::GameObject> _prefab;
};

/// Turns, orbits, pans and moves the camera in use, and puts it back to where it was when it was taken.
class CameraController : public Object {
    PLAIN_OBJECT(CameraController, Object)

public:
    static constexpr float ScaleMultiplier = 0.5f;
    static constexpr float RotationMultiplier = 0.1f;
    static constexpr float PanningMultiplier = 0.01f;

    Ptr<Kelvo::Camera> GetActiveCamera() const { return _activeCamera; }
    /// Takes the camera's present pose as its home.
    void SetActiveCamera(Ptr<Kelvo::Camera> camera);
    Weak<Kelvo::Transform> OrbitTarget;
    /// Scales the wheel's and the pan's moves: the size of what is looked at, 1 for what has no size of its own.
    float Step = 1;

    void Reset();
    void Rotate(Kelvo::Vector3 delta);
    void Orbit(Kelvo::Vector3 delta);
    void Pan(Kelvo::Vector3 delta);
    void Scale(float scale);
    void MoveInitialPosition(float directionX, float directionY);
    Kelvo::Vector3 GetInitialPosition() const { return _initialCameraPosition; }

private:
    Kelvo::Vector3 _initialCameraPosition;
    Kelvo::Quaternion _initialCameraRotation = Kelvo::Quaternion::Identity;
    Weak<Kelvo::Camera> _activeCamera;
};

/// Turns keys and mouse drags into the viewer's moves.
class InputController : public Object {
    PLAIN_OBJECT(InputController, Object)

public:
    Event<float, float> NavigationKeyPressed;
    Event<> XKeyPressed;
    Event<float> MouseScrolled;
    Event<Kelvo::Vector3> AltMouse0Dragged;
    Event<Kelvo::Vector3> ControleMouse0Dragged;
    Event<Kelvo::Vector3> Mouse2Dragged;

    /// Once per frame.
    void Update();

private:
    void Drag(Event<Kelvo::Vector3>& dragged, bool raisesAtStart);

    Kelvo::Vector3 _mousePosStart;
};

} // namespace WebGLAnimViewer
