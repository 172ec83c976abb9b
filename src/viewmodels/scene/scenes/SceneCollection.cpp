#include "viewmodels/scene/scenes/SceneCollection.h"

#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/PouringManager.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/EnumeratorExtensions.h"
#include "model/scene/SceneModels.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tween.h"
#include "settings/ISetup.h"
#include "viewmodels/scene/scenes/ExplorationScene.h"
#include "viewmodels/scene/scenes/LoaderScene.h"

#include <ranges>

namespace Zemra::Zarar::ViewModels::Collections {
namespace {

Ref<Scene> CreateScene(Model::SceneModel& model, IViewModel& collection) {
    if (const auto exploration = Cast<Model::ExplorationSceneModel>(model)) {
        return Make<ExplorationScene>(*exploration, collection.GetParent());
    }
    return Make<Scene>(model, collection.GetParent());
}

void StopAllTweens() {
    for (const Ptr<Kelvo::Tween> tween : Kelvo::FindObjectsOfType<Kelvo::Tween>(true)) {
        tween->Stop();
    }
}

} // namespace

/// Tells one caller, once each, that its scene is shown and that the end of its loading has been reported.
/// The second comes after every handler that the loading itself subscribed, as for a caller that subscribed when shown.
class SceneCollection::ShownWaiter : public Object {
public:
    void Init(Ptr<Scene> scene, const SceneHandler& onShown, const SceneHandler& onLoaded,
              const Callback& onOvertaken) {
        _scene = scene;
        _onShown = onShown;
        _onLoaded = onLoaded;
        _onOvertaken = onOvertaken;
    }

    void Start() {
        if (std::exchange(_isStarted, true) || !_scene) {
            return;
        }
        _scene->Shown += {this, &ShownWaiter::ReportShown};
        _scene->OnSceneLoadCompleted += {this, &ShownWaiter::ReportLoaded};
    }

    void Cancel() {
        if (const Ptr<Scene> scene = std::exchange(_scene, nullptr)) {
            scene->Shown.RemoveAllOf(*this);
            scene->OnSceneLoadCompleted.RemoveAllOf(*this);
        }
    }

    /// Gives what tells the caller that its request is over, once the waiter has been cancelled.
    Callback Overtake() {
        const bool wasWaiting = !IsDone();
        Cancel();
        return wasWaiting ? std::exchange(_onOvertaken, nullptr) : nullptr;
    }

    bool IsDone() const { return !_scene; }
    bool IsFor(const SceneHandler& onShown) const { return onShown && _onShown == onShown; }
    bool IsForScene(Ptr<Scene> scene) const { return _scene == scene; }

    /// The scene that is current has loaded and will raise neither.
    static void ReportAtOnce(Ptr<Scene> scene, const SceneHandler& onShown, const SceneHandler& onLoaded) {
        if (onShown) {
            onShown(scene);
        }
        if (onLoaded) {
            onLoaded(scene);
        }
    }

private:
    void ReportShown() {
        _scene->Shown.RemoveAllOf(*this);
        _scene->OnSceneLoadCompleted.RemoveAllOf(*this);
        _scene->OnSceneLoadCompleted += {this, &ShownWaiter::ReportLoaded};
        _isShownReported = true;
        if (_onShown) {
            _onShown(_scene);
        }
    }

    /// A scene that was saved while shown does not raise `Shown` again, so the end of its loading counts for both.
    void ReportLoaded() {
        const Ptr<Scene> scene = _scene;
        Cancel();
        if (!std::exchange(_isShownReported, true) && _onShown) {
            _onShown(scene);
        }
        if (_onLoaded) {
            _onLoaded(scene);
        }
    }

    Weak<Scene> _scene;
    SceneHandler _onShown;
    SceneHandler _onLoaded;
    Callback _onOvertaken;
    bool _isShownReported = false;
    bool _isStarted = false;
};

const Property<Ref<Scene>> SceneCollection::CurrentSceneProperty{
    {.Flags = Flag::NonPersistent, .Changed = &SceneCollection::OnCurrentSceneChanged}};
const Property<std::string> SceneCollection::CurrentSceneIdProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Ref<Scene>> SceneCollection::BackgroundSceneProperty{
    {.Flags = Flag::NonPersistent, .Changed = &SceneCollection::OnBackgroundSceneChanged}};
const Property<std::string> SceneCollection::BackgroundSceneIdProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> SceneCollection::BackgroundFocusedElementIdProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal}};

void SceneCollection::Describe(TypeBuilder<SceneCollection>& type) {
    type.Property("CurrentScene", CurrentSceneProperty)
        .Property("CurrentSceneId", CurrentSceneIdProperty)
        .Property("BackgroundScene", BackgroundSceneProperty)
        .Property("BackgroundSceneId", BackgroundSceneIdProperty)
        .Property("BackgroundFocusedElementId", BackgroundFocusedElementIdProperty)
        .Member("DefaultSceneId", &SceneCollection::GetDefaultSceneId)
        .Member("DefaultScene", &SceneCollection::GetDefaultScene);
}

void SceneCollection::Init(Model::SceneCollectionModel& model, Ptr<IViewModel> parent) {
    Super::Init(parent, false);
    model.IsIdAutogenerated = model.GetId().empty();
    _model = model;
    AttachModel(model, GetEngineRoot());
    AttachCollectionModel(model.List, &CreateScene);
    _defaultSceneId = GetCurrentSceneId();
}

Scene& SceneCollection::FindScene(std::string_view sceneId) const {
    const Ptr<Scene> scene = GetItem(sceneId);
    if (!scene) {
        throw ElementException(this, "No scene with id '{0}' could be found.", sceneId);
    }
    return *scene;
}

Scene& SceneCollection::ShowScene(const std::string& sceneId, const SceneHandler& onShown, const FailureHandler& onFail,
                                  const SceneHandler& onLoaded, const Callback& onOvertaken) {
    Scene& scene = FindScene(sceneId);
    ShowScene(scene, onShown, onFail, onLoaded, onOvertaken);
    return scene;
}

void SceneCollection::ShowScene(Ptr<Scene> scene, const SceneHandler& onShown, const FailureHandler& onFail,
                                const SceneHandler& onLoaded, const Callback& onOvertaken) {
    Show(scene, false, onShown, onFail, onLoaded, onOvertaken);
}

void SceneCollection::ReturnTo(Scene& exploration, const SceneHandler& onShown, const SceneHandler& onLoaded,
                               const Callback& onOvertaken) {
    Show(exploration, true, onShown, nullptr, onLoaded, onOvertaken);
}

void SceneCollection::Show(Ptr<Scene> scene, bool isReturn, const SceneHandler& onShown, const FailureHandler& onFail,
                           const SceneHandler& onLoaded, const Callback& onOvertaken) {
    std::vector<Callback> overtaken;
    StartShowing(scene, isReturn, onShown, onFail, onLoaded, onOvertaken, overtaken);
    // Told last, so that a caller that asks for a scene again is the newest request.
    for (const Callback& callback : overtaken) {
        callback();
    }
}

void SceneCollection::StartShowing(Ptr<Scene> scene, bool isReturn, const SceneHandler& onShown,
                                   const FailureHandler& onFail, const SceneHandler& onLoaded,
                                   const Callback& onOvertaken, std::vector<Callback>& overtaken) {
    if (_isUnloaded) {
        DebugHelper::LogFormat(LogCategory::Platform, "The scenes are unloaded; {0} is not shown.",
                               scene ? scene->GetId() : "no scene");
        return;
    }
    // A caller that asks again is told of its latest request only, and one whose request is overtaken of nothing.
    for (const Ref<ShownWaiter>& other : _waiters) {
        if (other->IsFor(onShown)) {
            other->Cancel();
        } else if (!other->IsForScene(scene)) {
            if (Callback callback = other->Overtake()) {
                overtaken.push_back(std::move(callback));
            }
        }
    }
    std::erase_if(_waiters, [](const Ref<ShownWaiter>& other) { return other->IsDone(); });

    if (!_isSwitching && scene == GetSceneOnStage()) {
        if (scene && scene == _loadingScene) {
            // It is on its way already: the caller waits for that load.
            const auto waiter = Make<ShownWaiter>(scene, onShown, onLoaded, onOvertaken);
            _waiters.push_back(waiter);
            waiter->Start();
        } else if (scene) {
            ShownWaiter::ReportAtOnce(scene, onShown, onLoaded);
        }
        return;
    }

    if (scene) {
        _waiters.push_back(Make<ShownWaiter>(scene, onShown, onLoaded, onOvertaken));
    }
    const std::uint64_t request = ++_lastRequest;
    const auto fail = [collection = Weak<SceneCollection>(this), scene = Weak<Scene>(scene), onFail,
                       request](std::exception_ptr failure) {
        if (const Ptr<SceneCollection> self = collection) {
            for (const Ref<ShownWaiter>& waiter : self->_waiters) {
                if (waiter->IsForScene(scene)) {
                    waiter->Cancel();
                }
            }
            if (!self->IsOvertaken(request)) {
                self->_isSwitching = false;
            }
        }
        if (onFail) {
            onFail(scene, failure);
        } else {
            DebugHelper::LogError(LogCategory::Platform,
                                  Format("DoShowScene failed with error [{0}]", ExceptionOf(failure).what()), failure);
        }
    };
    GetEngineRoot()->StartCoroutine(
        Helpers::Extensions::EnumeratorExtensions::BreakOnException(DoShowScene(scene, request, isReturn), fail));
}

Ptr<Scene> SceneCollection::GetSceneOnStage() const {
    if (const Ptr<Scene> loading = _loadingScene) {
        return loading;
    }
    return _isCurrentSceneTakenAway ? nullptr : GetCurrentScene();
}

// Each step that waits gives way when a newer request has come meanwhile; that one takes over from where this stands.
Routine SceneCollection::DoShowScene(Ref<Scene> scene, std::uint64_t request, bool isReturn) {
    _isSwitching = true;
    CancelLoadingScene();
    // What was to be focused where the lab was going is not, once it goes elsewhere; its caller names it again.
    GetEngineRoot()->GetFocusManager()->FocusOnArrival(nullptr);
    const Ref<Scene> previous = _isCurrentSceneTakenAway ? nullptr : GetCurrentScene();
    if (scene == previous) {
        _isSwitching = false;
        co_return;
    }
    if (scene && !Is<LoaderScene>(scene)) {
        NameDestinationInSaves(*scene, isReturn);
    } else if (const Ptr<Scene> first = scene && GetCurrentSceneId().empty() ? FindFirstRoom() : nullptr) {
        // A document that names no scene opens on its first.
        WriteIntoModel(first->GetId(), GetBackgroundSceneId(), GetBackgroundFocusedElementId());
    }
    // A pour ends with the room it is poured in; pouring mode would also refuse the next room its focus.
    if (const Ptr<Interfaces::IPouringManager> pouring = GetEngineRoot()->GetPouringManager();
        pouring && pouring->IsPouringModeActive()) {
        pouring->ExitPouringMode();
    }

    const bool isAlwaysOnTopInvolved = scene && (Is<AlwaysOnTopScene>(scene) || Is<AlwaysOnTopScene>(previous));
    // The loading scene is never shown again, so nothing keeps it under the first scene, whatever its kind.
    const bool keepsPrevious = isAlwaysOnTopInvolved && !Is<LoaderScene>(previous);
    // A headset must never show nothing, so the loader stays until the next scene is there.
    const bool outlastsLoading = scene && Is<LoaderScene>(previous) && IsStereoMode();
    if (scene && !isAlwaysOnTopInvolved && !Is<LoaderScene>(scene)) {
        scene->PlayInterSceneAudio();
    }

    if (outlastsLoading) {
        previous->SetIsAssetLoaded(false);
    } else if (previous && keepsPrevious) {
        HidePreviousScene(*previous);
        _isCurrentSceneTakenAway = true;
        if (!Is<AlwaysOnTopScene>(scene)) {
            LeaveRoomsUnderExplorations(*scene);
        }
    } else if (previous) {
        StopAllTweens();
        DestroyPreviousScene(*previous);
        _isCurrentSceneTakenAway = true;
        _leavingScenes.emplace_back(previous);
    }
    while (IsAnySceneLeaving()) {
        co_yield NextFrame;
        if (IsOvertaken(request)) {
            co_return;
        }
    }
    _isSwitching = false;
    if (!scene) {
        co_return;
    }

    for (const Ref<ShownWaiter>& waiter : _waiters) {
        if (waiter->IsForScene(scene)) {
            waiter->Start();
        }
    }
    StartLoading(*scene);
    if (outlastsLoading) {
        while (!scene->IsShown()) {
            co_yield NextFrame;
            // Once the scene is there the loader is this routine's to remove, whatever was asked meanwhile.
            if (IsOvertaken(request) && !scene->IsShown()) {
                co_return;
            }
        }
        DestroyPreviousScene(*previous);
    }
}

/// The scene on its way is not wanted any more. An exploration scene stays loaded, as switching never destroys one.
void SceneCollection::CancelLoadingScene() {
    const Ptr<Scene> scene = std::exchange(_loadingScene, nullptr);
    if (!scene) {
        return;
    }
    scene->OnSceneAssetDownloadCompleted -= {this, &SceneCollection::OnSceneLoadCompleted};
    GetEngineRoot()->SetIsLoadingScene(false);
    const bool keepsIt = Is<AlwaysOnTopScene>(scene);
    scene->CancelLoading(keepsIt);
    if (!keepsIt) {
        _leavingScenes.emplace_back(scene);
    }
}

/// An exploration left for a room other than the one under it leaves that one too, as going there straight would have.
void SceneCollection::LeaveRoomsUnderExplorations(const Scene& room) {
    for (const Ptr<Scene> kept : ToVector()) {
        if (kept && kept != &room && kept->IsActive() && !Is<AlwaysOnTopScene>(kept) && !Is<LoaderScene>(kept)) {
            StopAllTweens();
            kept->UnloadKeptContent();
            kept->Deactivate();
            _leavingScenes.emplace_back(kept);
        }
    }
}

bool SceneCollection::IsAnySceneLeaving() {
    std::erase_if(_leavingScenes, [](const Weak<Scene>& scene) { return !scene || !scene->IsAssetLoaded(); });
    return !_leavingScenes.empty();
}

void SceneCollection::StartLoading(Scene& scene) {
    IEngine& engine = *GetEngineRoot();
    _loadingScene = scene;
    scene.OnSceneAssetDownloadCompleted += {this, &SceneCollection::OnSceneLoadCompleted};
    if (!IsStereoMode()) {
        engine.SetIsLoadingScene(true);
    }
    if (_destinationCountedInSaves == &scene) {
        _destinationCountedInSaves = nullptr;
    }
    if (CountsVisits()) {
        scene.SetVisit(scene.GetVisit() + 1);
    }
    const Ptr<Focusable> focused = engine.GetFocusManager()->GetFocusedObject();
    _previousSceneFocusedElementId = focused ? focused->GetId() : "";
    scene.Activate();
}

bool SceneCollection::CountsVisits() const {
    const IEngine& engine = *GetEngineRoot();
    return engine.IsInitialized() || !engine.GetSetup()->IsResume();
}

void SceneCollection::CountVisitInSaves(Ptr<Scene> destination) {
    if (const Ptr<Scene> before = _destinationCountedInSaves; before && before != destination) {
        before->GetModel<Model::SceneModel>().Visit = before->GetVisit();
    }
    _destinationCountedInSaves = nullptr;
    if (destination && CountsVisits()) {
        destination->GetModel<Model::SceneModel>().Visit = destination->GetVisit() + 1;
        _destinationCountedInSaves = destination;
    }
}

void SceneCollection::KeepCoveredBackgroundInSaves(Ptr<Scene> destination) {
    const auto write = [](ExplorationScene& covered, const std::string& background, const std::string& focus) {
        auto& model = covered.GetModel<Model::ExplorationSceneModel>();
        model.BackgroundSceneId = background;
        model.BackgroundFocusedElementId = background.empty() ? "" : focus;
    };
    if (const Ptr<ExplorationScene> before = std::exchange(_coveredInSaves, nullptr)) {
        write(*before, before->GetBackgroundSceneId(), before->GetBackgroundFocusedElementId());
    }
    const auto covered = Cast<ExplorationScene>(GetCurrentScene());
    if (destination && Is<AlwaysOnTopScene>(destination) && covered && covered != destination) {
        write(*covered, GetBackgroundSceneId(), GetBackgroundFocusedElementId());
        _coveredInSaves = covered;
    }
}

bool SceneCollection::IsStereoMode() const {
    const Ptr<Interfaces::ISetup> setup = GetEngineRoot()->GetSetup();
    return setup->IsOVRMode() || setup->IsZSpaceMode();
}

void SceneCollection::OnSceneLoadCompleted(Scene& scene) {
    scene.OnSceneAssetDownloadCompleted -= {this, &SceneCollection::OnSceneLoadCompleted};
    if (_loadingScene == &scene) {
        _loadingScene = nullptr;
    }
    // The loading scene leaves alone what a resumed game saved of the scene under an exploration.
    if (!Is<LoaderScene>(scene)) {
        UpdateBackgroundScene(scene);
        KeepCoveredBackgroundInSaves(nullptr);
    }
    SetCurrentScene(scene);
    _isCurrentSceneTakenAway = false;
    if (!Is<LoaderScene>(scene)) {
        WriteIntoModel(GetCurrentSceneId(), GetBackgroundSceneId(), GetBackgroundFocusedElementId());
    }
    GetEngineRoot()->SetIsLoadingScene(false);
}

void SceneCollection::UpdateBackgroundScene(Scene& loaded) {
    const Ptr<Scene> previous = GetCurrentScene();
    if (!Is<AlwaysOnTopScene>(loaded)) {
        SetBackgroundScene(nullptr);
        SetBackgroundFocusedElementId("");
    } else if (previous && !Is<LoaderScene>(previous)) {
        if (Is<AlwaysOnTopScene>(previous)) {
            std::erase_if(_coveredBackgrounds, [](const CoveredBackground& covered) { return !covered.Covered; });
            _coveredBackgrounds.push_back({previous, GetBackgroundScene(), GetBackgroundFocusedElementId(),
                                           FindBackgroundKeptWith(*previous), FindFocusKeptWith(*previous)});
            KeepBackgroundWith(*previous, GetBackgroundScene(), GetBackgroundFocusedElementId());
        }
        SetBackgroundScene(previous);
        SetBackgroundFocusedElementId(_previousSceneFocusedElementId);
    } else {
        // Over the loading scene, as when a game saved while exploring is resumed: the scene under it is the one that
        // the save names, with the element that was focused there.
        const Ptr<Scene> saved = GetItem(GetBackgroundSceneId());
        SetBackgroundScene(saved && saved != &loaded && !Is<LoaderScene>(saved) ? saved : nullptr);
        if (!GetBackgroundScene()) {
            SetBackgroundFocusedElementId("");
        }
    }
}

void SceneCollection::RestoreBackgroundOf(Scene& scene) {
    if (GetCurrentScene() != &scene) {
        return;
    }
    // Its arrival noted the one that was left as covered by it, as for any other; that one is closed instead, and
    // noted, it would lead back there for good.
    if (!_coveredBackgrounds.empty() && _coveredBackgrounds.back().Background == &scene) {
        const CoveredBackground left = _coveredBackgrounds.back();
        _coveredBackgrounds.pop_back();
        if (const Ptr<Scene> closed = left.Covered) {
            KeepBackgroundWith(*closed, left.KeptBefore, left.KeptFocusBefore);
        }
    }
    const auto covered = FindLatestCovering(scene);
    if (covered == _coveredBackgrounds.end()) {
        // Not covered in this run, as under a resumed game saved in an exploration opened from this one: the way back
        // is the one the save kept with this scene. A save without it leads to the room the learner was in.
        const Ptr<Scene> kept = FindBackgroundKeptWith(scene);
        const std::string keptFocus = kept ? FindFocusKeptWith(scene) : "";
        KeepBackgroundWith(scene, nullptr, "");
        if (Is<AlwaysOnTopScene>(GetBackgroundScene())) {
            SetBackgroundScene(kept ? kept : FindRoomUnderExplorations());
            SetBackgroundFocusedElementId(keptFocus);
        }
        return;
    }
    const CoveredBackground restored = *covered;
    _coveredBackgrounds.erase(covered);
    // Covered further down as well, it keeps the way back from there.
    KeepBackgroundWith(scene, restored.KeptBefore, restored.KeptFocusBefore);
    SetBackgroundScene(restored.Background);
    SetBackgroundFocusedElementId(restored.Background ? restored.FocusedElementId : "");
}

std::vector<SceneCollection::CoveredBackground>::iterator SceneCollection::FindLatestCovering(const Scene& scene) {
    const auto latest = std::ranges::find_if(_coveredBackgrounds | std::views::reverse,
                                             [&](const CoveredBackground& entry) { return entry.Covered == &scene; });
    return latest == _coveredBackgrounds.rend() ? _coveredBackgrounds.end() : std::prev(latest.base());
}

std::pair<Ptr<Scene>, std::string> SceneCollection::FindWayBackOf(Scene& scene) {
    if (const auto covered = FindLatestCovering(scene); covered != _coveredBackgrounds.end()) {
        return {covered->Background, covered->FocusedElementId};
    }
    if (const Ptr<Scene> kept = FindBackgroundKeptWith(scene)) {
        return {kept, FindFocusKeptWith(scene)};
    }
    return {FindRoomUnderExplorations(), ""};
}

void SceneCollection::KeepBackgroundWith(Scene& covered, Ptr<Scene> background, const std::string& focusedElementId) {
    if (const auto exploration = Cast<ExplorationScene>(covered)) {
        exploration->SetBackgroundSceneId(background ? background->GetId() : "");
        exploration->SetBackgroundFocusedElementId(background ? focusedElementId : "");
    }
}

std::string SceneCollection::FindFocusKeptWith(const Scene& covered) {
    const auto exploration = Cast<ExplorationScene>(covered);
    return exploration ? exploration->GetBackgroundFocusedElementId() : "";
}

Ptr<Scene> SceneCollection::FindBackgroundKeptWith(const Scene& covered) const {
    const auto exploration = Cast<ExplorationScene>(covered);
    const Ptr<Scene> kept = exploration ? GetItem(exploration->GetBackgroundSceneId()) : nullptr;
    return kept && kept != &covered && !Is<LoaderScene>(kept) ? kept : nullptr;
}

Ptr<Scene> SceneCollection::FindRoomUnderExplorations() const {
    Ptr<Scene> first;
    for (const Ptr<Scene> scene : ToVector()) {
        if (!scene || Is<AlwaysOnTopScene>(scene) || Is<LoaderScene>(scene)) {
            continue;
        }
        if (scene->GetVisit() > 0) {
            return scene;
        }
        if (!first) {
            first = scene;
        }
    }
    return first;
}

Ptr<Scene> SceneCollection::FindFirstRoom() const {
    for (const Ptr<Scene> scene : ToVector()) {
        if (scene && !Is<LoaderScene>(scene)) {
            return scene;
        }
    }
    return nullptr;
}

Routine SceneCollection::UnloadScene(SceneHandler onUnloaded) {
    const Ref<Scene> scene = GetSceneOnStage();
    ShowScene(Ptr<Scene>());
    _isUnloaded = true;
    if (!scene) {
        co_return;
    }
    while (scene->IsAssetLoaded()) {
        co_yield NextFrame;
    }
    if (onUnloaded) {
        onUnloaded(scene);
    }
}

void SceneCollection::DestroyPreviousScene(Scene& scene) {
    scene.Hide();
    scene.Deactivate();
}

// From the request until the scene has loaded, the current scene is still the one before, or the loader. A save taken
// meanwhile names the scene that the lab is on its way to, and what will lie behind it, which the resumed lab opens
// on: the request that moved the learner on is over once it is saved, and the loader is no room of the lab. The resumed
// lab does not count the visit that its opening begins, so the save holds it.
void SceneCollection::NameDestinationInSaves(Scene& scene, bool isReturn) {
    CountVisitInSaves(scene);
    KeepCoveredBackgroundInSaves(isReturn ? nullptr : &scene);
    if (isReturn) {
        // Back to an exploration, the way back from it is the one that its arrival restores, not the one left.
        const auto [background, focus] = FindWayBackOf(scene);
        WriteIntoModel(scene.GetId(), background ? background->GetId() : "", background ? focus : "");
    } else if (!Is<AlwaysOnTopScene>(scene)) {
        WriteIntoModel(scene.GetId(), "", "");
    } else if (const Ptr<Scene> previous = GetCurrentScene(); previous && !Is<LoaderScene>(previous)) {
        const Ptr<Focusable> focused = GetEngineRoot()->GetFocusManager()->GetFocusedObject();
        WriteIntoModel(scene.GetId(), previous->GetId(), focused ? focused->GetId() : "");
    } else {
        // Over the loader, as the lab opens: the one that the save it opened from names.
        WriteIntoModel(scene.GetId(), GetBackgroundSceneId(), GetBackgroundFocusedElementId());
    }
}

void SceneCollection::WriteIntoModel(const std::string& current, const std::string& background,
                                     const std::string& focus) {
    const auto write = [](OptionalText& field, const std::string& value) {
        if (field.value_or("") != value) {
            field = value;
        }
    };
    write(_model->CurrentSceneId, current);
    write(_model->BackgroundSceneId, background);
    write(_model->BackgroundFocusedElementId, focus);
}

void SceneCollection::OnCurrentSceneChanged(Ptr<Scene> scene) {
    if (!Is<LoaderScene>(scene)) {
        SetCurrentSceneId(scene ? scene->GetId() : "");
    }
    OnSceneChangedAction(scene);
}

void SceneCollection::OnBackgroundSceneChanged(Ptr<Scene> scene) {
    SetBackgroundSceneId(scene ? scene->GetId() : "");
}

} // namespace Zemra::Zarar::ViewModels::Collections
