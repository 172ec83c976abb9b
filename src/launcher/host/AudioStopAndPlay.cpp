/*
 * Swaps a clip into an audio source, follows the volume value each frame while it plays, and
 * clears the source's clip at the end. OnEnter starts the sound and OnUpdate watches for its end.
 * The source is held weakly; if it is missing or goes away, the action finishes without sending
 * finishedEvent.
 */
#include "launcher/host/AudioStopAndPlay.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace Portix::Components::Stepvisor {

void AudioStopAndPlay::Describe(TypeBuilder<AudioStopAndPlay>& type) {
    type.Field("gameObject", &AudioStopAndPlay::gameObject)
        .Field("clip", &AudioStopAndPlay::clip)
        .Field("volume", &AudioStopAndPlay::volume)
        .Field("finishedEvent", &AudioStopAndPlay::finishedEvent);
}

void AudioStopAndPlay::OnEnter() {
    const Ptr<Kelvo::GameObject> target = GetTarget(gameObject);
    _audio = target ? target->GetComponent<Kelvo::AudioSource>() : nullptr;
    if (!_audio) {
        FinishPlaying();
        return;
    }
    // Without a clip the source keeps its own sound, and OnUpdate waits for that to end.
    if (!clip) {
        return;
    }
    _audio->Stop();
    _audio->SetClip(clip);
    _audio->Play();
    if (!volume.IsNone()) {
        _audio->SetVolume(Read(volume));
    }
}

void AudioStopAndPlay::OnUpdate() {
    if (!_audio) {
        FinishPlaying();
        return;
    }
    if (_audio->IsPlaying()) {
        if (!volume.IsNone()) {
            _audio->SetVolume(Read(volume));
        }
        return;
    }
    SendEvent(finishedEvent);
    FinishPlaying();
}

void AudioStopAndPlay::FinishPlaying() {
    if (_audio) {
        _audio->SetClip(nullptr);
    }
    Finish();
}

} // namespace Portix::Components::Stepvisor
