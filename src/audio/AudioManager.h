#pragma once

#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/progression/media/IAudioManager.h"

namespace Kelvo {
class AudioClip;
class AudioSource;
class GameObject;
class Transform;
} // namespace Kelvo

namespace Zemra::Zarar::Interfaces {
class ILoadRequest;
}

namespace Zemra::Zarar::HAL {

/// Plays the sounds and the music of a simulation, each from a scene object of its own under the element that
/// makes it, and registers it under its sound id in the audio center's table. When that object goes, its id leaves
/// the table, and 0.2 s later the engine hears `SoundCompleted` with the id.
class AudioManager : public Object, public Interfaces::IAudioManager {
    PLAIN_OBJECT(AudioManager, Object)

public:
    using AudioType = Model::Enums::AudioType;

    static constexpr float MultipliedTimePitch = 3.0f;
    static constexpr float NormalTimePitch = 1.0f;
    static constexpr std::string_view AudioGameObjectName = "TempAudio";
    static constexpr std::string_view AudioPitchTweenName = "AudioPitch";
    static constexpr float CompletionDelay = 0.2f;

    void Init(ViewModels::AudioCenter& audioCenter);

    void UpdateVolumeInSceneRoot() override;
    void UpdateVolumeInAnimRoot() override;
    void UpdateVolume(Ptr<Kelvo::GameObject> root) override;
    void SetPitchInChildren(bool isTimeMultiplied, float duration) override;
    void PlayAudio(Ptr<ViewModels::Element> target, ViewModels::Actions::PlaySound& playSound) override;
    void StopAudio(const std::string& key, AudioType audioType, float fadeDuration) override;
    void StopAudio(AudioType audioType, float fadeDuration) override;
    /// Waits 0.2 s of frame time, then broadcasts `SoundCompleted` with the parameter.
    Routine DelayBroadcastNotification(std::string param);

    Interfaces::IEngine& GetEngine() const;
    Interfaces::IAudioCenter::AudioSourceMap& GetAudioSources() const;

private:
    struct Play {
        std::string Key;
        Weak<ViewModels::Element> Target;
        bool DontPlayIfThereIsAnotherAudioPlaying = false;
        AudioType Type = AudioType::Sound;
        float Volume = 1;
        float CrossFade = 0;
        /// The waiting action, which hears of a sound that never starts.
        Weak<ViewModels::Actions::PlaySound> Action;
    };

    Ptr<Kelvo::AudioSource> PlayAudio(Kelvo::AudioClip& clip, const Play& play);
    Ptr<Kelvo::AudioSource> PlayClipAtPoint(Kelvo::AudioClip& clip, Ptr<Kelvo::Transform> parent, float volume,
                                            const Play& play, Callback onDestroyed);
    void LoadStreamedAudio(const std::string& file, Play play);
    void OnAudioDownloadCompleted(Interfaces::ILoadRequest& loadRequest);
    void OnAudioDownloadFailed(Interfaces::ILoadRequest& loadRequest);
    /// Drops the files on their way whose plays have been stopped.
    void ForgetStreamedPlays(const std::function<bool(const Play&)>& isStopped);
    struct AudioEntry {
        std::string SourceId;
        std::string URL;
    };

    std::optional<AudioEntry> FindAudio(const std::string& id, bool raiseWarningIfNotFound);
    Ptr<Kelvo::AudioClip> FindAudioClip(const std::string& sourceId);
    static bool IsAudioFile(std::string_view id);
    void AddAudioSource(const std::string& id, Ptr<Kelvo::AudioSource> source, AudioType audioType, const Play& play);
    static void StopAudio(Kelvo::AudioSource& source);
    static Ptr<Kelvo::Transform> GetTransformFromElement(Ptr<ViewModels::Element> element);
    static bool HasAudio(Kelvo::Transform& source, AudioType audioType);
    void RemoveAllAudios(Kelvo::Transform& source);
    bool FindAudioListener();
    void SetVolumeInChildren(Ptr<Kelvo::GameObject> parent, std::optional<float> soundVolume,
                             std::optional<float> musicVolume);
    void MuteSceneRootMusic(float fadeDuration);
    Routine WaitForAudio(Weak<Kelvo::GameObject> object, Weak<Kelvo::AudioSource> source);
    void OnAudioObjectDestroyed(Kelvo::GameObject& object);
    /// A waiting action whose sound will never play ends here, without a notification.
    static void CompleteUnplayed(const Play& play);

    Weak<ViewModels::AudioCenter> _audioCenter;
    Weak<Kelvo::GameObject> _audioListener;
    /// The waiting actions of the plays that are under way, by the object of their sound.
    std::vector<std::pair<Weak<Kelvo::AudioSource>, Weak<ViewModels::Actions::PlaySound>>> _waitingActions;
    /// Music on its way out after a stop with a fade.
    std::vector<Weak<Kelvo::AudioSource>> _fadingOut;
    std::vector<std::pair<Ref<Interfaces::ILoadRequest>, Play>> _streamedPlays;
};

} // namespace Zemra::Zarar::HAL
