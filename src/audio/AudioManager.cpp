/*
 * Plays the sounds and music that actions name, and stops, fades, rescales and re-pitches them. A
 * key resolves to a sound asset's clip or to a file that is streamed first; PlayClipAtPoint then
 * makes an object for the clip and AddAudioSource enters its source in the audio center's map.
 * WaitForAudio polls a sound and destroys its object at the end, which removes the entry and,
 * after a delay, broadcasts SoundCompleted. Beside the map run lists of loading plays, waiting
 * actions and fading music. Init must come first: the map and the engine are reached through the
 * center.
 */
#include "audio/AudioManager.h"

#include "addons/utilities/SceneUtilities.h"
#include "audio/voiceovers/VoiceDownloader.h"
#include "engine/IEngine.h"
#include "engine/services/IVoiceManager.h"
#include "foundation/files/ILoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "net/queue/ILoadController.h"
#include "net/queue/LoadRequest.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTweens.h"
#include "platform/scene/Transform.h"
#include "viewmodels/actions/media/SoundActions.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/scenes/Assistant.h"
#include "views/scene/base/ViewableView.h"
#include "views/scene/components/EventRelays.h"

namespace Zemra::Zarar::HAL {

using Components::EventBroadcast;
using Kelvo::AudioSource;
using Kelvo::GameObject;
using Kelvo::Transform;

namespace {

/// Carries the delayed notices of ended sounds across scene loads, as the bootstrapper's routines would.
class SoundCompletionHost : public Kelvo::Component {
    PLAIN_OBJECT(SoundCompletionHost, Kelvo::Component)

public:
    // Looks the host up in the scene on each call instead of caching it, so a host that has been
    // destroyed is simply replaced by a new one.
    static SoundCompletionHost& Get() {
        if (const auto found = GameObject::Find("/SoundCompletions")) {
            if (const auto host = found->GetComponent<SoundCompletionHost>()) {
                return *host;
            }
        }
        GameObject& object = GameObject::Create("SoundCompletions");
        object.KeepAcrossSceneLoads();
        return object.AddComponent<SoundCompletionHost>();
    }
};

// Every type other than Music is tagged "Sound". The tag is what StopAudio and SetVolumeInChildren
// later tell the two kinds apart by.
std::string_view TagOf(Model::Enums::AudioType type) {
    return type == Model::Enums::AudioType::Music ? "Music" : "Sound";
}

void LogContentError(const std::string& message) {
    Helpers::Logging::DebugHelper::LogError(Helpers::Logging::LogCategory::ContentOrArt, "",
                                            std::make_exception_ptr(PlatformException(message)));
}

/// The active sources under the object, its own included.
std::vector<Ptr<AudioSource>> ActiveSourcesUnder(GameObject& parent) {
    return parent.GetComponentsInChildren<AudioSource>(false);
}

} // namespace

void AudioManager::Init(ViewModels::AudioCenter& audioCenter) {
    Super::Init();
    _audioCenter = audioCenter;
}

// Needs both the center and its engine root to be there. DelayBroadcastNotification, which runs
// later, therefore checks the two itself instead of calling this.
Interfaces::IEngine& AudioManager::GetEngine() const {
    return *_audioCenter->GetEngineRoot();
}

Interfaces::IAudioCenter::AudioSourceMap& AudioManager::GetAudioSources() const {
    return _audioCenter->GetAudioSources();
}

// Playing what an action names

void AudioManager::PlayAudio(Ptr<ViewModels::Element> target, ViewModels::Actions::PlaySound& playSound) {
    Play play{.Key = playSound.GetSoundId(),
              .Target = target,
              .DontPlayIfThereIsAnotherAudioPlaying = playSound.GetDontPlayIfThereIsAnotherAudioPlaying(),
              .Type = playSound.GetType(),
              .Volume = playSound.GetVolume(),
              .Action = playSound};
    // Only a ControlMusic action brings a cross-fade time; for other actions the field keeps its
    // default.
    if (const auto controlMusic = Cast<ViewModels::Actions::ControlMusic>(playSound)) {
        play.CrossFade = controlMusic->GetCrossfadeDuration();
    }
    const std::string& id = play.Key;
    auto& sources = GetAudioSources();

    // A key can be in the map in three states: its source is gone, and the stale entry is dropped;
    // it is music on its way out, and the play starts anew; or it is live, and the play either
    // yields to it or sounds as an extra copy at the listener.
    if (const auto entry = sources.Find(id)) {
        if (const Ptr<AudioSource> playing = *entry) {
            std::erase_if(_fadingOut, [](const auto& source) { return !source; });
            const bool isFadingOut =
                std::ranges::any_of(_fadingOut, [&](const auto& source) { return source == playing; });
            // Dropping the entry lets the old source finish its own fade: StopAudio goes over the
            // map and no longer finds it, and when its object is destroyed OnAudioObjectDestroyed
            // finds no entry, so no completion is announced for a key that is playing again.
            if (play.Type == AudioType::Music && isFadingOut) {
                // A fading music is on its way out; the new play cross-fades in as any other music would.
                sources.Remove(id);
            } else {
                if (!FindAudioListener()) {
                    throw ElementException(*_audioCenter,
                                           "Cannot find audio listener in the scene when trying to play audio.");
                }
                const Ptr<Transform> parent = GetTransformFromElement(target);
                Transform& owner = parent ? *parent : _audioListener->GetTransform();
                if (play.DontPlayIfThereIsAnotherAudioPlaying &&
                    (HasAudio(owner, play.Type) || play.Type == AudioType::Music)) {
                    // The same music goes on; a second copy could never be stopped.
                    return;
                }
                if (const auto clip = playing->GetClip()) {
                    const float volume = _audioCenter->IsSoundEnabled() ? play.Volume : 0;
                    AudioSource::PlayClipAtPoint(*clip, _audioListener->GetTransform().GetPosition(), volume);
                }
                // The first play's end completes it.
                if (const auto action = play.Action.Get()) {
                    action->ReportStarted(id);
                }
                return;
            }
        } else {
            sources.Remove(id);
        }
    }

    // This has to be a copy, because id refers to the key inside play, and play is moved away in
    // the call at the end.
    std::string file = id;
    if (!IsAudioFile(id)) {
        const std::optional<AudioEntry> audio = FindAudio(id, playSound.GetRaiseWarningIfNotFound());
        if (!audio) {
            return;
        }
        // A URL wins over the asset: the clip of SourceId is used only when the URL is empty. The
        // clip is at hand, so that play starts within this call, while a URL has to be downloaded
        // first.
        const std::string& url = audio->URL;
        if (url.empty()) {
            const Ptr<Kelvo::AudioClip> clip = FindAudioClip(audio->SourceId);
            if (!clip) {
                return;
            }
            AddAudioSource(id, PlayAudio(*clip, play), play.Type, play);
            return;
        }
        if (!IsAudioFile(url)) {
            throw PlatformException("Audio URL '" + url + "' is not an audio file");
        }
        file = url;
    }
    LoadStreamedAudio(file, std::move(play));
}

std::optional<AudioManager::AudioEntry> AudioManager::FindAudio(const std::string& id, bool raiseWarningIfNotFound) {
    if (const auto audios = _audioCenter->GetAudios()) {
        for (const auto audio : *audios) {
            if (audio->GetId() == id) {
                return AudioEntry{.SourceId = audio->GetSourceId(), .URL = audio->GetURL()};
            }
        }
    }
    // A sound asset of that name serves as an entry of its own, which the center does not list.
    if (GetEngine().FindSoundAsset(id)) {
        // The URL stays empty, which sends PlayAudio to the clip of the asset.
        return AudioEntry{.SourceId = id};
    }
    if (raiseWarningIfNotFound) {
        LogContentError("[Error code: 1] Can't find audio with ID: '" + id + "'");
    }
    return std::nullopt;
}

// Returns null after logging when the asset or its AudioSource is missing. An AudioSource without
// a clip also gives null, but with no log entry. The caller drops the play in each case.
Ptr<Kelvo::AudioClip> AudioManager::FindAudioClip(const std::string& sourceId) {
    const Ptr<GameObject> asset = GetEngine().FindSoundAsset(sourceId);
    if (!asset) {
        LogContentError("[Error code: 2] Can't find audio game object: '" + sourceId + "' from assets");
        return nullptr;
    }
    const Ptr<AudioSource> source = asset->GetComponent<AudioSource>();
    if (!source) {
        LogContentError("[Error code: 3] Can't find AudioSource from game object: '" + sourceId + "'");
        return nullptr;
    }
    return source->GetClip();
}

// Looks for the extension anywhere in the text and minds the case: "a.ogg?v=2" counts as an audio
// file, "a.OGG" does not.
bool AudioManager::IsAudioFile(std::string_view id) {
    return id.find(".ogg") != std::string_view::npos || id.find(".mp3") != std::string_view::npos;
}

// Streaming a file

void AudioManager::LoadStreamedAudio(const std::string& file, Play play) {
    std::string url = file;
    if (const auto loader = GetEngine().GetLoaderHelper()) {
        url = loader->GeneratePath(file);
    }
    url = Core::VoiceOvers::VoiceDownloader::ProcessUrl(url);
    const Ptr<Interfaces::ILoadController> queue = GetEngine().GetLoadController();
    if (!queue) {
        return;
    }
    const auto request = Make<Components::LoadRequest>(true, 3);
    request->SetParent(queue);
    request->SetUrl(url);
    request->SetCatchError(true);
    // The file as the action or the audio entry named it, before the path was processed;
    // OnAudioDownloadCompleted derives the clip's name from it.
    request->SetParameter(Value(file));
    request->DownloadCompleted += {this, &AudioManager::OnAudioDownloadCompleted};
    request->DownloadFailed += {this, &AudioManager::OnAudioDownloadFailed};
    if (const auto action = play.Action.Get()) {
        action->ReportStarted(play.Key);
    }
    // Entered before the request is queued, so that the handlers find the play however soon the
    // request ends. The request's address is the key they search by.
    _streamedPlays.emplace_back(request, std::move(play));
    queue->Add(*request, false);
}

void AudioManager::OnAudioDownloadCompleted(Interfaces::ILoadRequest& loadRequest) {
    const auto found =
        std::ranges::find_if(_streamedPlays, [&](const auto& entry) { return entry.first == &loadRequest; });
    // A play that was stopped while its file was loading has already left the list, so the late
    // file is dropped here and does not start.
    if (found == _streamedPlays.end()) {
        return;
    }
    // Copied and taken off the list before it plays. The erase invalidates found, and starting
    // music calls StopAudio, which reports every listed music play as failed; this one must not be
    // among them.
    const Play play = found->second;
    _streamedPlays.erase(found);

    const Ref<Kelvo::AudioClip> clip = loadRequest.HasError() ? nullptr : loadRequest.GetResultAsAudio();
    if (!clip) {
        CompleteUnplayed(play);
        return;
    }
    const std::string file = loadRequest.GetParameter().As<std::string>();
    // The clip is named after the file, without folder or last extension. For
    // "sounds/intro.en.ogg" the slash is at 6, so start is 7, and the last dot is at 15, which
    // gives the 8 characters "intro.en". In "v1.2/theme" the dot at 2 lies before start 5, so it
    // belongs to the folder and the name is "theme".
    const size_t slash = file.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = file.rfind('.');
    clip->SetName(dot == std::string::npos || dot < start ? file.substr(start) : file.substr(start, dot - start));
    AddAudioSource(play.Key, PlayAudio(*clip, play), play.Type, play);
}

void AudioManager::OnAudioDownloadFailed(Interfaces::ILoadRequest& loadRequest) {
    const auto found =
        std::ranges::find_if(_streamedPlays, [&](const auto& entry) { return entry.first == &loadRequest; });
    if (found != _streamedPlays.end()) {
        const Play play = found->second;
        _streamedPlays.erase(found);
        CompleteUnplayed(play);
    }
}

// Playing a clip

Ptr<AudioSource> AudioManager::PlayAudio(Kelvo::AudioClip& clip, const Play& play) {
    // Required even when the target has a view of its own. The call also fills _audioListener,
    // which PlayClipAtPoint uses without a check when there is no parent.
    if (!FindAudioListener()) {
        throw ElementException(*_audioCenter, "Cannot find audio listener in the scene when trying to play audio.");
    }
    const Ptr<Transform> parent = GetTransformFromElement(play.Target.Get());
    Callback onDestroyed;
    if (const auto assistant = Cast<ViewModels::Assistant>(play.Target.Get())) {
        assistant->GotoState("Talking");
        // The callback holds the assistant weakly, so a sound that is still playing does not keep
        // it alive.
        onDestroyed = {assistant, [assistant = Weak<ViewModels::Assistant>(assistant)] {
                           if (assistant) {
                               assistant->GotoState("IdleHead");
                           }
                       }};
    }
    // A switched-off kind is still played, at volume 0. It thus ends and completes at its usual
    // time, and switching it on midway makes it audible.
    const bool isEnabled =
        play.Type == AudioType::Music ? _audioCenter->IsMusicEnabled() : _audioCenter->IsSoundEnabled();
    return PlayClipAtPoint(clip, parent, isEnabled ? play.Volume : 0, play, std::move(onDestroyed));
}

Ptr<AudioSource> AudioManager::PlayClipAtPoint(Kelvo::AudioClip& clip, Ptr<Transform> parent, float volume,
                                               const Play& play, Callback onDestroyed) {
    // Returns null when the play gives way to a sound already there; AddAudioSource turns that
    // into a failed action. Otherwise the sounds on the parent are removed before the new object
    // is made, since RemoveAllAudios goes by name and would take the new one too. Without a parent
    // the listener's transform serves, and there other sounds are left to play on.
    if (parent) {
        if (play.DontPlayIfThereIsAnotherAudioPlaying && HasAudio(*parent, play.Type)) {
            return nullptr;
        }
        RemoveAllAudios(*parent);
    } else {
        Transform& listener = _audioListener->GetTransform();
        if (play.DontPlayIfThereIsAnotherAudioPlaying && HasAudio(listener, play.Type)) {
            return nullptr;
        }
        parent = listener;
    }

    // Sounds share one fixed name, by which HasAudio and RemoveAllAudios find them. Music takes
    // its clip's name, so a sound that starts on the same parent does not remove it.
    const bool isMusic = play.Type == AudioType::Music;
    GameObject& object = GameObject::Create(isMusic ? clip.GetName() : std::string(AudioGameObjectName), *parent);
    object.GetTransform().SetLocalPosition({});
    object.GetTransform().SetLocalRotation(Kelvo::Quaternion::Identity);
    object.GetTransform().SetLocalScale({1, 1, 1});
    object.SetTag(std::string(TagOf(play.Type)));

    // Must run before the new AudioSource is added. StopAudio goes over the map, where the new
    // music is not entered yet, and MuteSceneRootMusic searches SceneRoot for sources, where it
    // would otherwise find and silence the new one if its parent lies there.
    if (isMusic) {
        StopAudio(AudioType::Music, play.CrossFade);
        MuteSceneRootMusic(0);
    }

    // The authored volume, whatever the switches say now, so that switching on makes it audible.
    const auto defaultVolume = Make<AudioSourceDefaultVolume>();
    defaultVolume->AutoDetect = false;
    defaultVolume->Volume = play.Volume;
    AudioSource& source = object.AddComponent<AudioSource>();
    object.Attach(*defaultVolume);
    source.SetPlayOnAwake(false);
    source.SetClip(&clip);
    source.SetLoop(isMusic);
    source.Play();
    source.SetVolume(volume);

    // Only sounds are watched for their end, because music loops and does not stop by itself. With
    // a cross-fade of 2 seconds and a volume of 0.8, new music starts at 0 and passes 0.4 after
    // one second, while StopAudio fades the old music to 0 over the same 2 seconds.
    if (!isMusic) {
        GetEngine().StartCoroutine(WaitForAudio(object, source));
    } else if (play.CrossFade > 0) {
        source.SetVolume(0);
        Kelvo::AudioTweens::VolumeTo(source, volume, {.Time = play.CrossFade, .Ease = Kelvo::EaseType::Linear});
    }

    auto& broadcast = object.AddComponent<EventBroadcast>();
    if (onDestroyed) {
        broadcast.OnDestroyed += {this, [onDestroyed] { onDestroyed(); }};
    }
    broadcast.OnDestroyed += {this, &AudioManager::OnAudioObjectDestroyed};
    // Links the action to its source, so that RemoveAllAudios can release it when the sound is cut
    // off.
    if (const auto action = play.Action.Get()) {
        _waitingActions.emplace_back(source, action);
    }
    return source;
}

void AudioManager::OnAudioObjectDestroyed(GameObject& object) {
    const Ptr<AudioSource> source = object.GetComponent<AudioSource>();
    if (!source) {
        return;
    }
    // The waiting action is dropped without a failure report, since this is the ordinary end of a
    // sound. Pairs whose source is already gone are cleared along with it.
    std::erase_if(_waitingActions, [&](const auto& entry) { return !entry.first || entry.first == source; });
    auto& sources = GetAudioSources();
    // The object does not know its key, so the map is searched by source. A source that is no
    // longer in the map, such as music replaced while it faded, ends without a notice.
    const auto entry = std::ranges::find_if(sources, [&](const auto& pair) { return pair.second == source; });
    if (entry == sources.end()) {
        return;
    }
    // Copied first, because entry->first is destroyed together with the entry.
    std::string key = entry->first;
    sources.Remove(key);
    SoundCompletionHost::Get().StartRoutine(DelayBroadcastNotification(std::move(key)));
}

// Takes the key by value, since the routine outlives the call that started it. The center and the
// engine are looked at only after the wait, when either may be gone, and the end is noted on the
// center before the engine broadcasts it.
Routine AudioManager::DelayBroadcastNotification(std::string param) {
    co_yield WaitForSeconds{CompletionDelay};
    if (_audioCenter) {
        _audioCenter->NoteSoundEndTold(param);
        if (const auto engine = _audioCenter->GetEngineRoot()) {
            engine->BroadcastNotification(Model::Enums::Notification::SoundCompleted, param);
        }
    }
}

// Checks once a frame whether the sound still plays. Destroying the object is what sets off
// OnAudioObjectDestroyed and with it the completion. Both references are weak, so if the source is
// removed by other means the routine just ends.
Routine AudioManager::WaitForAudio(Weak<GameObject> object, Weak<AudioSource> source) {
    while (true) {
        if (!source) {
            co_return;
        }
        if (!source->IsPlaying()) {
            if (object) {
                object->Destroy();
            }
            co_return;
        }
        co_yield NextFrame;
    }
}

void AudioManager::AddAudioSource(const std::string& id, Ptr<AudioSource> source, AudioType audioType,
                                  const Play& play) {
    // PlayClipAtPoint refused the play in favour of a sound that is already there.
    if (!source) {
        CompleteUnplayed(play);
        return;
    }
    auto& sources = GetAudioSources();
    const auto entry = sources.Find(id);
    // Music plays until it is stopped, and a resumed lab plays its own again.
    if (audioType != AudioType::Music && (!entry || !*entry)) {
        _audioCenter->NoteSoundUnderWay(id);
    }
    if (entry) {
        if (const Ptr<AudioSource> old = *entry) {
            // Its object goes too, silently: left empty, it would go on counting as a sound that plays there.
            GameObject& object = old->GetGameObject();
            // Cleared before the destruction, or OnAudioObjectDestroyed would announce the key as
            // completed just as its new sound begins.
            if (const auto broadcast = object.GetComponent<EventBroadcast>()) {
                broadcast->ClearAllEvents();
            }
            old->DestroyImmediate();
            object.Destroy();
        }
    }
    source->GetGameObject().SetTag(std::string(TagOf(audioType)));
    sources[id] = source;
    if (const auto action = play.Action.Get()) {
        action->ReportStarted(id);
    }
}

void AudioManager::CompleteUnplayed(const Play& play) {
    if (const auto action = play.Action.Get()) {
        action->ReportFailed();
    }
}

// Finding and removing

Ptr<Transform> AudioManager::GetTransformFromElement(Ptr<ViewModels::Element> element) {
    if (!element) {
        return nullptr;
    }
    const auto view = Cast<Views::ViewableView>(element->GetView());
    if (!view || !view->GetGameObject()) {
        return nullptr;
    }
    return view->GetGameObject()->GetTransform();
}

// Looks at direct children only and decides by the first one with the shared sound name. Music is
// named after its clip and is normally not seen here.
bool AudioManager::HasAudio(Transform& source, AudioType audioType) {
    for (int i = 0; i < source.GetChildCount(); ++i) {
        GameObject& child = source.GetChild(i).GetGameObject();
        if (child.GetName() == AudioGameObjectName) {
            return child.GetTag() == TagOf(audioType);
        }
    }
    return false;
}

void AudioManager::RemoveAllAudios(Transform& source) {
    // Runs backwards so that the indices still to come stay valid if a destroyed child leaves the
    // list at once.
    for (int i = source.GetChildCount() - 1; i >= 0; --i) {
        GameObject& child = source.GetChild(i).GetGameObject();
        if (child.GetName() != AudioGameObjectName) {
            continue;
        }
        // Without its events the removed sound announces no completion, and it does not send an
        // assistant to "IdleHead" while that assistant's next sound is starting. Its map entry is
        // left to go empty, and PlayAudio drops it when the key is next played.
        if (const auto broadcast = child.GetComponent<EventBroadcast>()) {
            broadcast->ClearAllEvents();
        }
        // The sound will never end by itself: whoever waits for it is let go.
        if (const auto removed = child.GetComponent<AudioSource>()) {
            // The actions are collected first and told afterwards, so nothing that ReportFailed
            // sets off can change the list while erase_if is walking it.
            std::vector<Ref<ViewModels::Actions::PlaySound>> waiting;
            std::erase_if(_waitingActions, [&](const auto& entry) {
                if (entry.first == removed) {
                    if (const auto action = entry.second.Get()) {
                        waiting.emplace_back(action);
                    }
                    return true;
                }
                return false;
            });
            for (const auto& action : waiting) {
                action->ReportFailed();
            }
        }
        child.Destroy();
    }
}

bool AudioManager::FindAudioListener() {
    // The listener is searched for again only when the remembered one is gone or inactive. If the
    // search finds none, an inactive one stays remembered, and the last line still answers false.
    if (!_audioListener || !_audioListener->IsActiveInHierarchy()) {
        if (const auto listener = Kelvo::AudioListener::Find()) {
            _audioListener = listener->GetGameObject();
        }
    }
    return _audioListener && _audioListener->IsActiveInHierarchy();
}

// Stopping

void AudioManager::StopAudio(AudioSource& source) {
    // The object's events are left in place, unlike in RemoveAllAudios, so a stopped sound that is
    // in the map is still announced as completed after the usual delay.
    source.Stop();
    source.GetGameObject().Destroy();
}

// Takes the matching plays off the list and then reports their actions as failed. The requests
// themselves stay queued; when one ends, its handler finds no play and does nothing.
void AudioManager::ForgetStreamedPlays(const std::function<bool(const Play&)>& isStopped) {
    std::vector<Play> forgotten;
    std::erase_if(_streamedPlays, [&](const auto& entry) {
        if (!isStopped(entry.second)) {
            return false;
        }
        forgotten.push_back(entry.second);
        return true;
    });
    for (const Play& play : forgotten) {
        CompleteUnplayed(play);
    }
}

void AudioManager::StopAudio(const std::string& key, AudioType audioType, float fadeDuration) {
    // For music the key plays no part: all music stops, with the fade. For the other types an
    // empty key matches every entry, and the fade time is not used.
    if (audioType == AudioType::Music) {
        StopAudio(AudioType::Music, fadeDuration);
        return;
    }
    // A file that is still on its way is stopped too: it must not start when it arrives.
    ForgetStreamedPlays([&](const Play& play) { return key.empty() || play.Key == key; });
    // Strong references are gathered before any source is stopped, because destroying an object
    // can remove its entry through OnAudioObjectDestroyed while the map is being walked.
    std::vector<Ref<AudioSource>> stopped;
    for (const auto& [id, source] : GetAudioSources()) {
        if (source && (key.empty() || id == key)) {
            stopped.emplace_back(source.Get());
        }
    }
    for (const auto& source : stopped) {
        StopAudio(*source);
    }
}

void AudioManager::StopAudio(AudioType audioType, float fadeDuration) {
    ForgetStreamedPlays([&](const Play& play) { return play.Type == audioType; });
    std::vector<Ref<AudioSource>> stopped;
    for (const auto& [id, source] : GetAudioSources()) {
        if (source && source->GetGameObject().CompareTag(TagOf(audioType))) {
            stopped.emplace_back(source.Get());
        }
    }
    for (const auto& source : stopped) {
        GameObject& object = source->GetGameObject();
        // A fade that is still running, such as the cross-fade in of this same music, would work
        // against the one started below.
        Kelvo::Tween::StopByKind(object, Kelvo::TweenKind::Volume);
        // A fading source stays in the map until its fade is over, so _fadingOut is what tells
        // PlayAudio that it is not really playing any more. The completion holds the source
        // weakly, as it can be destroyed before the fade ends.
        if (fadeDuration > 0) {
            std::erase_if(_fadingOut, [](const auto& faded) { return !faded; });
            _fadingOut.emplace_back(source);
            Kelvo::AudioTweens::VolumeTo(*source, 0,
                                         {.Time = fadeDuration,
                                          .Ease = Kelvo::EaseType::Linear,
                                          .OnComplete = {source, [source = Weak<AudioSource>(source)] {
                                                             if (source) {
                                                                 StopAudio(*source);
                                                             }
                                                         }}});
        } else {
            StopAudio(*source);
        }
    }
}

// Volumes and pitch

void AudioManager::SetVolumeInChildren(Ptr<GameObject> parent, std::optional<float> soundVolume,
                                       std::optional<float> musicVolume) {
    // An unset volume leaves that kind of source as it is; a missing parent leaves everything as
    // it is.
    if (!parent) {
        return;
    }
    for (const auto source : ActiveSourcesUnder(*parent)) {
        GameObject& object = source->GetGameObject();
        // Scaling starts from the remembered default and not from the current volume, so repeated
        // calls do not add up: a default of 0.8 with a factor of 0.5 gives 0.4 each time, and
        // going to 0 and back to 1 gives 0.8 again.
        const AudioSourceDefaultVolume& defaultVolume = AudioSourceDefaultVolume::Ensure(object, source->GetVolume());
        std::optional<float> volume;
        if (object.CompareTag("Music")) {
            if (musicVolume) {
                volume = defaultVolume.Volume * *musicVolume;
            }
        } else if (soundVolume) {
            volume = defaultVolume.Volume * *soundVolume;
        }
        if (volume) {
            // A volume tween still running would overwrite the value set here.
            Kelvo::Tween::StopByKind(object, Kelvo::TweenKind::Volume);
            source->SetVolume(*volume);
        }
    }
    // A character's voice is scaled with the scene's sounds above; while the voice switch is off the voice that
    // speaks stays silent all the same.
    if (soundVolume && !_audioCenter->IsVoiceEnabled()) {
        if (const auto voices = GetEngine().GetVoiceManager()) {
            voices->IsVoiceEnabledChanged();
        }
    }
}

void AudioManager::UpdateVolumeInSceneRoot() {
    UpdateVolume(GameObject::Find("SceneRoot"));
}

void AudioManager::UpdateVolumeInAnimRoot() {
    UpdateVolume(GameObject::Find("AnimRoot"));
}

void AudioManager::UpdateVolume(Ptr<GameObject> root) {
    SetVolumeInChildren(root, _audioCenter->GetSoundVolume(), _audioCenter->GetMusicVolume());
}

void AudioManager::MuteSceneRootMusic(float fadeDuration) {
    const Ptr<GameObject> sceneRoot = GameObject::Find("SceneRoot");
    // Only the sources' current volumes drop to 0; the remembered defaults are not written here,
    // so a later UpdateVolumeInSceneRoot can bring the music back. Sounds under the root are set
    // to the current sound volume in the same pass.
    SetVolumeInChildren(sceneRoot, _audioCenter->GetSoundVolume(), 0.0f);
    if (!sceneRoot) {
        return;
    }
    for (const auto source : ActiveSourcesUnder(*sceneRoot)) {
        GameObject& object = source->GetGameObject();
        if (!object.CompareTag("Music")) {
            continue;
        }
        Kelvo::Tween::StopByKind(object, Kelvo::TweenKind::Volume);
        if (fadeDuration > 0) {
            Kelvo::AudioTweens::VolumeTo(*source, 0, {.Time = fadeDuration, .Ease = Kelvo::EaseType::Linear});
        } else {
            source->SetVolume(0);
        }
    }
}

void AudioManager::SetPitchInChildren(bool isTimeMultiplied, float duration) {
    const Ptr<GameObject> sceneRoot = GameObject::Find("SceneRoot");
    if (!sceneRoot) {
        return;
    }
    // Affects only what is playing at the time of the call; a source that starts later keeps its
    // own pitch. Voice-overs are left out, so speech stays at its normal pitch.
    for (const auto source : ActiveSourcesUnder(*sceneRoot)) {
        GameObject& object = source->GetGameObject();
        if (!source->IsPlaying() || object.CompareTag("VoiceOver")) {
            continue;
        }
        // Stopped by name, so that a quick second change replaces the first pitch tween while a
        // volume fade on the same object runs on.
        Kelvo::Tween::StopByName(object, AudioPitchTweenName);
        Kelvo::AudioTweens::PitchTo(*source, isTimeMultiplied ? MultipliedTimePitch : NormalTimePitch,
                                    {.Name = std::string(AudioPitchTweenName), .Time = duration});
    }
}

} // namespace Zemra::Zarar::HAL
