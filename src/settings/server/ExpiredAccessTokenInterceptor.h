#pragma once

#include "net/queue/LoadRequestInterceptor.h"

namespace Zemra::Zarar::Settings::APIs {

/// Raises `Intercepted` when the server answers that the access token has expired. It never reports a match,
/// so it leaves the request at once, and one request causes at most one refresh.
class ExpiredAccessTokenInterceptor : public Components::LoadRequestInterceptor {
    PLAIN_OBJECT(ExpiredAccessTokenInterceptor, Components::LoadRequestInterceptor)

protected:
    bool IsErrorMatch(ILoadRequest& loadRequest) override;
};

} // namespace Zemra::Zarar::Settings::APIs
