#include "net/queue/PreloadHelper.h"

namespace Zemra::Zarar::Helpers {

Ptr<ILoadRequest> PreloadHelper::Add(ILoadRequest& loadRequest) {
    const bool tookUrl = _requests.TryAdd(loadRequest.GetUrl(), loadRequest);
    const bool tookRawUrl = _requests.TryAdd(loadRequest.GetRawUrl(), loadRequest);
    return tookUrl || tookRawUrl ? &loadRequest : nullptr;
}

void PreloadHelper::Remove(const ILoadRequest& loadRequest) {
    _requests.Remove(loadRequest.GetUrl());
    _requests.Remove(loadRequest.GetRawUrl());
}

Ptr<ILoadRequest> PreloadHelper::TryGetLoadRequest(std::string_view url) const {
    return _requests.GetOr(url);
}

} // namespace Zemra::Zarar::Helpers
