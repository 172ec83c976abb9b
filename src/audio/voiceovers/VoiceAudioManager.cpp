/*
 * Keeps the clips of phrases, plays one voice at a time, and moves the speaker's mouth by loudness
 * in a web build. Play looks up the clip, picks the audio source of the speaking object or a flat
 * fallback, sets it up, and starts a routine that calls back when the source falls silent. The
 * current source is held weakly and shared by the volume, stop and status methods, so each of them
 * checks it first. Init has to supply the engine before Play can find speaking objects or run its
 * wait. On the web, the manager adds a sampler to the speaking object, whose endless routine
 * collects samples, averages them and writes the result into the mouths.
 */
#include "audio/voiceovers/VoiceAudioManager.h"

#include "audio/voiceovers/VoiceManager.h"
#include "core/collections/ObservableCollection.h"
#include "core/collections/ObservableDictionary.h"
#include "engine/IEngine.h"
#include "engine/services/IEngineHost.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "net/queue/ILoadRequest.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mouths.h"
#include "platform/scene/Transform.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/scene/base/ViewableView.h"
#include "views/shared/SizeFromVolume.h"

namespace Zemra::Zarar::HAL {

using Helpers::Logging::LogCategory;
using Kelvo::AudioClip;
using Kelvo::AudioSource;
using Kelvo::GameObject;

void VoiceAudioManager::Init(Zarar::Interfaces::IEngine& engine) {
    Super::Init();
    _engine = engine;
}

// The sources and the engine are held weakly, so only the clips and the waiting routine have to be
// let go here.
void VoiceAudioManager::ReleaseReferences() {
    _audioClips.clear();
    _waitingRoutine = {};
    Super::ReleaseReferences();
}

void VoiceAudioManager::Log(const std::string& message) const {
    if (Core::VoiceOvers::VoiceManager::IsLogEnabled()) {
        Helpers::Logging::DebugHelper::Log(LogCategory::Platform, message);
    }
}

bool VoiceAudioManager::GetPlayingVoice() const {
    return _currentPlayingAudioSource && _currentPlayingAudioSource->IsPlaying();
}

// This looks at the playback position alone, below 0.5, and not at whether the source is playing.
// A source that stands at 0 therefore counts as just started, while GetPlayingVoice answers
// whether it sounds.
bool VoiceAudioManager::GetJustStartedPlaying() const {
    return _currentPlayingAudioSource && _currentPlayingAudioSource->GetTime() < 0.5f;
}

void VoiceAudioManager::ResetCurrentAudioSourceIfNotPlaying() {
    if (_currentPlayingAudioSource && !_currentPlayingAudioSource->IsPlaying()) {
        _currentPlayingAudioSource = nullptr;
    }
}

// Clips

Ptr<AudioClip> VoiceAudioManager::GetAudioClipForPhrase(const VoicedPhrase& phrase) const {
    // The map's keys refer to non-const phrases, so constness is cast away just to build a key for
    // the lookup; the phrase itself is not changed.
    const Ref<VoicedPhrase> key(const_cast<VoicedPhrase*>(&phrase));
    if (const auto found = _audioClips.find(key); found != _audioClips.end()) {
        return found->second;
    }
    // A clip may be stored under the readable form of the phrase instead, so that form is tried
    // before giving up.
    if (const auto found = _audioClips.find(phrase.CreateReadableCopy()); found != _audioClips.end()) {
        return found->second;
    }
    return nullptr;
}

bool VoiceAudioManager::HasAudioForPhrase(Ptr<VoicedPhrase> phrase) const {
    return phrase && GetAudioClipForPhrase(*phrase);
}

void VoiceAudioManager::AddAudioSourceFromLoadRequest(Zarar::Interfaces::ILoadRequest& loadRequest,
                                                      Ptr<VoicedPhrase> voicedPhrase) {
    // A failed request is never asked for its audio. Its clip stays null, so it ends in the "Audio
    // clip is null" branch below and nothing is stored.
    const Ref<AudioClip> clip = loadRequest.HasError() ? nullptr : loadRequest.GetResultAsAudio();
    if (!voicedPhrase) {
        Helpers::Logging::DebugHelper::LogError(LogCategory::Platform, "Voiced phrase is null",
                                                std::make_exception_ptr(PlatformException("Voiced phrase is null")));
        return;
    }
    if (!clip) {
        Helpers::Logging::DebugHelper::LogError(LogCategory::Platform, "Audio clip is null",
                                                std::make_exception_ptr(PlatformException("Audio clip is null")));
        return;
    }
    AddAudioClip(*voicedPhrase, *clip);
}

void VoiceAudioManager::AddAudioClip(VoicedPhrase& phrase, AudioClip& clip) {
    // The clip takes the phrase's text as its name, which is what the log shows when the voice is
    // started on an object or stopped.
    clip.SetName(phrase.Phrase);
    const Ref<VoicedPhrase> key(&phrase);
    if (const auto found = _audioClips.find(key); found != _audioClips.end()) {
        Helpers::Logging::DebugHelper::LogWarning(LogCategory::Platform,
                                                  "voicedPhrase " + phrase.Id.value_or("") + " is already present");
        // For a phrase that is already present only the clip is replaced. The key stays the phrase
        // object that was added first.
        found->second = clip;
    } else {
        _audioClips.emplace(key, clip);
    }
    Log("Finished caching: " + phrase.Phrase);
}

// Playing

std::optional<std::string> VoiceAudioManager::GetSpeakingObjectName(const VoicedPhrase& phrase) const {
    // An empty result is no error: it sends Play to the fallback source. That happens without a
    // tag, an engine, a lookup table or a showing element.
    const std::string tag = phrase.GetVoiceElementTag();
    if (tag.empty() || !_engine) {
        return std::nullopt;
    }
    const auto lookup = _engine->GetTagLookup();
    if (!lookup) {
        return std::nullopt;
    }
    const auto* viewables = lookup->TryGetValue(tag);
    if (!viewables || !*viewables) {
        return std::nullopt;
    }
    // The first showing element decides. With three elements of one tag, the first hidden and the
    // second showing, the second gives the name; if it has no view or no object, the search ends
    // there and the third is not tried.
    for (const auto viewable : **viewables) {
        if (!viewable->IsShowing()) {
            continue;
        }
        const auto view = Cast<Views::ViewableView>(viewable->GetView());
        if (view && view->GetGameObject()) {
            return view->GetGameObject()->GetName();
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// The source is held weakly, so if its object has gone, the next call makes a new one. Without a
// host or an asset root the result is null, and Play then reports failure.
Ptr<AudioSource> VoiceAudioManager::GetFallbackAudioSource() {
    if (!_fallbackAudioSource) {
        const auto host = Zarar::Interfaces::IEngineHost::GetDefault();
        const Ptr<GameObject> assetRoot = host ? host->GetAssetRoot() : nullptr;
        if (assetRoot) {
            GameObject& object = GameObject::Create("VoiceOverManager", assetRoot->GetTransform());
            object.GetTransform().SetLocalPosition({});
            object.GetTransform().SetLocalRotation(Kelvo::Quaternion::Identity);
            object.GetTransform().SetLocalScale({1, 1, 1});
            object.SetTag("VoiceOver");
            _fallbackAudioSource = object.AddComponent<AudioSource>();
            _fallbackAudioSource->SetPlayOnAwake(false);
        }
    }
    return _fallbackAudioSource;
}

// Returns the source that is to speak, or null when no object has this name, in which case Play
// gives up. The order of the checks below matters: a Murmo3D mouth comes first, then a Murmo, and
// a SizeFromVolume is considered only when neither is there.
Ptr<AudioSource> VoiceAudioManager::AddAudioClipToTargetGameObject(AudioClip& clip, const std::string& name) {
    Log("AddAudioClipToTargetGameObject " + clip.GetName() + " to " + name);
    const Ptr<GameObject> object = GameObject::Find(name);
    if (!object) {
        Helpers::Logging::DebugHelper::LogError(
            LogCategory::ContentOrArt, "",
            std::make_exception_ptr(
                PlatformException("Trying to add audio clip to \"" + name + "\", but GameObject doesn't exist.")));
        return nullptr;
    }
    object->SetTag("VoiceOver");
    Ptr<AudioSource> source = object->GetComponent<AudioSource>();
    // An object without a source of its own speaks through the fallback, while its own mouth is
    // still the one that moves.
    if (!source) {
        source = GetFallbackAudioSource();
    }
    // This mouth gets the clip itself and is started directly. The source is returned without
    // being started here; Play starts it if it is not playing by then.
    if (const auto mouth = object->GetComponent<Kelvo::Murmo3D>()) {
        AdjustMurmoWebGL(*object, static_cast<int>(Components::MurmoWebGL::MurmoType::Murmo3D));
        mouth->SetAudioClip(&clip);
        mouth->Play();
        return source;
    }
    if (const auto mouth = object->GetComponent<Kelvo::Murmo>()) {
        AdjustMurmoWebGL(*object, static_cast<int>(Components::MurmoWebGL::MurmoType::NewMurmo));
        mouth->Source = source;
    } else if (const auto sizer = object->GetComponent<Shared::SizeFromVolume>()) {
        sizer->ResetSampling();
    }
    if (source) {
        source->SetClip(&clip);
        source->Play();
    }
    return source;
}

// MurmoWebGL is declared later in the header than this method, so the kind of mouth travels as an
// int and is cast back here. Outside a web build, and in the editor, no sampler is added and the
// mouth does its own listening.
void VoiceAudioManager::AdjustMurmoWebGL(GameObject& object, int type) {
    if (!Helpers::KelvoHelper::IsWebGL() || Helpers::KelvoHelper::IsEditor()) {
        return;
    }
    auto& sampler = object.GetOrAddComponent<Components::MurmoWebGL>();
    sampler.Type = static_cast<Components::MurmoWebGL::MurmoType>(type);
    // The reset makes the sampler close the sampling of the previous voice in its next cycle and
    // ask afresh in the one after.
    sampler.ResetSampling();
}

// Returns false when there is no clip or no source, and then onFinishPlaying is not kept. On true
// the wait has been set up with it.
bool VoiceAudioManager::Play(VoicedPhrase& voicedPhrase, const Callback& onFinishPlaying) {
    const Ptr<AudioClip> clip = GetAudioClipForPhrase(voicedPhrase);
    if (!clip) {
        Log("Don't have audio for phrase: " + voicedPhrase.Phrase);
        return false;
    }
    Log("Playing: " + voicedPhrase.Phrase);

    Ptr<AudioSource> source;
    // Zero keeps the fallback voice flat. A voice from an object gets 0.5 when the player is in
    // free look and 0.25 otherwise, also when there is no player.
    float spatialBlend = 0;
    if (const auto name = GetSpeakingObjectName(voicedPhrase)) {
        source = AddAudioClipToTargetGameObject(*clip, *name);
        const auto player = _engine ? _engine->GetPlayer() : nullptr;
        spatialBlend = player && player->IsFreeLook() ? FreeLookVoiceSpatialBlend : NormalVoiceSpatialBlend;
    } else {
        source = GetFallbackAudioSource();
    }
    // Without a source nothing plays, and nobody must wait for an end that never comes.
    if (!source) {
        return false;
    }
    _currentPlayingAudioSource = source;
    source->SetPlayOnAwake(false);
    // The object path may already have set this clip and started the source, while the fallback
    // path has done neither. Checking before each step serves both without starting a running
    // voice again.
    if (source->GetClip() != clip) {
        source->SetClip(clip);
    }
    source->SetSpatialBlend(spatialBlend);
    // A phrase without a pitch of its own (zero) speaks at the normal pitch rather than crawling.
    source->SetPitch(voicedPhrase.GetVoicePitch() > 0 ? voicedPhrase.GetVoicePitch() : 1);
    if (!source->IsPlaying()) {
        source->Play();
    }
    // The wait takes a silent source for a finished one, so it must begin after the source has
    // been started, or it would call back at once.
    WaitForAudioFinish(*source, onFinishPlaying);
    UpdateVolume();
    return true;
}

// There is one wait at a time. A new voice stops the wait of the one before, so the earlier
// callback is no longer called from it.
void VoiceAudioManager::WaitForAudioFinish(AudioSource& source, const Callback& onFinishPlaying) {
    if (_waitingRoutine && _engine) {
        _engine->StopCoroutine(_waitingRoutine);
    }
    _waitingRoutine = WaitingRoutine(source, onFinishPlaying);
    if (_engine) {
        _engine->StartCoroutine(_waitingRoutine);
    }
}

// The routine lives on after the call that made it, so it takes its own weak reference and its own
// copy of the callback. It ends when the source falls silent, is stopped or is gone.
Routine VoiceAudioManager::WaitingRoutine(Weak<AudioSource> source, Callback onFinishPlaying) {
    while (source && source->IsPlaying()) {
        co_yield NextFrame;
    }
    // Forgotten first: the callback may start the next voice, and with it the next wait.
    _waitingRoutine = {};
    if (onFinishPlaying) {
        onFinishPlaying();
    }
}

// Switching voices off sets the volume to 0 and leaves the source running, so the wait still ends
// at the usual time. Without an audio center the voice is muted too.
void VoiceAudioManager::UpdateVolume() {
    if (!_currentPlayingAudioSource || !_engine) {
        return;
    }
    const auto center = _engine->GetAudioCenter();
    _currentPlayingAudioSource->SetVolume(center && center->IsVoiceEnabled() ? 1.0f : 0.0f);
}

// The wait is not cancelled here. It finds the source silent at its next check and then calls
// back, which is how the caller hears of a stopped voice.
void VoiceAudioManager::StopVoice() {
    if (_currentPlayingAudioSource) {
        Log("Stopping: " +
            (_currentPlayingAudioSource->GetClip() ? _currentPlayingAudioSource->GetClip()->GetName() : std::string()));
        _currentPlayingAudioSource->Stop();
        _currentPlayingAudioSource = nullptr;
    }
}

} // namespace Zemra::Zarar::HAL

namespace Zemra::Zarar::Components {

void MurmoWebGL::Describe(TypeBuilder<MurmoWebGL>& type) {
    type.Field("Type", &MurmoWebGL::Type)
        .Field("ScaleAverage", &MurmoWebGL::ScaleAverage)
        .Field("sampleSize", &MurmoWebGL::sampleSize)
        .Field("murmoMin", &MurmoWebGL::murmoMin)
        .Field("murmoMax", &MurmoWebGL::murmoMax)
        .Field("webGlMin", &MurmoWebGL::webGlMin)
        .Field("webGlMax", &MurmoWebGL::webGlMax);
}

bool MurmoWebGL::GetLipSamples(const std::string& /*name*/, float /*duration*/, std::span<float> /*buffer*/) {
    // Only the page around the web build can measure what it plays.
    return false;
}

bool MurmoWebGL::CloseLipSampling(const std::string& /*name*/) {
    return false;
}

void MurmoWebGL::SetMurmoType(MurmoType type) {
    // The argument is a null pointer that carries nothing but the type to look for. The search
    // covers this object and its direct parent, no further.
    const auto find = [this]<class T>(T*) -> Ptr<T> {
        if (const auto own = GetComponent<T>()) {
            return own;
        }
        const Ptr<Kelvo::Transform> parent = GetTransform().GetParent();
        return parent ? parent->GetGameObject().GetComponent<T>() : nullptr;
    };
    switch (type) {
    case MurmoType::NewMurmo:
        NewMurmo = find(static_cast<Kelvo::Murmo*>(nullptr));
        break;
    case MurmoType::Murmo3D:
        // Murmo2D and Murmo3D exclude each other, so choosing one clears the other. One that was
        // found before is kept and not searched for again.
        Murmo2D = nullptr;
        if (!Murmo3D) {
            Murmo3D = find(static_cast<Kelvo::Murmo3D*>(nullptr));
        }
        break;
    case MurmoType::Murmo2D:
        Murmo3D = nullptr;
        if (!Murmo2D) {
            Murmo2D = find(static_cast<Kelvo::Murmo2D*>(nullptr));
        }
        break;
    }
}

Ptr<Kelvo::AudioSource> MurmoWebGL::GetAudioSource() {
    if (!AudioSource) {
        AudioSource = GetComponent<Kelvo::AudioSource>();
    }
    if (AudioSource) {
        // Asking for the source also sets _isSampling from its state. If it is playing at that
        // moment, GetWebAudioSpectrum will close the sampling when playback ends, even if it took
        // no sample itself.
        _isSampling = AudioSource->IsPlaying();
    }
    return AudioSource;
}

std::vector<Ptr<Kelvo::Mouth>> MurmoWebGL::GetMouths() const {
    std::vector<Ptr<Kelvo::Mouth>> mouths;
    for (const Ptr<Kelvo::Mouth> mouth :
         {Ptr<Kelvo::Mouth>(Murmo2D.Get()), Ptr<Kelvo::Mouth>(Murmo3D.Get()), Ptr<Kelvo::Mouth>(NewMurmo.Get())}) {
        if (mouth) {
            mouths.push_back(mouth);
        }
    }
    return mouths;
}

// The mouths must be found before their own routines can be stopped, and those routines must stop
// before UpdateSample starts, or both would write the loudness. The scale function is also set
// first, since a cycle without it skips the scaling.
void MurmoWebGL::OnStart() {
    SetMurmoType(Type);
    GetAudioSource();
    for (const auto mouth : GetMouths()) {
        mouth->StopAllRoutines();
    }
    ScaleRangeFunc = &Kelvo::Mouth::ScaleRange;
    StartRoutine(UpdateSample());
}

void MurmoWebGL::GetWebAudioSpectrum() {
    if (!Helpers::KelvoHelper::IsWebGL() || Helpers::KelvoHelper::IsEditor()) {
        return;
    }
    const Ptr<Kelvo::AudioSource> source = AudioSource.Get();
    // A pending reset counts like silence for one cycle: open sampling is closed, UpdateSample
    // clears the flag, and the next cycle samples the new voice.
    if (source && source->IsPlaying() && !_isSamplingReset) {
        const float length = source->GetClip() ? source->GetClip()->GetLength() : 0;
        GetLipSamples(GetGameObject().GetName(), length, _sample);
        _isSampling = true;
    } else if (_isSampling) {
        CloseLipSampling(GetGameObject().GetName());
        _isSampling = false;
    }
}

Routine MurmoWebGL::UpdateSample() {
    while (true) {
        // The buffer is zeroed in each cycle, so a cycle that brings no samples averages to 0 and
        // does not repeat the last loudness.
        _sample.assign(static_cast<size_t>(std::max(sampleSize, 1)), 0.0f);
        GetWebAudioSpectrum();
        float sum = 0;
        for (const float value : _sample) {
            sum += value;
        }
        const bool isPlaying = AudioSource && AudioSource->IsPlaying();
        // Closes the mouth once after a voice and then leaves it alone. If playback ends with
        // Average at 0.01, the flag stays set, the zeroed samples give 0 and the mouths are
        // written; in the next cycle Average is 0, the flag drops and writing stops.
        if (!isPlaying && std::abs(Average) < 1e-6f) {
            _writeAverage = false;
        }
        if (isPlaying) {
            _writeAverage = true;
        }
        if (isPlaying || _writeAverage) {
            Average = sum / static_cast<float>(_sample.size());
            // By default this takes the page's range of 0.0005 to 0.15 to the mouth's range of
            // 0.0001 to 0.012. Zero is left out, so silence stays exactly 0 and the check above
            // can recognise it.
            if (ScaleAverage && Average > 0 && ScaleRangeFunc) {
                Average = ScaleRangeFunc(Average, webGlMin, webGlMax, murmoMin, murmoMax);
                if (NewMurmo) {
                    Average *= Kelvo::Murmo::LoudnessScale;
                }
            }
            for (const auto mouth : GetMouths()) {
                mouth->Loudness = Average;
            }
        }
        _isSamplingReset = false;
        // A cycle lasts as long as the delays of its mouths together: two mouths with 0.1 each
        // make 0.2 seconds. The sum shows whether anything was waited for, as a loop that never
        // yields would hold up the frame for good.
        float waited = 0;
        for (const auto mouth : GetMouths()) {
            waited += std::max(mouth->AudioUpdateDelay, 0.0f);
            co_yield WaitForSeconds{mouth->AudioUpdateDelay};
        }
        if (waited <= 0) {
            // Without a mouth, or without a delay, a cycle still waits a frame.
            co_yield NextFrame;
        }
    }
}

} // namespace Zemra::Zarar::Components
