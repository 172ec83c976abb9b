#pragma once

#include "net/queue/ILoadRequest.h"

namespace Zemra::Zarar::Helpers {

/// The downloads that are kept for reuse, each under its URL and its raw URL.
class PreloadHelper {
public:
    /// An earlier registration of a key stays. Null when both keys were taken.
    Ptr<ILoadRequest> Add(ILoadRequest& loadRequest);
    void Remove(const ILoadRequest& loadRequest);
    Ptr<ILoadRequest> TryGetLoadRequest(std::string_view url) const;
    /// Forgets each request that is complete and whose asset nothing uses. In debug mode it logs what it forgets and
    /// what it keeps.
    void ClearCompletedRequests();

private:
    OrderedMap<std::string, Ref<ILoadRequest>> _requests;
};

} // namespace Zemra::Zarar::Helpers
