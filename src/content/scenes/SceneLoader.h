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

    void PreloadDefaultScene();
    void PreloadNonDefaultScenes();
    /// Without the platform the callback does not wait for the scene.
    void ShowDefaultScene(const Callback& loadCompletedCallback);

private:
    void OnSceneLoadCompleted();

    Weak<ViewModels::Collections::SceneCollection> _scenes;
    Weak<ViewModels::Scene> _defaultScene;
    Callback _loadCompletedCallback;
    bool _isPreloaded = false;
};

} // namespace Zemra::Zarar::Helpers
