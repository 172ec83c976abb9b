#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Interfaces {
class ILoadRequest;
}

namespace Zemra::Zarar::Core::VoiceOvers {
class VoicedPhrase;
}

namespace Zemra::Zarar::Core::VoiceOvers::Interfaces {

/// Holds the clips of phrases and plays them from the character that speaks.
class IVoiceAudioManager {
public:
    virtual ~IVoiceAudioManager() = default;

    /// No clip is held.
    virtual bool IsEmpty() const = 0;
    virtual bool GetPlayingVoice() const = 0;
    /// The voice that plays began less than half a second ago.
    virtual bool GetJustStartedPlaying() const = 0;
    virtual void ResetCurrentAudioSourceIfNotPlaying() = 0;
    /// False, and no callback, when the phrase has no clip or nothing can play it.
    virtual bool Play(VoicedPhrase& voicedPhrase, const Callback& onFinishPlaying) = 0;
    virtual void AddAudioSourceFromLoadRequest(Zarar::Interfaces::ILoadRequest& loadRequest,
                                               Ptr<VoicedPhrase> voicedPhrase) = 0;
    virtual bool HasAudioForPhrase(Ptr<VoicedPhrase> phrase) const = 0;
    /// Follows the audio center's voice switch.
    virtual void UpdateVolume() = 0;
    /// The finish callback still comes, at the next step.
    virtual void StopVoice() = 0;
};

/// Gets the audio of phrases ahead of use.
class IVoiceDownloader {
public:
    virtual ~IVoiceDownloader() = default;

    /// Queues the phrases that are not known yet, and starts work.
    virtual void EnsurePhrasesCached(const std::vector<Ref<VoicedPhrase>>& phrases) = 0;
};

/// Reads the speech service's reply.
class IRequestProcessor {
public:
    virtual ~IRequestProcessor() = default;

    /// The audio addresses, one for each phrase of the request, in order.
    virtual std::vector<std::string> GetUrls(Zarar::Interfaces::ILoadRequest& loadRequest) = 0;
};

} // namespace Zemra::Zarar::Core::VoiceOvers::Interfaces
