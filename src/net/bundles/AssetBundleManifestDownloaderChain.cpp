#include "net/bundles/AssetBundleManifestDownloaderChain.h"

#include "kit/AggregateException.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "net/bundles/ManifestPathHelpers.h"
#include "net/http/WebRequest.h"
#include "settings/SetupModel.h"

namespace Zemra::Zarar::Core::DataLoading {
namespace {

/// A local simulation folder holds the bundles of one layout only, so a manifest that is not there is not a fault
/// worth a warning: that layout is passed over without a request, whose failure would log one.
std::optional<std::string> MissingLocalFile(std::string_view url) {
    if (!Text::StartsWithIgnoreCase(url, "file://")) {
        return std::nullopt;
    }
    std::string path = Kelvo::WebRequest::ToLocalPath(url);
    return File::Exists(path) ? std::nullopt : std::optional(std::move(path));
}

/// A folder on the disk without any manifest is a lab whose models were never packed.
/// The layout tried last is the one that the packer writes.
[[noreturn]] void ThrowNeverPacked(const std::vector<std::string>& missing) {
    const std::string& last = missing.back();
    const std::string bundles = last.substr(0, last.find_last_of('/'));
    const std::size_t platform = bundles.rfind("/Android/");
    const std::string models = platform == std::string::npos ? "Assets" : bundles.substr(0, platform) + "/Assets";
    throw PlatformException("The lab's models have not been packed: there is no {0}. Pack the folder of its models "
                            "with quintor-pack, as in: quintor-pack {1} {2}",
                            Text::Join(" and no ", missing), models, bundles);
}

Task<DownloadedManifest> Download(Ref<Web::IHttpTextRequester> requester, std::vector<BundlingStrategy> strategyOrder,
                                  OrderedMap<BundlingStrategy, std::string> strategyToUrl) {
    std::vector<std::exception_ptr> errors;
    std::vector<std::string> missingFiles;
    for (std::size_t index = 0; index < strategyOrder.size(); ++index) {
        const BundlingStrategy strategy = strategyOrder[index];
        const bool isLast = index + 1 == strategyOrder.size();
        if (const std::optional<std::string> missing = MissingLocalFile(strategyToUrl.At(strategy))) {
            missingFiles.push_back(*missing);
            if (missingFiles.size() == strategyOrder.size()) {
                ThrowNeverPacked(missingFiles);
            }
            if (!isLast) {
                errors.push_back(std::make_exception_ptr(PlatformException("Could not find '{0}'.", *missing)));
                continue;
            }
        }
        // A layout that is not the last is only tried: the server answering that it has no such manifest is no fault.
        Web::HttpData data(strategyToUrl.At(strategy), "GET");
        data.MayBeAbsent = !isLast;
        const Web::ResponseTask<std::string> request = requester->RequestTask(data);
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
    const OrderedMap<BundlingStrategy, std::string> urls =
        GetManifestUrls(assetUrlPrefix, simulationUrlPrefix, assetFolder);
    return Download(_requester, urls.GetKeys(), urls);
}

std::optional<DownloadedManifest> AssetBundleManifestDownloaderChain::ReadLocalManifest(
    const Settings::SetupModel& settings) const {
    const OrderedMap<BundlingStrategy, std::string> urls =
        GetManifestUrls(settings.AssetUrlPrefix, settings.SimulationUrlPrefix, settings.AssetFolder);
    for (const auto& [strategy, url] : urls) {
        // As the download goes: a layout whose local manifest is missing is passed over, unless it is the last.
        if (!Text::StartsWithIgnoreCase(url, "file://")) {
            return std::nullopt;
        }
        const std::string path = Kelvo::WebRequest::ToLocalPath(url);
        if (File::Exists(path)) {
            try {
                return DownloadedManifest{strategy, Text::Decode(File::ReadAllBytes(path))};
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

OrderedMap<BundlingStrategy, std::string> AssetBundleManifestDownloaderChain::GetManifestUrls(
    std::string_view assetUrlPrefix, std::string_view simulationUrlPrefix, std::string_view assetFolder) const {
    const HashedStorageManifestPathHelper hashed(*_loaderHelper, simulationUrlPrefix);
    const CombinedManifestPathHelper original(*_loaderHelper, assetUrlPrefix, assetFolder);
    return {{BundlingStrategy::HashedStorage, hashed.GetRemoteManifestPath()},
            {BundlingStrategy::Original, original.GetRemoteManifestPath()}};
}

} // namespace Zemra::Zarar::Core::DataLoading
