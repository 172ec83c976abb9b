/*
 * Takes a snapshot of what the disk cache holds for the bundles of a catalog and answers later
 * questions from it, without asking the cache again. ReadCacheStatus waits for the dispatcher,
 * builds a whole new snapshot and then marks it as read. The two cached-by questions throw until
 * that mark is set, while the hash and size lookups merely find nothing before the first snapshot.
 */
#include "net/bundles/UwrCacheHelper.h"

#include "foundation/threading/KelvoThreadDispatcher.h"

namespace Zemra::Zarar::Core::DataLoading::Web {

Components::Threading::IKelvoThreadDispatcher& UwrCacheHelper::GetDispatcher() const {
    return KelvoThreadDispatcherOverride ? *KelvoThreadDispatcherOverride
                                         : Components::Threading::KelvoThreadDispatcher::DefaultInstance();
}

Task<> UwrCacheHelper::ReadCacheStatus(Ref<IBundleCatalog> assetCollector) {
    Require(assetCollector, "assetCollector");
    // Cleared before the wait, so the cached-by questions throw during a new read; hash and size
    // lookups go on with the previous snapshot.
    _isCacheStatusRead = false;
    co_await NextDispatcherPass();
    _cacheStatus = TakeSnapshot(*assetCollector);
    // Set last: if the snapshot throws, the mark stays false and the earlier data is left whole.
    _isCacheStatusRead = true;
}

Task<> UwrCacheHelper::NextDispatcherPass() const {
    const TaskSource<> pass;
    // The action holds its own copy of the source, as it can run after this method has returned.
    GetDispatcher().EnqueueAction([pass] { pass.SetResult(); });
    return pass.GetTask();
}

UwrCacheHelper::CacheStatus UwrCacheHelper::TakeSnapshot(const IBundleCatalog& assetCollector) {
    const Kelvo::BundleCache* cache = Kelvo::BundleCache::GetCurrent();
    CacheStatus status;
    for (const std::string& path : assetCollector.GetAllAssetPaths()) {
        const std::string url = assetCollector.GetUrl(path).value_or("");
        const auto hash = Kelvo::Hash128::Parse(assetCollector.GetHashForUrl(url).value_or(""));
        if (hash.IsValid()) {
            status.UrlToHash[url] = hash;
        }
        // A size of 0 or less is treated as unknown and not stored.
        if (const std::optional<std::int64_t> size = assetCollector.GetSizeForUrl(url); size && *size > 0) {
            status.UrlToSize[url] = *size;
        }
        // The hash is tried first, so a URL lands in one set at most. One with a valid hash that
        // is cached only under version 0 counts as cached by int. Without a cache both sets stay
        // empty, but hashes and sizes are still gathered.
        if (cache && hash.IsValid() && cache->Contains({url, hash})) {
            status.UrlsCachedByHash.Add(url);
        } else if (cache && cache->Contains({url, 0})) {
            status.UrlsCachedByInt.Add(url);
        }
    }
    return status;
}

bool UwrCacheHelper::IsCachedByHash(const std::string& url) const {
    if (!_isCacheStatusRead) {
        throw InvalidOperationException("Cannot use UwrCacheHelper before initializing it.");
    }
    return _cacheStatus.UrlsCachedByHash.Contains(url);
}

bool UwrCacheHelper::IsCachedByInt(const std::string& url) const {
    if (!_isCacheStatusRead) {
        throw InvalidOperationException("Trying to use UwrCacheHelper before initializing it.");
    }
    return _cacheStatus.UrlsCachedByInt.Contains(url);
}

std::optional<Kelvo::Hash128> UwrCacheHelper::TryGetHash128(const std::string& url) const {
    const Kelvo::Hash128* hash = _cacheStatus.UrlToHash.Find(url);
    return hash ? std::optional(*hash) : std::nullopt;
}

std::optional<std::int64_t> UwrCacheHelper::TryGetSize(const std::string& url) const {
    const std::int64_t* size = _cacheStatus.UrlToSize.Find(url);
    return size ? std::optional(*size) : std::nullopt;
}

} // namespace Zemra::Zarar::Core::DataLoading::Web
