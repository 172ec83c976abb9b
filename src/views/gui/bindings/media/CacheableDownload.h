#pragma once

#include "foundation/files/CachedImageHelper.h"
#include "net/queue/ILoadRequest.h"

namespace Zemra::Zarar::Helpers::Ploma {

/// What the image cache needs of a finished picture download: an unfinished one counts as failed, and the
/// request's data stays the binding's to free.
class CacheableDownload : public CachedImageHelper::IDownload {
public:
    explicit CacheableDownload(Interfaces::ILoadRequest& request) : _request(request) {}

    bool HasError() const override { return _request.HasError() || !_request.IsCompleted(); }
    Bytes GetResultAsBytes() override { return _request.GetResultAsText(); }
    void SetIsDisposable(bool /*isDisposable*/) override {}

private:
    Interfaces::ILoadRequest& _request;
};

} // namespace Zemra::Zarar::Helpers::Ploma
