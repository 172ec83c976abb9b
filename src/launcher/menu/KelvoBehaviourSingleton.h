#pragma once

#include "foundation/logging/DebugHelper.h"
#include "platform/scene/SceneManager.h"

namespace Quintor::Portix::Menu::Scripts {

/// The one component T of the launcher's scenes, found where the scene placed it. A service that the scene lacks is
/// made empty on a hidden object that outlives scene loads, so `Instance` never gives none. T derives from a
/// component and from this.
template <class T>
class KelvoBehaviourSingleton {
public:
    static T& Instance() {
        Weak<T>& cached = Cached();
        if (Ptr<T> alive = cached.Get(); alive && !alive->IsDestroyed()) {
            return *alive;
        }
        const std::vector<Ptr<T>> found = Kelvo::FindObjectsOfType<T>();
        if (found.size() > 1) {
            const std::string message = "There is more than one " + TypeOf<T>().GetName() + " in the scene.";
            Zemra::Zarar::Helpers::Logging::DebugHelper::LogError(Zemra::Zarar::LogCategory::Platform, message,
                                                                  std::make_exception_ptr(std::logic_error(message)));
        }
        if (!found.empty()) {
            cached = found.front();
            return *found.front();
        }
        Kelvo::GameObject& holder = Kelvo::GameObject::Create(TypeOf<T>().GetName());
        holder.KeepAcrossSceneLoads();
        T& made = holder.AddComponent<T>();
        cached = &made;
        return made;
    }

    static bool HasInstance() {
        const Ptr<T> alive = Cached().Get();
        return (alive && !alive->IsDestroyed()) || !Kelvo::FindObjectsOfType<T>().empty();
    }

protected:
    /// A component that wants to be found first registers itself; the newest then wins.
    static void SetInstance(Ptr<T> instance) { Cached() = instance; }

private:
    struct State {
        Weak<T> Instance;
    };

    static Weak<T>& Cached() { return Global<State>().Instance; }
};

/// The one registered component T, kept across scene loads. A later copy gives way to it: its object is
/// destroyed. `Instance` never searches and never creates.
template <class T>
class KelvoBehaviourSingletonPersistent {
public:
    static Ptr<T> Instance() { return Global<State>().Instance.Get(); }
    static void SetInstance(Ptr<T> instance) { Global<State>().Instance = instance; }

protected:
    virtual ~KelvoBehaviourSingletonPersistent() = default;

    /// The creation step of the component calls this.
    void RegisterOrGiveWay(T& self) {
        const Ptr<T> registered = Instance();
        if (!registered || registered->IsDestroyed()) {
            HasNoInstance(self);
        } else {
            HasInstance(self);
        }
    }
    virtual void HasNoInstance(T& self) {
        SetInstance(&self);
        self.GetGameObject().KeepAcrossSceneLoads();
    }
    virtual void HasInstance(T& self) { self.GetGameObject().Destroy(); }

private:
    struct State {
        Weak<T> Instance;
    };
};

} // namespace Quintor::Portix::Menu::Scripts
