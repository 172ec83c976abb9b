/*
 * Picks the first scene of a run and carries it through preloading to display. The calls have an
 * order: Init finds the scene, PreloadDefaultScene fetches it, and ShowDefaultScene throws if that
 * has not happened. The caller's callbacks are parked in fields until the scene's own events fire,
 * and each handler unsubscribes itself before it passes the event on.
 */
#include "content/scenes/SceneLoader.h"

#include "engine/IEngine.h"
#include "foundation/Exceptions.h"
#include "foundation/environment/KelvoHelper.h"
#include "settings/ISetup.h"
#include "viewmodels/scene/scenes/LoaderScene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::Helpers {

Ptr<ViewModels::Scene> SceneLoader::ChooseDefaultScene(ViewModels::Collections::SceneCollection& scenes) {
    // A scene id that is set decides alone: what FindScene returns is the answer, with no fallback
    // to the loop below.
    if (!scenes.GetDefaultSceneId().empty()) {
        return scenes.FindScene(scenes.GetDefaultSceneId());
    }
    for (const auto scene : scenes) {
        if (!Is<ViewModels::LoaderScene>(scene)) {
            return scene;
        }
    }
    return nullptr;
}

void SceneLoader::Init(IEngine& engine) {
    _scenes = engine.GetScenes();
    _defaultScene = ChooseDefaultScene(*_scenes);
    _scenes->SetDefaultScene(_defaultScene);
    if (!_defaultScene && !engine.GetSetup()->IsBuilderMode()) {
        throw PlatformException("Failed to find Scene to show");
    }
}

void SceneLoader::PreloadDefaultScene() {
    if (_defaultScene) {
        _defaultScene->PreloadAsset();
    }
    // Set even when there is no default scene, so that a builder without scenes still passes the
    // check in ShowDefaultScene.
    _isPreloaded = true;
}

void SceneLoader::PreloadNonDefaultScenes() {
    for (const auto scene : *_scenes) {
        if (scene != _defaultScene) {
            scene->PreloadAsset();
        }
    }
}

void SceneLoader::ShowDefaultScene(const Callback& loadCompletedCallback,
                                   const Delegate<void(Ptr<ViewModels::Scene>, std::exception_ptr)>& onFail) {
    if (!_isPreloaded) {
        throw PlatformException("Default Scene isn't preloaded");
    }
    const bool waitsForScene = _defaultScene && KelvoHelper::IsKelvoAvailable();
    // Subscribed before ShowScene is called, so that a scene which completes during that call is
    // not missed.
    if (waitsForScene && loadCompletedCallback) {
        _loadCompletedCallback = loadCompletedCallback;
        _defaultScene->OnSceneLoadCompleted += {this, &SceneLoader::OnSceneLoadCompleted};
    }
    if (waitsForScene && onFail) {
        _loadFailedCallback = onFail;
        _defaultScene->OnSceneStartsShowingFail += {this, &SceneLoader::OnSceneLoadFailed};
    }
    if (_defaultScene) {
        _scenes->ShowScene(_defaultScene, nullptr, onFail);
    }
    if (!waitsForScene && loadCompletedCallback) {
        loadCompletedCallback();
    }
}

void SceneLoader::OnSceneLoadFailed(ViewModels::Scene& scene, std::exception_ptr failure) {
    scene.OnSceneStartsShowingFail -= {this, &SceneLoader::OnSceneLoadFailed};
    // The field is emptied before the callback runs, so the callback may call ShowDefaultScene
    // again without having its new callback wiped afterwards.
    std::exchange(_loadFailedCallback, nullptr)(&scene, failure);
}

void SceneLoader::OnSceneLoadCompleted() {
    _defaultScene->OnSceneLoadCompleted -= {this, &SceneLoader::OnSceneLoadCompleted};
    std::exchange(_loadCompletedCallback, nullptr)();
}

} // namespace Zemra::Zarar::Helpers
