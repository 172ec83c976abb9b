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
    /// The picture's bytes as they came, which a text would spoil; the request keeps them for the binding to show.
    Bytes GetResultAsBytes() override {
        const bool isDisposable = _request.IsDisposable();
        _request.SetIsDisposable(false);
        Bytes bytes = _request.GetResultAsBytes();
        _request.SetIsDisposable(isDisposable);
        return bytes;
    }
    void SetIsDisposable(bool /*isDisposable*/) override {}

private:
    Interfaces::ILoadRequest& _request;
};

} // namespace Zemra::Zarar::Helpers::Ploma
