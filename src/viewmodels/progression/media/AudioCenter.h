#pragma once

#include "viewmodels/base/Base.h"
#include "viewmodels/progression/media/IAudioManager.h"

namespace Kelvo {
class AudioSource;
}

namespace Zemra::Zarar::ViewModels {

class TimeLapsePitchController;

/// A named clip: a sound asset, or a file to stream.
class Audio : public Base {
    OBJECT(Audio, Base)

public:
    static const Property<std::string> SourceIdProperty;
    static const Property<std::string> URLProperty;

    std::string GetSourceId() const { return Get(SourceIdProperty); }
    std::string GetURL() const { return Get(URLProperty); }
};

} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Interfaces {

/// The switches for sound, music and voice, and the way to play and stop sounds.
class IAudioCenter : public virtual IViewModel {
public:
    using AudioSourceMap = OrderedMap<std::string, Weak<Kelvo::AudioSource>>;
    using AudioType = Model::Enums::AudioType;

    virtual bool IsSoundEnabled() const = 0;
    virtual void SetIsSoundEnabled(bool value) = 0;
    virtual bool IsMusicEnabled() const = 0;
    virtual void SetIsMusicEnabled(bool value) = 0;
    virtual bool IsVoiceEnabled() const = 0;
    virtual void SetIsVoiceEnabled(bool value) = 0;
    virtual bool IsActive() const = 0;
    /// 1, or 0 while switched off and while a media item is shown.
    virtual float GetSoundVolume() const = 0;
    virtual float GetMusicVolume() const = 0;
    /// What is playing, by sound id. The audio manager keeps it.
    virtual AudioSourceMap& GetAudioSources() = 0;
    virtual Ptr<BaseCollection<ViewModels::Audio>> GetAudios() const = 0;

    virtual void Play(const std::string& id, Ptr<ViewModels::Element> source, bool dontPlayIfThereIsAnotherAudioPlaying,
                      bool raiseWarningIfNotFound, AudioType audioType) = 0;
    virtual void Play(Ptr<ViewModels::Element> source, ViewModels::Actions::PlaySound& playSound) = 0;
    /// These play an interface sound, and keep quiet about one that the simulation lacks.
    virtual void Play(Model::Enums::SoundIds id) = 0;
    virtual void Play(const std::string& id) = 0;
    virtual void PlayCached(const std::string& id) = 0;
    virtual void PlayDefaultMusic() = 0;
    virtual void StopSound(const std::string& id, AudioType audioType) = 0;
    virtual void StopAllSounds() = 0;
    virtual void UpdateVolumeIndividually(Ptr<Kelvo::GameObject> gameObject) = 0;
    /// For a resumed wait for the end of a sound that the document does not hold as playing: that end is told once
    /// the lab has opened, if it is not to be already.
    virtual void KeepEndCaughtBySave(const std::string& key) = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::ViewModels {

/// Keeps the scene's volumes in step with the switches and the media center. The playing itself belongs to the
/// audio manager, which exists from the activation on; requests before that are dropped.
class AudioCenter : public Base, public Interfaces::IAudioCenter {
    OBJECT(AudioCenter, Base)

public:
    static const Property<bool> IsSoundEnabledProperty;
    static const Property<bool> IsMusicEnabledProperty;
    static const Property<bool> IsVoiceEnabledProperty;
    static const Property<Ref<BaseCollection<Audio>>> AudiosProperty;

    void Init(Model::AudioCenterModel& model, Ptr<IViewModel> parent);

    bool IsSoundEnabled() const override { return Get(IsSoundEnabledProperty); }
    void SetIsSoundEnabled(bool value) override { Set(IsSoundEnabledProperty, value); }
    bool IsMusicEnabled() const override { return Get(IsMusicEnabledProperty); }
    void SetIsMusicEnabled(bool value) override { Set(IsMusicEnabledProperty, value); }
    bool IsVoiceEnabled() const override { return Get(IsVoiceEnabledProperty); }
    void SetIsVoiceEnabled(bool value) override { Set(IsVoiceEnabledProperty, value); }
    bool IsActive() const override { return Base::IsActive(); }
    float GetSoundVolume() const override { return GetVolume(IsSoundEnabled()); }
    float GetMusicVolume() const override { return GetVolume(IsMusicEnabled()); }
    float GetVoiceVolume() const { return GetVolume(IsVoiceEnabled()); }
    AudioSourceMap& GetAudioSources() override { return _audioSources; }
    Ptr<BaseCollection<Audio>> GetAudios() const override;
    Ptr<Interfaces::IAudioManager> GetAudioManager() const { return _audioManager; }

    void Play(const std::string& id, Ptr<Element> source, bool dontPlayIfThereIsAnotherAudioPlaying,
              bool raiseWarningIfNotFound, AudioType audioType) override;
    void Play(Ptr<Element> source, Actions::PlaySound& playSound) override;
    void Play(Model::Enums::SoundIds id) override;
    void Play(const std::string& id) override;
    void PlayCached(const std::string& id) override { Play(id); }
    void PlayDefaultMusic() override;
    void StopSound(const std::string& id, AudioType audioType) override;
    void StopAllSounds() override { StopSound("", AudioType::Sound); }
    void UpdateVolumeIndividually(Ptr<Kelvo::GameObject> gameObject) override;

    void Activate() override;
    void ReleaseReferences() override;

    /// From a sound's start until its end is told, for a save: a resumed lab does not play it again, and tells of its
    /// end once it has opened, so that what waits for that end goes on.
    void NoteSoundUnderWay(const std::string& key);
    void NoteSoundEndTold(const std::string& key);
    void KeepEndCaughtBySave(const std::string& key) override;

private:
    float GetVolume(bool isEnabled) const;
    void Subscribe();
    /// Tells of each sound that the document plays or stops by an id that neither names an Audio of the document nor a
    /// sound of its bundles, which would be found missing only when it plays.
    void WarnOfUnknownSounds() const;
    void UpdateVolume();
    void UpdateVolumeInScene();
    void IsVoiceEnabledChanged();
    void OnSceneChanged(Ptr<Scene> scene);
    void TellEndsCaughtBySave();

    AudioSourceMap _audioSources;
    /// The sounds under way in the save that this lab resumes, whose ends are yet to be told.
    std::vector<std::string> _soundsCaughtBySave;
    Ref<Interfaces::IAudioManager> _audioManager;
    Ref<TimeLapsePitchController> _pitchController;
    Weak<Scene> _currentScene;
    bool _isSubscribed = false;
};

} // namespace Zemra::Zarar::ViewModels
