/*
 * Brings a downloaded scene bundle onto the screen and takes it down again. A finished download
 * fills the request and bundle members; Show then starts the load routine, which loads the engine
 * scene additively while the scene-loaded handler claims its root as the view's object. The bundle
 * must be there before that routine runs, since it throws without one, and its exceptions end up
 * in ReportLoadFailure. The load operation doubles as the mark that the engine scene is loaded or
 * on its way: it survives a hide that keeps the scene and is cleared by Destroy.
 */
#include "views/scene/scenes/SceneView.h"

#include "addons/rendering/ShadowBatching.h"

#include "content/scenes/SimpleLoadingScreen.h"
#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/SearchExtensions.h"
#include "foundation/scheduling/EnumeratorExtensions.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "net/errors/FatalError.h"
#include "net/queue/ILoadController.h"
#include "net/queue/ILoadRequest.h"
#include "platform/assets/AssetBundle.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RoutineRunner.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "settings/ISetup.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/performance/PerformanceController.h"

namespace Zemra::Zarar::Views {

using Helpers::Extensions::KelvoExtensions::FindDescendantBreadthFirst;
using Kelvo::GameObject;
using ViewModels::Scene;

namespace {

/// Steps the load routines of scenes once per rendered frame, also while the simulation stands still.
class FrameRoutineHost : public Kelvo::Component {
    PLAIN_OBJECT(FrameRoutineHost, Kelvo::Component)
};

// The reference is weak, so a host that has been destroyed reads as empty and GetFrameRoutineHost
// creates another.
struct FrameRoutines {
    Weak<FrameRoutineHost> Host;
};

FrameRoutineHost& GetFrameRoutineHost() {
    Weak<FrameRoutineHost>& host = Global<FrameRoutines>().Host;
    if (!host) {
        GameObject& object = GameObject::Create("SceneLoading");
        // The host has to outlive the scenes whose loading it steps.
        object.KeepAcrossSceneLoads();
        host = object.AddComponent<FrameRoutineHost>();
    }
    return *host;
}

constexpr std::string_view CursorColliderLayer = "3DCursorCollider";
constexpr std::string_view HandControllerType = "SixenseHandController";

// The search starts at the object itself and climbs to the topmost parent, so a component on the
// object counts as well.
bool HasComponentUpwards(const GameObject& object, std::string_view typeName) {
    for (Ptr<Kelvo::Transform> transform = &object.GetTransform(); transform; transform = transform->GetParent()) {
        if (transform->GetGameObject().GetComponent(typeName)) {
            return true;
        }
    }
    return false;
}

} // namespace

void SceneView::Init(Scene& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    viewModel.OnSceneLoad = {this, &SceneView::OnSceneLoadAction};
    viewModel.OnPreloadSceneAction += {this, &SceneView::PreloadSceneAsset};
    viewModel.OnStartInterSceneAudio += {this, &SceneView::StartInterSceneAudio};
    viewModel.OnStopInterSceneAudio += {this, &SceneView::StopInterSceneAudio};
    // This routine is not kept in _loading, so the StopLoading call inside Destroy does not stop
    // the very routine that is running it.
    viewModel.OnUnloadKeptContent += {this, [this] { GetEngine().StartCoroutine(WaitAndDestroy()); }};
}

Scene& SceneView::GetScene() const {
    return CastOrThrow<Scene>(GetViewable());
}

void SceneView::StartFrameRoutine(Routine routine) {
    Kelvo::RoutineRunner::Current().Start(GetFrameRoutineHost(), routine);
}

// Downloading

void SceneView::PreloadSceneAsset() {
    // Unlike OnSceneLoadAction, a preload starts no progress monitoring.
    Scene& scene = GetScene();
    if (scene.OnDownloadFunction) {
        scene.OnDownloadFunction(scene.GetUrl(), true, {this, &SceneView::OnPreloadSceneAssetCompleted});
    }
}

void SceneView::OnPreloadSceneAssetCompleted(Interfaces::ILoadRequest& request) {
    HandleLoadRequest(request);
}

void SceneView::OnSceneLoadAction(const std::string& /*url*/, const Callback& onDownloadComplete) {
    Scene& scene = GetScene();
    if (const Ptr<Interfaces::ILoadController> controller = GetEngine().GetLoadController()) {
        controller->StartMonitoringProgress();
    }
    if (!scene.OnDownloadFunction) {
        return;
    }
    scene.OnDownloadFunction(scene.GetUrl(), false,
                             {this, [this, onDownloadComplete](Interfaces::ILoadRequest& request) {
                                  // The result is stored before the callback runs, because the
                                  // callback may start a load that needs the bundle at once, as
                                  // RetryShowing does. A failed download also gets here and calls
                                  // back; the missing bundle then surfaces as an exception in
                                  // LoadScene.
                                  HandleLoadRequest(request);
                                  if (onDownloadComplete) {
                                      onDownloadComplete();
                                  }
                              }});
}

void SceneView::HandleLoadRequest(Interfaces::ILoadRequest& request) {
    // The request is kept even when it failed: ReportLoadFailure reads its error text, and Destroy
    // hands it back to the load controller.
    _sceneAssetRequest = request;
    try {
        _sceneAssetBundle = request.GetResultAsAsset();
    } catch (const std::exception&) {
        // A failed download leaves no bundle, which the load then reports.
        _sceneAssetBundle = nullptr;
    }
}

// Showing and loading

void SceneView::Show() {
    Super::Show();
    Scene& scene = GetScene();
    // Removing the handler first keeps a single registration however often the scene is shown.
    scene.OnSceneAssetDownloadCompleted -= {this, &SceneView::SetupRootContextOnLoad};
    scene.OnSceneAssetDownloadCompleted += {this, &SceneView::SetupRootContextOnLoad};
    StartLoading();
}

void SceneView::StartLoading() {
    // A load still running from an earlier Show is stopped first, so that two routines do not
    // activate the same scene.
    StopLoading();
    _loading = Helpers::Extensions::EnumeratorExtensions::BreakOnException(
        LoadScene(), [weakThis = Weak<SceneView>(this)](std::exception_ptr failure) {
            if (const Ptr<SceneView> view = weakThis) {
                view->ReportLoadFailure(failure);
            }
        });
    StartFrameRoutine(_loading);
}

void SceneView::StopLoading() {
    // The member is emptied before the stop, which makes a second call harmless; Hide and Destroy
    // both call this during one teardown.
    if (const Routine loading = std::exchange(_loading, {})) {
        loading.Stop();
    }
}

// Runs when LoadScene raises the download-completed event. By then the root has been claimed, so
// bindings below it can find the scene as their context.
void SceneView::SetupRootContextOnLoad() {
    const Ptr<GameObject> object = GetGameObject();
    if (!object) {
        return;
    }
    auto& context = object->GetOrAddComponent<Helpers::Ploma::WexaRootContext>();
    context.SetContext(&GetScene());
}

void SceneView::ReportLoadFailure(const std::exception_ptr& failure) {
    Scene& scene = GetScene();
    // A listener takes over the failure completely: it gets the exception, and neither the log
    // entry nor the error screen below follows.
    if (scene.OnSceneStartsShowingFail.HasHandlers()) {
        scene.OnSceneStartsShowingFail(scene, failure);
        return;
    }
    std::string message;
    // An exception_ptr gives no access to its text, so the exception is thrown again here just to
    // read what() from it.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        message = exception.what();
    }
    DebugHelper::LogError(LogCategory::ContentOrArt, Format("LoadScene failed with error [{0}]", message), failure);
    // Nobody waits for this scene to fail: the learner, in front of the loading screen, would wait for it for good.
    // The error screen says what is missing, and Retry fetches the scene again.
    if (_sceneAssetRequest && _sceneAssetRequest->HasError()) {
        message += "\n" + _sceneAssetRequest->GetError().value_or("");
    }
    Components::FatalError::Raise("The scene could not be shown",
                                  Format("The lab could not go on to the scene '{0}'.\n{1}", scene.GetId(), message),
                                  {this, &SceneView::RetryShowing});
}

void SceneView::RetryShowing() {
    // Showing is checked twice, here and after the download, because the scene may have been
    // hidden while the error screen was up or while the bundle was being fetched.
    if (!GetScene().IsShowing()) {
        return;
    }
    OnSceneLoadAction(GetScene().GetUrl(), {this, [this] {
                                                if (GetScene().IsShowing()) {
                                                    StartLoading();
                                                }
                                            }});
}

// Runs as a routine, one step a frame. Whatever it throws is passed by the wrapper in StartLoading
// to ReportLoadFailure, so the steps after a throw, such as removing the loading screen, do not
// happen.
Routine SceneView::LoadScene() {
    Scene& scene = GetScene();
    if (!HasBundle()) {
        throw PlatformException("Scene " + scene.GetAssetPath() + " AssetBundle is not loaded.");
    }
    const std::string sceneName = GetSceneName();
    // LoadSceneAsync returns false when an operation already exists, from a preload or from an
    // earlier showing that was kept. The wait below then ends at once if that operation is done.
    const bool wasLoadedBefore = !LoadSceneAsync(sceneName);
    if (!_asyncOp) {
        throw ElementException(&scene, "Failed to load scene: " + scene.GetId() + ", Path " + scene.GetAssetPath());
    }
    _asyncOp->AllowSceneActivation = true;
    while (!_asyncOp->IsDone()) {
        co_yield nullptr;
    }
    ActivateLoadedScene(wasLoadedBefore);
    if (!GetCamera()) {
        throw PlatformException("Cannot find SceneCamera for Scene with Id '" + scene.GetId() + "'.");
    }
    co_yield nullptr;

    // This event sets the root's data context, so it comes after the root has been claimed and
    // activated.
    scene.OnSceneAssetDownloadCompleted(scene);
    scene.OnSceneLoadCompleted();
    SwitchCursorColliders();
    // Claiming the root retagged it, so the lab-room mark is read from the tag that the artist gave it.
    if (GetGameObject() && Text::ToLower(_authoredRootTag) == "labroom") {
        // The case of the tag does not matter: "LabRoom" and "labroom" both lead here. The wait
        // also delays everything below it, including the removal of the loading screen and the
        // start-of-showing event.
        co_yield WaitForSeconds{5};
        Components::PerformanceController::SendSystemData();
    }
    if (const Ptr<GameObject> root = GetGameObject()) {
        Components::PerformanceController::MarkAsStatic(*root);
        Components::PerformanceController::StartMeasuringFPS();
    }
    // The screen comes down only now, when the scene is active, has a camera and has its context;
    // listeners are told last.
    Helpers::SimpleLoadingScreen::DestroyLoadingScreen();
    StopInterSceneAudio();
    scene.OnSceneStartsShowing(scene);
}

void SceneView::ActivateLoadedScene(bool wasLoadedBefore) {
    Scene& scene = GetScene();
    if (const Ptr<Interfaces::ILoadController> controller = GetEngine().GetLoadController()) {
        controller->StopMonitoringProgress();
    }
    if (const Ptr<Kelvo::Scene> loaded = Kelvo::SceneManager::GetSceneByName(GetSceneName())) {
        Kelvo::SceneManager::SetActiveScene(*loaded);
    }
    // After a first load the engine holds this scene's own lightmaps, so they are saved. On a
    // later showing another scene may have replaced them, so the saved copy is brought back
    // instead.
    if (wasLoadedBefore) {
        LoadLightmapSettings();
    } else {
        SaveLightmapSettings();
    }
    scene.SetIsAssetLoaded(true);
    if (const Ptr<GameObject> object = GetGameObject()) {
        // The root may be inactive, left so by HideButDoNotDestroy or by the preload of an overlay
        // scene.
        object->SetActive(true);
    }
    if (IsBatchingShadow()) {
        QuintorStandardBatchingShadows::SetupShadowBatching();
    }
}

// Acts only on colliders in the cursor layer. A headset gets them all enabled; a 3D desk gets them
// disabled, except those on or below a hand controller. Other setups leave them as authored.
void SceneView::SwitchCursorColliders() const {
    const Ptr<GameObject> object = GetGameObject();
    const Ptr<Interfaces::ISetup> setup = GetEngine().GetSetup();
    if (!object || !setup) {
        return;
    }
    const int layer = Kelvo::Layers::NameToLayer(CursorColliderLayer);
    const bool isHeadset = setup->IsOVRMode();
    if (!isHeadset && !setup->IsZSpaceMode()) {
        return;
    }
    for (const Ptr<Kelvo::Collider> collider : object->GetComponentsInChildren<Kelvo::Collider>(false)) {
        if (collider->GetGameObject().GetLayer() != layer) {
            continue;
        }
        if (isHeadset) {
            collider->SetEnabled(true);
        } else if (!HasComponentUpwards(collider->GetGameObject(), HandControllerType)) {
            collider->SetEnabled(false);
        }
    }
}

// Takes the file name without folder and extension from the bundle's first scene path:
// "Assets/Rooms/Lab.v2.scene" gives "Lab.v2", since only the last dot counts. Without a bundle or
// scene paths the result is empty.
std::string SceneView::GetSceneName() const {
    if (!HasBundle() || _sceneAssetBundle->GetScenePaths().empty()) {
        return {};
    }
    const std::string& path = _sceneAssetBundle->GetScenePaths().front();
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find_last_of('.'));
}

// Starts at most one load until Destroy clears the operation. True means that this call started
// it; false means that one was already there, running or finished.
bool SceneView::LoadSceneAsync(const std::string& sceneId) {
    if (_asyncOp) {
        return false;
    }
    const size_t slash = sceneId.find_last_of('/');
    const std::string engineSceneName = slash == std::string::npos ? sceneId : sceneId.substr(slash + 1);
    _awaitedSceneName = GetSceneName();
    // The handler is added before the load starts, so the loaded event cannot be missed.
    Kelvo::SceneManager::SceneLoaded() += {this, &SceneView::OnEngineSceneLoaded};
    _asyncOp = Kelvo::SceneManager::LoadSceneAsync(engineSceneName, Kelvo::LoadSceneMode::Additive);
    return true;
}

bool SceneView::IsLoadPending() const {
    // No operation also counts as not pending, so a routine waiting on this ends its loop when
    // Destroy clears the operation.
    return _asyncOp && !_asyncOp->IsDone();
}

// Several views may wait for engine scenes of one name; each claims the first whose root nobody tagged yet.
void SceneView::OnEngineSceneLoaded(Kelvo::Scene& scene, Kelvo::LoadSceneMode /*mode*/) {
    if (scene.GetName() != _awaitedSceneName) {
        return;
    }
    const Ptr<GameObject> root = GetRootGameObject(&scene);
    // Suppose two views wait for "Lab". On the first event one of them tags the root; the other,
    // called for the same event, sees the tag, returns and stays subscribed for the next scene of
    // that name.
    if (root && root->GetTag() == RootName) {
        return;
    }
    // The scene must be stored first, because DoFindGameObject searches in it.
    _scene = scene;
    SetGameObject(FindGameObject());
    if (const Ptr<GameObject> object = GetGameObject()) {
        // The artist's tag is saved before it is overwritten by the claim; LoadScene needs it
        // later.
        _authoredRootTag = object->GetTag();
        object->SetTag(std::string(RootName));
        Kelvo::SceneManager::SceneLoaded() -= {this, &SceneView::OnEngineSceneLoaded};
        _awaitedSceneName.clear();
    }
}

Ptr<GameObject> SceneView::GetRootGameObject(Ptr<Kelvo::Scene> scene) {
    if (!scene) {
        return nullptr;
    }
    for (const Ptr<GameObject> root : scene->GetRootGameObjects()) {
        if (root->GetName() == RootName) {
            return root;
        }
    }
    return nullptr;
}

// Looks only among the top-level objects of the claimed scene. It throws when none has the root
// name, and also while no scene has been claimed.
Ptr<GameObject> SceneView::DoFindGameObject() {
    const Ptr<GameObject> root = GetRootGameObject(_scene);
    if (!root) {
        throw ElementException(this, "Failed to find Root Object for Scene: " + GetScene().GetId() +
                                         ", we need an object called \"" + std::string(RootName) + "\".");
    }
    return root;
}

// Cameras

GameObject& SceneView::GetMainCamera() {
    // The cached camera may have been destroyed along with its scene, so it is looked up again
    // when no longer alive.
    if (!IsAlive(_mainCamera)) {
        const Ptr<GameObject> object = GetGameObject();
        _mainCamera = object ? FindDescendantBreadthFirst(*object, "MainCamera") : nullptr;
    }
    if (!_mainCamera || !_mainCamera->GetComponent<Kelvo::Camera>()) {
        throw ElementException(this,
                               "[Error code: 10] No 'MainCamera' game object found in scene '{0}'. It needs to "
                               "be present in both Walking and Pointing navigation modes. Please ask 3D artist "
                               "to add this to the scene.",
                               GetScene().GetId());
    }
    return *_mainCamera;
}

// Looks beside the main camera: "SceneCamera" is the usual choice, and "SceneCameraVR" replaces it
// when free look is in the hierarchy and that object exists. With neither found, the base view
// decides. A scene object without a main camera throws instead of falling back.
Ptr<GameObject> SceneView::GetCamera() {
    if (GetGameObject()) {
        GameObject& mainCamera = GetMainCamera();
        Ptr<GameObject> chosen = Helpers::Extensions::KelvoExtensions::FindSibling(&mainCamera, "SceneCamera");
        if (GetScene().IsFreeLookInHierarchy()) {
            if (const Ptr<GameObject> vr =
                    Helpers::Extensions::KelvoExtensions::FindSibling(&mainCamera, "SceneCameraVR")) {
                chosen = vr;
            }
        }
        if (chosen) {
            return chosen;
        }
    }
    return Super::GetCamera();
}

Ptr<GameObject> SceneView::AutoCreateSceneCamera(const std::string& name) {
    GameObject& mainCamera = GetMainCamera();
    // The copy gets the same parent as the main camera, which makes it a sibling, and siblings are
    // where GetCamera searches.
    GameObject& copy = mainCamera.Instantiate(mainCamera.GetTransform().GetParent());
    copy.SetName(name);
    // The copy would otherwise share the original's tag and, with its camera enabled, render a
    // second time.
    copy.SetTag(std::string(GameObject::Untagged));
    if (const Ptr<Kelvo::Camera> camera = copy.GetComponent<Kelvo::Camera>()) {
        camera->SetEnabled(false);
    }
    return copy;
}

// Hiding and ending

void SceneView::Hide() {
    // Stopping first prevents a load still in progress from activating the scene after it has been
    // hidden.
    StopLoading();
    if (GetScene().GetDoNotDestroy()) {
        HideButDoNotDestroy();
    } else {
        GetEngine().StartCoroutine(WaitAndDestroy());
    }
}

// The bundle, the engine scene and the load operation all stay, so the next Show skips the engine
// load and restores the saved lightmaps.
void SceneView::HideButDoNotDestroy() {
    Super::Hide();
    if (const Ptr<GameObject> object = GetGameObject()) {
        object->SetActive(false);
    }
}

Routine SceneView::WaitAndDestroy() {
    // A scene hidden before its load ended has not yet taken down the screen that covers the switch.
    if (!Helpers::SimpleLoadingScreen::IsLoadingShown()) {
        Helpers::SimpleLoadingScreen::CreateLoadingScreen(nullptr, GetScene().GetId());
    }
    Super::Hide();
    // Destroy drops this view's references to the bundle and lightmaps first; only then can the
    // sweep for unused assets find them unused.
    Destroy();
    co_yield UnloadUnusedAssets();
    GetScene().SetIsAssetLoaded(false);
}

Routine SceneView::UnloadUnusedAssets() {
    const Ref<Kelvo::SceneOperation> unloading = Kelvo::SceneManager::UnloadUnusedAssets();
    while (!unloading->IsDone()) {
        co_yield nullptr;
    }
}

void SceneView::Destroy() {
    Super::Destroy();
    if (IsBatchingShadow()) {
        QuintorStandardBatchingShadows::DestroyObject();
    }
    DebugHelper::Log(LogCategory::Platform, "Releasing asset " + GetScene().GetId());
    // LoadScene reads _asyncOp on every step of its wait, so the routine has to be stopped before
    // that member is cleared below.
    StopLoading();
    // A load that has not run yet would run without its bundle.
    if (const Ref<Kelvo::SceneOperation> loading = std::exchange(_asyncOp, nullptr); loading && !loading->IsDone()) {
        Kelvo::SceneManager::CancelOperation(*loading);
    }
    _currentLightmaps.clear();
    _currentLightProbes = nullptr;
    // Unsubscribing and clearing the awaited name keep a scene of the same name, loaded later for
    // another view, from being claimed by this one.
    Kelvo::SceneManager::SceneLoaded() -= {this, &SceneView::OnEngineSceneLoaded};
    _awaitedSceneName.clear();
    // Each resource is moved out of its member before it is released, so a second Destroy finds
    // nothing left to release.
    if (const Ptr<Kelvo::Scene> loaded = std::exchange(_scene, nullptr)) {
        Kelvo::SceneManager::UnloadSceneAsync(*loaded);
    }
    if (const Ref<Kelvo::AssetBundle> bundle = std::exchange(_sceneAssetBundle, nullptr)) {
        bundle->Unload(true);
        bundle->DestroyImmediate();
    }
    if (const Ref<Interfaces::ILoadRequest> request = std::exchange(_sceneAssetRequest, nullptr)) {
        request->SetIsAssetUsed(false);
        if (const Ptr<Interfaces::ILoadController> controller = GetEngine().GetLoadController()) {
            controller->RemovePreloadedRequest(*request);
        }
    }
}

// The engine keeps one set of lightmaps for all loaded scenes; each scene keeps its own copy to bring back.

void SceneView::SaveLightmapSettings() {
    const Kelvo::LightmapSettings& current = Kelvo::LightmapSettings::Current();
    _currentLightmaps = current.Lightmaps;
    _currentLightProbes = current.Probes;
}

void SceneView::LoadLightmapSettings() const {
    Kelvo::LightmapSettings& current = Kelvo::LightmapSettings::Current();
    current.Lightmaps = _currentLightmaps;
    current.Probes = _currentLightProbes;
}

void SceneView::StartInterSceneAudio() {
    GetEngine().PlayInterSceneAudio();
}

// Called on the view model's request and also by LoadScene, which ends the audio once the scene is
// ready to be seen.
void SceneView::StopInterSceneAudio() {
    GetEngine().StopInterSceneAudio();
}

} // namespace Zemra::Zarar::Views
