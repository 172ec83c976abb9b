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
        WriteCurrentIntoModel(first->GetId());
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
    }
    SetCurrentScene(scene);
    _isCurrentSceneTakenAway = false;
    if (!Is<LoaderScene>(scene)) {
        WriteIntoModel(GetCurrentSceneId(), ListWayBack());
    }
    GetEngineRoot()->SetIsLoadingScene(false);
}

void SceneCollection::UpdateBackgroundScene(Scene& loaded) {
    const Ptr<Scene> previous = GetCurrentScene();
    if (!Is<AlwaysOnTopScene>(loaded)) {
        // Out of the explorations: the way back is over.
        _coveredBackgrounds.clear();
        SetBackgroundScene(nullptr);
        SetBackgroundFocusedElementId("");
    } else if (previous && !Is<LoaderScene>(previous)) {
        if (Is<AlwaysOnTopScene>(previous)) {
            std::erase_if(_coveredBackgrounds, [](const CoveredBackground& covered) { return !covered.Covered; });
            _coveredBackgrounds.push_back({previous, GetBackgroundScene(), GetBackgroundFocusedElementId()});
        } else {
            _coveredBackgrounds.clear();
        }
        SetBackgroundScene(previous);
        SetBackgroundFocusedElementId(_previousSceneFocusedElementId);
    } else {
        // Over the loading scene, as when a game saved while exploring is resumed.
        RestoreWayBackFromSave(loaded);
    }
}

void SceneCollection::RestoreBackgroundOf(Scene& scene) {
    if (GetCurrentScene() != &scene) {
        return;
    }
    // Its arrival noted the one that was left as covered by it, as for any other; that one is closed instead, and
    // noted, it would lead back there for good.
    if (!_coveredBackgrounds.empty() && _coveredBackgrounds.back().Background == &scene) {
        _coveredBackgrounds.pop_back();
    }
    const auto covered = FindLatestCovering(scene);
    if (covered == _coveredBackgrounds.end()) {
        // Not covered as far as this run knows: the way back leads to the room the learner was in.
        if (Is<AlwaysOnTopScene>(GetBackgroundScene())) {
            SetBackgroundScene(FindRoomUnderExplorations());
            SetBackgroundFocusedElementId("");
        }
    } else {
        const CoveredBackground restored = *covered;
        _coveredBackgrounds.erase(covered, _coveredBackgrounds.end());
        SetBackgroundScene(restored.Background);
        SetBackgroundFocusedElementId(restored.Background ? restored.FocusedElementId : "");
    }
    WriteIntoModel(GetCurrentSceneId(), ListWayBack());
}

std::vector<SceneCollection::CoveredBackground>::iterator SceneCollection::FindLatestCovering(const Scene& scene) {
    const auto found = std::as_const(*this).FindLatestCovering(scene);
    return _coveredBackgrounds.begin() + (found - _coveredBackgrounds.cbegin());
}

std::vector<SceneCollection::CoveredBackground>::const_iterator SceneCollection::FindLatestCovering(
    const Scene& scene) const {
    const auto latest = std::ranges::find_if(_coveredBackgrounds | std::views::reverse,
                                             [&](const CoveredBackground& entry) { return entry.Covered == &scene; });
    return latest == _coveredBackgrounds.rend() ? _coveredBackgrounds.end() : std::prev(latest.base());
}

SceneCollection::WayBack SceneCollection::ListWayBack() const {
    const Ptr<Scene> background = GetBackgroundScene();
    if (!background) {
        return {};
    }
    WayBack way;
    for (const CoveredBackground& covered : _coveredBackgrounds) {
        if (covered.Covered && covered.Background) {
            way.push_back({covered.Background, covered.FocusedElementId});
        }
    }
    way.push_back({background, GetBackgroundFocusedElementId()});
    return way;
}

SceneCollection::WayBack SceneCollection::ListWayBackOnReturnTo(const Scene& scene) const {
    const auto covered = FindLatestCovering(scene);
    if (covered == _coveredBackgrounds.end()) {
        const Ptr<Scene> room = FindRoomUnderExplorations();
        return room ? WayBack{{room, ""}} : WayBack{};
    }
    WayBack way;
    for (auto entry = _coveredBackgrounds.begin(); entry != std::next(covered); ++entry) {
        if (entry->Covered && entry->Background) {
            way.push_back({entry->Background, entry->FocusedElementId});
        }
    }
    return way;
}

void SceneCollection::RestoreWayBackFromSave(const Scene& loaded) {
    _coveredBackgrounds.clear();
    const WayBack way = ReadWayBack(loaded);
    for (std::size_t step = 1; step < way.size(); ++step) {
        _coveredBackgrounds.push_back(
            {way[step].Destination, way[step - 1].Destination, way[step - 1].FocusedElementId});
    }
    SetBackgroundScene(way.empty() ? nullptr : way.back().Destination);
    SetBackgroundFocusedElementId(way.empty() ? "" : way.back().FocusedElementId);
    // From here on the save keeps the way back in one list.
    for (const Ptr<Scene> scene : ToVector()) {
        if (const auto exploration = Cast<ExplorationScene>(scene)) {
            auto& model = exploration->GetModel<Model::ExplorationSceneModel>();
            model.BackgroundSceneId.reset();
            model.BackgroundFocusedElementId.reset();
        }
    }
}

SceneCollection::WayBack SceneCollection::ReadWayBack(const Scene& loaded) const {
    // The scene that the lab opens on may lie further down the way, as when it was opened again from one over it.
    const auto isScene = [&](Ptr<Scene> scene) { return scene && !Is<LoaderScene>(scene); };
    const Ptr<Scene> background = GetItem(GetBackgroundSceneId());
    if (!isScene(background) || background == &loaded) {
        return {};
    }
    WayBack way;
    if (const Ptr<Kit::List<Model::WayBackStepModel>> steps = _model->WayBack) {
        for (const auto& step : *steps) {
            const Ptr<Scene> scene = step ? GetItem(step->SceneId.value_or("")) : nullptr;
            if (!isScene(scene) || (!way.empty() && way.back().Destination == scene)) {
                way.clear();
                break;
            }
            way.push_back({scene, step->FocusedElementId.value_or("")});
        }
    }
    // A way that does not end at the background scene, or rises from an exploration, was not written by a save.
    if (way.empty() || way.back().Destination != background || Is<AlwaysOnTopScene>(way.front().Destination)) {
        way = ReadWayBackKeptWithExplorations(*background, loaded);
    }
    way.back().FocusedElementId = GetBackgroundFocusedElementId();
    return way;
}

SceneCollection::WayBack SceneCollection::ReadWayBackKeptWithExplorations(Scene& background,
                                                                          const Scene& loaded) const {
    WayBack way{{&background, ""}};
    std::vector<Ptr<const Scene>> passed{&loaded, &background};
    while (const auto exploration = Cast<ExplorationScene>(way.front().Destination.Get())) {
        const auto& model = exploration->GetModel<Model::ExplorationSceneModel>();
        const Ptr<Scene> kept = GetItem(model.BackgroundSceneId.value_or(""));
        if (!kept || Is<LoaderScene>(kept) || std::ranges::find(passed, kept.Get()) != passed.end()) {
            // Kept nowhere, or where it would lead round again: to the room the learner was in.
            if (const Ptr<Scene> room = FindRoomUnderExplorations()) {
                way.insert(way.begin(), {room, ""});
            }
            break;
        }
        passed.push_back(kept);
        way.insert(way.begin(), {kept, model.BackgroundFocusedElementId.value_or("")});
    }
    return way;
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
    if (isReturn) {
        // Back to an exploration, the way back from it is the one that its arrival restores, not the one left.
        WriteIntoModel(scene.GetId(), ListWayBackOnReturnTo(scene));
    } else if (!Is<AlwaysOnTopScene>(scene)) {
        WriteIntoModel(scene.GetId(), {});
    } else if (const Ptr<Scene> previous = GetCurrentScene(); previous && !Is<LoaderScene>(previous)) {
        WayBack way = Is<AlwaysOnTopScene>(previous) ? ListWayBack() : WayBack{};
        const Ptr<Focusable> focused = GetEngineRoot()->GetFocusManager()->GetFocusedObject();
        way.push_back({previous, focused ? focused->GetId() : ""});
        WriteIntoModel(scene.GetId(), way);
    } else {
        // Over the loader, as the lab opens: the way back that the save it opened from names.
        WriteCurrentIntoModel(scene.GetId());
    }
}

void SceneCollection::WriteCurrentIntoModel(const std::string& current) {
    if (_model->CurrentSceneId.value_or("") != current) {
        _model->CurrentSceneId = current;
    }
}

void SceneCollection::WriteIntoModel(const std::string& current, const WayBack& way) {
    const auto write = [](OptionalText& field, const std::string& value) {
        if (field.value_or("") != value) {
            field = value;
        }
    };
    WriteCurrentIntoModel(current);
    const Ptr<Scene> background = way.empty() ? nullptr : way.back().Destination.Get();
    write(_model->BackgroundSceneId, background ? background->GetId() : "");
    write(_model->BackgroundFocusedElementId, background ? way.back().FocusedElementId : "");
    if (!background) {
        _model->WayBack = nullptr;
        return;
    }
    std::vector<std::pair<std::string, std::string>> named;
    for (const WayBackStep& step : way) {
        if (const Ptr<Scene> scene = step.Destination) {
            named.emplace_back(scene->GetId(), step.FocusedElementId);
        }
    }
    const auto isNamedAlready = [&](const Kit::List<Model::WayBackStepModel>& steps) {
        return std::ranges::equal(steps, named, [](const auto& kept, const auto& step) {
            return kept && kept->SceneId.value_or("") == step.first &&
                   kept->FocusedElementId.value_or("") == step.second;
        });
    };
    if (const Ptr<Kit::List<Model::WayBackStepModel>> kept = _model->WayBack; kept && isNamedAlready(*kept)) {
        return;
    }
    auto steps = Make<Kit::List<Model::WayBackStepModel>>();
    for (const auto& [scene, focus] : named) {
        auto model = Make<Model::WayBackStepModel>();
        model->SceneId = scene;
        model->FocusedElementId = focus;
        steps->Add(model);
    }
    _model->WayBack = steps;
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
