#pragma once

#include "foundation/files/ILoaderHelper.h"
#include "net/pipeline/Interfaces.h"

namespace Zemra::Zarar::Settings {
class SetupModel;
}

namespace Zemra::Zarar::Core::DataLoading {

/// The layouts in which bundles are published.
ENUM(BundlingStrategy, None, Original, HashedStorage);

struct DownloadedManifest {
    BundlingStrategy Strategy = BundlingStrategy::None;
    std::string Text;
};

/// Finds out which layout a simulation uses, by trying the manifest of each in turn. When none downloads, the
/// task fails with an `AggregateException` that holds the failure of each.
class IAssetBundleManifestDownloaderChain {
public:
    virtual ~IAssetBundleManifestDownloaderChain() = default;

    virtual Task<DownloadedManifest> DownloadManifest(std::vector<BundlingStrategy> strategyOrder,
                                                      OrderedMap<BundlingStrategy, std::string> strategyToUrl) = 0;
    /// Tries the hashed storage first.
    virtual Task<DownloadedManifest> DownloadManifest(std::string_view assetUrlPrefix,
                                                      std::string_view simulationUrlPrefix,
                                                      std::string_view assetFolder) = 0;
    Task<DownloadedManifest> DownloadManifest(const Settings::SetupModel& settings);
};

/// Downloads the manifests through a text requester. A download goes on when the chain is dropped.
class AssetBundleManifestDownloaderChain : public Object, public IAssetBundleManifestDownloaderChain {
    PLAIN_OBJECT(AssetBundleManifestDownloaderChain, Object)

public:
    void Init(Ptr<Interfaces::ILoaderHelper> loaderHelper, Ptr<Web::IHttpTextRequester> textRequester);

    using IAssetBundleManifestDownloaderChain::DownloadManifest;
    Task<DownloadedManifest> DownloadManifest(std::vector<BundlingStrategy> strategyOrder,
                                              OrderedMap<BundlingStrategy, std::string> strategyToUrl) override;
    Task<DownloadedManifest> DownloadManifest(std::string_view assetUrlPrefix, std::string_view simulationUrlPrefix,
                                              std::string_view assetFolder) override;

    /// The manifest that the download of a simulation in a local folder comes with, read at once: the download
    /// itself delivers it a step later. None where a layout that would be tried lies elsewhere, or cannot be read.
    std::optional<DownloadedManifest> ReadLocalManifest(const Settings::SetupModel& settings) const;

private:
    OrderedMap<BundlingStrategy, std::string> GetManifestUrls(std::string_view assetUrlPrefix,
                                                              std::string_view simulationUrlPrefix,
                                                              std::string_view assetFolder) const;

    Ref<Web::IHttpTextRequester> _requester;
    Ref<Interfaces::ILoaderHelper> _loaderHelper;
};

} // namespace Zemra::Zarar::Core::DataLoading
