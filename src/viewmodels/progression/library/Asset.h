#pragma once

#include "net/queue/ILoadRequest.h"
#include "viewmodels/base/Base.h"

namespace Kelvo {
class Component;
class Transform;
} // namespace Kelvo

namespace Zemra::Zarar::Helpers {
class StringFormatter;
}

namespace Zemra::Zarar::Model {
class AssetModel;
}

namespace Zemra::Zarar::ViewModels {

/// One asset bundle of the simulation. Activating it downloads and loads the bundle; from then on it answers
/// searches for objects and components.
class Asset : public Base {
    OBJECT(Asset, Base)

public:
    using DownloadFunction = Delegate<Ref<ILoadRequest>(const std::string& url, bool allowCache,
                                                        const Interfaces::LoadRequestEventHandler& downloadCompleted)>;

    /// Also after a download that yielded no bundle.
    static const Property<bool> IsReadyProperty;
    static const Property<std::string> AssetPathProperty;
    /// Other bundles use its objects, so it may have to stay loaded.
    static const Property<bool> IsDependencyProperty;

    void Init(Model::AssetModel& model, Ptr<IViewModel> parent);

    bool IsReady() const { return Get(IsReadyProperty); }
    void SetIsReady(bool value) { SetProtected(IsReadyProperty, value); }
    std::string GetAssetPath() const { return Get(AssetPathProperty); }
    void SetAssetPath(const std::string& value) { SetProtected(AssetPathProperty, value); }
    bool IsDependency() const { return Get(IsDependencyProperty); }
    void SetIsDependency(bool value) { SetProtected(IsDependencyProperty, value); }
    bool IsLoading() const { return IsActive() && !IsReady(); }
    float GetLoadingProgress() const;
    /// The one that was set, or else that of `AssetPath`.
    const std::string& GetUrl();
    void SetUrl(std::string url) { _url = std::move(url); }
    /// The bundle's object template, when it has exactly one.
    Ptr<Kelvo::GameObject> GetMainAsset() const;
    const std::optional<std::string>& GetMainAssetRootName() const { return _mainAssetRootName; }
    /// The scene paths of a scene bundle.
    const std::vector<std::string>& GetScenes() const { return _scenes; }
    /// Why its bundle's template could not be loaded; the asset is ready all the same, without it.
    const std::exception_ptr& GetLoadingFailure() const { return _loadingFailure; }

    void Activate() override;
    void Destroy() override;
    void Download(bool isRedownload);
    void HandleRequestDownloadCompleted(ILoadRequest& loadRequest);

    Ptr<Kelvo::Transform> FindAsset(const Helpers::StringFormatter& assetNameFormatter) const;
    /// None until the asset is ready.
    std::optional<std::vector<Ptr<Kelvo::Component>>> PopulateComponentsByType(const Type& type);
    template <class T>
    std::optional<std::vector<Ptr<T>>> PopulateComponentsByType() {
        const auto components = PopulateComponentsByType(TypeOf<T>());
        return components ? std::optional(Value(*components).template As<std::vector<Ptr<T>>>()) : std::nullopt;
    }

    void ToggleInAssetRoot();
    void InstantiateInAssetRoot();
    void RemoveFromAssetRoot();

    /// Installed by the asset loader.
    DownloadFunction OnDownloadFunction;

private:
    Routine LoadBundle(Ref<ILoadRequest> loadRequest);
    Ref<Kelvo::AssetBundle> TakeBundle(ILoadRequest& loadRequest) const;
    void TakeTemplate();
    void UnloadBundle(bool destroyLoadedObjects);
    void IdentifyMainRootName();
    Kelvo::GameObject& GetAssetRoot();

    std::string _url;
    Ref<ILoadRequest> _loadRequest;
    Ref<Kelvo::AssetBundle> _assetBundle;
    Ref<Kelvo::GameObject> _mainAsset;
    /// Of a bundle with several, which has no main asset.
    std::vector<Ref<Kelvo::GameObject>> _templates;
    /// Those whose components were handed out, which must outlive the bundle.
    std::vector<Ref<Kelvo::GameObject>> _searchedObjects;
    std::optional<std::string> _mainAssetRootName;
    std::vector<std::string> _scenes;
    std::exception_ptr _loadingFailure;
    bool _isInstantiatedInAssetRoot = false;
};

} // namespace Zemra::Zarar::ViewModels
