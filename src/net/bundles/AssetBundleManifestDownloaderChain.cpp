#include "net/bundles/AssetBundleManifestDownloaderChain.h"

#include "kit/AggregateException.h"
#include "net/bundles/ManifestPathHelpers.h"
#include "settings/SetupModel.h"

namespace Zemra::Zarar::Core::DataLoading {
namespace {

Task<DownloadedManifest> Download(Ref<Web::IHttpTextRequester> requester, std::vector<BundlingStrategy> strategyOrder,
                                  OrderedMap<BundlingStrategy, std::string> strategyToUrl) {
    std::vector<std::exception_ptr> errors;
    for (const BundlingStrategy strategy : strategyOrder) {
        const Web::ResponseTask<std::string> request = requester->RequestTask({strategyToUrl.At(strategy), "GET"});
        try {
            Web::HttpResponse<std::string> response = co_await request;
            response.EnsureSuccessful();
            co_return DownloadedManifest{strategy, std::move(response.Value)};
        } catch (...) {
            errors.push_back(std::current_exception());
        }
    }
    throw AggregateException("No asset bundle manifest strategy could be successfully downloaded", std::move(errors));
}

} // namespace

Task<DownloadedManifest> IAssetBundleManifestDownloaderChain::DownloadManifest(const Settings::SetupModel& settings) {
    return DownloadManifest(settings.AssetUrlPrefix, settings.SimulationUrlPrefix, settings.AssetFolder);
}

void AssetBundleManifestDownloaderChain::Init(Ptr<Interfaces::ILoaderHelper> loaderHelper,
                                              Ptr<Web::IHttpTextRequester> textRequester) {
    _loaderHelper = Require(loaderHelper, "loaderHelper");
    _requester = Require(textRequester, "textRequester");
}

Task<DownloadedManifest> AssetBundleManifestDownloaderChain::DownloadManifest(
    std::vector<BundlingStrategy> strategyOrder, OrderedMap<BundlingStrategy, std::string> strategyToUrl) {
    return Download(_requester, std::move(strategyOrder), std::move(strategyToUrl));
}

Task<DownloadedManifest> AssetBundleManifestDownloaderChain::DownloadManifest(std::string_view assetUrlPrefix,
                                                                              std::string_view simulationUrlPrefix,
                                                                              std::string_view assetFolder) {
    const HashedStorageManifestPathHelper hashed(*_loaderHelper, simulationUrlPrefix);
    const CombinedManifestPathHelper original(*_loaderHelper, assetUrlPrefix, assetFolder);
    const OrderedMap<BundlingStrategy, std::string> urls = {
        {BundlingStrategy::HashedStorage, hashed.GetRemoteManifestPath()},
        {BundlingStrategy::Original, original.GetRemoteManifestPath()}};
    return Download(_requester, urls.GetKeys(), urls);
}

} // namespace Zemra::Zarar::Core::DataLoading
