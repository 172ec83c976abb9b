#pragma once

#include "platform/statemachine/FsmAction.h"

namespace Kelvo {
class AudioClip;
class AudioSource;
} // namespace Kelvo

namespace Portix::Components::Stepvisor {

/// Plays a clip on an audio source in place of whatever that source was playing, and tells when it has ended.
class AudioStopAndPlay : public Kelvo::FsmAction {
    OBJECT(AudioStopAndPlay, Kelvo::FsmAction)

public:
    static constexpr std::string_view Category = "Audio";
    static constexpr std::string_view Description = "Plays the Audio Clip provided in this action. Note, this plays it "
                                                    "by setting the audio source, and not use One "
                                                    "Shot, which allows you to stop any existing audio playing.";

    /// Must carry an audio source.
    Kelvo::FsmOwnerDefault gameObject;
    Ref<Kelvo::AudioClip> clip;
    /// From 0 to 1; none leaves the source's volume.
    Kelvo::FsmFloat volume{1};
    std::string finishedEvent;

    void OnEnter() override;
    void OnUpdate() override;

private:
    void FinishPlaying();

    Weak<Kelvo::AudioSource> _audio;
};

} // namespace Portix::Components::Stepvisor
