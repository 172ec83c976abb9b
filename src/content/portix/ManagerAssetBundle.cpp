/*
 * Fetches queued bundles one at a time in a coroutine, keeps them by version and address, and
 * instantiates an asset from each. QBundleForDownload fills the queue and starts FetchQueued when
 * none is running; FetchQueued hands each entry to Fetch, which tries AssetBundleDict, then the
 * bundle cache, then the network. The unload methods find a bundle by the same key, and the two
 * state machine actions reach them through the manager component of a game object.
 */
#include "content/portix/ManagerAssetBundle.h"

#include "content/portix/AssetDownloader.h"
#include "net/bundles/BundleCache.h"
#include "net/http/WebRequest.h"
#include "net/pipeline/UwrCoroutines.h"
#include "platform/assets/AssetBundle.h"

namespace Zemra::Zarar::Components::Portix {
namespace {

// Either condition is enough, so fetching can go ahead with no current cache; Fetch tests its
// cache pointer for that reason.
bool IsCacheReady() {
    return PortixUwrCache::IsInitialized() || Kelvo::BundleCache::GetCurrent();
}

} // namespace

// Version 3 of "a" gives "3 : a", so two versions of one address are kept side by side.
std::string AssetBundleInfo::BundleName(int versionNumber, std::string_view bundleUrl) {
    return Format("{0} : {1}", versionNumber, bundleUrl);
}

void ManagerAssetBundle::Describe(TypeBuilder<ManagerAssetBundle>& type) {
    type.Member("IsDownloadFinished", &ManagerAssetBundle::IsDownloadFinished)
        .Method("QBundleForDownload", &ManagerAssetBundle::QBundleForDownload);
}

void ManagerAssetBundle::QBundleForDownload(std::string bundleUrl, std::string assetName, int versionNumber) {
    _queue.emplace_back(std::move(bundleUrl), std::move(assetName), versionNumber);
    // A running routine comes to the new entry by itself; a second one would take from the same
    // queue at the same time.
    if (!_isRunning) {
        StartRoutine(FetchQueued());
    }
}

Routine ManagerAssetBundle::FetchQueued() {
    _isRunning = true;
    // Stays false when a fetch throws, since the end of this routine is then not reached.
    IsDownloadFinished = false;
    while (!_queue.empty()) {
        while (!IsCacheReady()) {
            co_yield NextFrame;
        }
        // A copy, because pop_front destroys the entry.
        const AssetBundleInfo info = _queue.front();
        _queue.pop_front();
        co_yield Fetch(info);
        // A fetch that failed ended this routine too; its mark is cleared there.
    }
    _isRunning = false;
    IsDownloadFinished = true;
}

Routine ManagerAssetBundle::Fetch(AssetBundleInfo info) {
    const std::string key = info.BundleName();
    Ptr<Kelvo::AssetBundle> bundle = AssetBundleDict.GetOr(key);
    // A bundle that was unloaded without its entry being removed counts as missing and is loaded
    // again.
    if (!bundle || bundle->IsUnloaded()) {
        const Kelvo::BundleCache* cache = Kelvo::BundleCache::GetCurrent();
        const Kelvo::BundleCache::Key cacheKey(info.BundleURL, static_cast<std::uint32_t>(info.VersionNumber));
        Ref<Kelvo::AssetBundle> loaded;
        if (const std::optional<std::string> file = cache ? cache->Use(cacheKey) : std::nullopt) {
            loaded = Kelvo::AssetBundle::LoadFromFile(*file);
        } else {
            const Ref<Kelvo::WebRequest> request = Make<Kelvo::WebRequest>(info.BundleURL);
            // A server that falls silent fails the fetch, as it fails the launcher's other downloads.
            request->StallTimeout = Core::DataLoading::Web::UwrCoroutines::GetStallTimeout();
            request->Send();
            // The answer is read on a later frame even when it is there at once (a local file, or a server quicker
            // than this frame), so that the queueing call always returns with the manager running.
            do {
                co_yield NextFrame;
            } while (!request->IsDone());
            if (!request->GetError().empty()) {
                // Later queued bundles must still be fetched by a routine that starts anew.
                _isRunning = false;
                throw IOException("The bundle " + info.BundleURL + " could not be fetched: " + request->GetError());
            }
            // Reached only when the request reports no error, so a failed answer is not stored.
            if (cache) {
                cache->Store(cacheKey, request->GetData());
            }
            loaded = Kelvo::AssetBundle::LoadFromMemory(request->TakeData(), info.BundleURL);
        }
        // Clears the entry of an unloaded bundle, if one is left, before the new one takes its
        // key.
        AssetBundleDict.Remove(key);
        AssetBundleDict.Add(key, loaded);
        bundle = loaded;
    }
    // Runs for a bundle already held as well, so queueing the same one twice instantiates its
    // asset twice.
    Show(*bundle, info.AssetName);
}

void ManagerAssetBundle::Show(Kelvo::AssetBundle& bundle, const std::string& assetName) {
    const std::vector<std::string>& names = bundle.GetAssetNames();
    // An empty name picks the first asset, and stays empty when the bundle lists none. A name that
    // yields no game object shows nothing and raises no error.
    const std::string name = assetName.empty() && !names.empty() ? names.front() : assetName;
    if (const Ptr<Kelvo::GameObject> asset = bundle.LoadAsset<Kelvo::GameObject>(name)) {
        asset->Instantiate();
    }
}

void ManagerAssetBundle::UnloadBundle(int versionNumber, std::string_view bundleUrl) {
    const std::string key = AssetBundleInfo::BundleName(versionNumber, bundleUrl);
    if (const Ptr<Kelvo::AssetBundle> bundle = AssetBundleDict.GetOr(key)) {
        // With true the objects loaded from the bundle go too; UnloadBundleCompressedContents
        // passes false to keep them.
        bundle->Unload(true);
        AssetBundleDict.Remove(key);
    }
}

void ManagerAssetBundle::UnloadBundleCompressedContents(int versionNumber, std::string_view bundleUrl) {
    const std::string key = AssetBundleInfo::BundleName(versionNumber, bundleUrl);
    if (const Ptr<Kelvo::AssetBundle> bundle = AssetBundleDict.GetOr(key)) {
        bundle->Unload(false);
        // With the entry gone, queueing this bundle again loads it anew instead of finding one
        // that gives no new assets.
        AssetBundleDict.Remove(key);
    }
}

void UnloadAssetBundle::Describe(TypeBuilder<UnloadAssetBundle>& type) {
    type.Field("BundleManager", &UnloadAssetBundle::BundleManager)
        .Field("BundleURL", &UnloadAssetBundle::BundleURL)
        .Field("VersionNumber", &UnloadAssetBundle::VersionNumber);
}

// Finishes on its first update whether or not anything was unloaded: an empty address, an unset
// version, or a missing object or manager just skips the step. The version is tested with IsNone,
// so 0 counts as a version like any other.
void UnloadAssetBundle::OnUpdate() {
    const std::string url = Read(BundleURL);
    const Ptr<Kelvo::GameObject> holder = Read(BundleManager).Get();
    const Ptr<ManagerAssetBundle> manager = holder ? holder->GetComponent<ManagerAssetBundle>() : nullptr;
    if (!url.empty() && !VersionNumber.IsNone() && manager) {
        Unload(*manager, Read(VersionNumber), url);
    }
    Finish();
}

void UnloadAssetBundle::Unload(ManagerAssetBundle& manager, int versionNumber, const std::string& bundleUrl) {
    manager.UnloadBundle(versionNumber, bundleUrl);
}

void UnloadAssetBundleCompressedContents::Describe(TypeBuilder<UnloadAssetBundleCompressedContents>&) {}

// Replaces only this step, so the checks in OnUpdate hold for both actions.
void UnloadAssetBundleCompressedContents::Unload(ManagerAssetBundle& manager, int versionNumber,
                                                 const std::string& bundleUrl) {
    manager.UnloadBundleCompressedContents(versionNumber, bundleUrl);
}

} // namespace Zemra::Zarar::Components::Portix
