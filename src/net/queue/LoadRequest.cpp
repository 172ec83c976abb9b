/*
 * Runs the transfer as a coroutine that polls once per frame. Each pass starts a transfer, follows
 * it until it ends, stalls or is cancelled, then lets an interceptor change the request before the
 * next try. A failure becomes a text with its secrets masked, which goes to the error screen,
 * whose retry comes back through RestartDownload, or to a warning. The result getters decode what
 * the last transfer holds. For a disposable request the first of them also drops the transfer, so
 * errors and headers have to be read before it.
 */
#include "net/queue/LoadRequest.h"

#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/Zip.h"
#include "kit/text/Number.h"
#include "net/errors/FatalError.h"
#include "net/http/Decoding.h"
#include "net/http/WebRequest.h"
#include "net/queue/FileLimits.h"
#include "net/queue/LoadRequestLabel.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Time.h"

namespace Zemra::Zarar::Components {
namespace {

using namespace Helpers::Extensions::StringExtensions;
using Kelvo::WebRequest;
namespace Decoding = Kelvo::Decoding;

/// Tells when a transfer has gone a whole period without progress.
class StallWatch {
public:
    // _lastFrameTime is declared before _deadline and so already has its value when the deadline
    // is computed from it.
    explicit StallWatch(float limit) : _limit(limit), _deadline(_lastFrameTime + limit) {}

    /// Call once per frame.
    bool IsStalled(float progress) {
        const float now = Kelvo::Time::GetTime();
        // A long frame is a pause of the player, not of the transfer.
        if (const float gap = now - std::exchange(_lastFrameTime, now); gap >= LongFrame) {
            _deadline += gap;
        }
        if (now < _deadline) {
            return false;
        }
        // Progress is compared only when a period ends, with its value at the end of the period
        // before, so a stall shows after one to two periods. With a limit of 10, a transfer that
        // reaches 0.3 in second 1 and stops there passes at 10 against the initial 0 and fails at
        // 20.
        _deadline = now + _limit;
        return Kelvo::Mathf::Approximately(std::exchange(_lastProgress, progress), progress);
    }

private:
    static constexpr float LongFrame = 0.1f;

    float _lastFrameTime = Kelvo::Time::GetTime();
    float _limit;
    float _deadline;
    float _lastProgress = 0;
};

struct Failure {
    std::string Title;
    std::string Message;
};

// The order of the cases matters. An HTTP error status comes first and takes its detail from the
// JSON answer, then a failed local file. The rest gets the connection message, where an empty
// error text means a timeout.
Failure DescribeFailure(const WebRequest& transfer, const std::string& url) {
    if (transfer.GetResponseCode() >= 400 && !transfer.GetError().empty()) {
        return {transfer.GetError(), Format(Localize(Helpers::LoadRequestLabel::GeneralErrorMessage), url,
                                            GetFirstJsonMemberValue(transfer.GetText()))};
    }
    if (Helpers::Extensions::StringExtensions::IsFileProtocol(url) && !transfer.GetError().empty()) {
        return {Localize(Helpers::LoadRequestLabel::LocalErrorTitle),
                Format(Localize(Helpers::LoadRequestLabel::LocalErrorMessage), WebRequest::ToLocalPath(url),
                       transfer.GetError())};
    }
    std::string detail = LoadRequest::ConnectionTimeoutErrorMessage;
    if (!transfer.GetError().empty()) {
        const std::string* statusLine = transfer.GetResponseHeaders().Find(WebRequest::StatusHeader);
        detail = transfer.GetError() + '\n' + (statusLine ? *statusLine + '\n' : "");
    }
    return {Localize(Helpers::LoadRequestLabel::ErrorTitle),
            Format(Localize(Helpers::LoadRequestLabel::ErrorMessage), url, detail)};
}

} // namespace

void LoadRequest::Init(bool isDisposable, int maxTryCount) {
    Super::Init();
    _guid = Guid::NewGuid();
    // With a limit of 0 or less no transfer would ever start, so one try is the minimum.
    _maxTryCount = std::max(1, maxTryCount);
    SetIsDisposable(isDisposable);
}

void LoadRequest::AddSecret(std::string secret) {
    if (!secret.empty()) {
        _secrets.push_back(std::move(secret));
    }
}

std::string LoadRequest::MaskSecrets(std::string text) const {
    for (const std::string& secret : _secrets) {
        text = Text::Replace(text, secret, "***");
    }
    return text;
}

std::string LoadRequest::AlterUrl(const std::string& rawUrl) const {
    return Helpers::WWWLoaderHelper::ReplaceAssetPath(rawUrl);
}

Ptr<const Kelvo::HttpHeaders> LoadRequest::GetResponseHeaders() const {
    return _transfer && !IsFileProtocol(GetUrl()) ? &_transfer->GetResponseHeaders() : nullptr;
}

bool LoadRequest::IsXml() const {
    const Ptr<const Kelvo::HttpHeaders> headers = GetResponseHeaders();
    return Contains(GetRawUrl(), ".xml") || (headers && Contains(headers->Get("Content-Type"), "application/xml"));
}

std::optional<std::string> LoadRequest::GetError() const {
    // The transfer's own error wins over a stall, and without a transfer there is nothing to
    // report.
    if (_transfer && !_transfer->GetError().empty()) {
        return _transfer->GetError();
    }
    if (_transfer && _isTimeout) {
        return ConnectionTimeoutErrorMessage;
    }
    return std::nullopt;
}

Routine LoadRequest::DownloadFromWWW() {
    ResetTryCount();
    if (_isDownloading) {
        throw Exception("Cannot start download for LoadRequest. Download already in progress");
    }
    // A cancelled request makes no transfer, and must not report itself as downloading for good.
    _isDownloading = !_isCancelled;

    while (NeedsAnotherTry()) {
        StartTransfer();
        StallWatch stallWatch(_stallLimit);
        // The transfer is tested on each pass because a progress handler, or code that runs during
        // the yield, may release it. For the same reason the body does not touch it after
        // SetProgress.
        for (bool isDone = false; !isDone && !_isCancelled && !_isTimeout && _transfer;) {
            isDone = _transfer->IsDone();
            const float progress = _transfer->GetProgress();
            SetProgress(progress);
            _isTimeout = !isDone && stallWatch.IsStalled(progress);
            co_yield NextFrame;
        }
        // An interceptor may set another URL and reset the try count here, which keeps the loop
        // going while the transfer still holds an error.
        RunInterception();
    }

    if (_isCancelled) {
        co_return;
    }
    // True only for a caught failure, which leaves the request marked as downloading until a
    // restart or a cancellation. A failure that is merely logged ends as completed, so the
    // receiver has to look at GetError.
    if (GetHttpErrorStatus()) {
        OnDownloadFailed();
    } else {
        Complete();
    }
}

// Shares the tries with the coroutine but uses neither the stall watch nor the interceptors.
// DownloadCompleted is raised whatever the outcome.
void LoadRequest::StartSynchronousDownload() {
    while (NeedsAnotherTry()) {
        StartTransfer();
        while (!_transfer->IsDone()) {
            WebRequest::WaitForActivity(TimeSpan::FromSeconds(1));
        }
    }
    GetHttpErrorStatus();
    OnDownloadComplete();
}

// With a limit of 3, tries start at the counts 0, 1 and 2. Only the transfer's error text asks for
// a repeat, so a stall without one is not tried again.
bool LoadRequest::NeedsAnotherTry() const {
    return (!_transfer || !_transfer->GetError().empty()) && _tryCount < _maxTryCount && !_isCancelled;
}

void LoadRequest::StartTransfer() {
    ++_tryCount;
    _isTimeout = false;
    if (!IsHTTP(GetUrl())) {
        SetHeaders({});
        SetPostData(std::nullopt);
    }
    // Any body makes this a POST, even one of no bytes, because the test is whether the optional
    // holds a value.
    _transfer = Make<WebRequest>(GetUrl(), GetPostData() ? "POST" : "GET");
    _transfer->Limit = FileLimits::ForAddress(GetUrl());
    _transfer->Headers = GetHeaders();
    _transfer->Body = GetPostData();
    _transfer->Send();
}

bool LoadRequest::GetHttpErrorStatus() {
    if (!HasError()) {
        return false;
    }
    const Failure failure = DescribeFailure(*_transfer, GetUrl());
    const std::string title = MaskSecrets(failure.Title);
    const std::string message = MaskSecrets(failure.Message);
    const std::string logLine = title + ". Error: " + message;
    if (!GetCatchError()) {
        DebugHelper::LogWarning(LogCategory::Platform, logLine);
        return false;
    }
    FatalError::Raise(title, message, {this, &LoadRequest::RestartDownload});
    DebugHelper::LogError(LogCategory::Platform, logLine, Exception());
    return true;
}

void LoadRequest::Complete() {
    // The state is settled before the events go out, so their handlers already find the request
    // completed.
    _isDownloading = false;
    _isCompleted = true;
    SetProgress(1);
    OnDownloadComplete();
}

void LoadRequest::RestartDownload() {
    // The flags are cleared before the event because a new download throws while _isDownloading is
    // set. Without the old transfer, NeedsAnotherTry allows a first try again.
    _isDownloading = false;
    _isCompleted = false;
    _isTimeout = false;
    _transfer = nullptr;
    OnDownloadRestarted();
}

void LoadRequest::CancelAndDispose() {
    if (_transfer) {
        _transfer->Abort();
    }
    // The base class clears the completion, restart and progress handlers but leaves those of
    // DownloadCancelled, so the event below still reaches them.
    Super::CancelAndDispose();
    ReleaseIfDisposable();
    OnDownloadCancelled();
}

std::string LoadRequest::GetResultAsText() {
    const std::string text = _transfer ? _transfer->GetText() : "";
    ReleaseIfDisposable();
    return Text::Trim(text, "\uFEFF");
}

Bytes LoadRequest::GetResultAsBytes() {
    if (!_transfer) {
        return {};
    }
    // A disposable request loses its transfer right after this, so the data is taken instead of
    // read.
    Bytes bytes = IsDisposable() ? _transfer->TakeData() : _transfer->GetData();
    ReleaseIfDisposable();
    return bytes;
}

std::string LoadRequest::GetTextResultFromZip() {
    if (!_transfer) {
        return {};
    }
    const ZipReader archive = ZipReader::FromBytes(GetResultAsBytes());
    return archive.GetEntries().empty() ? "" : archive.ReadText(archive.GetEntries().front().Name);
}

Ref<Kelvo::AssetBundle> LoadRequest::GetResultAsAsset() {
    // A decoded bundle is reused while it stays loaded. Without a transfer, the bundle is read
    // from the local path of the URL.
    if (!Decoding::IsLoaded(_bundle)) {
        _bundle = _transfer ? Decoding::ToBundle(_transfer->GetData(), MaskSecrets(GetUrl()))
                            : Decoding::ReadBundle(WebRequest::ToLocalPath(GetUrl()));
    }
    // Holds the bundle for the caller, since the release may clear the member.
    Ref<Kelvo::AssetBundle> bundle = _bundle;
    ReleaseIfDisposable();
    return bundle;
}

Ref<Kelvo::Texture2D> LoadRequest::GetResultAsTexture() {
    if (!_resultTexture && _transfer) {
        _resultTexture = Decoding::ToTexture(_transfer->GetData(), MaskSecrets(GetUrl()));
        // The texture replaces the downloaded data, so the request becomes disposable whatever
        // Init was told. The release leaves _resultTexture alone, and later calls return the same
        // texture.
        SetIsDisposable(true);
        ReleaseIfDisposable();
    }
    return _resultTexture;
}

Ref<Kelvo::AudioClip> LoadRequest::GetResultAsAudio() {
    if (!_transfer) {
        return nullptr;
    }
    return Decoding::ToAudioClip(GetResultAsBytes(), MaskSecrets(GetUrl()));
}

std::exception_ptr LoadRequest::GetErrorAsException() {
    if (!_transfer) {
        return nullptr;
    }
    // Masked before both uses, the log and the details of the exception.
    const std::string text = MaskSecrets(_transfer->GetText());
    if (!text.empty()) {
        DebugHelper::LogFormat(LogCategory::General, "WWW text [{0}]", text);
    }
    return std::make_exception_ptr(
        LoadRequestExtendedException(GetError().value_or(""), LoadRequestExtendedException::FindDetails(text)));
}

void LoadRequest::ReleaseIfDisposable() {
    if (IsDisposable()) {
        _transfer = nullptr;
        _bundle = nullptr;
    }
}

} // namespace Zemra::Zarar::Components
