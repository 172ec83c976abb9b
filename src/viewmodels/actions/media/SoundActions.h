#pragma once

#include "model/Enums.h"
#include "viewmodels/actions/flow/AsyncAction.h"

namespace Zemra::Zarar::Model::Actions {
class ControlMusicModel;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// A request to the audio center to play a sound, at an element or else at the listener.
class PlaySound : public ElementWaitAction {
    OBJECT(PlaySound, ElementWaitAction)

public:
    static const Property<std::string> SoundIdProperty;
    static const Property<bool> WaitProperty;
    static const Property<float> VolumeProperty;
    static const Property<bool> DontPlayIfThereIsAnotherAudioPlayingProperty;
    static const Property<Model::Enums::AudioType> TypeProperty;
    static const Property<bool> RaiseWarningIfNotFoundProperty;

    std::string GetSoundId() const { return Get(SoundIdProperty); }
    void SetSoundId(const std::string& value) { Set(SoundIdProperty, value); }
    bool GetWait() const { return Get(WaitProperty); }
    void SetWait(bool value) { Set(WaitProperty, value); }
    float GetVolume() const { return Get(VolumeProperty); }
    void SetVolume(float value) { Set(VolumeProperty, value); }
    bool GetDontPlayIfThereIsAnotherAudioPlaying() const { return Get(DontPlayIfThereIsAnotherAudioPlayingProperty); }
    void SetDontPlayIfThereIsAnotherAudioPlaying(bool value) {
        Set(DontPlayIfThereIsAnotherAudioPlayingProperty, value);
    }
    Model::Enums::AudioType GetType() const { return Get(TypeProperty); }
    void SetType(Model::Enums::AudioType value) { Set(TypeProperty, value); }
    bool GetRaiseWarningIfNotFound() const { return Get(RaiseWarningIfNotFoundProperty); }
    void SetRaiseWarningIfNotFound(bool value) { Set(RaiseWarningIfNotFoundProperty, value); }

    /// The audio manager calls this before its `Play` returns, when the sound plays or is being fetched. `key` is
    /// the parameter that its SoundCompleted will have. A sound that is not reported is not waited for.
    void ReportStarted(std::string key) { _playingKey = std::move(key); }
    /// The audio manager calls this when a sound that it has reported cannot be played after all.
    void ReportFailed() { StopWaiting(); }

protected:
    bool NeedTargetElement() const override { return false; }
    bool TryResume() override;
    void DoInvoke() override;

private:
    void OnNotification(Model::Enums::Notification notification, const std::string& parameter);
    void StopWaiting();

    std::optional<std::string> _playingKey;
};

/// Plays other music, stops it, or returns to the scene's own.
class ControlMusic : public PlaySound {
    OBJECT(ControlMusic, PlaySound)

public:
    static const Property<Model::Enums::ControlMusicMode> ModeProperty;
    static const Property<float> CrossfadeDurationProperty;

    void Init(Model::Actions::ControlMusicModel& model, Ptr<IViewModel> parent);

    Model::Enums::ControlMusicMode GetMode() const { return Get(ModeProperty); }
    void SetMode(Model::Enums::ControlMusicMode value) { Set(ModeProperty, value); }
    float GetCrossfadeDuration() const { return Get(CrossfadeDurationProperty); }
    void SetCrossfadeDuration(float value) { Set(CrossfadeDurationProperty, value); }

protected:
    void DoInvoke() override;
};

/// Stops one sound or, without an id, all sounds and music.
class StopSound : public Action {
    OBJECT(StopSound, Action)

public:
    static const Property<std::string> SoundIdProperty;

    std::string GetSoundId() const { return Get(SoundIdProperty); }
    void SetSoundId(const std::string& value) { Set(SoundIdProperty, value); }

protected:
    void DoInvoke() override;
};

} // namespace Zemra::Zarar::ViewModels::Actions
