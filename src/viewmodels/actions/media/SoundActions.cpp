/*
 * Plays and stops sounds and music through the audio center, and lets a script wait for a sound to
 * end. PlaySound passes itself as the request; the center answers during Play through
 * ReportStarted with a key, and the SoundCompleted notification with that key ends the wait.
 * ControlMusic reuses the request for music but does not wait, and StopSound needs no answer. The
 * key and the subscription to the engine's notifications therefore belong together and are set up
 * anew for each run.
 */
#include "viewmodels/actions/media/SoundActions.h"

#include "engine/IEngine.h"
#include "model/actions/MediaActionModels.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/scene/elements/Element.h"

namespace Zemra::Zarar::ViewModels::Actions {

const Property<std::string> PlaySound::SoundIdProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<bool> PlaySound::WaitProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<float> PlaySound::VolumeProperty{{.Default = 1, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<bool> PlaySound::DontPlayIfThereIsAnotherAudioPlayingProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Model::Enums::AudioType> PlaySound::TypeProperty{
    {.Default = Model::Enums::AudioType::Sound,
     .Flags = Flag::NonPersistent | Flag::EditorChangeable | Flag::Internal}};
const Property<bool> PlaySound::RaiseWarningIfNotFoundProperty{
    {.Default = true, .Flags = Flag::NonPersistent | Flag::EditorChangeable | Flag::Internal}};

void PlaySound::Describe(TypeBuilder<PlaySound>& type) {
    type.Property("SoundId", SoundIdProperty)
        .Property("Wait", WaitProperty)
        .Property("Volume", VolumeProperty)
        .Property("DontPlayIfThereIsAnotherAudioPlaying", DontPlayIfThereIsAnotherAudioPlayingProperty)
        .Property("Type", TypeProperty)
        .Property("RaiseWarningIfNotFound", RaiseWarningIfNotFoundProperty);
}

void PlaySound::DoInvoke() {
    Action::DoInvoke();
    // A key left from an earlier run would make this one wait for a sound that was not reported
    // this time.
    _playingKey.reset();
    // Clears what an earlier run may have left, so that the handler is not subscribed twice.
    GetEngineRoot()->Notification.RemoveAllOf(*this);
    if (GetWait()) {
        // Subscribed before Play, so that an end announced while Play is still running is not
        // missed.
        GetEngineRoot()->Notification += {this, &PlaySound::OnNotification};
    }
    GetEngineRoot()->GetAudioCenter()->Play(GetTargetElement(), *this);
    // Without a key no sound was reported, so no notification could end the wait. With Wait set
    // and a key reported, the action stays running until OnNotification or ReportFailed.
    if (!GetWait() || !_playingKey) {
        StopWaiting();
    }
}

// A saved game does not play again the sound that it was waiting for: the audio centre tells of that sound's end once
// the resumed lab has opened, under the key it played it by, and this wait ends with it.
bool PlaySound::TryResume() {
    if (!GetWait()) {
        return false;
    }
    IEngine& engine = *GetEngineRoot();
    // No ReportStarted comes on this path, so the key is taken from the sound id. It and the
    // subscription are in place before the audio center is asked for the end, which may thus be
    // told at any time from then on.
    _playingKey = GetSoundId();
    engine.Notification.RemoveAllOf(*this);
    engine.Notification += {this, &PlaySound::OnNotification};
    engine.GetAudioCenter()->KeepEndCaughtBySave(*_playingKey);
    return true;
}

void PlaySound::OnNotification(Model::Enums::Notification notification, const std::string& parameter) {
    // An empty optional equals no string, not even an empty one, so without a key no notification
    // can match.
    if (notification == Model::Enums::Notification::SoundCompleted && parameter == _playingKey) {
        StopWaiting();
    }
}

void PlaySound::StopWaiting() {
    // Lets several ends meet: if ReportFailed comes during Play before any key was reported, the
    // action completes there, and the second call from DoInvoke does nothing.
    if (IsRunning()) {
        // Unsubscribes before Complete; done afterwards, it could remove the subscription of a new
        // run that the completion had started.
        GetEngineRoot()->Notification.RemoveAllOf(*this);
        Complete();
    }
}

const Property<Model::Enums::ControlMusicMode> ControlMusic::ModeProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<float> ControlMusic::CrossfadeDurationProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void ControlMusic::Describe(TypeBuilder<ControlMusic>& type) {
    type.Property("Mode", ModeProperty).Property("CrossfadeDuration", CrossfadeDurationProperty);
}

void ControlMusic::Init(Model::Actions::ControlMusicModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Set after the base Init, so that these values hold whatever the model brought for them.
    SetWait(false);
    SetType(Model::Enums::AudioType::Music);
    SetDontPlayIfThereIsAnotherAudioPlaying(true);
}

void ControlMusic::DoInvoke() {
    // Calls Action directly and passes over PlaySound::DoInvoke, which would play the sound in
    // every mode and subscribe for its end.
    Action::DoInvoke();
    Interfaces::IAudioCenter& audioCenter = *GetEngineRoot()->GetAudioCenter();
    switch (GetMode()) {
    case Model::Enums::ControlMusicMode::Play:
        // Music has no place in the scene, so no element is given.
        audioCenter.Play(nullptr, *this);
        break;
    case Model::Enums::ControlMusicMode::Stop:
        audioCenter.StopSound(GetSoundId(), Model::Enums::AudioType::Music);
        break;
    case Model::Enums::ControlMusicMode::PlayDefault:
        audioCenter.PlayDefaultMusic();
        break;
    }
    // Reached in every mode without waiting for the music, which plays on after the action has
    // ended.
    Complete();
}

const Property<std::string> StopSound::SoundIdProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void StopSound::Describe(TypeBuilder<StopSound>& type) {
    type.Property("SoundId", SoundIdProperty);
}

void StopSound::DoInvoke() {
    Super::DoInvoke();
    if (GetSoundId().empty()) {
        GetEngineRoot()->GetAudioCenter()->StopAllSounds();
    } else {
        // Names the type as Sound, whereas ControlMusic asks for Music when it stops an id.
        GetEngineRoot()->GetAudioCenter()->StopSound(GetSoundId(), Model::Enums::AudioType::Sound);
    }
}

} // namespace Zemra::Zarar::ViewModels::Actions
