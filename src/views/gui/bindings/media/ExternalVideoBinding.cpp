/*
 * Turns an authored address into one the player can open, and shows the video on the texture
 * widget. Each new address replaces the player component and starts a timed loading bar, which
 * OnUpdate advances. The player's ready event ends the wait: it sizes the widget, sets the volume
 * and hands the player to a movie surface; an error ends the wait with a log entry. The weak
 * player reference, the ready flag and the preparation start time, negative when nothing is being
 * prepared, tie these steps together.
 */
#include "views/gui/bindings/media/ExternalVideoBinding.h"

#include "addons/video/MovieTexturePlayer.h"
#include "engine/IEngine.h"
#include "foundation/files/PathHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Regex.h"
#include "platform/scene/Time.h"
#include "platform/video/VideoPlayer.h"
#include "platform/widgets/graphics/UITexture.h"
#include "settings/ISetup.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "views/common/JvdModelExtensions.h"
#include "views/common/WexaExtensions.h"

namespace Zemra::Zarar::Helpers::Ploma {

void ExternalVideoBinding::Describe(TypeBuilder<ExternalVideoBinding>& type) {
    type.Field("IsAutoPlay", &ExternalVideoBinding::IsAutoPlay)
        .Field("IsAutoRepeat", &ExternalVideoBinding::IsAutoRepeat)
        .Field("IsTimeVisible", &ExternalVideoBinding::IsTimeVisible)
        .Field("IsPausable", &ExternalVideoBinding::IsPausable);
}

// With local assets switched on, a remote .ogv address is first turned into a file address ending
// in .mp4, and then takes the same route as an authored file address. Other remote addresses go
// straight to the last step.
std::string ExternalVideoBinding::ProcessAddress(std::string address, IEngine& engine) {
    static const Regex remoteScheme(R"((http|ftp|https):\/\/)");
    const Ptr<Interfaces::ISetup> setup = engine.GetSetup();
    if (setup && setup->IsLocalAssets() && remoteScheme.IsMatch(address) && address.ends_with(".ogv")) {
        address = remoteScheme.Replace(address, "file://", 1);
        address.replace(address.size() - 4, 4, ".mp4");
    }
    if (address.starts_with("file://")) {
        std::string_view relative = std::string_view(address).substr(5);
        while (relative.starts_with('/')) {
            relative.remove_prefix(1);
        }
        if (const Ptr<PathHelper> paths = engine.GetPathHelper()) {
            address = paths->GetSimulationPath(relative);
        }
    }
    return WWWLoaderHelper::ReplaceAssetPath(address);
}

void ExternalVideoBinding::ApplyNewValue(const std::string& newValue) {
    // An empty value does not stop the current video, and a repeated one does not restart it.
    if (newValue.empty() || newValue == PrevValue) {
        return;
    }
    PrevValue = newValue;
    const std::string address = ProcessAddress(newValue, GetEngineRoot());
    InitializeGameObject();
    // This must come before _player is replaced, because StopListening reaches the old player
    // through that field.
    StopListening();
    if (const Ptr<Kelvo::VideoPlayer> previous = _player) {
        previous->Destroy();
    }
    Kelvo::VideoPlayer& player = GetGameObject().AddComponent<Kelvo::VideoPlayer>();
    player.Events += {this, &ExternalVideoBinding::PlayerEventHandler};
    player.Open(address);
    _player = &player;
    Kelvo::VideoTextureAdapter& adapter = GetGameObject().GetOrAddComponent<Kelvo::VideoTextureAdapter>();
    adapter.Player = &player;
    adapter.Target = UITexture;
    // Until the new player reports that it is ready, SoundEnabledChanged must leave its volume
    // alone.
    _isReady = false;
    _preparationStart = Kelvo::Time::GetTime();
    if (const auto audioCenter = Cast<ViewModels::AudioCenter>(GetEngineRoot().GetAudioCenter())) {
        audioCenter->AddHandler(ViewModels::AudioCenter::IsSoundEnabledProperty,
                                {this, &ExternalVideoBinding::SoundEnabledChanged});
    }
}

void ExternalVideoBinding::OnUpdate() {
    WexaTextBinding::OnUpdate();
    if (_preparationStart < 0) {
        return;
    }
    // A quadratic ease-out over the preparation time: the bar moves quickly at first, then slows down.
    const float t = std::min(1.f, (Kelvo::Time::GetTime() - _preparationStart) / PreparationSeconds);
    // The bar follows the clock, not the real loading state: after 15 of the 30 seconds t is 0.5
    // and the bar stands at 0.75, and from 30 seconds on it stays at 1.
    UpdateProgress(1 - (1 - t) * (1 - t));
}

void ExternalVideoBinding::PlayerEventHandler(Kelvo::VideoPlayer& player, Kelvo::VideoEvent event,
                                              Kelvo::VideoError error) {
    if (event == Kelvo::VideoEvent::Error) {
        DebugHelper::LogError(LogCategory::Platform, "", PlatformException("VideoPlayer error: " + ToText(error)));
    } else if (event == Kelvo::VideoEvent::ReadyToPlay) {
        HideTemporarySprite();
        HideLoadingBarSprite();
        if (const Ptr<Kelvo::UITexture> texture = UITexture) {
            Extensions::JvdModelExtensions::Resize(
                *texture, {static_cast<float>(player.GetVideoWidth()), static_cast<float>(player.GetVideoHeight())},
                Size, ResizeMode);
        }
        // The flag has to be set before the call below, which does nothing while it is false.
        _isReady = true;
        SoundEnabledChanged();
        if (const Ptr<Kelvo::UITexture> texture = UITexture) {
            // The movie surface starts the video itself when it should, and lets the learner play and pause it.
            auto& surface = texture->GetGameObject().GetOrAddComponent<Components::MovieTexturePlayer>();
            // The options are copied before Initialize, so they are in place when the surface
            // receives the player.
            surface.IsAutoPlay = IsAutoPlay;
            surface.IsAutoRepeat = IsAutoRepeat;
            surface.IsTimeVisible = IsTimeVisible;
            surface.IsPausable = IsPausable;
            surface.Initialize(*texture, Font, nullptr, Value(&player));
        }
        RepositionUITableNow();
        Extensions::WexaExtensions::CheckAndAddUIScrollWheelView(GetGameObject());
        InvokeOnDownloadComplete();
    } else {
        return;
    }
    // Ready and error both end the preparation, so the handler is detached and the bar stops
    // advancing. Other events return earlier and keep both going.
    StopListening();
    _preparationStart = -1;
}

// Runs on a change of the sound setting and once when the video becomes ready. A change made
// during preparation is therefore not lost: it is skipped here, and the ready event reads the
// volume afresh.
void ExternalVideoBinding::SoundEnabledChanged() {
    const Ptr<Kelvo::VideoPlayer> player = _player;
    const Ptr<Interfaces::IAudioCenter> audioCenter = GetEngineRoot().GetAudioCenter();
    if (player && _isReady && audioCenter) {
        player->SetVolume(audioCenter->GetSoundVolume());
    }
}

void ExternalVideoBinding::UpdatePivot(Kelvo::Pivot pivot) {
    ExternalImageBinding::UpdatePivot(pivot);
    if (const Ptr<Kelvo::UITexture> texture = UITexture) {
        // The surface is added when the video becomes ready, so before that there may be none to
        // tell.
        if (const auto surface = texture->GetGameObject().GetComponent<Components::MovieTexturePlayer>()) {
            surface->OnTargetPivotUpdated();
        }
    }
}

void ExternalVideoBinding::StopListening() {
    if (const Ptr<Kelvo::VideoPlayer> player = _player) {
        player->Events -= {this, &ExternalVideoBinding::PlayerEventHandler};
    }
}

// The handlers are removed while _player still names the player, and the base class is torn down
// last. The engine is looked up with a call that may find none, since it can be gone before this
// object.
void ExternalVideoBinding::OnDestroy() {
    _preparationStart = -1;
    StopListening();
    // An engine that has gone took its audio centre, and this binding's handler, with it.
    const Ptr<IEngine> engine = FindEngineRoot();
    if (const auto audioCenter = engine ? Cast<ViewModels::AudioCenter>(engine->GetAudioCenter()) : nullptr) {
        audioCenter->RemoveHandler(ViewModels::AudioCenter::IsSoundEnabledProperty,
                                   {this, &ExternalVideoBinding::SoundEnabledChanged});
    }
    _player = nullptr;
    ExternalImageBinding::OnDestroy();
}

} // namespace Zemra::Zarar::Helpers::Ploma
