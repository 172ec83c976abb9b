/*
 * Plays speech through a platform audio source on a scene object that `Init` creates, so `Init`
 * has to run before the other calls have an effect. `Play` unwraps the platform clip from its
 * wrapper and hands it to the source. `_volume` is the value that counts: `Play` and `GetVolume`
 * both write it back to the source. `Destroy` empties `_source`, after which the setters do
 * nothing and the getters give defaults.
 */
#include "foundation/environment/KelvoAudioSource.h"

#include "foundation/scene/HierarchyExtensions.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"

namespace Zemra::Zarar::Helpers {

void KelvoAudioClip::Init(Ptr<Kelvo::AudioClip> clip) {
    Super::Init();
    _clip = clip;
}

void KelvoAudioSource::Init(Ptr<Kelvo::GameObject> parent, std::string_view name, std::string_view tag) {
    Super::Init();
    Kelvo::GameObject& object = Kelvo::GameObject::Create(std::string{name});
    object.SetTag(std::string{tag});
    Kelvo::AudioSource& source = object.AddComponent<Kelvo::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetLoop(false);
    source.SetVolume(DefaultVolume);
    source.SetPitch(DefaultPitch);
    if (IsAlive(parent)) {
        Extensions::KelvoExtensions::SetParentAndResetTransform(object, *parent);
    }
    _source = source;
}

bool KelvoAudioSource::IsPlaying() const {
    const Ptr<Kelvo::AudioSource> source = _source;
    return source && source->IsPlaying();
}

float KelvoAudioSource::GetVoicePitch() const {
    const Ptr<Kelvo::AudioSource> source = _source;
    return source ? source->GetPitch() : DefaultPitch;
}

void KelvoAudioSource::SetVoicePitch(float pitch) {
    if (const Ptr<Kelvo::AudioSource> source = _source) {
        source->SetPitch(pitch);
    }
}

float KelvoAudioSource::GetVolume() const {
    const Ptr<Kelvo::AudioSource> source = _source;
    if (!source) {
        return DefaultVolume;
    }
    // Reading also repairs: with 0.5 remembered and 0.2 found on the source, 0.5 is written back
    // and returned. The approximate comparison spares a write for mere rounding differences.
    if (!Kelvo::Mathf::Approximately(source->GetVolume(), _volume)) {
        source->SetVolume(_volume);
    }
    return source->GetVolume();
}

void KelvoAudioSource::SetVolume(float volume) {
    if (const Ptr<Kelvo::AudioSource> source = _source) {
        // Remembered only while the source exists, so a volume set after `Destroy` is dropped.
        _volume = volume;
        source->SetVolume(volume);
    }
}

void KelvoAudioSource::Play(Ptr<Interfaces::IAudioClip> clip) {
    const Ptr<Kelvo::AudioSource> source = _source;
    const Ptr<KelvoAudioClip> wrapper = Cast<KelvoAudioClip>(clip);
    const Ptr<Kelvo::AudioClip> platformClip = wrapper ? wrapper->GetClip() : nullptr;
    // A clip pointer can be set while its platform object is already destroyed, hence the separate
    // test.
    if (!source || !platformClip || platformClip->IsDestroyed()) {
        return;
    }
    source->SetClip(platformClip);
    source->SetVolume(_volume);
    source->Play();
}

void KelvoAudioSource::Stop() {
    if (const Ptr<Kelvo::AudioSource> source = _source) {
        source->Stop();
        source->SetClip(nullptr);
    }
}

void KelvoAudioSource::Destroy() {
    // `_source` is emptied first, so a second call finds nothing to destroy.
    const Ptr<Kelvo::AudioSource> source = std::exchange(_source, nullptr);
    if (source) {
        source->Stop();
        source->GetGameObject().Destroy();
    }
}

} // namespace Zemra::Zarar::Helpers
