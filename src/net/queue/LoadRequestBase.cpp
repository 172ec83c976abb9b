/*
 * Keeps the state that downloads share and raises events when it changes. A derived class drives
 * it by reporting progress through SetProgress and calling RunInterception between tries, while
 * cancelling sets a flag that the derived class has to watch.
 */
#include "net/queue/LoadRequestBase.h"

#include "kit/text/Text.h"
#include "net/queue/ILoadController.h"
#include "platform/math/Mathf.h"

namespace Zemra::Zarar::Components {

void LoadRequestBase::Describe(TypeBuilder<LoadRequestBase>& type) {
    type.Implements<ILoadRequest>()
        .Member("IsDownloading", &LoadRequestBase::IsDownloading)
        .Member("IsCompleted", &LoadRequestBase::IsCompleted)
        .Member("Progress", &LoadRequestBase::GetProgress);
}

void LoadRequestBase::SetParent(Ptr<ILoadController> parent) {
    _parent = parent;
}

void LoadRequestBase::SetUrl(std::string_view url) {
    _rawUrl = Text::Trim(url);
    _url = AlterUrl(_rawUrl);
}

void LoadRequestBase::SetIsTracked(bool value) {
    // Setting the same value again raises no event.
    if (std::exchange(_isTracked, value) != value) {
        IsTrackedChanged(*this);
    }
}

void LoadRequestBase::AddInterceptor(Interfaces::ILoadRequestInterceptor& interceptor) {
    _inactiveInterceptors.emplace_back(interceptor);
}

void LoadRequestBase::RemoveInterceptor(Interfaces::ILoadRequestInterceptor& interceptor) {
    std::erase(_inactiveInterceptors, &interceptor);
    std::erase(_activeInterceptors, &interceptor);
}

void LoadRequestBase::CancelAndDispose() {
    _isDownloading = false;
    _isCompleted = false;
    _isCancelled = true;
    // The handlers of DownloadCancelled and DownloadFailed stay, so a derived class can still
    // announce the cancellation after this call.
    DownloadCompleted.Clear();
    DownloadRestarted.Clear();
    ProgressUpdated.Clear();
}

std::exception_ptr LoadRequestBase::GetErrorAsException() {
    return std::make_exception_ptr(LoadRequestExtendedException(GetError().value_or(""), std::nullopt));
}

void LoadRequestBase::ReleaseReferences() {
    _parameter = {};
    _inactiveInterceptors.clear();
    _activeInterceptors.clear();
}

void LoadRequestBase::SetProgress(float progress) {
    // The comparison is with the last value that was reported, so steps too small to count add up
    // until they do.
    if (!Kelvo::Mathf::Approximately(progress, _progress)) {
        _progress = progress;
        OnProgressUpdate();
    }
}

void LoadRequestBase::RunInterception() {
    if (!_inactiveInterceptors.empty()) {
        // Interceptors added since the last run displace the active ones. When the first one
        // removes itself, the next is asked at the following run.
        _activeInterceptors = std::exchange(_inactiveInterceptors, {});
    }
    if (HasInterception()) {
        _activeInterceptors.front()->Intercept(*this);
    }
}

} // namespace Zemra::Zarar::Components
