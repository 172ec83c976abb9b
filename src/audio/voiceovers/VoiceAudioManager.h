#pragma once

#include "audio/voiceovers/VoiceInterfaces.h"
#include "audio/voiceovers/VoicedPhrase.h"
#include "platform/scene/Component.h"

#include <unordered_map>

namespace Kelvo {
class AudioClip;
class AudioSource;
class Mouth;
class Murmo2D;
class Murmo3D;
class Murmo;
} // namespace Kelvo

namespace Zemra::Zarar::Interfaces {
class IEngine;
}

namespace Zemra::Zarar::HAL {

/// Holds the clips of phrases and plays each from the object of the element that speaks, moving its mouth, or
/// from a flat source of its own. It tells its caller when the voice has ended, also when it was stopped.
class VoiceAudioManager : public Object, public Core::VoiceOvers::Interfaces::IVoiceAudioManager {
    PLAIN_OBJECT(VoiceAudioManager, Object)

public:
    using VoicedPhrase = Core::VoiceOvers::VoicedPhrase;

    static constexpr float FreeLookVoiceSpatialBlend = 0.5f;
    static constexpr float NormalVoiceSpatialBlend = 0.25f;

    void Init(Zarar::Interfaces::IEngine& engine);

    bool IsEmpty() const override { return _audioClips.empty(); }
    bool GetPlayingVoice() const override;
    bool GetJustStartedPlaying() const override;
    void ResetCurrentAudioSourceIfNotPlaying() override;
    bool Play(VoicedPhrase& voicedPhrase, const Callback& onFinishPlaying) override;
    void AddAudioSourceFromLoadRequest(Zarar::Interfaces::ILoadRequest& loadRequest,
                                       Ptr<VoicedPhrase> voicedPhrase) override;
    bool HasAudioForPhrase(Ptr<VoicedPhrase> phrase) const override;
    void UpdateVolume() override;
    void StopVoice() override;

    /// Made on first need, under the asset root; none without one.
    Ptr<Kelvo::AudioSource> GetFallbackAudioSource();
    Ptr<Kelvo::AudioClip> GetAudioClipForPhrase(const VoicedPhrase& phrase) const;
    /// Also stores a clip that did not come by download.
    void AddAudioClip(VoicedPhrase& phrase, Kelvo::AudioClip& clip);
    Ptr<Kelvo::AudioSource> GetCurrentAudioSource() const { return _currentPlayingAudioSource; }

    void ReleaseReferences() override;

private:
    /// The name of the scene object of the first showing element with the phrase's tag.
    std::optional<std::string> GetSpeakingObjectName(const VoicedPhrase& phrase) const;
    Ptr<Kelvo::AudioSource> AddAudioClipToTargetGameObject(Kelvo::AudioClip& clip, const std::string& name);
    void WaitForAudioFinish(Kelvo::AudioSource& source, const Callback& onFinishPlaying);
    Routine WaitingRoutine(Weak<Kelvo::AudioSource> source, Callback onFinishPlaying);
    static void AdjustMurmoWebGL(Kelvo::GameObject& object, int type);
    void Log(const std::string& message) const;

    std::unordered_map<Ref<VoicedPhrase>, Ref<Kelvo::AudioClip>, Core::VoiceOvers::VoicedPhraseHash,
                       Core::VoiceOvers::VoicedPhraseEqual>
        _audioClips;
    Weak<Zarar::Interfaces::IEngine> _engine;
    Weak<Kelvo::AudioSource> _currentPlayingAudioSource;
    Weak<Kelvo::AudioSource> _fallbackAudioSource;
    Routine _waitingRoutine;
};

/// What plays voices where there is no 3D world: nothing.
class VoiceAudioManagerStub : public Object, public Core::VoiceOvers::Interfaces::IVoiceAudioManager {
    PLAIN_OBJECT(VoiceAudioManagerStub, Object)

public:
    using VoicedPhrase = Core::VoiceOvers::VoicedPhrase;

    bool IsEmpty() const override { return Empty; }
    bool GetPlayingVoice() const override { return PlayingVoice; }
    bool GetJustStartedPlaying() const override { return JustStartedPlaying; }
    void ResetCurrentAudioSourceIfNotPlaying() override {}
    bool Play(VoicedPhrase&, const Callback&) override { return false; }
    void AddAudioSourceFromLoadRequest(Zarar::Interfaces::ILoadRequest&, Ptr<VoicedPhrase>) override {}
    bool HasAudioForPhrase(Ptr<VoicedPhrase>) const override { return false; }
    void UpdateVolume() override {}
    void StopVoice() override {}

    bool Empty = false;
    bool PlayingVoice = false;
    bool JustStartedPlaying = false;
};

} // namespace Zemra::Zarar::HAL

namespace Zemra::Zarar::Components {

/// In the build inside a web page, moves a character's mouth by the loudness that the page measures, in place of
/// the mouth's own listening.
class MurmoWebGL : public Kelvo::Component {
    OBJECT(MurmoWebGL, Kelvo::Component)

public:
    NESTED_ENUM(MurmoType, Murmo2D, Murmo3D, NewMurmo);

    using RangeFunction = float (*)(float value, float inMin, float inMax, float outMin, float outMax);

    /// Asks the page for loudness samples of what plays for the named object. Elsewhere they do nothing.
    static bool GetLipSamples(const std::string& name, float duration, std::span<float> buffer);
    static bool CloseLipSampling(const std::string& name);

    void SetMurmoType(MurmoType type);
    Ptr<Kelvo::AudioSource> GetAudioSource();
    void ResetSampling() { _isSamplingReset = true; }

    MurmoType Type = MurmoType::NewMurmo;
    Weak<Kelvo::Murmo2D> Murmo2D;
    Weak<Kelvo::Murmo3D> Murmo3D;
    Weak<Kelvo::Murmo> NewMurmo;
    Weak<Kelvo::AudioSource> AudioSource;
    float Average = 0;
    bool ScaleAverage = true;
    RangeFunction ScaleRangeFunc = nullptr;
    int sampleSize = 64;
    float murmoMin = 0.0001f;
    float murmoMax = 0.012f;
    float webGlMin = 0.0005f;
    float webGlMax = 0.15f;

protected:
    void OnStart() override;

private:
    Routine UpdateSample();
    void GetWebAudioSpectrum();
    std::vector<Ptr<Kelvo::Mouth>> GetMouths() const;

    std::vector<float> _sample;
    bool _writeAverage = true;
    bool _isSampling = false;
    bool _isSamplingReset = false;
};

} // namespace Zemra::Zarar::Components
