#pragma once

#include "kit/Guid.h"
#include "net/queue/LoadRequestBase.h"

namespace Kelvo {
class WebRequest;
}

namespace Zemra::Zarar::Components {

/// The download of one URL. It repeats a failed transfer up to its try limit, gives up on one that stalls,
/// and reports a failure on the fatal-error screen or as a warning.
class LoadRequest : public LoadRequestBase {
    PLAIN_OBJECT(LoadRequest, LoadRequestBase)

public:
    static constexpr const char* ConnectionTimeoutErrorMessage = "Connection Timeout";
    /// The seconds without progress after which a transfer counts as stalled.
    static constexpr float TimeoutDuration = 3600;

    void Init(bool isDisposable, int maxTryCount = DefaultRetryCount);

    const Guid& GetGuid() const { return _guid; }
    /// The seconds without progress after which a transfer of this request counts as stalled; `TimeoutDuration` unless
    /// its caller waits with someone in front of the screen.
    void SetStallLimit(float seconds) { _stallLimit = seconds; }
    /// Names a credential in the URL, which no message may show.
    void AddSecret(std::string secret);
    /// The retry of a caught failure: the queue starts the request again.
    void RestartDownload();
    /// Blocks until the download has ended.
    void StartSynchronousDownload();

    Ptr<const Kelvo::HttpHeaders> GetResponseHeaders() const override;
    bool IsXml() const override;
    std::optional<std::string> GetError() const override;
    void ResetTryCount() override { _tryCount = 0; }
    Routine StartDownload() override { return DownloadFromWWW(); }
    void CancelAndDispose() override;
    std::string GetResultAsText() override;
    Bytes GetResultAsBytes() override;
    std::string GetTextResultFromZip() override;
    Ref<Kelvo::AssetBundle> GetResultAsAsset() override;
    Ref<Kelvo::Texture2D> GetResultAsTexture() override;
    Ref<Kelvo::AudioClip> GetResultAsAudio() override;
    std::exception_ptr GetErrorAsException() override;
    std::string MaskSecrets(std::string text) const override;

protected:
    std::string AlterUrl(const std::string& rawUrl) const override;

private:
    Routine DownloadFromWWW();
    bool NeedsAnotherTry() const;
    void StartTransfer();
    /// Reports a failure, if there was one, and tells whether it was caught.
    bool GetHttpErrorStatus();
    void Complete();
    void ReleaseIfDisposable();

    Guid _guid;
    Ref<Kelvo::WebRequest> _transfer;
    Ref<Kelvo::AssetBundle> _bundle;
    Ref<Kelvo::Texture2D> _resultTexture;
    std::vector<std::string> _secrets;
    int _tryCount = 0;
    float _stallLimit = TimeoutDuration;
    bool _isTimeout = false;
};

} // namespace Zemra::Zarar::Components
