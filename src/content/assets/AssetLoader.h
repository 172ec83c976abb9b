#pragma once

#include "content/assets/IAssetLoader.h"
#include "net/bundles/Interfaces.h"
#include "net/queue/ILoadRequest.h"

namespace Zemra::Zarar::Services {

class AssetCollector;

/// Downloads and activates the bundles of a running simulation: first those that others depend on, then the rest
/// from the largest down, and only after the start those that nothing shows early.
class AssetLoader : public Object, public Interfaces::IAssetLoader {
    PLAIN_OBJECT(AssetLoader, Object)

public:
    using RoutineStarter = Delegate<void(const Routine&)>;

    /// The disk cache is used only when both of the last two are given.
    void Init(Ptr<ILoadController> loadController, AssetCollector& assetCollector, RoutineStarter startCoroutine,
              Ptr<Core::DataLoading::Web::IHttpBundleRequester> bundleRequester,
              Ptr<Core::DataLoading::Web::IUwrCacheHelper> uwrCacheHelper);

    AssetCollector& GetAssetCollector() const { return *_assetCollector; }

    /// Every bundle counts the same, and those of the background count from the start.
    float GetProgress() const override;
    bool AreAllAssetsLoaded() const override;
    std::exception_ptr GetLoadingException() const override;
    Task<> LoadAssetsAsync(Ref<IEngine> engine) override;
    void LoadBackgroundAssets() override;
    void LoadAsset(ViewModels::Asset& asset) override { HandOver(asset, true); }
    void SetSceneUrl(ViewModels::Scene& scene) override;
    void SetSceneUrls(ViewModels::Collections::SceneCollection& scenes) override;
    const std::vector<std::string>& GetUnlistedAssetPaths() const override { return _unlistedAssetPaths; }

    /// What assets and scenes are given to fetch their bundles with: a failure is shown to the learner.
    Ref<ILoadRequest> DownloadAsset(const std::string& url, bool allowCache,
                                    const Interfaces::LoadRequestEventHandler& eventHandler);
    /// Queues the request, through the disk cache where there is one. The handler hears of success and of failure
    /// alike, at once when the request is complete already. Null without a download queue.
    virtual Ref<ILoadRequest> DownloadFileAsync(const std::string& path, bool catchError, bool allowCache,
                                                const Interfaces::LoadRequestEventHandler& eventHandler);
    /// Lists the asset if asked to, and activates it once the dependencies it waits for are ready.
    void AddAssetToDownloadQueue(ViewModels::Asset& asset, bool addToTheList);

    /// Otherwise one bundle is loaded at a time.
    bool UseParallelLoading = true;

private:
    using Assets = std::vector<Ref<ViewModels::Asset>>;

    std::string GetUrl(const std::string& assetPath, IEngine& engine);
    OrderedSet<std::uint64_t> AddDependencyAssets(IEngine& engine);
    void HandOver(ViewModels::Asset& asset, bool loadImmediately);
    void WarnUnlisted(const ViewModels::Base& owner, const std::string& assetPath);
    void List(ViewModels::Asset& asset);
    void ActivateLargestFirst();
    void ActivateInItsTurn(ViewModels::Asset& asset);
    void Activate(ViewModels::Asset& asset);
    bool AreDependenciesReady();
    Routine ActivateAfterDependencies();
    Routine ActivateOneAtATime();
    Routine ReadAheadOnceLoaded(std::vector<std::optional<std::string>> urls);

    Ref<ILoadController> _loadController;
    Ref<AssetCollector> _assetCollector;
    RoutineStarter _startCoroutine;
    Ref<Core::DataLoading::Web::IHttpBundleRequesterFacade> _bundleRequestFacade;
    Ref<Core::DataLoading::Web::IUwrCacheHelper> _uwrCacheHelper;
    Assets _assets;
    std::vector<std::string> _unlistedAssetPaths;
    /// The dependencies among `_assets` that have not yet been seen ready.
    Assets _awaitedDependencies;
    Assets _backgroundAssets;
    bool _isAwaitingDependencies = false;
    bool _isLoadingOneAtATime = false;
    bool _allAssetsLoadingStarted = false;
};

} // namespace Zemra::Zarar::Services
