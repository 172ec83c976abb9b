/*
 * Takes a scene from request to display in steps driven by its view. `Activate` asks the view to
 * download the bundle; `SceneDownloadCompleted` then sets `IsShowing`, on which the view loads the
 * content; its report reaches `LoadSceneElements`, which activates the scene as an element and
 * shows it. `CancelLoading` can step in at each stage, and `_loadCount` tells a download that is
 * still wanted from one called off.
 */
#include "viewmodels/scene/scenes/Scene.h"

#include "core/collections/ObservableCollection.h"
#include "engine/IEngine.h"
#include "engine/services/IEngineHost.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "foundation/files/ILoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/measurement/MeasurementExtensions.h"
#include "model/scene/SceneModels.h"
#include "settings/ISetup.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"

namespace Zemra::Zarar::ViewModels {

const Property<std::string> Scene::AssetPathProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Weak<Element>> Scene::BuilderFocusedElementProperty{{.Flags = Flag::Reference | Flag::EditorChangeable}};
const Property<bool> Scene::IsStartupSceneProperty{{.Flags = Flag::EditorChangeable}};

void Scene::Describe(TypeBuilder<Scene>& type) {
    type.Property("AssetPath", AssetPathProperty)
        .Property("BuilderFocusedElement", BuilderFocusedElementProperty)
        .Property("IsStartupScene", IsStartupSceneProperty)
        .Member("Url", &Scene::GetUrl, &Scene::SetUrl)
        .Member("DoNotDestroy", &Scene::GetDoNotDestroy, &Scene::SetDoNotDestroy)
        .Member("IsAssetLoaded", &Scene::IsAssetLoaded, &Scene::SetIsAssetLoaded)
        .Member("IsAssetBundleLoaded", &Scene::IsAssetBundleLoaded, &Scene::SetIsAssetBundleLoaded)
        .Member("IsInitiallyFocusable", &Scene::IsInitiallyFocusable);
}

Ref<Scene> Scene::Create(IViewModel& parent) {
    return Make<Scene>(*Make<Model::SceneModel>(), parent);
}

void Scene::Init(Model::SceneModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Set after the base `Init`, so these values stand over any set there.
    SetGameObjectId("SceneRoot");
    SetSourceId("");
}

// Built on first use and then kept, so a later change of `AssetPath` does not alter it, while
// `SetUrl` replaces it. An asset path of `rooms/a` is handed to the loader helper as
// `rooms/a.kelvo3d`.
std::string Scene::GetUrl() {
    if (_url.empty()) {
        _url = GetEngineRoot()->GetLoaderHelper()->GenerateAssetPath(GetAssetPath() + ".kelvo3d");
    }
    return _url;
}

void Scene::FocusDefaultElementAfterSceneLoad() {
    const Ptr<Element> element = GetBuilderFocusedElement();
    if (element && GetEngineRoot()->GetSetup()->IsBuilderMode()) {
        DebugHelper::LogFormat(LogCategory::PlatformBuilder, "Focusing [{0}]", DebugHelper::GetDisplayName(element));
        element->Focus(true);
    }
}

void Scene::Activate() {
    // A scene that was kept under another is still active, and has subscribed before.
    _activateLater = !IsActive();
    const Event<Scene&>::Handler refreshViews{this, &Scene::InvokeIsVisibleInHieararchyOnceWhenSceneStartsShowing};
    // Removed before it is added, so that repeated activation leaves a single subscription.
    OnSceneStartsShowing -= refreshViews;
    OnSceneStartsShowing += refreshViews;
    Focus(true);
    // Without a view to load it the scene gets the focus, but is neither activated as an element
    // nor shown.
    if (!OnSceneLoad) {
        return;
    }
    if (const auto host = Interfaces::IEngineHost::GetDefault()) {
        _loadMeasurement = Utils::Counters::Memory::MemoryTrackerExtensions::StartAndDump(
            host->Measurements.MemoryTracker, Format("Scene {0}: loading", GetFullId()));
    }
    // If this load is number 1 and is called off, the count becomes 2, and the late callback,
    // still holding 1, does nothing. The next `Activate` gets 3.
    const int load = ++_loadCount;
    OnSceneLoad(GetUrl(), Callback{this, [this, load] {
                                       if (load == _loadCount) {
                                           SceneDownloadCompleted();
                                       }
                                   }});
}

// What remains to be undone depends on how far the load got: `IsShowing` is set only after the
// download, and a scene that was active before the request stays active if its content is kept.
void Scene::CancelLoading(bool keepWhatCame) {
    ++_loadCount;
    _loadMeasurement = nullptr;
    OnSceneAssetDownloadCompleted -= {this, &Scene::LoadSceneElements};
    if (IsShowing()) {
        // Not yet shown, so there is nothing to hide: the view alone follows this, and stops loading.
        _doNotDestroy = keepWhatCame;
        SetIsShowing(false);
    }
    if (!IsActive()) {
        // Its activation was still pending, so that is dropped along with the handlers.
        // `Deactivate` is for scenes that did become active.
        _activateLater = false;
        ForgetLoadingHandlers();
    } else if (!keepWhatCame) {
        Deactivate();
    }
}

void Scene::SceneDownloadCompleted() {
    Utils::Counters::MeasurementExtensions::StopAndDump(std::exchange(_loadMeasurement, nullptr));
    // Attached before `IsShowing` changes, because the view may report the content while it
    // handles that change.
    OnSceneAssetDownloadCompleted += {this, &Scene::LoadSceneElements};
    SetIsShowing(true);
}

void Scene::LoadSceneElements() {
    // Serves one load only; otherwise a later report would show the scene again.
    OnSceneAssetDownloadCompleted -= {this, &Scene::LoadSceneElements};
    // Reading and clearing in one step makes the activation happen once per request. A scene that
    // was already active skips it and is only shown.
    if (std::exchange(_activateLater, false)) {
        // The engine's lists of containers and of their contents, which each chemistry rule filters anew whenever
        // they change, announce the scene's all at once: one by one, a scene of n containers cost n² filter steps.
        const Ptr<IEngine> engine = GetEngineRoot();
        engine->GetContainers()->ChangeAtOnce(
            [&] { engine->GetContentCollections()->ChangeAtOnce([this] { RunDelayedActivate(); }); });
    }
    Show();
}

void Scene::InvokeIsVisibleInHieararchyOnceWhenSceneStartsShowing() {
    InvokePropertyChangedHandlersOnce(IsVisibleInHierarchyProperty);
}

void Scene::OnLoad() {
    SetIsClickable(false);
    // The order matters: the content's wish is read before it is overwritten with true, and the
    // callback is added last, as `StayFocusable` would otherwise record that forced true as the
    // wish.
    _isInitiallyFocusable = IsFocusable();
    SetIsFocusable(true);
    AddCoerceCallback(IsFocusableProperty, {this, &Scene::StayFocusable});
    Super::OnLoad();
}

// After `SetIsFocusable(false)` the property is still true, but `IsInitiallyFocusable` gives
// false.
bool Scene::StayFocusable(bool isAskedToBeFocusable) {
    _isInitiallyFocusable = isAskedToBeFocusable;
    return true;
}

void Scene::OnShow() {
    if (const auto recorder = GetEngineRoot()->GetPlayHistoryRecorder()) {
        recorder->RecordSceneChange(GetId());
    }
    Super::OnShow();
}

void Scene::Hide() {
    // Written before the base hides the scene, so the view finds the right value when it reacts.
    // `HideButDoNotDestroy` keeps the same order.
    _doNotDestroy = false;
    Super::Hide();
}

void Scene::HideButDoNotDestroy() {
    _doNotDestroy = true;
    Super::Hide();
}

void Scene::UnloadKeptContent() {
    // Applies only to a hidden scene whose content was kept. As the flag is cleared below, a
    // second call does nothing.
    if (IsShowing() || !_doNotDestroy) {
        return;
    }
    _doNotDestroy = false;
    OnUnloadKeptContent();
}

void Scene::Deactivate() {
    ForgetLoadingHandlers();
    Super::Deactivate();
}

// `Clear` drops every subscriber to the download event, not just `LoadSceneElements`, so other
// listeners must subscribe again for the next load.
void Scene::ForgetLoadingHandlers() {
    OnSceneStartsShowing -= {this, &Scene::InvokeIsVisibleInHieararchyOnceWhenSceneStartsShowing};
    OnSceneAssetDownloadCompleted.Clear();
}

void Scene::Destroy() {
    // Taken off first, so that the base can change `IsFocusable` during its own teardown without
    // being overruled.
    RemoveCoerceCallback(IsFocusableProperty);
    Super::Destroy();
}

} // namespace Zemra::Zarar::ViewModels
