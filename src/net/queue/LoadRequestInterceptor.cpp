/*
 * Reacts to the outcome of a try: a match raises Intercepted, anything else detaches the
 * interceptor. The alternate URLs are used up from the front through that same event.
 */
#include "net/queue/LoadRequestInterceptor.h"

namespace Zemra::Zarar::Components {

void LoadRequestInterceptor::Intercept(ILoadRequest& loadRequest) {
    if (IsErrorMatch(loadRequest)) {
        OnIntercepted(loadRequest);
    } else {
        loadRequest.RemoveInterceptor(*this);
    }
}

void AlternateUrlInterceptor::Init(const std::vector<std::string>& alternateUrls) {
    Super::Init();
    _alternateUrls.assign(alternateUrls.begin(), alternateUrls.end());
    Intercepted += {this, &AlternateUrlInterceptor::SwitchToNextUrl};
}

void AlternateUrlInterceptor::SwitchToNextUrl(ILoadRequest& loadRequest,
                                              Interfaces::ILoadRequestInterceptor& interceptor) {
    if (!_alternateUrls.empty()) {
        loadRequest.SetUrl(_alternateUrls.front());
        _alternateUrls.pop_front();
        loadRequest.ResetTryCount();
    }
    // With alternates A and B and a limit of 3, the first URL and A get one try each, B up to
    // three.
    if (_alternateUrls.empty()) {
        Intercepted -= {this, &AlternateUrlInterceptor::SwitchToNextUrl};
        loadRequest.RemoveInterceptor(interceptor);
    }
}

} // namespace Zemra::Zarar::Components
