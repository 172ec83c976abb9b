#pragma once

#include "net/bundles/BundleCache.h"
#include "net/pipeline/Interfaces.h"

namespace Zemra::Zarar::Core::DataLoading::Web {

using BundleRef = Ref<Kelvo::AssetBundle>;
using BundleTask = ResponseTask<BundleRef>;

/// A bundle with a version or a hash is kept in the disk cache. A `crc` of 0 checks nothing.
class IUwrAssetBundleRequestSender : public virtual IHttpRequestSender<BundleRef> {
public:
    using IHttpRequestSender::CreateSendFunc;
    virtual HttpSend<BundleRef> CreateSendFunc(const HttpData& httpData, std::uint32_t crc) = 0;
    virtual HttpSend<BundleRef> CreateSendFunc(const HttpData& httpData, std::uint32_t version, std::uint32_t crc) = 0;
    virtual HttpSend<BundleRef> CreateSendFunc(const HttpData& httpData, Kelvo::Hash128 hash, std::uint32_t crc) = 0;
    /// The name takes the place of the URL in the disk cache.
    virtual HttpSend<BundleRef> CreateSendFunc(const HttpData& httpData, const std::string& name, Kelvo::Hash128 hash,
                                               std::uint32_t crc) = 0;
};

/// A request joins one for the same URL that is under way, or takes a bundle that is still loaded, before it sends.
class IHttpBundleRequester {
public:
    using Progress = Ptr<IUpdatableWebProgress>;

    virtual ~IHttpBundleRequester() = default;

    virtual BundleTask RequestTask(const HttpData& httpData, Progress progress = nullptr,
                                   CancellationToken cancellationToken = {}, std::uint32_t crc = 0) = 0;
    virtual BundleTask RequestTaskHashed(const HttpData& httpData, Kelvo::Hash128 hash, Progress progress = nullptr,
                                         CancellationToken cancellationToken = {}, std::uint32_t crc = 0) = 0;
    virtual BundleTask RequestTaskVersioned(const HttpData& httpData, std::uint32_t version,
                                            Progress progress = nullptr, CancellationToken cancellationToken = {},
                                            std::uint32_t crc = 0) = 0;
    virtual Ref<ILoadRequest> Request(const HttpData& httpData, Progress progress = nullptr,
                                      CancellationToken cancellationToken = {}, std::uint32_t crc = 0) = 0;
    virtual Ref<ILoadRequest> RequestHashed(const HttpData& httpData, Kelvo::Hash128 hash, Progress progress = nullptr,
                                            CancellationToken cancellationToken = {}, std::uint32_t crc = 0) = 0;
    virtual Ref<ILoadRequest> RequestVersioned(const HttpData& httpData, std::uint32_t version,
                                               Progress progress = nullptr, CancellationToken cancellationToken = {},
                                               std::uint32_t crc = 0) = 0;
};

/// Picks the disk cache's key for a URL: its hash in the manifest, or else version 0.
class IHttpBundleRequesterFacade {
public:
    virtual ~IHttpBundleRequesterFacade() = default;

    virtual BundleTask RequestTask(const HttpData& httpData, bool useUwrCache,
                                   Ptr<IUpdatableWebProgress> progress = nullptr,
                                   CancellationToken cancellationToken = {}) = 0;
    virtual Ref<ILoadRequest> Request(const HttpData& httpData, bool useUwrCache,
                                      Ptr<IUpdatableWebProgress> progress = nullptr,
                                      CancellationToken cancellationToken = {}) = 0;
    /// The responses are in the order of the URLs; empty URLs are passed over.
    virtual Task<std::vector<HttpResponse<BundleRef>>> RequestTaskMultiple(
        const std::vector<std::string>& urls, bool useUwrCache, Ptr<IWebProgressAggregate> progress = nullptr,
        CancellationToken cancellationToken = {}) = 0;
};

/// The bundles that a simulation needs, as its asset collector knows them.
class IBundleCatalog {
public:
    virtual ~IBundleCatalog() = default;

    virtual std::vector<std::string> GetAllAssetPaths() const = 0;
    virtual std::optional<std::string> GetUrl(const std::string& assetPath) const = 0;
    virtual std::optional<std::string> GetHashForUrl(const std::string& url) const = 0;
    /// The size in bytes that the manifest gives for the bundle at that address, where it gives one.
    virtual std::optional<std::int64_t> GetSizeForUrl(const std::string& /*url*/) const { return std::nullopt; }
};

/// A snapshot of which bundles the disk cache holds.
class IUwrCacheHelper {
public:
    virtual ~IUwrCacheHelper() = default;

    virtual bool IsCacheStatusRead() const = 0;
    /// The snapshot is taken in a later frame.
    virtual Task<> ReadCacheStatus(Ref<IBundleCatalog> assetCollector) = 0;
    /// Both throw while the status is not read.
    virtual bool IsCachedByHash(const std::string& url) const = 0;
    virtual bool IsCachedByInt(const std::string& url) const = 0;
    virtual std::optional<Kelvo::Hash128> TryGetHash128(const std::string& url) const = 0;
    virtual std::optional<std::int64_t> TryGetSize(const std::string& /*url*/) const { return std::nullopt; }
};

/// Asks the server how many bytes a download has.
class IDownloadSizeUtility {
public:
    virtual ~IDownloadSizeUtility() = default;

    virtual Task<std::int64_t> GetDownloadSize(const std::string& url) = 0;
    virtual Task<std::int64_t> GetDownloadSize(const std::vector<std::string>& urls) = 0;
};

} // namespace Zemra::Zarar::Core::DataLoading::Web
