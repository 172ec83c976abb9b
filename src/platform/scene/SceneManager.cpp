/*
 * Queues scene loads and unloads and runs them at a point the loop chooses, never within the call
 * that asks. Enqueue pairs a SceneOperation with its work in `Pending`; RunPendingOperations runs
 * the work, then finishes the operation with the error text, if any. Load and Unload do the actual
 * changes to `Loaded` and `Active`, which are kept with the builders and events in one global
 * state. `Active` is weak and may be empty, so read it through GetActiveScene, which picks or
 * makes a scene.
 */
#include "platform/scene/SceneManager.h"

#include "platform/system/Debug.h"

namespace Kelvo {

// The result is stored before the handlers run, so that they find the operation done and its error
// set.
void SceneOperation::Finish(std::string error) {
    _isDone = true;
    _error = std::move(error);
    Debug::Guard([this] { Completed.RaiseAndClear(); });
}

namespace SceneManager {
namespace {

struct PendingOperation {
    Ref<SceneOperation> Operation;
    std::function<void()> Work;
};

struct Scenes {
    Ref<Scene> Persistent = Make<Scene>("Persistent");
    std::vector<Ref<Scene>> Loaded;
    Weak<Scene> Active;
    std::map<std::string, SceneBuilder, std::less<>> Builders;
    std::vector<PendingOperation> Pending;
    Event<Scene&, LoadSceneMode> SceneLoaded;
    Event<Scene&> SceneUnloaded;
    Event<> UnloadingUnusedAssets;
};

Scenes& State() {
    return Global<Scenes>();
}

/// The registered name that `name` means: itself, or the file name of a path with or without its extension.
std::string ResolveName(std::string_view name) {
    // For "Rooms/Intro.scene" the candidates are the whole text, "Intro.scene" and "Intro".
    // Without a slash, `rfind` gives npos, and adding 1 wraps to 0, which keeps the whole name.
    const std::string_view fileName = name.substr(name.rfind('/') + 1);
    for (const std::string_view candidate : {name, fileName, fileName.substr(0, fileName.rfind('.'))}) {
        if (State().Builders.contains(candidate)) {
            return std::string(candidate);
        }
    }
    return std::string(name);
}

Ref<SceneOperation> Enqueue(std::function<void()> work) {
    const Ref<SceneOperation> operation = Make<SceneOperation>();
    State().Pending.push_back({operation, std::move(work)});
    return operation;
}

void DestroyRoots(Scene& scene) {
    // The list is a copy, for destroying a root alters the scene's own.
    for (Ptr<GameObject> root : scene.GetRootGameObjects()) {
        // A hook may have saved it meanwhile.
        if (!root->IsDestroyed() && root->GetScene() == &scene) {
            root->DestroyImmediate();
        }
    }
}

void Unload(Scene& scene) {
    // A scene that is no longer loaded is left alone, so a second unload raises no event.
    if (std::erase(State().Loaded, &scene) == 0) {
        return;
    }
    if (State().Active == &scene) {
        State().Active = nullptr;
    }
    DestroyRoots(scene);
    Debug::Guard([&] { State().SceneUnloaded(scene); });
}

void Load(const std::string& name, const SceneBuilder& builder, LoadSceneMode mode) {
    // Tested again here, since frames may have passed since the request.
    if (!builder) {
        throw InvalidOperationException("The scene '{0}' is no longer available.", name);
    }
    // What the old scenes' hooks create as they go belongs to the new one.
    const std::vector<Ref<Scene>> others = State().Loaded;
    const Weak<Scene> previous = State().Active;
    Scene& scene = *State().Loaded.emplace_back(Make<Scene>(name));
    State().Active = scene;
    if (mode == LoadSceneMode::Single) {
        std::ranges::for_each(others, [](const Ref<Scene>& other) { Unload(*other); });
    }
    try {
        builder(scene);
    } catch (...) {
        Unload(scene);
        // A failed single load has already unloaded the others, so there is no scene to go back
        // to.
        State().Active = mode == LoadSceneMode::Additive ? previous : nullptr;
        throw;
    }
    if (mode == LoadSceneMode::Additive) {
        State().Active = previous;
    }
    // An error in the builder fails the load, whereas what a handler throws is caught here and
    // leaves the scene loaded.
    Debug::Guard([&] { State().SceneLoaded(scene, mode); });
}

} // namespace

void RegisterScene(std::string name, SceneBuilder builder) {
    State().Builders[std::move(name)] = std::move(builder);
}

void UnregisterScene(std::string_view name) {
    State().Builders.erase(std::string(name));
}

bool CanLoadScene(std::string_view name) {
    const auto found = State().Builders.find(ResolveName(name));
    return found != State().Builders.end() && found->second;
}

Ref<SceneOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!CanLoadScene(name)) {
        throw ArgumentException("There is no scene '{0}': it is not built in, and no loaded bundle holds it.", name);
    }
    // There must be a scene to return to after an additive load, or the new one would stay active.
    GetActiveScene();
    const std::string sceneName = ResolveName(name);
    return Enqueue([sceneName, builder = State().Builders[sceneName], mode] { Load(sceneName, builder, mode); });
}

Ref<SceneOperation> UnloadSceneAsync(std::string_view name) {
    const Ptr<Scene> scene = GetSceneByName(name);
    return scene ? UnloadSceneAsync(*scene) : nullptr;
}

Ref<SceneOperation> UnloadSceneAsync(Scene& scene) {
    return Enqueue([held = Ref<Scene>(scene)] { Unload(*held); });
}

void CancelOperation(SceneOperation& operation) {
    const auto isThat = [&](const PendingOperation& pending) { return pending.Operation == &operation; };
    // Operations that RunPendingOperations has already taken are not found here, and stay
    // uncancelled.
    if (std::erase_if(State().Pending, isThat) > 0) {
        operation.Finish("The operation was cancelled.");
    }
}

Ref<SceneOperation> UnloadUnusedAssets() {
    Debug::Guard(State().UnloadingUnusedAssets);
    // The empty work just marks a later frame, by when the loop has freed unreferenced objects at
    // the end of this one.
    return Enqueue([] {});
}

Event<Scene&, LoadSceneMode>& SceneLoaded() {
    return State().SceneLoaded;
}

Event<Scene&>& SceneUnloaded() {
    return State().SceneUnloaded;
}

Event<>& UnloadingUnusedAssets() {
    return State().UnloadingUnusedAssets;
}

Scene& GetActiveScene() {
    Scenes& state = State();
    if (state.Loaded.empty()) {
        state.Loaded.push_back(Make<Scene>("Untitled"));
    }
    if (!state.Active) {
        // The oldest loaded scene steps in when the active one is gone.
        state.Active = state.Loaded.front();
    }
    return *state.Active;
}

void SetActiveScene(Scene& scene) {
    if (std::ranges::find(State().Loaded, &scene, &Ref<Scene>::Get) == State().Loaded.end()) {
        throw ArgumentException("The scene '{0}' is not loaded.", scene.GetName());
    }
    State().Active = scene;
}

Ptr<Scene> GetSceneByName(std::string_view name) {
    // Paths resolve against the registered names, so an unregistered scene that is still loaded
    // answers to its exact name only.
    const std::string sceneName = ResolveName(name);
    const auto found =
        std::ranges::find_if(State().Loaded, [&](const auto& scene) { return scene->GetName() == sceneName; });
    return found == State().Loaded.end() ? nullptr : found->Get();
}

Scene& GetPersistentScene() {
    return *State().Persistent;
}

std::vector<Ptr<Scene>> GetScenes() {
    return {State().Loaded.begin(), State().Loaded.end()};
}

std::vector<Ptr<GameObject>> GetAllRoots() {
    std::vector<Ptr<GameObject>> roots = GetPersistentScene().GetRootGameObjects();
    for (const Ref<Scene>& scene : State().Loaded) {
        std::ranges::copy(scene->GetRootGameObjects(), std::back_inserter(roots));
    }
    return roots;
}

void RunPendingOperations() {
    std::vector<PendingOperation> held;
    // The queue is emptied first, so what the work enqueues waits for the next call.
    for (PendingOperation& pending : std::exchange(State().Pending, {})) {
        if (!pending.Operation->AllowSceneActivation) {
            held.push_back(std::move(pending));
            continue;
        }
        std::string error;
        try {
            pending.Work();
        } catch (const std::exception& exception) {
            Debug::LogException(exception);
            error = FullTextOf(exception);
        }
        pending.Operation->Finish(std::move(error));
    }
    // Held operations go back in front of those added meanwhile, which keeps the order of
    // requests.
    State().Pending.insert(State().Pending.begin(), held.begin(), held.end());
}

void DestroyAll() {
    // Queued work is dropped unrun, so that nothing loads once the objects are gone.
    State().Pending.clear();
    for (Ptr<Scene> scene : GetScenes()) {
        DestroyRoots(*scene);
    }
    DestroyRoots(GetPersistentScene());
}

} // namespace SceneManager

} // namespace Kelvo
