/*
 * Holds the latest snapshot of the disk cache together with a mark that says whether it may be
 * used. Bundles stored after a snapshot do not show up until ReadCacheStatus runs again.
 */
#pragma once

#include "foundation/threading/IKelvoThreadDispatcher.h"
#include "net/bundles/Interfaces.h"

namespace Zemra::Zarar::Core::DataLoading::Web {

/// Remembers which of a simulation's bundles the disk cache held when it was last asked.
class UwrCacheHelper : public Object, public IUwrCacheHelper {
    PLAIN_OBJECT(UwrCacheHelper, Object)

public:
    Components::Threading::IKelvoThreadDispatcher& GetDispatcher() const;

    bool IsCacheStatusRead() const override { return _isCacheStatusRead; }
    Task<> ReadCacheStatus(Ref<IBundleCatalog> assetCollector) override;
    bool IsCachedByHash(const std::string& url) const override;
    bool IsCachedByInt(const std::string& url) const override;
    std::optional<Kelvo::Hash128> TryGetHash128(const std::string& url) const override;
    std::optional<std::int64_t> TryGetSize(const std::string& url) const override;

    // Used in place of the default dispatcher while it is set; null selects the default.
    Ref<Components::Threading::IKelvoThreadDispatcher> KelvoThreadDispatcherOverride;

private:
    // Built apart and assigned as a whole, so the four collections come from the same read.
    struct CacheStatus {
        OrderedMap<std::string, Kelvo::Hash128> UrlToHash;
        OrderedMap<std::string, std::int64_t> UrlToSize;
        OrderedSet<std::string> UrlsCachedByHash;
        OrderedSet<std::string> UrlsCachedByInt;
    };

    static CacheStatus TakeSnapshot(const IBundleCatalog& assetCollector);
    Task<> NextDispatcherPass() const;

    CacheStatus _cacheStatus;
    // False before the first read and again while a later one is waiting.
    bool _isCacheStatusRead = false;
};

} // namespace Zemra::Zarar::Core::DataLoading::Web
