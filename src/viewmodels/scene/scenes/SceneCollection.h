#pragma once

#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/scenes/Scene.h"

namespace Zemra::Zarar::Model {
class SceneCollectionModel;
}

namespace Zemra::Zarar::ViewModels {
class ExplorationScene;
}

namespace Zemra::Zarar::ViewModels::Collections {

/// The scenes of a simulation, and the switching between them, which alone activates and deactivates them.
/// The current scene changes only once the new one has loaded. A newer request overtakes one still on its way,
/// whose load is then called off.
class SceneCollection : public BaseCollection<Scene> {
    OBJECT(SceneCollection, BaseCollection<Scene>)

public:
    using SceneHandler = Delegate<void(Ptr<Scene> scene)>;
    using FailureHandler = Delegate<void(Ptr<Scene> scene, std::exception_ptr failure)>;

    static const Property<Ref<Scene>> CurrentSceneProperty;
    static const Property<std::string> CurrentSceneIdProperty;
    /// The one that stays loaded under an always-on-top scene.
    static const Property<Ref<Scene>> BackgroundSceneProperty;
    static const Property<std::string> BackgroundSceneIdProperty;
    /// What was focused in the background scene when it was covered.
    static const Property<std::string> BackgroundFocusedElementIdProperty;

    void Init(Model::SceneCollectionModel& model, Ptr<IViewModel> parent);

    Ptr<Scene> GetCurrentScene() const { return Get(CurrentSceneProperty); }
    void SetCurrentScene(Ptr<Scene> value) { Set(CurrentSceneProperty, value); }
    std::string GetCurrentSceneId() const { return Get(CurrentSceneIdProperty); }
    void SetCurrentSceneId(const std::string& value) { SetProtected(CurrentSceneIdProperty, value); }
    Ptr<Scene> GetBackgroundScene() const { return Get(BackgroundSceneProperty); }
    void SetBackgroundScene(Ptr<Scene> value) { Set(BackgroundSceneProperty, value); }
    std::string GetBackgroundSceneId() const { return Get(BackgroundSceneIdProperty); }
    void SetBackgroundSceneId(const std::string& value) { SetProtected(BackgroundSceneIdProperty, value); }
    std::string GetBackgroundFocusedElementId() const { return Get(BackgroundFocusedElementIdProperty); }
    void SetBackgroundFocusedElementId(const std::string& value) {
        SetProtected(BackgroundFocusedElementIdProperty, value);
    }

    /// The scene that was current when the document was written.
    const std::string& GetDefaultSceneId() const { return _defaultSceneId; }
    void SetDefaultSceneId(const std::string& value) { _defaultSceneId = value; }
    Ptr<Scene> GetDefaultScene() const { return _defaultScene; }
    void SetDefaultScene(Ptr<Scene> value) { _defaultScene = value; }

    /// Fails when there is none.
    Scene& FindScene(std::string_view sceneId) const;
    Scene& ShowScene(const std::string& sceneId, const SceneHandler& onShown = nullptr,
                     const FailureHandler& onFail = nullptr, const SceneHandler& onLoaded = nullptr,
                     const Callback& onOvertaken = nullptr);
    /// Null only takes the current scene away. Without `onFail` a failure is logged. `onShown` comes once the scene
    /// is shown, `onLoaded` once the end of its loading has been reported; both at once for the current scene.
    /// `onOvertaken` comes in their place when a request for another scene from another caller takes over first.
    void ShowScene(Ptr<Scene> scene, const SceneHandler& onShown = nullptr, const FailureHandler& onFail = nullptr,
                   const SceneHandler& onLoaded = nullptr, const Callback& onOvertaken = nullptr);
    /// Takes the current scene away, or the one on its way, and waits until its content is gone. The caller runs
    /// it, before the engine goes: no scene is shown after it.
    Routine UnloadScene(SceneHandler onUnloaded);
    /// Puts back, behind an always-on-top scene that is current again after one opened over it, the scene that was
    /// behind it before, with the element focused there.
    void RestoreBackgroundOf(Scene& scene);
    /// Shows again an exploration that one opened over it covers, as the way back from that one: a save taken on the
    /// way keeps with it the way back that `RestoreBackgroundOf` gives it on arrival.
    void ReturnTo(Scene& exploration, const SceneHandler& onShown, const SceneHandler& onLoaded,
                  const Callback& onOvertaken);
    static void HidePreviousScene(Scene& scene) { scene.HideButDoNotDestroy(); }
    static void DestroyPreviousScene(Scene& scene);

    using Super::Activate;
    using Super::Deactivate;
    void Activate(bool /*activateChildren*/) override { Super::Activate(false); }
    void Deactivate(bool /*deactivateChildren*/) override { Super::Deactivate(false); }

    Event<Ptr<Scene>> OnSceneChangedAction;

private:
    class ShownWaiter;

    void Show(Ptr<Scene> scene, bool isReturn, const SceneHandler& onShown, const FailureHandler& onFail,
              const SceneHandler& onLoaded, const Callback& onOvertaken);
    void StartShowing(Ptr<Scene> scene, bool isReturn, const SceneHandler& onShown, const FailureHandler& onFail,
                      const SceneHandler& onLoaded, const Callback& onOvertaken, std::vector<Callback>& overtaken);
    Routine DoShowScene(Ref<Scene> scene, std::uint64_t request, bool isReturn);
    bool IsOvertaken(std::uint64_t request) const { return request != _lastRequest; }
    /// The scene that is loaded or on its way, and not yet taken away.
    Ptr<Scene> GetSceneOnStage() const;
    void CancelLoadingScene();
    bool IsAnySceneLeaving();
    void LeaveRoomsUnderExplorations(const Scene& room);
    void StartLoading(Scene& scene);
    bool IsStereoMode() const;
    void OnSceneLoadCompleted(Scene& scene);
    void UpdateBackgroundScene(Scene& loaded);

    struct WayBackStep {
        Weak<Scene> Destination;
        std::string FocusedElementId;
    };
    using WayBack = std::vector<WayBackStep>;

    /// The scenes that leaving the explorations leads back to, the room first and the background scene last.
    WayBack ListWayBack() const;
    /// The way back once the learner is back in an exploration that one opened over it covers.
    WayBack ListWayBackOnReturnTo(const Scene& scene) const;
    /// Takes up, under a resumed game's first exploration, the way back that its save keeps.
    void RestoreWayBackFromSave(const Scene& loaded);
    WayBack ReadWayBack(const Scene& loaded) const;
    /// A save of an earlier version kept with each covered exploration the scene behind it.
    WayBack ReadWayBackKeptWithExplorations(Scene& background, const Scene& loaded) const;
    /// The ordinary scene that the learner has visited first in the document's order, else its first ordinary scene.
    Ptr<Scene> FindRoomUnderExplorations() const;
    /// The scene that a lab whose document names none opens on.
    Ptr<Scene> FindFirstRoom() const;
    void NameDestinationInSaves(Scene& scene, bool isReturn);
    /// Whether a scene's load begins a visit of it; the visit during which a resumed game was saved is in the save.
    bool CountsVisits() const;
    /// Writes into the scene's model the visit that its load will count, for a save taken before that; a scene that
    /// is no longer on its way has its model written from its count again.
    void CountVisitInSaves(Ptr<Scene> destination);
    /// What a save names; the properties keep what is shown.
    void WriteIntoModel(const std::string& current, const WayBack& way);
    void WriteCurrentIntoModel(const std::string& current);
    void OnCurrentSceneChanged(Ptr<Scene> scene);
    void OnBackgroundSceneChanged(Ptr<Scene> scene);

    struct CoveredBackground {
        Weak<Scene> Covered;
        Weak<Scene> Background;
        std::string FocusedElementId;
    };

    std::vector<CoveredBackground>::iterator FindLatestCovering(const Scene& scene);
    std::vector<CoveredBackground>::const_iterator FindLatestCovering(const Scene& scene) const;

    std::vector<Ref<ShownWaiter>> _waiters;
    /// What was behind each always-on-top scene when another was opened over it, the latest last: with the
    /// background scene, the way back. One scene may be in it more than once, when it was opened again from one
    /// opened over it.
    std::vector<CoveredBackground> _coveredBackgrounds;
    /// Activated by switching, and not yet current.
    Weak<Scene> _loadingScene;
    /// Destroyed by switching while their content may still be there; the next scene waits for them.
    std::vector<Weak<Scene>> _leavingScenes;
    /// `CurrentScene` still names the scene that switching has taken away.
    bool _isCurrentSceneTakenAway = false;
    /// A switch is waiting for the scenes before it to go, and has not started its load.
    bool _isSwitching = false;
    bool _isUnloaded = false;
    std::uint64_t _lastRequest = 0;
    Ref<Model::SceneCollectionModel> _model;
    std::string _defaultSceneId;
    Weak<Scene> _defaultScene;
    std::string _previousSceneFocusedElementId;
    /// On its way, with its coming visit already in its model.
    Weak<Scene> _destinationCountedInSaves;
};

} // namespace Zemra::Zarar::ViewModels::Collections
