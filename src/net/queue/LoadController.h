#pragma once

#include "net/queue/ILoadController.h"
#include "net/queue/PreloadHelper.h"

namespace Zemra::Zarar::Components {

/// The one download queue of the process. Its work for a request does not grow with the length of the queue.
class LoadController : public Object, public ILoadController {
    OBJECT(LoadController, Object)

public:
    /// A further request starts only while at most this many run.
    static constexpr int MaxParallel = 256;

    static bool GetAllowParallelDownload();
    static void SetAllowParallelDownload(bool value);
    /// The queue in the process-wide type registry. Throws when there is none.
    static ILoadController& GetRegistered();

    void Init(RoutineStarter startCoroutine);

    /// As of the last time the queue looked for a request to start.
    bool IsDownloading() const { return _isDownloading; }

    float GetProgress() const override { return _progress; }
    const RoutineStarter& GetStartCoroutine() const override { return _startCoroutine; }
    void SetStartCoroutine(RoutineStarter startCoroutine) override { _startCoroutine = std::move(startCoroutine); }
    Ptr<ILoadRequest> GetPreloadedRequest(std::string_view url) override;
    void RemovePreloadedRequest(ILoadRequest& loadRequest) override { _preloadHelper.Remove(loadRequest); }
    Ref<ILoadRequest> Add(std::string_view url, bool catchError, bool allowCache,
                          const Interfaces::LoadRequestEventHandler& downloadCompleted = {},
                          Ptr<Interfaces::ILoadRequestInterceptor> interceptor = nullptr,
                          Kelvo::HttpHeaders headers = {}) override;
    Ref<ILoadRequest> Add(ILoadRequest& loadRequest, bool allowCache) override;
    Ref<ILoadRequest> Add(std::string_view url, const Interfaces::LoadRequestEventHandler& downloadCompleted = {},
                          Ptr<Interfaces::ILoadRequestInterceptor> interceptor = nullptr) override;
    void StartMonitoringProgress() override { _isMonitoringProgress = true; }
    void StopMonitoringProgress() override;

    void ReleaseReferences() override;

private:
    /// A listed request, with what it contributes to the average.
    struct Entry {
        Ref<ILoadRequest> Request;
        bool IsTracked = false;
        float Progress = 0;
    };

    void Enlist(ILoadRequest& request);
    void Delist(ILoadRequest& request);
    void Recount(ILoadRequest& request);
    void SetContribution(Entry& entry, bool isTracked, float progress);

    void Refresh();
    Ptr<ILoadRequest> TakeNextWaiting();
    void Watch(ILoadRequest& request);
    void Retire(ILoadRequest& request);
    void NextDownload(ILoadRequest& request);
    void HandleDownloadFailed(ILoadRequest& request);
    void RestartDownload(ILoadRequest& request);
    void HandleRequestProgressUpdated(ILoadRequest& request);

    /// All three by the request's serial. The list also holds the waiting and the running ones.
    OrderedMap<std::uint64_t, Entry> _loadRequests;
    OrderedSet<std::uint64_t> _waiting;
    OrderedSet<std::uint64_t> _running;
    Helpers::PreloadHelper _preloadHelper;
    RoutineStarter _startCoroutine;
    int _trackedCount = 0;
    double _trackedProgressSum = 0;
    float _progress = 0;
    bool _isMonitoringProgress = false;
    bool _isDownloading = false;
};

} // namespace Zemra::Zarar::Components
