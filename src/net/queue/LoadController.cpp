/*
 * Runs downloads from a queue and averages their progress. `Add` enlists a request and `Refresh`
 * starts the next waiting one; when a request ends, its event leads through `NextDownload` to
 * `Retire` and a new `Refresh`, which keeps the queue moving. `_loadRequests` holds the requests
 * themselves, while `_waiting` and `_running` hold keys into it, so neither may keep a key whose
 * entry is gone. Each entry remembers what it added to the tracked count and sum, so that both can
 * be corrected by the difference.
 */
#include "net/queue/LoadController.h"

#include "core/IoCContainer.h"
#include "kit/text/Text.h"
#include "net/queue/LoadRequest.h"

namespace Zemra::Zarar::Components {
namespace {

struct QueueOptions {
    bool AllowParallelDownload = true;
};

std::uint64_t KeyOf(ILoadRequest& request) {
    return ObjectOf(&request)->GetSerial();
}

} // namespace

void LoadController::Describe(TypeBuilder<LoadController>& type) {
    type.Implements<ILoadController>()
        .Member("Progress", &LoadController::GetProgress)
        .Member("IsDownloading", &LoadController::IsDownloading);
}

bool LoadController::GetAllowParallelDownload() {
    return Global<QueueOptions>().AllowParallelDownload;
}

void LoadController::SetAllowParallelDownload(bool value) {
    Global<QueueOptions>().AllowParallelDownload = value;
}

ILoadController& LoadController::GetRegistered() {
    const Ptr<Core::IoCContainer> registry = Core::IoCContainer::GetGlobalInstance();
    // A missing registry and a registry without a queue both end in the exception below.
    const Ref<ILoadController> queue = registry ? registry->GetInstance<ILoadController>() : nullptr;
    if (!queue) {
        throw InvalidOperationException("No download queue is registered.");
    }
    return *queue;
}

void LoadController::Init(RoutineStarter startCoroutine) {
    Super::Init();
    _startCoroutine = std::move(startCoroutine);
}

Ptr<ILoadRequest> LoadController::GetPreloadedRequest(std::string_view url) {
    const Ptr<ILoadRequest> request = _preloadHelper.TryGetLoadRequest(url);
    // Whoever was handed a cancelled request would wait for ever, and one that ended in an error would keep a passing
    // failure for the rest of the run: the next to ask downloads again.
    if (request && (request->IsCancelled() || (request->IsCompleted() && request->HasError()))) {
        _preloadHelper.Remove(*request);
        return nullptr;
    }
    return request;
}

Ref<ILoadRequest> LoadController::Add(std::string_view url, bool catchError, bool allowCache,
                                      const Interfaces::LoadRequestEventHandler& downloadCompleted,
                                      Ptr<Interfaces::ILoadRequestInterceptor> interceptor,
                                      Kelvo::HttpHeaders headers) {
    if (const Ptr<ILoadRequest> registered = GetPreloadedRequest(Text::TrimView(url))) {
        return registered;
    }
    const auto request = Make<LoadRequest>(!allowCache, LoadRequest::DefaultRetryCount);
    request->SetParent(this);
    request->SetUrl(url);
    request->SetCatchError(catchError);
    request->SetHeaders(std::move(headers));
    // Handlers go on before the request is queued, since the `Add` below may start it at once.
    if (downloadCompleted) {
        request->DownloadCompleted += downloadCompleted;
    }
    if (interceptor) {
        request->AddInterceptor(*interceptor);
    }
    return Add(*request, allowCache);
}

Ref<ILoadRequest> LoadController::Add(ILoadRequest& loadRequest, bool allowCache) {
    // A request that is already complete is listed only while progress is monitored, where it
    // still counts in the average; a cancelled one is not listed at all.
    const bool belongsInList = !loadRequest.IsCancelled() && (!loadRequest.IsCompleted() || _isMonitoringProgress);
    // The check keeps a request that is added twice from being subscribed and queued twice.
    if (belongsInList && !_loadRequests.Contains(KeyOf(loadRequest))) {
        Enlist(loadRequest);
    }
    if (allowCache) {
        _preloadHelper.Add(loadRequest);
    }
    Refresh();
    return loadRequest;
}

Ref<ILoadRequest> LoadController::Add(std::string_view url,
                                      const Interfaces::LoadRequestEventHandler& downloadCompleted,
                                      Ptr<Interfaces::ILoadRequestInterceptor> interceptor) {
    return Add(url, true, false, downloadCompleted, interceptor);
}

void LoadController::StopMonitoringProgress() {
    _isMonitoringProgress = false;
    for (const Entry& entry : _loadRequests.GetValues()) {
        // One that is complete and still counted is about to tell the queue.
        if (entry.Request->IsCompleted() && !_running.Contains(KeyOf(*entry.Request))) {
            Delist(*entry.Request);
        }
    }
}

void LoadController::ReleaseReferences() {
    _loadRequests.Clear();
    _waiting.Clear();
    _running.Clear();
    _preloadHelper = {};
    _trackedCount = 0;
    _trackedProgressSum = 0;
}

void LoadController::Enlist(ILoadRequest& request) {
    _loadRequests.Add(KeyOf(request), {request});
    Recount(request);
    request.DownloadCancelled += {this, &LoadController::NextDownload};
    request.IsTrackedChanged += {this, &LoadController::Recount};
    // One that was started elsewhere is watched but not started again.
    if (request.IsDownloading()) {
        Watch(request);
    } else if (!request.IsCompleted()) {
        _waiting.Add(KeyOf(request));
    }
}

void LoadController::Delist(ILoadRequest& request) {
    request.DownloadCancelled -= {this, &LoadController::NextDownload};
    request.IsTrackedChanged -= {this, &LoadController::Recount};
    if (Entry* entry = _loadRequests.Find(KeyOf(request))) {
        // Takes its share out of the count and the sum while the entry still remembers it.
        SetContribution(*entry, false, 0);
        _loadRequests.Remove(KeyOf(request));
        _waiting.Remove(KeyOf(request));
    }
}

void LoadController::Recount(ILoadRequest& request) {
    if (Entry* entry = _loadRequests.Find(KeyOf(request))) {
        SetContribution(*entry, request.IsTracked(), request.IsTracked() ? request.GetProgress() : 0);
    }
}

// Replaces the entry's old share by the new one: with 3 tracked and a sum of 1.25, an entry going
// from 0.25 to 0.75 makes the sum 1.75. When nothing is tracked the sum is set to 0, which drops
// any rounding left over.
void LoadController::SetContribution(Entry& entry, bool isTracked, float progress) {
    _trackedCount += static_cast<int>(isTracked) - static_cast<int>(entry.IsTracked);
    _trackedProgressSum = _trackedCount == 0 ? 0 : _trackedProgressSum - entry.Progress + progress;
    entry.IsTracked = isTracked;
    entry.Progress = progress;
}

// Starts one request at most. With parallel downloads off, it waits until none of the running ones
// is downloading.
void LoadController::Refresh() {
    // `At` relies on every running key having an entry: `Enlist` adds the entry before it calls
    // `Watch`, and `Retire` removes the key before it calls `Delist`.
    _isDownloading = std::any_of(_running.begin(), _running.end(),
                                 [this](std::uint64_t key) { return _loadRequests.At(key).Request->IsDownloading(); });
    if (_isDownloading && (!GetAllowParallelDownload() || _running.GetCount() > MaxParallel)) {
        return;
    }
    if (const Ptr<ILoadRequest> request = TakeNextWaiting()) {
        // Watched before it starts, so that an event raised in the first step of the routine is
        // not missed.
        Watch(*request);
        _startCoroutine(request->StartDownload());
    }
}

Ptr<ILoadRequest> LoadController::TakeNextWaiting() {
    while (!_waiting.IsEmpty()) {
        const std::uint64_t key = *_waiting.begin();
        _waiting.Remove(key);
        ILoadRequest& request = *_loadRequests.At(key).Request;
        if (!request.IsCompleted()) {
            return request;
        }
        // It had joined another download, and has ended with that.
        Retire(request);
    }
    return nullptr;
}

// `Retire` undoes exactly these subscriptions. `DownloadCancelled` is not among them: `Enlist`
// adds it, so that the queue also hears of a request cancelled while it waits.
void LoadController::Watch(ILoadRequest& request) {
    _running.Add(KeyOf(request));
    request.ProgressUpdated += {this, &LoadController::HandleRequestProgressUpdated};
    request.DownloadCompleted += {this, &LoadController::NextDownload};
    request.DownloadRestarted += {this, &LoadController::RestartDownload};
    request.DownloadFailed += {this, &LoadController::HandleDownloadFailed};
}

void LoadController::Retire(ILoadRequest& request) {
    _running.Remove(KeyOf(request));
    request.ProgressUpdated -= {this, &LoadController::HandleRequestProgressUpdated};
    request.DownloadCompleted -= {this, &LoadController::NextDownload};
    request.DownloadRestarted -= {this, &LoadController::RestartDownload};
    request.DownloadFailed -= {this, &LoadController::HandleDownloadFailed};
    // While progress is monitored, a finished request stays listed with its last progress, so the
    // average does not drop when it ends; `StopMonitoringProgress` delists it later.
    if (_isMonitoringProgress && !request.IsCancelled()) {
        Recount(request);
    } else {
        Delist(request);
    }
}

void LoadController::NextDownload(ILoadRequest& request) {
    // The place must be given up first, or `Refresh` would count the ended request among the
    // running ones.
    Retire(request);
    Refresh();
}

/// A failure that is not final keeps its place while it waits for the learner's retry.
void LoadController::HandleDownloadFailed(ILoadRequest& request) {
    if (request.IsCompleted()) {
        NextDownload(request);
    }
}

void LoadController::RestartDownload(ILoadRequest& request) {
    // The request is still in `_running` with its handlers attached, so it is neither watched
    // again nor checked against the limit.
    _startCoroutine(request.StartDownload());
}

void LoadController::HandleRequestProgressUpdated(ILoadRequest& request) {
    Recount(request);
    // Tracked requests at 1, 0.5 and 0 give 1.5 / 3 = 0.5. With none tracked, the last average
    // stands and nobody is told.
    if (_trackedCount > 0) {
        _progress = static_cast<float>(_trackedProgressSum / _trackedCount);
        ProgressUpdated(*this, {_progress});
    }
}

} // namespace Zemra::Zarar::Components
