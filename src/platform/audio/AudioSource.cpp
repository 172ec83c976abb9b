/*
 * Turns a source's settings and its place relative to the listener into the gain and pan of a
 * `Playback`. `Play` starts the playback; after that, the setters and each update send it fresh
 * settings, so movement of either side is heard. The update also advances the playback and removes
 * one-shot objects that have finished.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioListener.h"
#include "platform/scene/Transform.h"

namespace Kelvo {

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("Clip", &AudioSource::GetClip, &AudioSource::SetClip)
        .Field("Volume", &AudioSource::GetVolume, &AudioSource::SetVolume)
        .Field("Pitch", &AudioSource::GetPitch, &AudioSource::SetPitch)
        .Field("Loop", &AudioSource::GetLoop, &AudioSource::SetLoop)
        .Field("SpatialBlend", &AudioSource::GetSpatialBlend, &AudioSource::SetSpatialBlend)
        .Field("PlayOnAwake", &AudioSource::GetPlayOnAwake, &AudioSource::SetPlayOnAwake)
        .Field("MinDistance", &AudioSource::MinDistance)
        .Field("MaxDistance", &AudioSource::MaxDistance)
        .Member("IsPlaying", &AudioSource::IsPlaying)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

AudioSource& AudioSource::PlayClipAtPoint(AudioClip& clip, Vector3 position, float volume) {
    GameObject& object = GameObject::Create("OneShotAudio");
    object.GetTransform().SetPosition(position);
    auto& source = object.AddComponent<AudioSource>();
    // `OnUpdate` destroys the object once nothing is playing, so one whose clip could not start
    // goes at its next update.
    source._isOneShot = true;
    source.SetClip(&clip);
    source.SetSpatialBlend(1);
    source.SetVolume(volume);
    source.Play();
    return source;
}

void AudioSource::SetClip(Ptr<AudioClip> clip) {
    // Setting the same clip again lets it play on; a different one stops the sound and waits for
    // `Play`.
    if (clip != _clip) {
        Stop();
        _clip = clip;
    }
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.f, 1.f);
    Refresh();
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    Refresh();
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    Refresh();
}

void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = std::clamp(blend, 0.f, 1.f);
    Refresh();
}

void AudioSource::Play() {
    // Playing again starts from the beginning. The old sound stops even if the new one cannot
    // start.
    Stop();
    if (IsAlive(_clip) && IsActiveAndEnabled()) {
        _playback.Start(_clip, _clip->GetLength(), GetSettings());
    }
}

// Applies the source's own volume only, not the distance or pan from `GetSettings`.
void AudioSource::GetOutputData(std::span<float> samples, int channel) const {
    GetClipData(samples, channel);
    for (float& sample : samples) {
        sample *= _volume;
    }
}

void AudioSource::GetClipData(std::span<float> samples, int channel) const {
    // Whatever the clip does not fill, such as frames past its end, stays silent.
    std::ranges::fill(samples, 0.f);
    if (!IsPlaying()) {
        return;
    }
    constexpr float FullScale = 32768;
    const Samples& sound = _clip->GetSamples();
    // Half a second into a sound of 44100 Hz is frame 22050.
    const auto first = static_cast<std::size_t>(_playback.GetPosition() * sound.Frequency);
    // A side that the sound lacks falls back to the nearest, so asking a mono sound for channel 1
    // reads channel 0.
    const int side = std::clamp(channel, 0, sound.Channels - 1);
    for (std::size_t i = 0; i < samples.size() && first + i < sound.GetFrameCount(); i++) {
        // Channels alternate within a frame: frame 10 of a stereo sound has its right side at 21.
        // A value of 16384 becomes 0.5.
        samples[i] = static_cast<float>(sound.Values[(first + i) * sound.Channels + side]) / FullScale;
    }
}

void AudioSource::OnEnable() {
    if (_playOnAwake) {
        Play();
    }
}

void AudioSource::OnUpdate() {
    Refresh();
    _playback.Advance();
    if (_isOneShot && !IsPlaying()) {
        GetGameObject().Destroy();
    }
}

void AudioSource::Refresh() {
    if (IsPlaying()) {
        _playback.Apply(GetSettings());
    }
}

Playback::Settings AudioSource::GetSettings() const {
    Playback::Settings settings{.Gain = _volume, .Pitch = _pitch, .IsLooping = _loop};
    const Ptr<AudioListener> listener = AudioListener::Find();
    // A flat sound, or one that nobody hears from a place, keeps its full volume and stays in the
    // centre.
    if (_spatialBlend == 0 || !listener) {
        return settings;
    }
    const Transform& ear = listener->GetTransform();
    // In the listener's own axes, so that x tells the sides apart whichever way it faces.
    const Vector3 offset = ear.InverseTransformDirection(GetTransform().GetPosition() - ear.GetPosition());
    // The lower limit keeps the divisions below away from zero.
    const float nearest = std::max(MinDistance, 0.01f);
    const float distance = std::max(offset.Magnitude(), nearest);
    // Full gain up to `nearest`, then falling with distance until `MaxDistance`, beyond which it
    // stays level instead of reaching zero. With limits of 1 and 50, an offset of (3, 0, 4) is 5
    // away: the factor is 0.2 and the pan 0.6, or 0.6 and 0.3 at a blend of one half.
    settings.Gain *= std::lerp(1.f, nearest / std::min(distance, std::max(MaxDistance, nearest)), _spatialBlend);
    settings.Pan = _spatialBlend * offset.x / distance;
    return settings;
}

} // namespace Kelvo
