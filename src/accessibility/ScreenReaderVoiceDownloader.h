#pragma once

#include "audio/voiceovers/VoiceDownloader.h"

namespace Kelvo {
class AudioClip;
}

namespace Zemra::Zarar::Accessibility {

/// Fetches the audio of the screen reader's phrases from the speech service and keeps every clip in memory, per
/// phrase, until it is destroyed. It reads no local files and writes nothing to disk.
class ScreenReaderVoiceDownloader : public Core::VoiceOvers::VoiceDownloader {
    PLAIN_OBJECT(ScreenReaderVoiceDownloader, Core::VoiceOvers::VoiceDownloader)

public:
    using VoicedPhrase = Core::VoiceOvers::VoicedPhrase;

    void Init(Ptr<Interfaces::ISetup> setup, Core::VoiceOvers::Interfaces::IRequestProcessor& requestProcessor,
              Interfaces::ILoadController& loadController, Ptr<Interfaces::ILoaderHelper> loaderHelper = nullptr);

    /// The speech is always asked of the service, whatever its address looks like.
    bool IsOffline() override { return false; }
    void AudioDownloadCompleted(ILoadRequest& loadRequest) override;

    /// None while the phrase's audio has not arrived.
    Ptr<Kelvo::AudioClip> GetAudioClip(const VoicedPhrase& phrase) const;
    /// Asks for the phrase once more when its audio is neither held nor on its way: its download failed, or the
    /// service gave up on it, so that a server that was lost for a while leaves no phrase silent for good.
    void FetchAgainIfLost(const Ref<VoicedPhrase>& phrase);
    /// Releases the clips.
    void Destroy();

    /// After a phrase's audio has been stored.
    Event<VoicedPhrase&> VoiceDownloadCompleted;

private:
    static std::string KeyOf(const VoicedPhrase& phrase);

    OrderedMap<std::string, std::pair<Ref<VoicedPhrase>, Ref<Kelvo::AudioClip>>> _phraseClips;
};

} // namespace Zemra::Zarar::Accessibility
