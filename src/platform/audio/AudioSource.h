#pragma once

#include "platform/audio/Playback.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

#include <span>

namespace Kelvo {

/// Plays a sound from where its object stands, in real time whatever the time scale. It runs and ends alike
/// without a sound device and at volume 0. Disabling it, or its object, stops it.
class AudioSource : public Component {
    OBJECT(AudioSource, Component)

public:
    /// Plays the clip once, from an object of its own that goes when the sound has ended.
    static AudioSource& PlayClipAtPoint(AudioClip& clip, Vector3 position, float volume = 1);

    Ptr<AudioClip> GetClip() const { return _clip; }
    /// Another clip stops what is playing.
    void SetClip(Ptr<AudioClip> clip);
    /// From 0 to 1.
    float GetVolume() const { return _volume; }
    void SetVolume(float volume);
    /// 2 is an octave higher, and takes half the time.
    float GetPitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool GetLoop() const { return _loop; }
    void SetLoop(bool loop);
    /// From 0, the same everywhere, to 1, heard from the object's side and fading with its distance.
    float GetSpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    /// Whether it starts by itself each time that it becomes active.
    bool GetPlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

    /// From the beginning. Without a clip, or while disabled, nothing plays.
    void Play();
    void Stop() { _playback.Stop(); }
    bool IsPlaying() const { return _playback.IsPlaying(); }
    /// The position in the clip, in seconds.
    float GetTime() const { return static_cast<float>(_playback.GetPosition()); }
    /// The samples of one channel from the present position on, from -1 to 1, at the source's volume.
    void GetOutputData(std::span<float> samples, int channel = 0) const;
    /// The same at full volume.
    void GetClipData(std::span<float> samples, int channel = 0) const;

    /// A spatial sound has its full volume up to the first distance, and gets no softer beyond the second.
    float MinDistance = 1;
    float MaxDistance = 500;

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnUpdate() override;

private:
    Playback::Settings GetSettings() const;
    void Refresh();

    Ref<AudioClip> _clip;
    Playback _playback;
    float _volume = 1;
    float _pitch = 1;
    float _spatialBlend = 0;
    bool _loop = false;
    bool _playOnAwake = true;
    bool _isOneShot = false;
};

} // namespace Kelvo
