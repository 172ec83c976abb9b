#pragma once

#include "foundation/files/CachedImageHelper.h"
#include "kit/Kit.h"
#include "net/http/HttpHeaders.h"

namespace Kelvo {
class AssetBundle;
class AudioClip;
class Texture2D;
} // namespace Kelvo

namespace Zemra::Zarar::Components {

/// The failure of a download, with what the server had to say about it.
class LoadRequestExtendedException : public Exception {
public:
    LoadRequestExtendedException() = default;
    LoadRequestExtendedException(std::string message, std::optional<std::string> details,
                                 std::exception_ptr inner = nullptr)
        : Exception(std::move(message), std::move(inner)), Details(std::move(details)) {}

    /// The member "detail" of a reply that is a JSON object.
    static std::optional<std::string> FindDetails(std::string_view replyText);

    std::optional<std::string> Details;
};

} // namespace Zemra::Zarar::Components

namespace Zemra::Zarar::Interfaces {

class ILoadController;
class ILoadRequest;
class ILoadRequestInterceptor;

using LoadRequestEventHandler = Delegate<void(ILoadRequest&)>;
using LoadRequestInterception = Delegate<void(ILoadRequest&, ILoadRequestInterceptor&)>;

/// A hook that a download asks when a transfer has ended, before it decides to try again, complete or fail.
class ILoadRequestInterceptor {
public:
    virtual ~ILoadRequestInterceptor() = default;

    virtual void Intercept(ILoadRequest& loadRequest) = 0;

    Event<ILoadRequest&, ILoadRequestInterceptor&> Intercepted;
};

/// One download, as the rest of the program sees it. The queue holds it only until it ends: keep a `Ref` to
/// read it later. A request that is handed out again may be complete already, and then raises nothing more.
class ILoadRequest : public Helpers::CachedImageHelper::IDownload {
public:
    virtual Ptr<ILoadController> GetParent() const = 0;
    virtual void SetParent(Ptr<ILoadController> parent) = 0;
    /// Changes reach the transfers that start later.
    virtual Kelvo::HttpHeaders& GetHeaders() = 0;
    void SetHeaders(Kelvo::HttpHeaders headers) { GetHeaders() = std::move(headers); }
    /// Null without a response, and for a local file.
    virtual Ptr<const Kelvo::HttpHeaders> GetResponseHeaders() const = 0;
    /// A request with a body is a POST.
    virtual const std::optional<Bytes>& GetPostData() const = 0;
    virtual void SetPostData(std::optional<Bytes> postData) = 0;
    virtual const std::string& GetUrl() const = 0;
    virtual void SetUrl(std::string_view url) = 0;
    /// The URL as it was set, before any rewriting.
    virtual const std::string& GetRawUrl() const = 0;
    /// The caller's tag.
    virtual Value GetParameter() const = 0;
    virtual void SetParameter(Value parameter) = 0;

    /// Also true while a caught failure waits for the learner's retry.
    virtual bool IsDownloading() const = 0;
    virtual bool IsCompleted() const = 0;
    virtual bool IsCancelled() const = 0;
    /// A disposable request yields its result once.
    virtual bool IsDisposable() const = 0;
    virtual bool IsAssetUsed() const = 0;
    virtual void SetIsAssetUsed(bool value) = 0;
    /// Whether it counts towards the queue's progress.
    virtual bool IsTracked() const = 0;
    virtual void SetIsTracked(bool value) = 0;
    virtual bool IsXml() const = 0;
    /// A failure raises the fatal-error screen and `DownloadFailed`; otherwise the request completes with its error.
    virtual bool GetCatchError() const = 0;
    virtual void SetCatchError(bool value) = 0;
    virtual float GetProgress() const = 0;
    virtual int GetMaxTryCount() const = 0;
    virtual int GetSize() const = 0;
    virtual std::optional<std::string> GetError() const = 0;
    bool HasError() const final { return !GetError().value_or("").empty(); }

    virtual void AddInterceptor(ILoadRequestInterceptor& interceptor) = 0;
    virtual void RemoveInterceptor(ILoadRequestInterceptor& interceptor) = 0;
    virtual void ResetTryCount() = 0;
    /// The routine that the queue runs once per frame.
    virtual Routine StartDownload() = 0;
    virtual void CancelAndDispose() = 0;

    /// Without a response these give an empty text or null. Keep the `Ref` that the last three give.
    virtual std::string GetResultAsText() = 0;
    virtual std::string GetTextResultFromZip() = 0;
    virtual Ref<Kelvo::AssetBundle> GetResultAsAsset() = 0;
    virtual Ref<Kelvo::Texture2D> GetResultAsTexture() = 0;
    virtual Ref<Kelvo::AudioClip> GetResultAsAudio() = 0;
    /// A `LoadRequestExtendedException`, or null.
    virtual std::exception_ptr GetErrorAsException() = 0;

    /// The text without the credentials that the URL carries. Whatever is logged or shown passes through here.
    virtual std::string MaskSecrets(std::string text) const { return text; }

    Event<ILoadRequest&> ProgressUpdated;
    Event<ILoadRequest&> DownloadCompleted;
    Event<ILoadRequest&> DownloadRestarted;
    Event<ILoadRequest&> DownloadCancelled;
    Event<ILoadRequest&> DownloadFailed;
    Event<ILoadRequest&> IsTrackedChanged;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar {
using Interfaces::ILoadController;
using Interfaces::ILoadRequest;
} // namespace Zemra::Zarar
