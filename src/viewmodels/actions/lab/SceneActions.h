#pragma once

#include "viewmodels/actions/flow/AsyncAction.h"

namespace Zemra::Zarar::ViewModels {
class Scene;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// Shows an ordinary scene. It completes when the scene is shown, and focuses an element once it has loaded.
class ShowScene : public AsyncAction {
    OBJECT(ShowScene, AsyncAction)

public:
    static const Property<std::string> SceneIdProperty;
    static const Property<std::string> FocusedElementIdProperty;

    std::string GetSceneId() const { return Get(SceneIdProperty); }
    void SetSceneId(const std::string& value) { Set(SceneIdProperty, value); }
    std::string GetFocusedElementId() const { return Get(FocusedElementIdProperty); }
    void SetFocusedElementId(const std::string& value) { Set(FocusedElementIdProperty, value); }

    /// Tells the focus manager which element of `action`'s scope the scene asked for is to focus on arrival.
    static void FocusOnArrival(Action& action, const std::string& elementId);

protected:
    bool TryResume() override { return false; }
    void DoInvoke() override;

private:
    void CheckAndSetFocusedElement();
};

/// Shows an exploration scene in front of the current one.
class ShowExplorationScene : public AsyncAction {
    OBJECT(ShowExplorationScene, AsyncAction)

public:
    static const Property<std::string> SceneIdProperty;

    std::string GetSceneId() const { return Get(SceneIdProperty); }
    void SetSceneId(const std::string& value) { Set(SceneIdProperty, value); }

protected:
    bool TryResume() override { return false; }
    void DoInvoke() override;
};

/// Returns from an exploration scene to where the learner was.
class HideExplorationScene : public AsyncAction {
    PLAIN_OBJECT(HideExplorationScene, AsyncAction)

protected:
    bool TryResume() override { return false; }
    void DoInvoke() override;

private:
    void OnExplorationShown(Ptr<Scene> scene);
    void FocusElementLeft();

    Ref<ShowScene> _showBackground;
    std::string _focusedElementId;
};

} // namespace Zemra::Zarar::ViewModels::Actions
