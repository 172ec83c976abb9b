#pragma once

#include "foundation/measurement/MemoryTracker.h"
#include "viewmodels/scene/elements/Element.h"

namespace Zemra::Zarar::Interfaces {
class ILoadRequest;
}

namespace Zemra::Zarar::Model {
class SceneModel;
}

namespace Zemra::Zarar::ViewModels {

/// A room of the simulation, packaged as one bundle. Activating it only asks its view to load it; it is activated
/// as an element, and shown, once the view reports that the content is there.
class Scene : public Element {
    OBJECT(Scene, Element)

public:
    using DownloadCompleted = Delegate<void(Interfaces::ILoadRequest&)>;

    static const Property<std::string> AssetPathProperty;
    /// What to focus after loading in builder mode.
    static const Property<Weak<Element>> BuilderFocusedElementProperty;
    static const Property<bool> IsStartupSceneProperty;

    static Ref<Scene> Create(IViewModel& parent);

    void Init(Model::SceneModel& model, Ptr<IViewModel> parent);

    std::string GetAssetPath() const { return Get(AssetPathProperty); }
    void SetAssetPath(const std::string& value) { SetProtected(AssetPathProperty, value); }
    Ptr<Element> GetBuilderFocusedElement() const { return Get(BuilderFocusedElementProperty); }
    void SetBuilderFocusedElement(Ptr<Element> value) { Set(BuilderFocusedElementProperty, value); }
    bool IsStartupScene() const { return Get(IsStartupSceneProperty); }
    void SetIsStartupScene(bool value) { Set(IsStartupSceneProperty, value); }

    /// Where its bundle is downloaded from.
    virtual std::string GetUrl();
    virtual void SetUrl(const std::string& value) { _url = value; }
    /// Tells the view of a hidden scene to keep it loaded.
    bool GetDoNotDestroy() const { return _doNotDestroy; }
    void SetDoNotDestroy(bool value) { _doNotDestroy = value; }
    /// The view sets it after loading, and clears it after unloading.
    bool IsAssetLoaded() const { return _isAssetLoaded; }
    void SetIsAssetLoaded(bool value) { _isAssetLoaded = value; }
    bool IsAssetBundleLoaded() const { return _isAssetBundleLoaded; }
    void SetIsAssetBundleLoaded(bool value) { _isAssetBundleLoaded = value; }
    /// A loaded scene is always focusable; this is what the content asked for.
    bool IsInitiallyFocusable() const { return _isInitiallyFocusable.value_or(IsFocusable()); }

    void PreloadAsset() { OnPreloadSceneAction(); }
    void PlayInterSceneAudio() { OnStartInterSceneAudio(); }
    void StopInterSceneAudio() { OnStopInterSceneAudio(); }
    void FocusDefaultElementAfterSceneLoad();

    void Activate() override;
    /// Calls off a load that switching no longer wants: a download still under way comes to nothing, the view lets
    /// go of what has come unless `keepWhatCame`, and the scene is left as it was before it was asked for.
    void CancelLoading(bool keepWhatCame);
    /// Activates it as an element without loading anything.
    void ForceActivate() { Element::Activate(); }
    void Deactivate() override;
    void Hide() override;
    void HideButDoNotDestroy();
    /// Lets go of what a scene hidden with `HideButDoNotDestroy` kept loaded: the view unloads it as it would have
    /// on a plain `Hide`, and clears `IsAssetLoaded` once it is gone.
    void UnloadKeptContent();
    void Destroy() override;

    // The view provides these.
    /// Downloads the bundle, and calls back when it is there.
    Delegate<void(const std::string& url, const Callback& onDownloaded)> OnSceneLoad;
    Event<> OnPreloadSceneAction;
    Event<> OnStartInterSceneAudio;
    Event<> OnStopInterSceneAudio;
    Event<> OnUnloadKeptContent;

    /// The asset loader provides it, and the view downloads with it.
    Delegate<Ref<Interfaces::ILoadRequest>(const std::string& url, bool isPreloadOnly, const DownloadCompleted&)>
        OnDownloadFunction;

    // The view raises these: the first three in this order, or else the last.
    Event<Scene&> OnSceneAssetDownloadCompleted;
    Event<> OnSceneLoadCompleted;
    /// The loading screen is gone.
    Event<Scene&> OnSceneStartsShowing;
    Event<Scene&, std::exception_ptr> OnSceneStartsShowingFail;

protected:
    virtual void RunDelayedActivate() { Element::Activate(); }
    void OnLoad() override;
    void OnShow() override;

private:
    void SceneDownloadCompleted();
    void LoadSceneElements();
    void InvokeIsVisibleInHieararchyOnceWhenSceneStartsShowing();
    bool StayFocusable(bool isAskedToBeFocusable);
    void ForgetLoadingHandlers();

    std::string _url;
    Utils::Counters::Memory::MemoryMeasurement _loadMeasurement;
    std::optional<bool> _isInitiallyFocusable;
    bool _activateLater = false;
    /// Counts the loads asked for, so that the download of one that was called off is recognised when it comes.
    int _loadCount = 0;
    bool _doNotDestroy = false;
    bool _isAssetLoaded = false;
    bool _isAssetBundleLoaded = false;
};

/// A scene that is laid over the current one, which stays loaded behind it.
class AlwaysOnTopScene : public Scene {
    PLAIN_OBJECT(AlwaysOnTopScene, Scene)
};

} // namespace Zemra::Zarar::ViewModels
