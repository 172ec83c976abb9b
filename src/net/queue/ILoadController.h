#pragma once

#include "net/queue/ILoadRequest.h"

namespace Zemra::Zarar::Interfaces {

/// The download queue. It starts requests in the order they were added, reuses those registered for a URL,
/// and reports their average progress.
class ILoadController {
public:
    /// Runs a routine once per frame until it ends.
    using RoutineStarter = Delegate<void(Routine)>;

    struct ProgressEventArgs {
        float Progress = 0;
    };

    virtual ~ILoadController() = default;

    virtual float GetProgress() const = 0;
    virtual const RoutineStarter& GetStartCoroutine() const = 0;
    virtual void SetStartCoroutine(RoutineStarter startCoroutine) = 0;

    /// Null for a request that was cancelled or ended in an error: it is forgotten, so that the URL is asked again.
    virtual Ptr<ILoadRequest> GetPreloadedRequest(std::string_view url) = 0;
    virtual void RemovePreloadedRequest(ILoadRequest& loadRequest) = 0;

    /// A request that is registered for the URL is returned as it is, without the handler and the interceptor.
    virtual Ref<ILoadRequest> Add(std::string_view url, bool catchError, bool allowCache,
                                  const LoadRequestEventHandler& downloadCompleted = {},
                                  Ptr<ILoadRequestInterceptor> interceptor = nullptr,
                                  Kelvo::HttpHeaders headers = {}) = 0;
    virtual Ref<ILoadRequest> Add(ILoadRequest& loadRequest, bool allowCache) = 0;
    /// Catches errors, and registers nothing for reuse.
    virtual Ref<ILoadRequest> Add(std::string_view url, const LoadRequestEventHandler& downloadCompleted = {},
                                  Ptr<ILoadRequestInterceptor> interceptor = nullptr) = 0;

    /// In between, finished requests keep counting in the average.
    virtual void StartMonitoringProgress() = 0;
    virtual void StopMonitoringProgress() = 0;

    Event<ILoadController&, ProgressEventArgs> ProgressUpdated;
};

} // namespace Zemra::Zarar::Interfaces
