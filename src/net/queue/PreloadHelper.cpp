/*
 * Indexes requests by both their altered and their raw URL, so that a lookup with either finds the
 * same one. Finished requests stay until they are removed or cleared.
 */
#include "net/queue/PreloadHelper.h"

#include "foundation/logging/DebugHelper.h"
#include "settings/Setup.h"

namespace Zemra::Zarar::Helpers {

Ptr<ILoadRequest> PreloadHelper::Add(ILoadRequest& loadRequest) {
    const bool tookUrl = _requests.TryAdd(loadRequest.GetUrl(), loadRequest);
    const bool tookRawUrl = _requests.TryAdd(loadRequest.GetRawUrl(), loadRequest);
    // One free key is enough. If both URLs are equal, the second TryAdd finds the key taken, yet
    // the request counts as added.
    return tookUrl || tookRawUrl ? &loadRequest : nullptr;
}

// The keys come from the current URLs, so the request must still have those it was added under.
void PreloadHelper::Remove(const ILoadRequest& loadRequest) {
    _requests.Remove(loadRequest.GetUrl());
    _requests.Remove(loadRequest.GetRawUrl());
}

Ptr<ILoadRequest> PreloadHelper::TryGetLoadRequest(std::string_view url) const {
    return _requests.GetOr(url);
}

void PreloadHelper::ClearCompletedRequests() {
    const bool isDebugMode = Settings::Setup::Default().IsDebugMode();
    for (const std::string& key : _requests.GetKeys()) {
        const Ref<ILoadRequest> request = _requests.At(key);
        // Tested for each key, so a request under two keys loses both.
        if (request->IsCompleted() && !request->IsAssetUsed()) {
            _requests.Remove(key);
            if (isDebugMode) {
                DebugHelper::Log(LogCategory::Platform, "Clearing " + key + " from Preloader");
            }
        }
    }
    if (isDebugMode && !_requests.IsEmpty()) {
        std::string kept = "Preloader still has:\n";
        for (const std::string& key : _requests.GetKeys()) {
            kept += key + "\n";
        }
        DebugHelper::Log(LogCategory::Platform, kept);
    } else {
        DebugHelper::Log(LogCategory::Platform, "Preloader done.");
    }
}

} // namespace Zemra::Zarar::Helpers
