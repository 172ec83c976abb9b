/*
 * Brings phrases to the audio manager as clips, by way of a queue, a request for addresses and a
 * download for each address. The base class keeps the queue, the phrases in progress and the retry
 * count; the downloader on top of it sends requests within two limits, and the last one adds a
 * folder of files kept between runs. Control runs from completion to completion: each handler
 * frees its slot, passes on what arrived and starts the next work. When the server address is not
 * a web address, the first step loads the audio file itself and the second is left out. A phrase
 * that is in progress or has a known address is not queued again. Init must run first, as nothing
 * is sent before it has found a server address.
 */
#include "audio/voiceovers/VoiceDownloader.h"

#include "foundation/files/FileIoHelper.h"
#include "foundation/files/ILoaderHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/ValueExtensions.h"
#include "foundation/text/StringExtensions.h"
#include "foundation/text/VoiceOverExtensions.h"
#include "kit/json/Json.h"
#include "kit/json/JsonText.h"
#include "kit/text/Text.h"
#include "net/queue/ILoadController.h"
#include "net/queue/LoadRequest.h"
#include "platform/audio/AudioClip.h"
#include "settings/ISetup.h"
#include "settings/apis/Interfaces.h"
#include "settings/server/IServer.h"

#include <filesystem>
#include <unordered_set>

namespace Zemra::Zarar::Core::VoiceOvers {

using Helpers::Logging::LogCategory;
using Helpers::Logging::DebugHelper::Log;
using Helpers::Logging::DebugHelper::LogError;
using Helpers::Logging::DebugHelper::LogWarning;
using Zarar::Interfaces::ILoadRequest;

namespace {

/// What makes two phrases the same clip, as a key that does not change with the phrase.
std::string ClipKey(const VoicedPhrase& phrase) {
    // The separator keeps the two parts apart: text "ab" with voice "c" and text "a" with voice
    // "bc" would otherwise give the same key. The id is not part of it, so phrases that differ
    // only in id count as one clip.
    return phrase.Phrase + "\x1f" + phrase.GetVoiceExternalId();
}

std::string AudioFileType() {
    return Helpers::Extensions::KelvoExtensions::GetAudioFileType();
}

bool IsFileUrl(std::string_view url) {
    return url.starts_with("file://") || url.starts_with("jar:file://");
}

/// The address of an audio download as the service gave it.
std::string AddressOf(const ILoadRequest& loadRequest) {
    // The request's own address may have been completed or given another ending by now, so the
    // parameter that MakeAudioRequest stored comes first.
    const Value parameter = loadRequest.GetParameter();
    return parameter.Is<std::string>() ? parameter.As<std::string>() : loadRequest.GetRawUrl();
}

Ref<ILoadRequest> MakeLoadRequest(bool isDisposable) {
    return Make<Components::LoadRequest>(isDisposable, 3);
}

} // namespace

// The queue and its batches

void VoiceDownloaderBase::Init(Ptr<Zarar::Interfaces::ISetup> setup) {
    Super::Init();
    Setup = setup;
}

void VoiceDownloaderBase::EnsurePhrasesCached(const std::vector<Ref<VoicedPhrase>>& phrases) {
    Enqueue(phrases);
    // Offline, Predownload loads just the first phrase of a batch, so a larger batch would lose
    // the others.
    if (IsOffline()) {
        PhrasesPerBatch = 1;
    }
    DownloadUrls();
}

void VoiceDownloaderBase::Enqueue(const std::vector<Ref<VoicedPhrase>>& phrases) {
    // This set catches repeats within one call. Phrases that were asked for earlier are turned
    // away by ShouldCache.
    std::unordered_set<Ptr<const VoicedPhrase>, VoicedPhraseComparer, VoicedPhraseComparer> seen;
    for (const auto& phrase : phrases) {
        if (ShouldCache(phrase) && seen.insert(phrase).second) {
            PhrasesToCache.push_back(phrase);
        }
    }
    // This is the length of the whole queue, including what waited there before this call.
    FilesToCache = static_cast<int>(PhrasesToCache.size());
}

// Takes up to count phrases that share the voice of the first one. From A1 B1 A2 A3 with a count
// of 2, the batch is A1 A2, B1 is passed over, and the queue becomes B1 A3.
std::vector<Ref<VoicedPhrase>> VoiceDownloaderBase::TakeBatch(size_t count) {
    std::vector<Ref<VoicedPhrase>> batch;
    if (PhrasesToCache.empty()) {
        return batch;
    }
    // Only the stretch up to the batch's last phrase changes: the phrases of other voices in it keep their order
    // at the front, and the queue behind it is left as it stands.
    const std::string voice = PhrasesToCache.front()->GetVoiceExternalId();
    std::vector<Ref<VoicedPhrase>> passed;
    auto end = PhrasesToCache.begin();
    for (; end != PhrasesToCache.end() && batch.size() < count; ++end) {
        ((*end)->GetVoiceExternalId() == voice ? batch : passed).push_back(std::move(*end));
    }
    // Everything before end has been moved from, so these empty places must go before the passed
    // phrases return to the front. The erase also makes end unusable, which is why begin is asked
    // for again.
    PhrasesToCache.erase(PhrasesToCache.begin(), end);
    PhrasesToCache.insert(PhrasesToCache.begin(), std::make_move_iterator(passed.begin()),
                          std::make_move_iterator(passed.end()));
    return batch;
}

// Fills the free request slots and stops when they are taken or the queue is empty. At least one
// phrase is taken in each round, even if PhrasesPerBatch is 0 or less; an empty batch would leave
// the queue as it is and the loop without an end.
void VoiceDownloaderBase::DownloadUrls() {
    while (IsContinueDownloading()) {
        Predownload(TakeBatch(static_cast<size_t>(std::max(PhrasesPerBatch, 1))));
    }
}

void VoiceDownloaderBase::AddInProgress(const std::vector<Ref<VoicedPhrase>>& phrases) {
    for (const auto& phrase : phrases) {
        // A batch sent again after a failed reply is still in progress once, so that giving it up lets it go.
        auto& sent = CachingInProgressPhrases[ClipKey(*phrase)];
        if (std::ranges::find(sent, phrase) == sent.end()) {
            sent.push_back(phrase);
        }
    }
}

// Takes out one entry for each phrase given. If two equal phrases were sent, the first removal
// leaves the clip in progress and the second one clears its key.
void VoiceDownloaderBase::RemoveInProgress(const std::vector<Ref<VoicedPhrase>>& phrases) {
    for (const auto& phrase : phrases) {
        const auto found = CachingInProgressPhrases.find(ClipKey(*phrase));
        // The entry may have been forgotten while the request was still on its way, so a missing
        // key is no error.
        if (found == CachingInProgressPhrases.end()) {
            continue;
        }
        // Equal phrases are one clip: the earliest sent leaves first.
        found->second.erase(found->second.begin());
        if (found->second.empty()) {
            CachingInProgressPhrases.erase(found);
        }
    }
}

bool VoiceDownloaderBase::IsInProgress(const VoicedPhrase& phrase) const {
    return CachingInProgressPhrases.contains(ClipKey(phrase));
}

void VoiceDownloaderBase::ForgetInProgress() {
    CachingInProgressPhrases.clear();
}

// The service request

std::optional<std::string> VoiceDownloaderBase::GetServerUrl() const {
    // No setup, no server and an empty address all give the same empty result, so callers have one
    // case of "no service" to handle.
    const Ptr<Zarar::Interfaces::ISetup> setup = Setup.Get();
    if (!setup || !setup->GetServer()) {
        return std::nullopt;
    }
    std::optional<std::string> url = setup->GetServer()->GetTts().GetTtsServerUrl();
    if (url && url->empty()) {
        return std::nullopt;
    }
    return url;
}

std::string VoiceDownloaderBase::CreateRequestBody(const std::vector<Ref<VoicedPhrase>>& phrases) const {
    // The texts are escaped, so that a backslash or a control character in one cannot break the request.
    std::vector<std::string> texts;
    texts.reserve(phrases.size());
    for (const auto& phrase : phrases) {
        texts.push_back(JsonText::Quote(phrase->Phrase));
    }
    // A request carries a single voice, taken from its first phrase. This holds for the whole list
    // because TakeBatch puts only phrases of one voice together.
    const std::string voice = phrases.empty() ? "" : phrases.front()->GetVoiceExternalId();
    const std::string language = Setup ? Setup->GetLanguage() : "";
    return "{\"text\": [" + Text::Join(", ", texts) + "], \"voice\": " + JsonText::Quote(voice) +
           ", \"language\": " + JsonText::Quote(language) +
           ", \"codec\": " + JsonText::Quote(Text::ToUpper(AudioFileType())) + "}";
}

Ref<ILoadRequest> VoiceDownloaderBase::CreateLoadRequest(const std::vector<Ref<VoicedPhrase>>& phrases) const {
    const Ref<ILoadRequest> request = MakeLoadRequest(true);
    request->SetUrl(GetServerUrl().value_or(""));
    Kelvo::HttpHeaders headers;
    if (Setup && Setup->GetServer()) {
        headers = Setup->GetServer()->AddCustomHeaders(Model::Enums::Api::Tts);
    }
    // The server's own headers are fetched first and these two are set on top of them, since the
    // body is JSON and the reply is read as JSON.
    headers.Set("Content-Type", "application/json");
    headers.Set("Accept", "application/json");
    request->SetHeaders(std::move(headers));
    const std::string body = CreateRequestBody(phrases);
    request->SetPostData(Bytes(body.begin(), body.end()));
    request->SetCatchError(false);
    return request;
}

// A load of one file carries a single phrase and a service request carries a list, even for a
// batch of one. Any other parameter, such as the address text of an audio download, gives an empty
// list.
std::vector<Ref<VoicedPhrase>> VoiceDownloaderBase::GetPhrases(const ILoadRequest& loadRequest) {
    const Value parameter = loadRequest.GetParameter();
    if (const auto single = parameter.TryAs<Ref<VoicedPhrase>>()) {
        return {*single};
    }
    if (const auto list = parameter.TryAs<std::vector<Ref<VoicedPhrase>>>()) {
        return *list;
    }
    return {};
}

// Reads the reply to a batch and matches addresses to phrases by position. A failed batch goes
// back to the front of the queue but is not sent from here; the caller does that by calling
// DownloadUrls afterwards.
void VoiceDownloaderBase::GetUrlsResponses(ILoadRequest& loadRequest, Interfaces::IRequestProcessor& requestProcessor) {
    const std::vector<Ref<VoicedPhrase>> batch = GetPhrases(loadRequest);
    // Answers whether the batch may be tried again. Failures met at counts 0, 1 and 2 allow a
    // retry, each raising the count; the next one meets 3, and the batch leaves the phrases in
    // progress so that it can be asked for anew later. The count is shared by all batches.
    const auto failed = [&] {
        if (_retryCount > 2) {
            RemoveInProgress(batch);
            return false;
        }
        return true;
    };
    if (loadRequest.HasError()) {
        if (failed()) {
            LogWarning(LogCategory::General,
                       "Failed to retrieve phrase.\nUrl: " + loadRequest.MaskSecrets(loadRequest.GetUrl()) +
                           "\nError returned from web request with message: " + loadRequest.GetError().value_or("") +
                           ".");
            RetryPhrasesDownload(batch);
        }
        return;
    }
    // Declared outside the try block so that the handler below can name the phrase at which the
    // work stopped.
    size_t index = 0;
    try {
        std::vector<std::string> urls = requestProcessor.GetUrls(loadRequest);
        if (urls.size() < batch.size()) {
            LogError(LogCategory::General, Format("Received {0} urls for {1} phrases.", urls.size(), batch.size()));
        } else if (urls.size() > batch.size()) {
            LogError(LogCategory::General, Format("Received {0} urls for {1} phrases.", urls.size(), batch.size()));
            // Surplus addresses are cut off, because the loop below uses one index for both lists
            // and must not run past the batch.
            urls.resize(batch.size());
        }
        for (; index < urls.size(); ++index) {
            FinishedGettingUrl(*batch[index], urls[index]);
        }
    } catch (const ArgumentException& failure) {
        const std::string id = index < batch.size() ? batch[index]->Id.value_or("") : "";
        LogError(LogCategory::General, std::string(failure.what()) + " Error on phrase with key '" + id +
                                           "', check xml file for duplicate id.");
        // This failure is passed on to the caller without a retry, and _retryCount keeps its
        // value.
        throw;
    } catch (...) {
        LogError(LogCategory::General, "Error while getting voice-over url: ", std::current_exception());
        // An unreadable reply counts as a failed one, or a service that keeps sending them is asked for ever.
        if (failed()) {
            RetryPhrasesDownload(batch);
        }
        return;
    }
    // Reached only when the whole reply has been worked through, so one good reply gives later
    // batches their full number of tries again.
    _retryCount = 0;
}

// Only a length that can be read and is not above zero makes a file empty. "0" gives true and
// "1024" gives false; a missing header or a text like "abc" proves nothing and gives false.
bool VoiceDownloaderBase::CheckForEmptyFile(ILoadRequest& loadRequest, const VoicedPhrase& phrase) const {
    const Ptr<const Kelvo::HttpHeaders> headers = loadRequest.GetResponseHeaders();
    if (!headers) {
        return false;
    }
    const std::string* length = headers->Find("Content-Length");
    if (!length) {
        return false;
    }
    long long value = 0;
    try {
        // The conversion throws both for text that is no number and for a number too large for the
        // type; either way the length counts as unknown.
        value = std::stoll(*length);
    } catch (const std::exception&) {
        return false;
    }
    if (value > 0) {
        return false;
    }
    Log(LogCategory::Platform, Format("Phrase: \"{0}\" with url {1} is an empty file (content length = 0).",
                                      phrase.Phrase, loadRequest.MaskSecrets(loadRequest.GetUrl())));
    return true;
}

void VoiceDownloaderBase::RetryPhrasesDownload(const std::vector<Ref<VoicedPhrase>>& phrases) {
    for (const auto& phrase : phrases) {
        LogError(LogCategory::General, "Phrase with error: " + phrase->Phrase);
    }
    ++_retryCount;
    // The phrases go straight to the front and not through Enqueue, since ShouldCache would turn
    // them away: they are still listed as in progress from the first sending. That listing also
    // keeps another caller from queueing them a second time.
    PhrasesToCache.insert(PhrasesToCache.begin(), phrases.begin(), phrases.end());
    LogError(LogCategory::General, "Adding phrases to the queue again.");
}

// Sending, addresses and audio downloads

void VoiceDownloader::Init(Ptr<Zarar::Interfaces::ISetup> setup, Ptr<Interfaces::IVoiceAudioManager> voiceAudioManager,
                           Interfaces::IRequestProcessor& requestProcessor,
                           Zarar::Interfaces::ILoadController& loadController,
                           Ptr<Zarar::Interfaces::ILoaderHelper> loaderHelper) {
    Super::Init(setup);
    _voiceAudioManager = voiceAudioManager;
    _requestProcessor = requestProcessor;
    _loadController = loadController;
    _loaderHelper =
        loaderHelper ? loaderHelper : Ptr<Zarar::Interfaces::ILoaderHelper>(Helpers::WWWLoaderHelper::Default());
    // The address is read from the setup that the base Init has just stored. Without one,
    // _isInitialized stays unset, so phrases can be queued but IsContinueDownloading keeps them
    // from being sent.
    if (!GetServerUrl()) {
        Log(LogCategory::Platform, "No TTS API server specified. No voice overs will be downloaded.");
    } else {
        _isInitialized = true;
    }
}

// Only the last four characters count, in any case: "a/Hello.OGG" becomes "a/Hello.mp3", while
// "a/Hello.ogg?x=1" stays as it is.
std::string VoiceDownloader::ProcessUrl(std::string urlString) {
    if (urlString.size() >= 4 && Text::ToLower(std::string_view(urlString).substr(urlString.size() - 4)) == ".ogg") {
        urlString.replace(urlString.size() - 4, 4, ".mp3");
    }
    return urlString;
}

bool VoiceDownloader::IsOffline() {
    // Worked out at the first call and then kept, so a later change of the server address does not
    // change the mode. The scheme is compared in lower case, and an empty address counts as
    // offline.
    if (!_isOffline) {
        const std::string url = Text::ToLower(GetServerUrl().value_or(""));
        _isOffline = !(url.starts_with("http://") || url.starts_with("https://") || url.starts_with("ftp://"));
    }
    return *_isOffline;
}

// A phrase with a known address is refused even while its audio is still on the way. ForgetAddress
// opens the way again after a failed download.
bool VoiceDownloader::ShouldCache(Ptr<VoicedPhrase> phrase) {
    return phrase && !phrase->IsEmpty() && !_textToUrlDictionary.contains(ClipKey(*phrase)) && !IsInProgress(*phrase);
}

// The limit covers service requests and file loads, which share one counter. Audio downloads have
// a counter of their own.
bool VoiceDownloader::IsContinueDownloading() const {
    return _isInitialized && _urlRequestsInProgress < MaxGetUrlThreads && !PhrasesToCache.empty();
}

void VoiceDownloader::Enqueue(ILoadRequest& request, void (VoiceDownloader::*onCompleted)(ILoadRequest&)) {
    Enqueue(request, {this, onCompleted});
}

void VoiceDownloader::Enqueue(ILoadRequest& request, const Zarar::Interfaces::LoadRequestEventHandler& onCompleted) {
    const Ptr<Zarar::Interfaces::ILoadController> queue = _loadController.Get();
    if (!queue) {
        return;
    }
    request.SetParent(queue);
    // It leaves the requests in flight before the caller hears of it, so that a clear from the caller's handler
    // cancels nothing that has ended.
    request.DownloadCompleted += {this, &VoiceDownloader::OnRequestEnded};
    request.DownloadCompleted += onCompleted;
    // Listed before it is handed to the queue, so that a request that ended right inside Add could
    // already be found and taken out by OnRequestEnded.
    _requestsInFlight.emplace_back(request);
    queue->Add(request, false);
}

void VoiceDownloader::OnRequestEnded(ILoadRequest& loadRequest) {
    std::erase_if(_requestsInFlight, [&](const Ref<ILoadRequest>& request) { return request.Get() == &loadRequest; });
}

void VoiceDownloader::CancelRequestsInFlight() {
    // Every counted service request, cache-file load and audio download is among them.
    for (const Ref<ILoadRequest>& request : std::exchange(_requestsInFlight, {})) {
        // The handlers must go before the cancel. A completion that still arrived would lower
        // counters that are set to zero below and start new downloads.
        request->DownloadCompleted.RemoveAllOf(*this);
        request->SetIsDisposable(true);
        request->CancelAndDispose();
    }
    _urlRequestsInProgress = 0;
    DownloadsInProgress = 0;
}

void VoiceDownloader::SendRequest() {
    if (Request) {
        Enqueue(*Request, &VoiceDownloader::OnVoiceUrlDownloadCompleted);
    }
}

// Turns one batch into one request. Offline that is the file of the first phrase; otherwise it is
// a service request for the whole batch. The parameter set here is how the completion handler
// finds the phrases again.
void VoiceDownloader::Predownload(const std::vector<Ref<VoicedPhrase>>& phrases) {
    if (phrases.empty()) {
        return;
    }
    if (IsOffline()) {
        Request = CreateLocalFileLoadRequest(*phrases.front());
        // Nothing has been counted or listed yet, so a phrase without a usable file name is
        // dropped without holding a slot.
        if (!Request) {
            return;
        }
        Request->SetParameter(Value(phrases.front()));
        AddInProgress({phrases.front()});
    } else {
        Request = CreateLoadRequest(phrases);
        Request->SetParameter(Value(phrases));
        AddInProgress(phrases);
    }
    // Counted before sending, because the completion handler takes one away and must find this
    // request already included.
    ++_urlRequestsInProgress;
    SendRequest();
}

Ref<ILoadRequest> VoiceDownloader::CreateLocalFileLoadRequest(const VoicedPhrase& phrase) {
    // The id names a file inside the voice folder, and nothing outside it.
    const std::string id = phrase.Id.value_or("");
    const std::filesystem::path relative(id);
    // The id is checked part by part: "intro/welcome" and "a..b" pass, while "/welcome" and
    // "intro/../../welcome" do not. The root name is asked for separately, since a path such as
    // "C:welcome" on Windows has one without being absolute.
    const bool leaves = relative.is_absolute() || relative.has_root_name() || relative.has_root_directory() ||
                        std::ranges::any_of(relative, [](const auto& part) { return part == ".."; });
    if (id.empty() || leaves) {
        LogWarning(LogCategory::Platform, "Skipping the offline voice-over of \"" + phrase.Phrase +
                                              "\": its id does not name a file in the voice folder.");
        return nullptr;
    }
    // The voice folder is the settings' own and may lie anywhere, as their prefixes may; the id was checked above.
    const std::string server = GetServerUrl().value_or("");
    std::string folder = Zarar::Helpers::Extensions::StringExtensions::IsAbsolutePath(server)
                             ? server
                             : _loaderHelper->GeneratePath(server);
    // An empty folder gets no slash, which would turn a relative name into one that starts at the
    // root.
    if (!folder.empty() && !folder.ends_with('/')) {
        folder += '/';
    }
    const Ref<ILoadRequest> request = MakeLoadRequest(true);
    // With the folder "/voices", the id "intro" and the file type "ogg", the name is first
    // "/voices/intro.ogg", and ProcessUrl makes it "/voices/intro.mp3".
    request->SetUrl(ProcessUrl(folder + id + "." + AudioFileType()));
    request->SetCatchError(false);
    return request;
}

void VoiceDownloader::OnVoiceUrlDownloadCompleted(ILoadRequest& loadRequest) {
    // Detached first, so that this request cannot reach the downloader a second time.
    loadRequest.DownloadCompleted.RemoveAllOf(*this);
    VoiceUrlDownloadCompleted(loadRequest);
}

void VoiceDownloader::VoiceUrlDownloadCompleted(ILoadRequest& loadRequest) {
    // The slot is freed before anything else, so that DownloadUrls below can fill it again.
    --_urlRequestsInProgress;
    if (IsOffline()) {
        const std::vector<Ref<VoicedPhrase>> phrases = GetPhrases(loadRequest);
        if (phrases.size() == 1) {
            // Offline the reply is the audio itself, so it goes to the audio manager without an
            // address step. The phrase stays listed as in progress, which makes ShouldCache turn
            // it away if it is asked for again.
            HandOver(loadRequest, phrases.front());
        }
        DownloadUrls();
        return;
    }
    // This may queue new addresses or put the batch back into the queue, so it comes before the
    // two calls that start work from those queues.
    GetUrlsResponses(loadRequest, *_requestProcessor);
    DownloadUrls();
    PredownloadFromQueueIfNotEmpty();
}

void VoiceDownloader::FinishedGettingUrl(VoicedPhrase& phrase, const std::string& url) {
    const std::string key = ClipKey(phrase);
    // The address that came first for a clip is kept. A second one for the same text and voice is
    // reported and not downloaded.
    if (const auto known = _textToUrlDictionary.find(key); known != _textToUrlDictionary.end()) {
        LogWarning(LogCategory::General,
                   "Already have phrase \"" + phrase.ToString() + "\" with url \"" + known->second.second + "\"");
        return;
    }
    _textToUrlDictionary.emplace(key, std::pair{Ref<VoicedPhrase>(phrase), url});
    // Several phrases may be given the same address. Each adds itself here and adds one entry to
    // UrlsToDownload, and each finished download takes one phrase from the front, so the two stay
    // in step.
    _urlToPhrase[url].emplace_back(phrase);
    // The address is already recorded at this point, so there is no moment at which ShouldCache
    // would take the phrase for a new one.
    RemoveInProgress({&phrase});
    UrlsToDownload.push_back(url);
}

void VoiceDownloader::PredownloadFromQueueIfNotEmpty() {
    while (!UrlsToDownload.empty() && DownloadsInProgress < DefaultMaxDownloadThreads) {
        // A copy is needed, since pop_front destroys the entry before the address is used.
        const std::string url = UrlsToDownload.front();
        UrlsToDownload.pop_front();
        DownloadAudioFromUrl(url);
    }
}

Ref<ILoadRequest> VoiceDownloader::MakeAudioRequest(const std::string& url, bool isDisposable) {
    const Ref<ILoadRequest> request = MakeLoadRequest(isDisposable);
    request->SetUrl(_loaderHelper->GeneratePath(url));
    request->SetCatchError(false);
    // The address as the service gave it finds the phrase again, whatever becomes of the request's own.
    request->SetParameter(Value(url));
    return request;
}

void VoiceDownloader::DownloadAudioFromUrl(const std::string& url) {
    const Ref<ILoadRequest> request = MakeAudioRequest(url, true);
    // If the service gave "v/1.ogg", this request loads an address that ends in "v/1.mp3". The
    // parameter still holds "v/1.ogg", which is the key under which the phrase waits in
    // _urlToPhrase.
    request->SetUrl(ProcessUrl(request->GetUrl()));
    Enqueue(*request, &VoiceDownloader::AudioDownloadCompleted);
    ++DownloadsInProgress;
}

// Only looks; AudioDownloadCompleted is what takes the phrase out. The list can be read without a
// check because an address is removed together with its last phrase.
Ptr<VoicedPhrase> VoiceDownloader::FindPhraseForDownload(const ILoadRequest& loadRequest) const {
    const auto found = _urlToPhrase.find(AddressOf(loadRequest));
    return found == _urlToPhrase.end() ? nullptr : Ptr<VoicedPhrase>(found->second.front());
}

void VoiceDownloader::AudioDownloadCompleted(ILoadRequest& loadRequest) {
    --DownloadsInProgress;
    loadRequest.DownloadCompleted.RemoveAllOf(*this);
    // Asked before the hand-over, so the first audio to finish still finds the manager empty and
    // sets the limit to MaxDownloadThreads. If clips are there already, the limit stays as it is.
    if (_voiceAudioManager && _voiceAudioManager->IsEmpty()) {
        DefaultMaxDownloadThreads = MaxDownloadThreads;
    }
    const std::string url = AddressOf(loadRequest);
    const auto found = _urlToPhrase.find(url);
    if (found == _urlToPhrase.end()) {
        // Counted as finished all the same: a download that kept its slot would hold back every phrase after it.
        PredownloadFromQueueIfNotEmpty();
        throw PlatformException("No phrases for url: " + url);
    }
    // The phrase is moved out before its place in the list goes, and this local reference carries
    // it through the rest of the method.
    const Ref<VoicedPhrase> phrase = std::move(found->second.front());
    found->second.pop_front();
    if (found->second.empty()) {
        _urlToPhrase.erase(found);
    }
    // A download that failed through all its tries brought no audio. Its address kept would leave the phrase silent
    // for good, as one whose audio is on its way: forgotten, the phrase is asked of the service when next wanted.
    if (loadRequest.HasError()) {
        ForgetAddress(*phrase);
    }
    // A failed download still goes to the manager unless its headers show an empty file; the
    // manager logs the lack of a clip and stores nothing.
    if (!CheckForEmptyFile(loadRequest, *phrase)) {
        HandOver(loadRequest, phrase);
    }
    PredownloadFromQueueIfNotEmpty();
}

void VoiceDownloader::HandOver(ILoadRequest& loadRequest, Ptr<VoicedPhrase> phrase) {
    if (_voiceAudioManager) {
        _voiceAudioManager->AddAudioSourceFromLoadRequest(loadRequest, phrase);
    }
}

void VoiceDownloader::ForgetAddress(const VoicedPhrase& phrase) {
    _textToUrlDictionary.erase(ClipKey(phrase));
}

// The disk cache

void CachedVoiceDownloader::Init(Ptr<Zarar::Interfaces::ISetup> setup,
                                 Ptr<Interfaces::IVoiceAudioManager> voiceAudioManager,
                                 Interfaces::IRequestProcessor& requestProcessor,
                                 Zarar::Interfaces::ILoadController& loadController, std::string baseCachePath,
                                 Ptr<Zarar::Interfaces::ILoaderHelper> loaderHelper) {
    Super::Init(setup, voiceAudioManager, requestProcessor, loadController, loaderHelper);
    _baseCachePath = std::move(baseCachePath);
    Zarar::Interfaces::IFileIoHelper& files = Helpers::FileIoHelper::Default();
    // Without a folder of its own every phrase is asked of the service, and the lab still speaks.
    try {
        files.EnsureDirectoryExists(_baseCachePath);
        // The folder is listed once, here. IsCachedInLocal answers from this list and does not
        // look at the disk, so a file saved later in the run counts only from the next Init on.
        for (std::string& name : files.GetAllFilenamesWithSpecificExtensions(_baseCachePath, "." + AudioFileType())) {
            _cachedVoice.Add(std::move(name));
        }
    } catch (const IOException& failure) {
        LogWarning(LogCategory::Platform, Format("Voice-overs cannot be kept for later: {0}", failure.what()));
    }
}

// Setup must be present, which callers make sure of by checking it or by asking IsCachedInLocal
// first. The file name comes from the same function that IsCachedInLocal uses; if the two
// differed, saved files would not be found again.
std::string CachedVoiceDownloader::GetCacheLocation(const VoicedPhrase& phrase) const {
    std::string location = _baseCachePath;
    if (!location.ends_with('/')) {
        location += '/';
    }
    return location + VoiceOverExtensions::GetHashedFilename(phrase, *Setup);
}

bool CachedVoiceDownloader::IsCachedInLocal(const VoicedPhrase& phrase) const {
    return Setup && _cachedVoice.Contains(VoiceOverExtensions::GetHashedFilename(phrase, *Setup));
}

void CachedVoiceDownloader::EnsurePhrasesCached(const std::vector<Ref<VoicedPhrase>>& phrases) {
    Enqueue(phrases);
    if (IsOffline()) {
        // Offline, each load serves one phrase, as the base downloader's batches do.
        PhrasesPerBatch = 1;
    }
    if (!PhrasesToCache.empty()) {
        DownloadUrls();
    }
}

// Splits the phrases of one voice into those with a file in the cache folder and those to ask of
// the service. From A1 B1 A2, with a file for A2 only, A1 goes to the service, A2 is loaded from
// its file, and B1 waits for the next round.
void CachedVoiceDownloader::DownloadUrls() {
    if (IsOffline()) {
        VoiceDownloaderBase::DownloadUrls();
        return;
    }
    while (IsContinueDownloading()) {
        // The count is the length of the whole queue, so PhrasesPerBatch does not limit an online
        // batch here: all waiting phrases with the voice of the first one come along.
        std::vector<Ref<VoicedPhrase>> all = TakeBatch(PhrasesToCache.size());
        std::vector<Ref<VoicedPhrase>> cached;
        std::vector<Ref<VoicedPhrase>> others;
        for (auto& phrase : all) {
            (IsCachedInLocal(*phrase) ? cached : others).push_back(std::move(phrase));
        }
        if (!others.empty()) {
            Predownload(others);
        }
        if (!cached.empty()) {
            PredownloadInCached(cached);
        }
    }
}

Ref<ILoadRequest> CachedVoiceDownloader::CreateCachedFileLoadRequest(const VoicedPhrase& phrase) {
    // Kept until its audio has been looked at.
    const Ref<ILoadRequest> request = MakeLoadRequest(false);
    request->SetUrl(GetCacheLocation(phrase));
    request->SetCatchError(false);
    return request;
}

// Each file takes a slot of its own, and the limit is looked at only between rounds. Five cached
// phrases therefore add five to the counter in one go, even if that passes MaxGetUrlThreads.
void CachedVoiceDownloader::PredownloadInCached(const std::vector<Ref<VoicedPhrase>>& phrases) {
    for (const auto& phrase : phrases) {
        const Ref<ILoadRequest> request = CreateCachedFileLoadRequest(*phrase);
        request->SetParameter(Value(phrase));
        AddInProgress({phrase});
        ++_urlRequestsInProgress;
        Enqueue(*request, &VoiceDownloader::OnVoiceUrlDownloadCompleted);
    }
}

void CachedVoiceDownloader::VoiceUrlDownloadCompleted(ILoadRequest& loadRequest) {
    const Value parameter = loadRequest.GetParameter();
    const bool isSinglePhrase = parameter.TryAs<Ref<VoicedPhrase>>().has_value();
    // A file load is known by its single phrase together with offline mode or a file address.
    // Everything else goes to the base version, which lowers the counter itself, so each request
    // is counted down once on either path.
    if ((IsOffline() || IsFileUrl(loadRequest.GetUrl())) && isSinglePhrase) {
        --_urlRequestsInProgress;
        const Ref<VoicedPhrase> phrase = parameter.As<Ref<VoicedPhrase>>();
        const bool isCacheFile = !IsOffline();
        // Only files from the cache folder are tested by decoding. The error check comes first, so
        // a failed load is not asked for its bytes.
        const bool isUnreadable =
            isCacheFile && (loadRequest.HasError() || !Kelvo::AudioClip::Decode(loadRequest.GetResultAsBytes()));
        loadRequest.SetIsDisposable(true);
        if (isUnreadable) {
            // A file that cannot be read is fetched anew in the next run.
            std::error_code ignored;
            // The file system wants a plain path, so the scheme is cut off. With the error code
            // passed in, a file that cannot be removed raises no exception, and the voice-overs go
            // on.
            std::filesystem::remove(Text::ReplaceFirst(GetCacheLocation(*phrase), "file://", ""), ignored);
            LogWarning(LogCategory::Platform, "Removed the unreadable voice-over file " + GetCacheLocation(*phrase));
        }
        HandOver(loadRequest, phrase);
        DownloadUrls();
        return;
    }
    VoiceDownloader::VoiceUrlDownloadCompleted(loadRequest);
}

void CachedVoiceDownloader::DownloadAudioFromUrl(const std::string& url) {
    // Kept until its bytes are saved.
    const Ref<ILoadRequest> request = MakeAudioRequest(url, false);
    // Unlike the base version, this one leaves the ending of the address as the service gave it.
    Enqueue(*request, &VoiceDownloader::AudioDownloadCompleted);
    ++DownloadsInProgress;
}

void CachedVoiceDownloader::AudioDownloadCompleted(ILoadRequest& loadRequest) {
    // The phrase has to be looked up before the base version runs, since that takes it out of
    // _urlToPhrase. Both use the front of the same list, so the file is saved for the phrase that
    // is handed over.
    const Ptr<VoicedPhrase> phrase = FindPhraseForDownload(loadRequest);
    if (phrase && !loadRequest.HasError()) {
        const Bytes bytes = loadRequest.GetResultAsBytes();
        // Only a sound is kept: an empty, failed or unreadable file would silence the phrase in the next run too.
        if (!bytes.empty() && Setup && Kelvo::AudioClip::Decode(bytes)) {
            const std::string location = GetCacheLocation(*phrase);
            // The file only spares the service in later runs: a full or read-only folder costs that, not the voice.
            try {
                Helpers::FileIoHelper::Default().SaveBinaryData(bytes, location);
                Log(LogCategory::Platform, Format("Save VO Phrase {0} to {1}", phrase->Phrase, location));
            } catch (const IOException& failure) {
                LogWarning(LogCategory::Platform, Format("The voice-over of \"{0}\" cannot be kept for later: {1}",
                                                         phrase->Phrase, failure.what()));
            }
        }
    }
    loadRequest.SetIsDisposable(true);
    // Saving was an extra step: the slot, the hand-over and the next download are dealt with here,
    // whether or not a file was written.
    VoiceDownloader::AudioDownloadCompleted(loadRequest);
}

// Replies

std::vector<std::string> RequestProcessor::GetUrls(Zarar::Interfaces::ILoadRequest& loadRequest) {
    // A reply of {"urls": [{"url": "a"}, {"url": "b"}]} gives a and b. The order must be kept,
    // because GetUrlsResponses pairs addresses and phrases by position. A reply of another shape
    // throws, and the caller deals with that.
    const Json reply = ParseJson(loadRequest.GetResultAsText());
    std::vector<std::string> urls;
    for (const Json& entry : reply.at("urls")) {
        urls.push_back(entry.at("url").get<std::string>());
    }
    return urls;
}

std::string VoiceOverExtensions::GetHashedFilename(const VoicedPhrase& phrase, const Zarar::Interfaces::ISetup& setup) {
    // The id, text, voice and language are all handed on to form the name, and a missing id counts
    // as an empty one.
    return Helpers::Extensions::VoiceOverExtensions::GetHashedFilename(
        phrase.Id.value_or(""), phrase.Phrase, phrase.GetVoiceExternalId(), setup.GetLanguage());
}

} // namespace Zemra::Zarar::Core::VoiceOvers
