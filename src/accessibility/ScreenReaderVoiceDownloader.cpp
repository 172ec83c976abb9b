#include "accessibility/ScreenReaderVoiceDownloader.h"

#include "net/queue/ILoadRequest.h"
#include "platform/audio/AudioClip.h"

namespace Zemra::Zarar::Accessibility {

void ScreenReaderVoiceDownloader::Init(Ptr<Interfaces::ISetup> setup,
                                       Core::VoiceOvers::Interfaces::IRequestProcessor& requestProcessor,
                                       Interfaces::ILoadController& loadController,
                                       Ptr<Interfaces::ILoaderHelper> loaderHelper) {
    Super::Init(setup, nullptr, requestProcessor, loadController, loaderHelper);
}

std::string ScreenReaderVoiceDownloader::KeyOf(const VoicedPhrase& phrase) {
    return phrase.Phrase + "\x1f" + phrase.GetVoiceExternalId();
}

void ScreenReaderVoiceDownloader::AudioDownloadCompleted(ILoadRequest& loadRequest) {
    const Ptr<VoicedPhrase> phrase = FindPhraseForDownload(loadRequest);
    if (!phrase) {
        // Counted as finished before it fails with "No phrases for url".
        Super::AudioDownloadCompleted(loadRequest);
        return;
    }
    const Ref<VoicedPhrase> kept = phrase;
    // A failed download is no audio: kept, it would silence the phrase for good and tell of an arrival.
    const bool isNew = !_phraseClips.Contains(KeyOf(*kept)) && !loadRequest.HasError();
    if (isNew) {
        const Ref<Kelvo::AudioClip> clip = loadRequest.GetResultAsAudio();
        if (clip) {
            clip->SetName(kept->Phrase);
        }
        _phraseClips[KeyOf(*kept)] = {kept, clip};
    }
    // The base frees the download slot and starts the next one, also for a phrase that had its clip already:
    // without it every later phrase would wait for ever.
    Super::AudioDownloadCompleted(loadRequest);
    if (isNew || loadRequest.HasError()) {
        ForgetAddress(*kept);
    }
    if (!isNew) {
        return;
    }
    if (VoiceDownloadCompleted.HasHandlers()) {
        VoiceDownloadCompleted(*kept);
    }
}

Ptr<Kelvo::AudioClip> ScreenReaderVoiceDownloader::GetAudioClip(const VoicedPhrase& phrase) const {
    const auto* found = _phraseClips.Find(KeyOf(phrase));
    return found ? Ptr<Kelvo::AudioClip>(found->second) : nullptr;
}

void ScreenReaderVoiceDownloader::FetchAgainIfLost(const Ref<VoicedPhrase>& phrase) {
    const std::string key = KeyOf(*phrase);
    if (!IsInitialized() || _phraseClips.Contains(key) || !ShouldCache(phrase) ||
        std::ranges::any_of(PhrasesToCache,
                            [&key](const Ref<VoicedPhrase>& queued) { return KeyOf(*queued) == key; })) {
        return;
    }
    EnsurePhrasesCached({phrase});
}

void ScreenReaderVoiceDownloader::Destroy() {
    for (const auto& [key, entry] : _phraseClips) {
        if (const Ptr<Kelvo::AudioClip> clip = entry.second; IsAlive(clip)) {
            clip->Destroy();
        }
    }
    _phraseClips.Clear();
}

} // namespace Zemra::Zarar::Accessibility
