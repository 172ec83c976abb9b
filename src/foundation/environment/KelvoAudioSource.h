#pragma once

#include "foundation/environment/IAudioSource.h"
#include "kit/Kit.h"

#include <string_view>

namespace Kelvo {
class AudioClip;
class AudioSource;
class GameObject;
} // namespace Kelvo

namespace Zemra::Zarar::Helpers {

/// A platform clip behind the platform-free face. A handle only: it neither loads nor releases the clip.
class KelvoAudioClip : public Object, public Interfaces::IAudioClip {
    PLAIN_OBJECT(KelvoAudioClip, Object)

public:
    void Init(Ptr<Kelvo::AudioClip> clip);

    Ptr<Kelvo::AudioClip> GetClip() const { return _clip; }

private:
    Ref<Kelvo::AudioClip> _clip;
};

/// A platform audio source on a scene object of its own, for speech that must not depend on the scene's
/// sources. It remembers its volume and puts it back when something else has changed it.
class KelvoAudioSource : public Object, public Interfaces::IAudioSource {
    PLAIN_OBJECT(KelvoAudioSource, Object)

public:
    static constexpr float DefaultVolume = 1;
    static constexpr float DefaultPitch = 1;

    /// The new object goes under `parent`, the scene object of the parent viewable's view, with its local
    /// pose reset; without one it stays a root. The tag must be one that the platform knows.
    void Init(Ptr<Kelvo::GameObject> parent, std::string_view name, std::string_view tag);

    bool IsPlaying() const override;
    float GetVoicePitch() const override;
    void SetVoicePitch(float pitch) override;
    float GetVolume() const override;
    void SetVolume(float volume) override;

    /// Does nothing once destroyed, and for a clip that is not a live `KelvoAudioClip`.
    void Play(Ptr<Interfaces::IAudioClip> clip) override;
    void Stop() override;
    /// Takes the scene object with it; from then on nothing plays.
    void Destroy() override;

    /// The platform source, none once destroyed.
    Ptr<Kelvo::AudioSource> GetSource() const { return _source; }

private:
    Weak<Kelvo::AudioSource> _source;
    float _volume = DefaultVolume;
};

} // namespace Zemra::Zarar::Helpers
