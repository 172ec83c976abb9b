#pragma once

#include "platform/scene/GameObject.h"

namespace Kelvo {

class Collider;

/// The handle of a routine that is under way. Unlike a routine that nobody has started, it may be dropped.
struct StartedRoutine : Routine {};

/// A piece of looks or behaviour on a game object. The loop calls the hooks that a class overrides, and
/// logs what they throw. `Describe` lists the fields that content authors and copies carry, and the
/// methods that messages and clip events may call.
class Component : public Entity {
    OBJECT(Component, Entity)

public:
    /// Not yet available inside `Init`: use `OnCreate`.
    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const { return _gameObject->GetTransform(); }
    const std::string& GetName() const override { return _gameObject->GetName(); }
    void SetName(std::string name) override { _gameObject->SetName(std::move(name)); }

    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool isEnabled);
    /// True between `OnEnable` and `OnDisable`.
    bool IsActiveAndEnabled() const { return _isLive; }

    template <class T>
    Ptr<T> GetComponent() const {
        return _gameObject->GetComponent<T>();
    }
    template <class T>
    std::vector<Ptr<T>> GetComponents() const {
        return _gameObject->GetComponents<T>();
    }
    template <class T>
    Ptr<T> GetComponentInChildren(bool includeInactive = false) const {
        return _gameObject->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<Ptr<T>> GetComponentsInChildren(bool includeInactive = false) const {
        return _gameObject->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T>
    Ptr<T> GetComponentInParent(bool includeInactive = false) const {
        return _gameObject->GetComponentInParent<T>(includeInactive);
    }

    /// Runs the first step at once and the others in later frames. The routine ends when this component is
    /// destroyed or its object deactivated, but not when it is disabled. On an inactive object nothing starts.
    /// Another routine may yield the result to wait for its end.
    StartedRoutine StartRoutine(Routine routine);
    void StopRoutine(const Routine& routine);
    void StopAllRoutines();
    /// Calls `action` after `delay` seconds and then every `interval` seconds; it runs and stops as a routine.
    StartedRoutine StartRepeating(Callback action, float delay, float interval);

    /// The renderer calls these on the components of a camera's object, around that camera's drawing.
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
    /// The renderer calls these when the object's renderer comes into view or leaves it.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    /// One of the two colliders is a trigger, and one belongs to a rigid body.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*isPaused*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}

    /// False for a component that copies of its object go without.
    virtual bool IsCopied() const { return true; }

protected:
    /// Once, when the object is first active with this component on it. Authored fields are set by then.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, before the component's first frame or fixed step, so its creator can set fields first.
    virtual void OnStart() {}
    virtual void OnDisable() {}
    /// Only after an `OnCreate`.
    virtual void OnDestroy() {}
    /// After `WatchTransform(true)`: the world pose has changed for the first time since it was last read.
    /// It runs in the middle of that change, so it should do no more than take a note.
    virtual void OnTransformChanged() {}
    /// This object or one above it has a new parent. Only while active and enabled.
    virtual void OnParentChanged() {}

    void WatchTransform(bool isWatching) { _watchesTransform = isWatching; }

private:
    friend class ComponentScheduler;
    friend class GameObject;
    friend class Transform;

    enum class Tick : std::uint8_t { FixedUpdate, Update, Animate, LateUpdate, Overlay, EndOfFrame, Count };

    // The hooks of each frame, in the order in which they run. Override them as protected members. These
    // defaults take the component off the hook's list, which is why idle components cost nothing.
    virtual void OnFixedUpdate() { Decline(Tick::FixedUpdate); }
    virtual void OnUpdate() { Decline(Tick::Update); }
    /// For what poses objects: clips, animators and agents.
    virtual void OnAnimate() { Decline(Tick::Animate); }
    virtual void OnLateUpdate() { Decline(Tick::LateUpdate); }
    /// After all cameras have drawn; the place to draw over the screen.
    virtual void OnOverlay() { Decline(Tick::Overlay); }
    virtual void OnEndOfFrame() { Decline(Tick::EndOfFrame); }

    static constexpr int BitOf(Tick tick) { return 1 << static_cast<int>(tick); }
    void Decline(Tick tick) { _declinedTicks |= BitOf(tick); }

    void TearDown() override;
    void RefreshLife();
    void SendDestroyHook();

    Ptr<GameObject> _gameObject;
    /// The object owns its components; a destroyed one, which it has let go, keeps it from being freed instead.
    Ref<GameObject> _formerOwner;
    std::uint8_t _declinedTicks = 0;
    std::uint8_t _listedTicks = 0;
    bool _isEnabled = true;
    bool _isCreated = false;
    bool _isStarted = false;
    bool _isLive = false;
    bool _hasRoutines = false;
    bool _watchesTransform = false;
};

} // namespace Kelvo
