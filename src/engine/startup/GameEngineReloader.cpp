#include "engine/startup/GameEngineReloader.h"

#include "core/IoCContainer.h"
#include "core/properties/DependencyPropertyRegistry.h"
#include "engine/services/IEngineHost.h"
#include "engine/startup/Ministrapper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/ReloadSurvivors.h"
#include "foundation/scheduling/EnumeratorExtensions.h"
#include "net/queue/ILoadController.h"
#include "platform/assets/AssetBundle.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "settings/Setup.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/scene/scenes/LoaderScene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar {
namespace {

using ViewModels::Engine;

struct ReloadState {
    std::string NextScene;
    bool IsReloading = false;
};

bool HasSurvivorBelow(const Kelvo::Transform& transform) {
    for (const auto child : transform.GetChildren()) {
        if (ReloadSurvivors::Contains(child->GetGameObject()) || HasSurvivorBelow(*child)) {
            return true;
        }
    }
    return false;
}

void RescueSurvivorsBelow(const Kelvo::Transform& transform) {
    for (const auto child : transform.GetChildren()) {
        if (ReloadSurvivors::Contains(child->GetGameObject())) {
            child->SetParent(nullptr);
            child->GetGameObject().KeepAcrossSceneLoads();
        } else {
            RescueSurvivorsBelow(*child);
        }
    }
}

void DestroyMaterials(Kelvo::GameObject& object) {
    for (const auto renderer : object.GetComponents<Kelvo::Renderer>()) {
        for (const Ref<Kelvo::Material>& material : renderer->GetSharedMaterials()) {
            if (!material) {
                continue;
            }
            if (material->HasProperty(Kelvo::ShaderProperties::MainTexture)) {
                if (const auto texture = material->GetMainTexture()) {
                    texture->DestroyImmediate();
                }
            }
            material->DestroyImmediate();
        }
    }
}

} // namespace

void GameEngineReloader::Describe(TypeBuilder<GameEngineReloader>& /*type*/) {}

bool GameEngineReloader::AddToDoNotDestroyList(Kelvo::GameObject& object) {
    return ReloadSurvivors::Add(object);
}

void GameEngineReloader::AddToDoNotDestroyList(const std::vector<Ptr<Kelvo::GameObject>>& objects) {
    for (const Ptr<Kelvo::GameObject> object : objects) {
        if (object) {
            ReloadSurvivors::Add(*object);
        }
    }
}

bool GameEngineReloader::RemoveFromDoNotDestroyList(Kelvo::GameObject& object) {
    return ReloadSurvivors::Remove(object);
}

void GameEngineReloader::SetNextScene(std::string sceneName) {
    Global<ReloadState>().NextScene = std::move(sceneName);
}

bool GameEngineReloader::IsReloading() {
    return Global<ReloadState>().IsReloading;
}

void GameEngineReloader::OnCreate() {
    Global<ReloadState>().IsReloading = true;
    GetGameObject().KeepAcrossSceneLoads();
    StartRoutine(Restart());
}

Routine GameEngineReloader::Restart() {
    // Leaving after a failed start-up finds no engine: what needs one is skipped, and the rest still runs.
    Weak<ViewModels::Scene> unloaded;
    bool hasUnloaded = false;
    if (Engine::HasDefault()) {
        // An engine whose start failed may stand without the scene that it was loading; the tear-down below takes
        // whatever there is, so a scene that cannot be unloaded must not leave the learner before a black window.
        co_yield StartRoutine(Helpers::Extensions::EnumeratorExtensions::BreakOnException(
            Engine::GetDefault().GetScenes()->UnloadScene({this,
                                                           [&](Ptr<ViewModels::Scene> scene) {
                                                               unloaded = scene;
                                                               hasUnloaded = scene != nullptr;
                                                           }}),
            [](const std::exception_ptr& failure) {
                try {
                    std::rethrow_exception(failure);
                } catch (const std::exception& exception) {
                    DebugHelper::LogWarning(
                        LogCategory::Platform,
                        std::string("The scene could not be unloaded before the reload: ") + exception.what());
                }
            }));
    } else {
        // Started by the call that asked for it (Retry on the fatal screen), whose callers keep plain pointers: the
        // tear-down below frees what lost its owner, so it waits until that call is over.
        co_yield NextFrame;
    }
    Kelvo::Time::SetTimeScale(0);
    const Ref<Engine> closing = Engine::HasDefault() ? &Engine::GetDefault() : nullptr;
    DestroyCurrentEngine(!hasUnloaded || !Is<ViewModels::LoaderScene>(unloaded));
    // A step of this routine is a call of the platform into the program like a click, so the lab closes only as the
    // step is over. What it used goes once it has closed, still in this frame: nothing of the next one, a reply or a
    // learner's wait for the engine to go, may find the lab gone and the rest of it standing.
    if (closing && !closing->IsDestroyed()) {
        co_yield WaitForEndOfFrame{};
    }
    ReleaseWhatTheEngineUsed();
    FreeUnreferencedObjects();
    Kelvo::SceneManager::UnloadUnusedAssets();
    if (const auto host = Cast<Kelvo::Component>(Interfaces::IEngineHost::GetDefault())) {
        host->GetGameObject().Destroy();
    }
    Kelvo::Time::SetTimeScale(1);
    const std::string next = std::exchange(Global<ReloadState>().NextScene, {});
    Global<ReloadState>().IsReloading = false;
    Kelvo::SceneManager::LoadSceneAsync(next.empty() ? LauncherSceneName : next);
    ForEachDoomedObject([](Kelvo::GameObject& object) { object.Destroy(); });
    Core::DependencyPropertyRegistry::Destroy();
    GetGameObject().Destroy();
    co_yield NextFrame;
}

void GameEngineReloader::DestroyCurrentEngine(bool destroyMaterials) {
    for (const Ref<Kelvo::Camera>& camera : std::vector(Kelvo::Camera::GetAll())) {
        if (!ReloadSurvivors::Contains(camera->GetGameObject())) {
            camera->SetEnabled(false);
        }
    }
    ForEachDoomedObject([destroyMaterials](Kelvo::GameObject& object) {
        object.SetActive(false);
        if (destroyMaterials) {
            DestroyMaterials(object);
        }
        object.Destroy();
    });
    // Also those that a surviving object still shows: nothing of one simulation's pictures reaches the next.
    for (const Ref<Kelvo::Texture2D>& texture : Kelvo::Texture2D::GetAllLoaded()) {
        texture->DestroyImmediate();
    }
    if (Engine::HasDefault()) {
        Engine::GetDefault().Destroy();
    }
}

void GameEngineReloader::ReleaseWhatTheEngineUsed() {
    StopAllRoutines();
    Settings::Setup::Default().Destroy();
    // The registry keeps its queue across reloads; while it counts progress it keeps every finished request, and
    // with them the bundles of each simulation that was ever played.
    if (const auto registry = Ministrapper::GetIoCContainer()) {
        if (const auto queue = registry->GetInstance<Interfaces::ILoadController>()) {
            queue->StopMonitoringProgress();
        }
    }
    if (const auto queue = Ministrapper::GetLoadController()) {
        queue->StopMonitoringProgress();
    }
    Ministrapper::SetLoadController(nullptr);
    StopAllRoutines();
    Kelvo::AssetBundle::UnloadAll(true);
}

void GameEngineReloader::ForEachDoomedObject(const std::function<void(Kelvo::GameObject&)>& action) const {
    std::vector<Ptr<Kelvo::GameObject>> doomed;
    std::function<void(Kelvo::GameObject&)> visit = [&](Kelvo::GameObject& object) {
        if (&object == &GetGameObject() || ReloadSurvivors::Contains(object)) {
            for (const auto child : object.GetTransform().GetChildren()) {
                visit(child->GetGameObject());
            }
            return;
        }
        // A registered object below one that goes is taken out from under it first, or it would go with it.
        if (HasSurvivorBelow(object.GetTransform())) {
            RescueSurvivorsBelow(object.GetTransform());
        }
        doomed.push_back(&object);
    };
    for (const Ptr<Kelvo::GameObject> root : Kelvo::SceneManager::GetAllRoots()) {
        visit(*root);
    }
    for (const Ptr<Kelvo::GameObject> object : doomed) {
        if (!object->IsDestroyed()) {
            action(*object);
        }
    }
}

} // namespace Zemra::Zarar
