/*
 * Declares the contract for fetching a simulation's hashed asset bundles, the class that fulfils
 * it, and a static holder of the bundle cache's folder and state. An AssetDownloader takes its
 * collaborators through the plain Init, then an engine document and settings through the awaited
 * one. DataDownloader next asks whether bundles are uncached, and for a download has the size
 * accounted for before it starts the transfer.
 */
#pragma once

#include "kit/async/Cancellation.h"
#include "kit/async/Task.h"

namespace Kit {
class XmlDocument;
}

namespace Zemra::Zarar::Interfaces {
class IAssetBundleManifestHelper;
}

namespace Zemra::Zarar::Core::DataLoading::Web {
class IHttpBundleRequesterFacade;
class IUwrCacheHelper;
class IDownloadSizeUtility;
class IWebProgressAggregate;
} // namespace Zemra::Zarar::Core::DataLoading::Web

namespace Zemra::Zarar::Services {
class AssetCollector;
}

namespace Zemra::Zarar::Settings {
class SetupModel;
}

namespace Zemra::Zarar::Components::Portix::Interfaces {

/// The hashed asset bundles of a simulation: which ones it needs, whether the bundle cache lacks any, and their
/// download into that cache.
class IAssetDownloader {
public:
    using IWebProgressAggregate = Core::DataLoading::Web::IWebProgressAggregate;

    virtual ~IAssetDownloader() = default;

    // DataDownloader awaits the manifest's initialization before this call and repeats both for
    // each check, so an instance meets several documents and settings in its life.
    virtual Task<> Init(std::shared_ptr<XmlDocument> engineXDoc, Ref<Settings::SetupModel> newSetup) = 0;
    // The answer goes to the version checker whatever the bundling strategy, so it is asked only
    // after the awaited Init.
    virtual bool AreAnyUrlsUncached() = 0;
    /// Fails when any bundle request fails.
    virtual Task<> DownloadAssets(Ref<IWebProgressAggregate> progress, CancellationToken cancellationToken) = 0;
    // Awaited before any transfer starts, with the same aggregate that DownloadAssets then
    // receives.
    virtual Task<> AccountForAssetDownloadSize(Ref<IWebProgressAggregate> progress) = 0;
};

} // namespace Zemra::Zarar::Components::Portix::Interfaces

namespace Zemra::Zarar::Components::Portix {

/// Makes the folder of the bundle cache, once per process, the cache that downloads write to.
class PortixUwrCache {
public:
    // The same text as Context::LocalAssetFolder, from which LocalAssetPath is built; changing one
    // alone makes the two name different folders.
    static constexpr const char* LocalAssetFolder = "Simulations/Assets/";
    static constexpr int expirationDelay = 604800;

    static void Initialize();
    static bool IsInitialized();
    static void SetInitialized(bool value);
    static std::string GetCacheFolder();
};

class AssetDownloader : public Object, public Interfaces::IAssetDownloader {
    PLAIN_OBJECT(AssetDownloader, Object)

public:
    // Shares its name with the awaited Init but returns nothing to await; only sizeUtility may be
    // left out.
    void Init(Ptr<Zarar::Interfaces::IAssetBundleManifestHelper> manifestHelper,
              Ptr<Core::DataLoading::Web::IHttpBundleRequesterFacade> requesterFacade,
              Ptr<Core::DataLoading::Web::IUwrCacheHelper> cacheHelper,
              Ptr<Core::DataLoading::Web::IDownloadSizeUtility> sizeUtility = nullptr);

    Task<> Init(std::shared_ptr<XmlDocument> engineXDoc, Ref<Settings::SetupModel> newSetup) override;
    bool AreAnyUrlsUncached() override;
    Task<> DownloadAssets(Ref<IWebProgressAggregate> progress, CancellationToken cancellationToken) override;
    Task<> AccountForAssetDownloadSize(Ref<IWebProgressAggregate> progress) override;

    // Not part of the interface, so callers need the concrete class; the list is returned by
    // value.
    std::vector<std::string> GetUncachedUrls() const;

private:
    bool IsCached(const std::string& url) const;

    Ref<Zarar::Interfaces::IAssetBundleManifestHelper> _manifestHelper;
    Ref<Core::DataLoading::Web::IHttpBundleRequesterFacade> _requesterFacade;
    Ref<Core::DataLoading::Web::IUwrCacheHelper> _cacheHelper;
    Ref<Core::DataLoading::Web::IDownloadSizeUtility> _sizeUtility;
    // The one reference here that no parameter of either Init supplies.
    Ref<Services::AssetCollector> _assetCollector;
};

} // namespace Zemra::Zarar::Components::Portix
