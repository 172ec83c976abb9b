/*
 * Holds the document's audios and the switches for sound, music and voice, and passes playing,
 * stopping and volume changes to an audio manager. That manager exists from Activate until
 * ReleaseReferences; outside that span the calls that need it do nothing. Separately, the model's
 * SoundsUnderWay records sounds whose end has yet to be told, so that ends caught by a save can be
 * broadcast once the engine is initialized. Activate also subscribes the handlers and checks the
 * document for unknown sound ids, both once only.
 */
#include "viewmodels/progression/media/AudioCenter.h"

#include "engine/IEngine.h"
#include "engine/services/IVoiceManager.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Text.h"
#include "model/actions/MediaActionModels.h"
#include "model/media/AudioModels.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/media/SoundActions.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/progression/clock/IEngineTimer.h"
#include "viewmodels/progression/clock/TimeLapsePitchController.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/media/SceneSideManager.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

#include <unordered_set>

namespace Zemra::Zarar::ViewModels {

const Property<std::string> Audio::SourceIdProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> Audio::URLProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};

void Audio::Describe(TypeBuilder<Audio>& type) {
    type.Property("SourceId", SourceIdProperty).Property("URL", URLProperty);
}

const Property<bool> AudioCenter::IsSoundEnabledProperty{{.Default = true, .Flags = Flag::EditorChangeable}};
const Property<bool> AudioCenter::IsMusicEnabledProperty{{.Default = true, .Flags = Flag::EditorChangeable}};
const Property<bool> AudioCenter::IsVoiceEnabledProperty{{.Default = true, .Flags = Flag::EditorChangeable}};
const Property<Ref<BaseCollection<Audio>>> AudioCenter::AudiosProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::CompactCollection}};

void AudioCenter::Describe(TypeBuilder<AudioCenter>& type) {
    type.Property("IsSoundEnabled", IsSoundEnabledProperty)
        .Property("IsMusicEnabled", IsMusicEnabledProperty)
        .Property("IsVoiceEnabled", IsVoiceEnabledProperty)
        .Property("Audios", AudiosProperty)
        .Member("SoundVolume", &AudioCenter::GetSoundVolume)
        .Member("MusicVolume", &AudioCenter::GetMusicVolume)
        .Member("VoiceVolume", &AudioCenter::GetVoiceVolume);
}

void AudioCenter::Init(Model::AudioCenterModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    GetEngineRoot()->AttachAudioCenterModel(model);

    const auto audios = Make<BaseCollection<Audio>>(this, false);
    SetProtected(AudiosProperty, audios);
    for (const auto audioModel : *model.Audios) {
        audios->Add(Make<Audio>(audioModel, this));
    }
    if (const auto keys = model.SoundsUnderWay.Get()) {
        // Copied, not moved: the keys stay in the model until their end is told, and the copy
        // lists which ones this object has to tell.
        std::ranges::copy(*keys, std::back_inserter(_soundsCaughtBySave));
    }
    // The listeners belong to the lab being built, so the ends wait until the engine reports that
    // it is initialized.
    GetEngineRoot()->Initialized += {this, &AudioCenter::TellEndsCaughtBySave};
}

void AudioCenter::NoteSoundUnderWay(const std::string& key) {
    GetModel<Model::AudioCenterModel>().SoundsUnderWay->Add(key);
}

void AudioCenter::KeepEndCaughtBySave(const std::string& key) {
    // A key already under way will have its end told by whoever noted it, so queuing it again
    // would announce the same end twice.
    if (GetModel<Model::AudioCenterModel>().SoundsUnderWay->Contains(key)) {
        return;
    }
    NoteSoundUnderWay(key);
    _soundsCaughtBySave.push_back(key);
    // Once the engine is initialized its event can't be relied on to empty the queue, so the end
    // is told at once.
    if (GetEngineRoot()->IsInitialized()) {
        TellEndsCaughtBySave();
    }
}

void AudioCenter::NoteSoundEndTold(const std::string& key) {
    GetModel<Model::AudioCenterModel>().SoundsUnderWay->Remove(key);
}

// Told as the audio manager tells it, to lists and triggers alike; a save taken behind the loader still holds them,
// and a sound that the resumed lab began meanwhile is told at its own end.
void AudioCenter::TellEndsCaughtBySave() {
    IEngine& engine = *GetEngineRoot();
    // Also reached directly from KeepEndCaughtBySave; taking the handler off makes the event's
    // call a single one.
    engine.Initialized -= {this, &AudioCenter::TellEndsCaughtBySave};
    // The queue is emptied before the first broadcast, so a listener that queues another key adds
    // to a fresh list and does not disturb this loop.
    for (const std::string& key : std::exchange(_soundsCaughtBySave, {})) {
        // Removed before the broadcast, so that a key which a listener notes again in response
        // stays in the model.
        NoteSoundEndTold(key);
        engine.BroadcastNotification(Model::Enums::Notification::SoundCompleted, key);
    }
}

Ptr<BaseCollection<Audio>> AudioCenter::GetAudios() const {
    return Get(AudiosProperty);
}

void AudioCenter::Activate() {
    Super::Activate();
    // Comes first, because the pitch controller is given the manager and UpdateVolume does nothing
    // without one.
    _audioManager = CreateSceneSideManager<Interfaces::IAudioManager>(*this);

    Interfaces::IEngineTimer& timer = *GetEngineRoot()->GetTime();
    _pitchController = Make<TimeLapsePitchController>(timer, _audioManager);
    timer.TimeLapseMinutesChanged += {_pitchController, &TimeLapsePitchController::UpdatePitch};

    UpdateVolume();
    // Called directly to apply the present state; the handler reacts only to later changes.
    IsVoiceEnabledChanged();
    // The exchange returns the old value, so a second activation renews the manager but neither
    // doubles the handlers nor repeats the warnings.
    if (!std::exchange(_isSubscribed, true)) {
        Subscribe();
        WarnOfUnknownSounds();
    }
}

void AudioCenter::WarnOfUnknownSounds() const {
    IEngine& engine = *GetEngineRoot();
    const Ptr<ISetup> setup = engine.GetSetup();
    const Ptr<Base> root = Cast<Base>(engine);
    // A checkpoint is not the author's document, and its lines are not the author's either. Only a sound action's
    // model names a sound: where none is alive, the walk over every model of the document would find none.
    if (!root || (setup && setup->IsResume()) || Model::Actions::SoundNamers::Alive() == 0) {
        return;
    }
    std::unordered_set<std::string> audios;
    for (const auto audio : *GetAudios()) {
        audios.insert(audio->GetId());
    }
    const std::string document = setup ? setup->GetEngineXML() : "";
    // Places already reported, so that several models resolving to the same place give one
    // warning.
    OrderedSet<std::string> told;
    root->GetModel().UpdateModels([&](Model::BaseModel& model) {
        std::optional<std::string> id;
        if (const auto play = Cast<Model::Actions::PlaySoundModel>(model)) {
            id = play->SoundId;
        } else if (const auto stop = Cast<Model::Actions::StopSoundModel>(model)) {
            id = stop->SoundId;
        }
        // A file is fetched by its path; an empty id stops every sound.
        const bool isFile = id && (Text::Contains(*id, ".ogg") || Text::Contains(*id, ".mp3"));
        // The tests run from left to right and stop at the first that excuses the sound. If the
        // engine gives no answer about its bundles, value_or(true) treats the sound as known, so
        // doubt never warns. The place is recorded last, only for a sound that is really unknown:
        // "click.ogg" or an Audio's id leaves no entry in the set.
        if (!id || id->empty() || isFile || audios.contains(*id) || engine.HasSoundAsset(*id).value_or(true) ||
            !told.Add(model.PlaceIn(document))) {
            return;
        }
        DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                Format("{0}: the sound '{1}' is neither an Audio of the document nor a sound of its "
                                       "bundles, so it would not play. Name an Audio's Id or a sound of the bundles.",
                                       model.PlaceIn(document), *id));
    });
}

void AudioCenter::Subscribe() {
    const IEngine& engine = *GetEngineRoot();
    AddHandler(IsSoundEnabledProperty, {this, &AudioCenter::UpdateVolume});
    AddHandler(IsMusicEnabledProperty, {this, &AudioCenter::UpdateVolume});
    AddHandler(IsVoiceEnabledProperty, {this, &AudioCenter::IsVoiceEnabledChanged});
    // Showing media silences the volumes in GetVolume, so its switch has to refresh them just as
    // the sound and music switches do.
    engine.GetMediaCenter()->AddHandler(MediaCenter::IsShowMediaProperty, {this, &AudioCenter::UpdateVolume});
    engine.GetScenes()->OnSceneChangedAction += {this, &AudioCenter::OnSceneChanged};
}

void AudioCenter::ReleaseReferences() {
    // From here on the methods that test for the manager become no-ops, so late events such as a
    // finished scene load do no harm to a released manager.
    _audioManager = nullptr;
    Super::ReleaseReferences();
}

void AudioCenter::OnSceneChanged(Ptr<Scene> scene) {
    // The handler moves from the old scene to the new one, so a scene that has been left no longer
    // triggers updates. A null scene leaves nothing subscribed.
    if (_currentScene) {
        _currentScene->OnSceneLoadCompleted -= {this, &AudioCenter::UpdateVolumeInScene};
    }
    _currentScene = scene;
    if (_currentScene) {
        _currentScene->OnSceneLoadCompleted += {this, &AudioCenter::UpdateVolumeInScene};
    }
}

void AudioCenter::IsVoiceEnabledChanged() {
    // Voice has its own manager and doesn't pass through UpdateVolume; the dialogue mode is
    // recalculated after the voice manager has been told.
    GetEngineRoot()->GetVoiceManager()->IsVoiceEnabledChanged();
    GetEngineRoot()->CalculateDialogueModeState();
}

// Volumes

float AudioCenter::GetVolume(bool isEnabled) const {
    // The result is either 1 or 0, with nothing between: an enabled kind gives 1, but 0 while
    // media is shown, and a disabled one gives 0 in both cases.
    return isEnabled && !GetEngineRoot()->GetMediaCenter()->IsShowMedia() ? 1 : 0;
}

void AudioCenter::UpdateVolume() {
    if (_audioManager) {
        _audioManager->UpdateVolumeInSceneRoot();
        _audioManager->UpdateVolumeInAnimRoot();
    }
}

void AudioCenter::UpdateVolumeInScene() {
    if (_audioManager) {
        // A finished scene load refreshes the scene root alone, whereas UpdateVolume covers the
        // animation root as well.
        _audioManager->UpdateVolumeInSceneRoot();
    }
}

void AudioCenter::UpdateVolumeIndividually(Ptr<Kelvo::GameObject> gameObject) {
    if (_audioManager) {
        _audioManager->UpdateVolume(gameObject);
    }
}

// Playing

void AudioCenter::Play(const std::string& id, Ptr<Element> source, bool dontPlayIfThereIsAnotherAudioPlaying,
                       bool raiseWarningIfNotFound, AudioType audioType) {
    // Wraps the arguments in a temporary action on an empty model, so that playing from code takes
    // the same path to the manager as a PlaySound action does.
    const auto playSound = Make<Actions::PlaySound>(*Make<Model::Actions::PlaySoundModel>(), this);
    playSound->SetSoundId(id);
    playSound->SetDontPlayIfThereIsAnotherAudioPlaying(dontPlayIfThereIsAnotherAudioPlaying);
    playSound->SetRaiseWarningIfNotFound(raiseWarningIfNotFound);
    playSound->SetType(audioType);
    Play(source, *playSound);
    // Or its id would stay in the scope, once for every click.
    playSound->Destroy();
}

void AudioCenter::Play(Ptr<Element> source, Actions::PlaySound& playSound) {
    if (_audioManager) {
        _audioManager->PlayAudio(source, playSound);
    }
}

void AudioCenter::Play(Model::Enums::SoundIds id) {
    Play(ToText(id));
}

void AudioCenter::Play(const std::string& id) {
    if (!id.empty()) {
        // Plays without a source element, even if another audio is playing, and asks for no
        // warning when the id isn't found.
        Play(id, nullptr, false, false, AudioType::Sound);
    }
}

void AudioCenter::PlayDefaultMusic() {
    if (_audioManager) {
        // Starts no music itself: it stops what plays as music and then has the scene root's
        // volumes worked out again.
        _audioManager->StopAudio(AudioType::Music, 0);
        _audioManager->UpdateVolumeInSceneRoot();
    }
}

void AudioCenter::StopSound(const std::string& id, AudioType audioType) {
    if (_audioManager) {
        _audioManager->StopAudio(id, audioType, 0);
    }
}

} // namespace Zemra::Zarar::ViewModels
