#pragma once

#include "audio/voiceovers/VoiceInterfaces.h"
#include "audio/voiceovers/VoicedPhrase.h"

#include <deque>
#include <unordered_map>

namespace Zemra::Zarar::Interfaces {
class ISetup;
class ILoadController;
class ILoaderHelper;
} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core::VoiceOvers {

/// The queue of phrases, their batches of one voice, the request to the speech service and its retries.
/// At most two failed replies in a row are retried; after that a failing batch is given up, until a good reply.
class VoiceDownloaderBase : public Object, public Interfaces::IVoiceDownloader {
    PLAIN_OBJECT(VoiceDownloaderBase, Object)

public:
    using ILoadRequest = Zarar::Interfaces::ILoadRequest;

    static constexpr int MaxGetUrlThreads = 1;
    static constexpr int MaxDownloadThreads = 5;

    void Init(Ptr<Zarar::Interfaces::ISetup> setup);

    void EnsurePhrasesCached(const std::vector<Ref<VoicedPhrase>>& phrases) override;

    virtual bool IsOffline() = 0;
    virtual void VoiceUrlDownloadCompleted(ILoadRequest& loadRequest) = 0;
    virtual void SendRequest() = 0;
    virtual void Predownload(const std::vector<Ref<VoicedPhrase>>& phrases) = 0;
    virtual bool IsContinueDownloading() const = 0;
    virtual bool ShouldCache(Ptr<VoicedPhrase> phrase) { return phrase != nullptr; }
    virtual void DownloadUrls();
    virtual void FinishedGettingUrl(VoicedPhrase& phrase, const std::string& url) = 0;

    /// The location of the speech service; none when the settings give none.
    std::optional<std::string> GetServerUrl() const;
    /// The POST of a batch, all of one voice.
    Ref<ILoadRequest> CreateLoadRequest(const std::vector<Ref<VoicedPhrase>>& phrases) const;
    /// The body of that POST.
    std::string CreateRequestBody(const std::vector<Ref<VoicedPhrase>>& phrases) const;
    void GetUrlsResponses(ILoadRequest& loadRequest, Interfaces::IRequestProcessor& requestProcessor);
    /// True when the reply says that it has no content.
    bool CheckForEmptyFile(ILoadRequest& loadRequest, const VoicedPhrase& phrase) const;
    /// Puts a failed batch back at the front of the queue.
    void RetryPhrasesDownload(const std::vector<Ref<VoicedPhrase>>& phrases);
    /// The phrases that a request carries: one, or a batch.
    static std::vector<Ref<VoicedPhrase>> GetPhrases(const ILoadRequest& loadRequest);

    /// The queue of phrases not yet sent, taken from the front and put back there after a failed reply.
    std::deque<Ref<VoicedPhrase>> PhrasesToCache;
    /// The phrases sent and not yet given an address, by what makes them one clip.
    std::unordered_map<std::string, std::vector<Ref<VoicedPhrase>>> CachingInProgressPhrases;
    std::deque<std::string> UrlsToDownload;
    OrderedMap<std::string, std::string> UrlsToDownloadDictionary;
    Weak<Zarar::Interfaces::ISetup> Setup;
    int PhrasesPerBatch = 3;
    int FilesToCache = 0;
    int DownloadsInProgress = 0;
    int DefaultMaxDownloadThreads = 1;
    Ref<ILoadRequest> Request;

protected:
    void AddInProgress(const std::vector<Ref<VoicedPhrase>>& phrases);
    void RemoveInProgress(const std::vector<Ref<VoicedPhrase>>& phrases);
    bool IsInProgress(const VoicedPhrase& phrase) const;
    /// Forgets every phrase in progress, so that each is asked for again when next queued.
    void ForgetInProgress();
    /// Drops duplicates and phrases that need no download, and queues the rest.
    void Enqueue(const std::vector<Ref<VoicedPhrase>>& phrases);
    /// Takes the first queued phrases of the first phrase's voice, at most `count` of them.
    std::vector<Ref<VoicedPhrase>> TakeBatch(size_t count);

    int _retryCount = 0;
};

/// Sends the batches, keeps the address of each phrase's audio, and downloads that audio, one file at a time
/// until the first has arrived and then five. Offline, the audio is a file named by the phrase's id.
class VoiceDownloader : public VoiceDownloaderBase {
    PLAIN_OBJECT(VoiceDownloader, VoiceDownloaderBase)

public:
    /// The voice audio manager may be absent, when someone else takes the audio.
    void Init(Ptr<Zarar::Interfaces::ISetup> setup, Ptr<Interfaces::IVoiceAudioManager> voiceAudioManager,
              Interfaces::IRequestProcessor& requestProcessor, Zarar::Interfaces::ILoadController& loadController,
              Ptr<Zarar::Interfaces::ILoaderHelper> loaderHelper = nullptr);

    /// Fetches ".ogg" files as ".mp3".
    static std::string ProcessUrl(std::string urlString);

    bool IsInitialized() const { return _isInitialized; }
    bool IsOffline() override;
    void VoiceUrlDownloadCompleted(ILoadRequest& loadRequest) override;
    void SendRequest() override;
    void Predownload(const std::vector<Ref<VoicedPhrase>>& phrases) override;
    bool IsContinueDownloading() const override;
    bool ShouldCache(Ptr<VoicedPhrase> phrase) override;
    void FinishedGettingUrl(VoicedPhrase& phrase, const std::string& url) override;
    virtual void DownloadAudioFromUrl(const std::string& url);
    virtual void AudioDownloadCompleted(ILoadRequest& loadRequest);

    /// The offline audio of a phrase; null, logged, when its id is absent or leads out of the voice folder.
    Ref<ILoadRequest> CreateLocalFileLoadRequest(const VoicedPhrase& phrase);
    void PredownloadFromQueueIfNotEmpty();
    /// The phrase that this download of an address serves, as the download carries it: the service may give one
    /// address to several phrases, and each of its downloads serves the next of them. None for an address that no
    /// phrase waits for.
    Ptr<VoicedPhrase> FindPhraseForDownload(const ILoadRequest& loadRequest) const;

public:
    using VoiceDownloaderBase::Enqueue;
    /// Adds a request to the queue, with completion going to `onCompleted`.
    void Enqueue(ILoadRequest& request, void (VoiceDownloader::*onCompleted)(ILoadRequest&));
    /// Adds a request to the queue, with completion going to `onCompleted`, as one of this downloader's own.
    void Enqueue(ILoadRequest& request, const Delegate<void(ILoadRequest&)>& onCompleted);
    /// The first handler of a service reply or a file load.
    void OnVoiceUrlDownloadCompleted(ILoadRequest& loadRequest);

protected:
    /// Cancels every request of this downloader that has not completed, and frees the slots that they held: what
    /// they would have brought was asked for before, and nothing of it arrives any more.
    void CancelRequestsInFlight();
    /// A download of audio that carries the address as the service gave it.
    Ref<ILoadRequest> MakeAudioRequest(const std::string& url, bool isDisposable);
    void HandOver(ILoadRequest& loadRequest, Ptr<VoicedPhrase> phrase);
    /// Forgets the phrase's address, so that it could be asked for again.
    void ForgetAddress(const VoicedPhrase& phrase);

    Weak<Zarar::Interfaces::ILoadController> _loadController;
    /// By text and external voice: the phrase and the address of its audio.
    std::unordered_map<std::string, std::pair<Ref<VoicedPhrase>, std::string>> _textToUrlDictionary;
    /// By address: the phrases that wait for a download of it, in the order the service gave it to them.
    std::unordered_map<std::string, std::deque<Ref<VoicedPhrase>>> _urlToPhrase;
    Weak<Interfaces::IVoiceAudioManager> _voiceAudioManager;
    Ptr<Zarar::Interfaces::ILoaderHelper> _loaderHelper;
    Ref<Interfaces::IRequestProcessor> _requestProcessor;
    bool _isInitialized = false;
    int _urlRequestsInProgress = 0;
    std::optional<bool> _isOffline;

private:
    void OnRequestEnded(ILoadRequest& loadRequest);

    /// Every request in the queue whose completion this downloader waits for, in the order they were added.
    std::vector<Ref<ILoadRequest>> _requestsInFlight;
};

/// Keeps each downloaded phrase on disk, named by a digest of its id, text, voice and language, and in later runs
/// loads it from there without asking the service.
class CachedVoiceDownloader : public VoiceDownloader {
    PLAIN_OBJECT(CachedVoiceDownloader, VoiceDownloader)

public:
    void Init(Ptr<Zarar::Interfaces::ISetup> setup, Ptr<Interfaces::IVoiceAudioManager> voiceAudioManager,
              Interfaces::IRequestProcessor& requestProcessor, Zarar::Interfaces::ILoadController& loadController,
              std::string baseCachePath, Ptr<Zarar::Interfaces::ILoaderHelper> loaderHelper = nullptr);

    void EnsurePhrasesCached(const std::vector<Ref<VoicedPhrase>>& phrases) override;
    void DownloadUrls() override;
    void VoiceUrlDownloadCompleted(ILoadRequest& loadRequest) override;
    void DownloadAudioFromUrl(const std::string& url) override;
    void AudioDownloadCompleted(ILoadRequest& loadRequest) override;

    bool IsCachedInLocal(const VoicedPhrase& phrase) const;
    void PredownloadInCached(const std::vector<Ref<VoicedPhrase>>& phrases);
    Ref<ILoadRequest> CreateCachedFileLoadRequest(const VoicedPhrase& phrase);
    /// Where the phrase's file lies.
    std::string GetCacheLocation(const VoicedPhrase& phrase) const;

private:
    void OnCachedFileLoaded(ILoadRequest& loadRequest);

    std::string _baseCachePath;
    OrderedSet<std::string> _cachedVoice;
};

/// Reads the "urls" of a reply.
class RequestProcessor : public Object, public Interfaces::IRequestProcessor {
    PLAIN_OBJECT(RequestProcessor, Object)

public:
    std::vector<std::string> GetUrls(Zarar::Interfaces::ILoadRequest& loadRequest) override;
};

namespace VoiceOverExtensions {
/// The name of a phrase's file in the cache: a digest of its id, text, voice and the language, and ".mp3".
std::string GetHashedFilename(const VoicedPhrase& phrase, const Zarar::Interfaces::ISetup& setup);
} // namespace VoiceOverExtensions

} // namespace Zemra::Zarar::Core::VoiceOvers
