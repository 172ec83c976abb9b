/*
 * Puts up the object that covers loading, and loads overlay scenes ahead of their use. Both views
 * reuse the base view's load operation and replace the steps around it: the loader finds, loads or
 * creates its root and binds its visibility, while the overlay view loads in the background once
 * its bundle has arrived. The progress label has to be set up before the progress handler is
 * added, because the handler changes that label when loading is complete.
 */
#include "views/scene/scenes/LoaderSceneViews.h"

#include "engine/IEngine.h"
#include "foundation/scene/SearchExtensions.h"
#include "platform/assets/AssetBundle.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "settings/ISetup.h"
#include "viewmodels/scene/scenes/LoaderScene.h"
#include "views/gui/bindings/WexaTextBinding.h"
#include "views/scene/components/ElementComponents.h"

namespace Zemra::Zarar::Views {

using Kelvo::GameObject;
using ViewModels::LoaderScene;

void LoaderSceneView::Init(LoaderScene& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    if (IsHeadsetOrDesk()) {
        SetupLoadingText();
        viewModel.AddHandler(LoaderScene::LoadProgressProperty, {this, &LoaderSceneView::LoadProgressPropertyChanged});
    }
}

LoaderScene& LoaderSceneView::GetLoaderScene() const {
    return CastOrThrow<LoaderScene>(GetViewable());
}

bool LoaderSceneView::IsHeadsetOrDesk() const {
    const Ptr<Interfaces::ISetup> setup = GetEngine().GetSetup();
    return setup && (setup->IsOVRMode() || setup->IsZSpaceMode());
}

// Without a root or a "LoadingText" object below it, no binding is made and the weak reference
// stays empty, which LoadProgressPropertyChanged allows for.
void LoaderSceneView::SetupLoadingText() {
    const Ptr<GameObject> root = GameObject::Find(LoaderRootName);
    const Ptr<GameObject> label =
        root ? Helpers::Extensions::KelvoExtensions::FindChildRecursively(*root, "LoadingText", true, false, true)
             : nullptr;
    if (!label) {
        return;
    }
    auto& binding = label->GetOrAddComponent<Helpers::Ploma::WexaTextBinding>();
    binding.Path = "LoadProgress";
    binding.Format = "Loading... {0}%";
    // Progress runs as a fraction: 0.427 becomes 42 and the label reads "Loading... 42%".
    binding.Adjustment = "Floor({0}*100)";
    _loadingTextBinding = binding;
}

void LoaderSceneView::LoadProgressPropertyChanged(float progress) {
    if (progress < 1) {
        return;
    }
    if (const Ptr<Helpers::Ploma::WexaTextBinding> binding = _loadingTextBinding) {
        binding->Format = "Almost done...";
        binding->UpdateBinding();
    }
    // The final text is set once: a progress of 0.99 returns early, while 1 gets here and ends the
    // subscription.
    GetLoaderScene().RemoveHandler(LoaderScene::LoadProgressProperty,
                                   {this, &LoaderSceneView::LoadProgressPropertyChanged});
}

// Only an external asset needs a download; otherwise completion is reported at once, so the caller
// goes on in the same way.
void LoaderSceneView::OnSceneLoadAction(const std::string& url, const Callback& onDownloadComplete) {
    if (GetLoaderScene().IsUsingExternalAsset()) {
        Super::OnSceneLoadAction(url, onDownloadComplete);
    } else if (onDownloadComplete) {
        onDownloadComplete();
    }
}

Ptr<GameObject> LoaderSceneView::DoFindGameObject() {
    return GameObject::Find(LoaderRootName);
}

Routine LoaderSceneView::LoadScene() {
    LoaderScene& scene = GetLoaderScene();
    std::string rootName(LoaderRootName);
    if (scene.IsUsingExternalAsset()) {
        // An earlier root goes before the external scene arrives, so that two objects do not share
        // the loader's name.
        if (const Ptr<GameObject> old = FindGameObject()) {
            old->DestroyImmediate();
        }
        LoadSceneAsync(scene.GetId());
        while (IsLoadPending()) {
            co_yield nullptr;
        }
        rootName = RootName;
    }
    if (const Ptr<GameObject> root = GameObject::Find(rootName)) {
        // An external root arrives under the general root name; renaming it lets DoFindGameObject
        // find it later.
        root->SetName(std::string(LoaderRootName));
        SetGameObject(root);
        BindToLoading(*root);
    } else if (!scene.IsUsingExternalAsset()) {
        SetGameObject(&GameObject::Create(std::string(LoaderRootName)));
    }
    scene.SetIsAssetLoaded(true);
    if (const Ptr<GameObject> object = GetGameObject()) {
        object->KeepAcrossSceneLoads();
    }
    // The handler that Show registered sets the data context on the root here, so the object must
    // be set before this event.
    scene.OnSceneAssetDownloadCompleted(scene);
    scene.OnSceneLoadCompleted();
    co_yield nullptr;
}

void LoaderSceneView::BindToLoading(GameObject& root) {
    auto& binding = root.GetOrAddComponent<Components::GameObjectActiveBinding>();
    binding.SetEngineRoot(&GetEngine());
    if (IsHeadsetOrDesk()) {
        binding.Path = "IsVisible";
        binding.UseFadeOut = true;
    } else {
        binding.Path = "Engine.IsLoadingScene";
    }
    for (const Ptr<Helpers::Ploma::WexaBinding> widgetBinding :
         root.GetComponentsInChildren<Helpers::Ploma::WexaBinding>(false)) {
        widgetBinding->SetEnabled(true);
    }
}

void AlwaysOnTopSceneView::Init(ViewModels::AlwaysOnTopScene& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
}

void AlwaysOnTopSceneView::OnPreloadSceneAssetCompleted(Interfaces::ILoadRequest& request) {
    // The base call stores the bundle that PreloadScene checks first, so it has to come before the
    // routine starts.
    Super::OnPreloadSceneAssetCompleted(request);
    StartFrameRoutine(PreloadScene());
}

Routine AlwaysOnTopSceneView::PreloadScene() {
    if (!HasBundle()) {
        co_return;
    }
    // This is a copy, taken because loading the overlay can replace the lightmaps of the scene
    // still on screen. The overlay's own set is saved before the copy is put back, and a later
    // Show restores that saved set.
    const Kelvo::LightmapSettings previous = Kelvo::LightmapSettings::Current();
    LoadSceneAsync(GetSceneName());
    while (IsLoadPending()) {
        co_yield nullptr;
    }
    SaveLightmapSettings();
    if (const Ptr<GameObject> object = GetGameObject()) {
        object->SetActive(false);
    }
    Kelvo::LightmapSettings::Current() = previous;
}

} // namespace Zemra::Zarar::Views
