#pragma once

#include "platform/scene/Scene.h"

namespace Kelvo {

/// `Single` unloads every other scene first.
ENUM(LoadSceneMode, Single, Additive);

/// A load or unload that finishes at the start of a later frame. A routine may yield it.
class SceneOperation : public AsyncOperation {
    PLAIN_OBJECT(SceneOperation, AsyncOperation)

public:
    /// While this is false, a load waits at a progress of 0.9.
    bool AllowSceneActivation = true;
    Event<> Completed;

    bool IsDone() const override { return _isDone; }
    float GetProgress() const override { return _isDone ? 1 : AllowSceneActivation ? 0 : 0.9f; }
    /// Why a finished load gave no scene; empty when it did.
    const std::string& GetError() const { return _error; }

    /// For the manager.
    void Finish(std::string error);

private:
    bool _isDone = false;
    std::string _error;
};

/// Loads scenes by name and keeps the loaded ones.
namespace SceneManager {

/// Fills a new, empty scene, which is the active one during the call: it either creates objects or
/// lets the scene adopt finished templates.
using SceneBuilder = Delegate<void(Scene&)>;

/// Makes a scene loadable: the application does so for its own, a bundle for those that it holds.
void RegisterScene(std::string name, SceneBuilder builder);
void UnregisterScene(std::string_view name);
bool CanLoadScene(std::string_view name);

/// `name` may be a path, whose file name counts. Throws when no such scene is registered.
Ref<SceneOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
/// Destroys the scene's objects. None when it is not loaded.
Ref<SceneOperation> UnloadSceneAsync(std::string_view name);
Ref<SceneOperation> UnloadSceneAsync(Scene& scene);
/// Drops an operation that has not run yet; it is done at once, and a load gives no scene.
void CancelOperation(SceneOperation& operation);
/// Raises `UnloadingUnusedAssets`, and is done once what nothing refers to has been freed.
Ref<SceneOperation> UnloadUnusedAssets();

/// Raised after the new objects' `OnCreate` and `OnEnable`, before their `OnStart`.
Event<Scene&, LoadSceneMode>& SceneLoaded();
Event<Scene&>& SceneUnloaded();
/// Caches let go of the assets that only they hold.
Event<>& UnloadingUnusedAssets();

/// The scene that receives new root objects.
Scene& GetActiveScene();
void SetActiveScene(Scene& scene);
Ptr<Scene> GetSceneByName(std::string_view name);
/// Holds the objects that are kept across loads. It is never unloaded, and not among `GetScenes`.
Scene& GetPersistentScene();
std::vector<Ptr<Scene>> GetScenes();
/// The roots of all scenes, the persistent one included.
std::vector<Ptr<GameObject>> GetAllRoots();

/// The loop calls this at the start of each frame.
void RunPendingOperations();

/// Destroys every object, kept ones included: the last act of a run.
void DestroyAll();

} // namespace SceneManager

/// The components of a class or interface on all active objects.
template <class T>
std::vector<Ptr<T>> FindObjectsOfType(bool includeInactive = false) {
    std::vector<Ptr<T>> found;
    for (Ptr<GameObject> root : SceneManager::GetAllRoots()) {
        if (includeInactive || root->IsActiveSelf()) {
            const auto components = root->GetComponentsInChildren<T>(includeInactive);
            found.insert(found.end(), components.begin(), components.end());
        }
    }
    return found;
}

template <class T>
Ptr<T> FindObjectOfType() {
    for (Ptr<GameObject> root : SceneManager::GetAllRoots()) {
        if (Ptr<T> component = root->IsActiveSelf() ? root->GetComponentInChildren<T>() : Ptr<T>()) {
            return component;
        }
    }
    return nullptr;
}

} // namespace Kelvo
