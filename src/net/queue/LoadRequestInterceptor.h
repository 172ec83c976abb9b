#pragma once

#include "net/queue/ILoadRequest.h"

#include <deque>

namespace Zemra::Zarar::Components {

/// Raises `Intercepted` for each outcome that it recognises, and leaves the download at the first that it does not.
class LoadRequestInterceptor : public Object, public Interfaces::ILoadRequestInterceptor {
    PLAIN_OBJECT(LoadRequestInterceptor, Object)

public:
    void Intercept(ILoadRequest& loadRequest) override;

protected:
    virtual bool IsErrorMatch(ILoadRequest& /*loadRequest*/) { return true; }
    void OnIntercepted(ILoadRequest& loadRequest) { Intercepted(loadRequest, *this); }
};

/// Moves a failed download on to the next of some other locations.
class AlternateUrlInterceptor : public LoadRequestInterceptor {
    PLAIN_OBJECT(AlternateUrlInterceptor, LoadRequestInterceptor)

public:
    void Init(const std::vector<std::string>& alternateUrls);

protected:
    bool IsErrorMatch(ILoadRequest& loadRequest) override { return loadRequest.HasError(); }

private:
    void SwitchToNextUrl(ILoadRequest& loadRequest, Interfaces::ILoadRequestInterceptor& interceptor);

    std::deque<std::string> _alternateUrls;
};

} // namespace Zemra::Zarar::Components
