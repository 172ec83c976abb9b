#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Helpers {

/// Chooses the scene in which a run begins, fetches the scenes ahead of use, and shows the first.
class SceneLoader : public Object {
    PLAIN_OBJECT(SceneLoader, Object)

public:
    /// Only the builder may have no scene.
    void Init(IEngine& engine);

    /// The scene that the lab starts in: the one that the collection names, else the first that is not for loading.
    static Ptr<ViewModels::Scene> ChooseDefaultScene(ViewModels::Collections::SceneCollection& scenes);

    void PreloadDefaultScene();
    void PreloadNonDefaultScenes();
    /// Without the platform the callback does not wait for the scene. Without `onFail` a failure is logged.
    void ShowDefaultScene(const Callback& loadCompletedCallback,
                          const Delegate<void(Ptr<ViewModels::Scene>, std::exception_ptr)>& onFail = nullptr);

private:
    void OnSceneLoadCompleted();
    void OnSceneLoadFailed(ViewModels::Scene& scene, std::exception_ptr failure);

    Weak<ViewModels::Collections::SceneCollection> _scenes;
    Weak<ViewModels::Scene> _defaultScene;
    Callback _loadCompletedCallback;
    Delegate<void(Ptr<ViewModels::Scene>, std::exception_ptr)> _loadFailedCallback;
    bool _isPreloaded = false;
};

} // namespace Zemra::Zarar::Helpers
