/*
 * Holds the request's description and state behind the ILoadRequest interface, and leaves the
 * transfer itself to a derived class. That class sets the protected flags and calls the On...
 * methods, which raise the events that the interface's users listen to. SetUrl passes the address
 * through AlterUrl, so a derived class can redirect it without touching the rest.
 */
#pragma once

#include "foundation/text/StringFormatter.h"
#include "net/queue/ILoadRequest.h"

namespace Zemra::Zarar::Components {

/// What downloads share, however they transfer: the description of the request, its state and its interceptors.
class LoadRequestBase : public Object, public ILoadRequest {
    OBJECT(LoadRequestBase, Object)

public:
    // Counts all tries and not the repeats alone, so 3 means one transfer and at most two more.
    static constexpr int DefaultRetryCount = 3;

    Ptr<ILoadController> GetParent() const override { return _parent; }
    void SetParent(Ptr<ILoadController> parent) override;
    Kelvo::HttpHeaders& GetHeaders() override { return _headers; }
    Ptr<const Kelvo::HttpHeaders> GetResponseHeaders() const override { return nullptr; }
    const std::optional<Bytes>& GetPostData() const override { return _postData; }
    void SetPostData(std::optional<Bytes> postData) override { _postData = std::move(postData); }
    const std::string& GetUrl() const override { return _url; }
    void SetUrl(std::string_view url) override;
    const std::string& GetRawUrl() const override { return _rawUrl; }
    Helpers::StringFormatter GetUrlFormatter() const { return Helpers::StringFormatter(_url); }
    Value GetParameter() const override { return _parameter; }
    void SetParameter(Value parameter) override { _parameter = std::move(parameter); }

    bool IsDownloading() const override { return _isDownloading; }
    bool IsCompleted() const override { return _isCompleted; }
    bool IsCancelled() const override { return _isCancelled; }
    bool IsDisposable() const override { return _isDisposable; }
    void SetIsDisposable(bool value) override { _isDisposable = value; }
    bool IsAssetUsed() const override { return _isAssetUsed; }
    void SetIsAssetUsed(bool value) override { _isAssetUsed = value; }
    bool IsTracked() const override { return _isTracked; }
    void SetIsTracked(bool value) override;
    bool GetCatchError() const override { return _catchError; }
    void SetCatchError(bool value) override { _catchError = value; }
    float GetProgress() const override { return _progress; }
    int GetMaxTryCount() const override { return _maxTryCount; }
    int GetSize() const override { return 1; }
    std::optional<std::string> GetError() const override { return std::nullopt; }
    bool HasInterception() const { return !_activeInterceptors.empty(); }

    void AddInterceptor(Interfaces::ILoadRequestInterceptor& interceptor) override;
    void RemoveInterceptor(Interfaces::ILoadRequestInterceptor& interceptor) override;
    void CancelAndDispose() override;
    std::exception_ptr GetErrorAsException() override;

    void ReleaseReferences() override;

protected:
    /// The URL to request for the one that was set.
    virtual std::string AlterUrl(const std::string& rawUrl) const { return rawUrl; }

    void SetProgress(float progress);
    void OnProgressUpdate() { ProgressUpdated(*this); }
    void OnDownloadComplete() { DownloadCompleted(*this); }
    void OnDownloadRestarted() { DownloadRestarted(*this); }
    void OnDownloadCancelled() { DownloadCancelled(*this); }
    void OnDownloadFailed() { DownloadFailed(*this); }
    /// Asks the first interceptor alone.
    void RunInterception();

    // A derived class sets and clears this; the base class only clears it on cancellation.
    bool _isDownloading = false;
    // Also set after a failure that was not caught, so it does not mean success by itself.
    bool _isCompleted = false;
    // Nothing in this class sets it back, so a cancelled request stays cancelled.
    bool _isCancelled = false;
    int _maxTryCount = DefaultRetryCount;

private:
    // Weak, because the queue holds its requests strongly and a strong reference back would keep
    // both alive.
    Weak<ILoadController> _parent;
    std::string _rawUrl;
    // Derived from _rawUrl by AlterUrl; the two change together in SetUrl.
    std::string _url;
    Kelvo::HttpHeaders _headers;
    // No value means that there is no body, which differs from a body of no bytes.
    std::optional<Bytes> _postData;
    Value _parameter;
    // New interceptors wait here until RunInterception makes them active, so HasInterception does
    // not count them yet.
    std::vector<Ref<Interfaces::ILoadRequestInterceptor>> _inactiveInterceptors;
    std::vector<Ref<Interfaces::ILoadRequestInterceptor>> _activeInterceptors;
    float _progress = 0;
    bool _isDisposable = false;
    bool _isAssetUsed = false;
    bool _isTracked = true;
    // When false, LoadRequest logs a failure as a warning and completes instead of raising the
    // error screen.
    bool _catchError = true;
};

} // namespace Zemra::Zarar::Components
