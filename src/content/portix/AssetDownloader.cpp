/*
 * Sets up the folder of the bundle cache and downloads the bundles that an engine document calls
 * for. An `AssetDownloader` first gets its collaborators, then a document, from which it collects
 * addresses and reads their cache status; only then do the size and cache queries and
 * `DownloadAssets` have something to work on. They all share one collector, so a new document
 * changes what each of them sees.
 */
#include "content/portix/AssetDownloader.h"

#include "content/assets/AssetCollector.h"
#include "content/assets/IAssetBundleManifestHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/File.h"
#include "net/bundles/Interfaces.h"
#include "net/bundles/UwrDownloadSizeUtility.h"
#include "platform/system/Application.h"
#include "settings/SetupModel.h"

namespace Zemra::Zarar::Components::Portix {
namespace {

namespace StringExtensions = Helpers::Extensions::StringExtensions;
namespace DebugHelper = Helpers::Logging::DebugHelper;
namespace Web = Core::DataLoading::Web;

struct CacheState {
    bool IsInitialized = false;
};

} // namespace

std::string PortixUwrCache::GetCacheFolder() {
    // The slashes are added only where they are lacking: a data path "/data" and a
    // `LocalAssetFolder` of "Local" give "/data/Local/UwrCache".
    return StringExtensions::EnsureEndsWith(
               StringExtensions::EnsureEndsWith(Kelvo::Application::GetPersistentDataPath(), "/") + LocalAssetFolder,
               "/") +
           "UwrCache";
}

bool PortixUwrCache::IsInitialized() {
    return Global<CacheState>().IsInitialized;
}

void PortixUwrCache::SetInitialized(bool value) {
    Global<CacheState>().IsInitialized = value;
}

void PortixUwrCache::Initialize() {
    // The directory and cache calls work on a plain path, not on a file address.
    const std::string folder = StringExtensions::TrimStart(GetCacheFolder(), "file://");
    try {
        Directory::Create(folder);
        // A cache already registered for the folder is reused, so a repeated call does not add a
        // second one; `expirationDelay` is passed only for a newly added cache.
        std::optional<Kelvo::BundleCache> cache = Kelvo::BundleCache::Find(folder);
        if (!cache) {
            cache = Kelvo::BundleCache::Add(folder, expirationDelay);
        }
        Kelvo::BundleCache::SetCurrent(std::move(*cache));
        DebugHelper::Log(LogCategory::Platform, "Initialized UWRCache at [" + folder + "]");
    } catch (const std::exception& failure) {
        const std::string message = "Failed to initialize UWRCache at: " + folder;
        // The failure is logged with its cause inside and goes no further, so callers are not
        // stopped by it.
        DebugHelper::LogError(LogCategory::General, message,
                              std::make_exception_ptr(InvalidOperationException(message, std::current_exception())));
    }
    // Reached after a failure as well: the flag says that the setup has been tried, not that the
    // cache is in use.
    SetInitialized(true);
}

void AssetDownloader::Init(Ptr<Zarar::Interfaces::IAssetBundleManifestHelper> manifestHelper,
                           Ptr<Web::IHttpBundleRequesterFacade> requesterFacade, Ptr<Web::IUwrCacheHelper> cacheHelper,
                           Ptr<Web::IDownloadSizeUtility> sizeUtility) {
    _manifestHelper = Require(manifestHelper, "manifestHelper");
    _requesterFacade = Require(requesterFacade, "requesterFacade");
    _cacheHelper = Require(cacheHelper, "uwrCacheHelper");
    // The only collaborator that may be null; a default one is made in its place.
    _sizeUtility = sizeUtility ? Ref<Web::IDownloadSizeUtility>(sizeUtility)
                               : Ref<Web::IDownloadSizeUtility>(Make<Web::UwrDownloadSizeUtility>());
    // An empty collector lets the queries run before a document is given; without it they would go
    // through a null reference. It needs `_manifestHelper`, so it is made after that is set.
    _assetCollector = Make<Services::AssetCollector>(_manifestHelper);
}

Task<> AssetDownloader::Init(std::shared_ptr<XmlDocument> engineXDoc, Ref<Settings::SetupModel> newSetup) {
    if (!engineXDoc) {
        throw ArgumentNullException("engineXDoc");
    }
    const Ref<Settings::SetupModel> setup = Require(newSetup, "newSetup");
    // The collector works from the manifest helper, so that helper has to be ready before a
    // document is collected.
    if (!_manifestHelper->IsInitialized()) {
        throw ArgumentException(
            std::string("AssetBundleManifestHelper needs to be initialized\nParameter name: manifestHelper"));
    }
    // A fresh collector keeps the addresses of an earlier document out of this one's downloads.
    _assetCollector = Make<Services::AssetCollector>(_manifestHelper);
    _assetCollector->Collect(*engineXDoc, setup->Language);
    // `IsCached` asks this same helper, so its answers for the new addresses rest on this read
    // having finished.
    co_await _cacheHelper->ReadCacheStatus(_assetCollector);
}

bool AssetDownloader::IsCached(const std::string& url) const {
    // Either form of cache entry, by hash or by number, is enough.
    return _cacheHelper->IsCachedByHash(url) || _cacheHelper->IsCachedByInt(url);
}

std::vector<std::string> AssetDownloader::GetUncachedUrls() const {
    std::vector<std::string> uncached;
    for (const std::string& url : _assetCollector->GetAllUrls()) {
        if (!url.empty() && !IsCached(url)) {
            uncached.push_back(url);
        }
    }
    return uncached;
}

bool AssetDownloader::AreAnyUrlsUncached() {
    return !GetUncachedUrls().empty();
}

Task<> AssetDownloader::AccountForAssetDownloadSize(Ref<IWebProgressAggregate> aggregate) {
    const std::int64_t size = co_await _sizeUtility->GetDownloadSize(GetUncachedUrls());
    // Adds to the total instead of replacing it, so other downloads counted in the same aggregate
    // keep their share: 100 with 40 more gives 140. The total is read after the wait, so what was
    // added meanwhile is not lost.
    aggregate->SetTotalSize(aggregate->GetTotalSize() + size);
}

Task<> AssetDownloader::DownloadAssets(Ref<IWebProgressAggregate> progress, CancellationToken cancellationToken) {
    cancellationToken.ThrowIfCancellationRequested();
    const std::vector<Web::HttpResponse<Web::BundleRef>> responses = co_await _requesterFacade->RequestTaskMultiple(
        _assetCollector->GetAllUrls(), true, progress, cancellationToken);
    // A missing bundle must not end as a completed download, nor one whose transfer went through and brought no
    // bundle: a page in its place, a file cut short, or one that is not the bundle that the manifest lists.
    std::vector<std::string> urls = _assetCollector->GetAllUrls();
    // This copy serves only the message below. Without the empty entry, {"a", "", "b"} names "b"
    // for response 1, and the bounds check covers a list shorter than the responses.
    std::erase(urls, std::string());
    for (std::size_t index = 0; index < responses.size(); ++index) {
        const Web::HttpResponse<Web::BundleRef>& response = responses[index];
        // The transfer is checked before the value, so a failed request is reported with its own
        // error and not as a wrong bundle.
        response.EnsureSuccessful("An asset bundle could not be downloaded: " + response.Error);
        if (!response.Value) {
            throw PlatformException("An asset bundle could not be downloaded: {0} did not come as the bundle that the "
                                    "manifest lists.",
                                    index < urls.size() ? urls[index] : std::string("a bundle"));
        }
    }
}

} // namespace Zemra::Zarar::Components::Portix
