/*
 * Turns the media center's show flag into a running animation and back. A change of the flag to
 * true builds a cinema or standard animation and shows it, and a change to false hides it. A stop
 * request doesn't touch the animation itself: it may fade the camera first, then clears the flag,
 * and the flag's handler does the hiding. An animation whose scene is still loading is hidden only
 * after loading has ended. The queries answer from the current animation, so they have empty
 * results when there is none.
 */
#include "audio/MediaManager.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/statemachine/StateMachine.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/media/MediaActions.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/player/cameras/CameraFade.h"
#include "views/player/media/MediaAnimation.h"

namespace Zemra::Zarar::HAL {

using Helpers::Logging::LogCategory;
using Views::MediaAnimation::BaseAnimation;

void MediaManager::Init(ViewModels::MediaCenter& mediaCenter) {
    Super::Init();
    _mediaCenter = mediaCenter;
    mediaCenter.AddHandler(ViewModels::MediaCenter::IsShowMediaProperty,
                           {this, &MediaManager::IsShowMediaChangedHandler});
    mediaCenter.FadeOutStarted += {this, &MediaManager::FadeOutStartedHandler};
}

void MediaManager::ReleaseReferences() {
    _baseAnimation = nullptr;
    Super::ReleaseReferences();
}

// Dereferences the center without a check, so it may be called only after Init and while the
// center is alive.
Interfaces::IEngine& MediaManager::GetEngine() const {
    return *_mediaCenter->GetEngineRoot();
}

Ptr<Kelvo::GameObject> MediaManager::GetAnimRoot() const {
    return _baseAnimation ? _baseAnimation->GetAnimRoot() : nullptr;
}

std::optional<double> MediaManager::GetPlayedSeconds() const {
    return _baseAnimation ? _baseAnimation->GetPlayedSeconds() : std::nullopt;
}

// False means either that the animation is still going or that there is none.
bool MediaManager::HasPlayedToItsEnd() const {
    return _baseAnimation && _baseAnimation->HasPlayedToItsEnd();
}

namespace {

Components::CameraFade::CameraFadeMode ModeOf(bool isFadeIn) {
    return isFadeIn ? Components::CameraFade::CameraFadeMode::FadeIn : Components::CameraFade::CameraFadeMode::FadeOut;
}

} // namespace

// Takes the length of the first fade found with the wanted direction and ignores the others.
// Without a match the result is empty, not zero.
std::optional<double> MediaManager::GetCameraFadeSeconds(bool isFadeIn) const {
    for (const Ptr<Components::CameraFade> fade : Kelvo::FindObjectsOfType<Components::CameraFade>(true)) {
        if (fade->FadeMode == ModeOf(isFadeIn)) {
            return fade->GetSeconds();
        }
    }
    return std::nullopt;
}

void MediaManager::TakeUpCameraFade(bool isFadeIn, double headStart) {
    for (const Ptr<Components::CameraFade> fade : Kelvo::FindObjectsOfType<Components::CameraFade>(true)) {
        // A fade that has already started is left alone, so the head start can't make a running
        // fade jump.
        if (!fade->HasStarted() && fade->FadeMode == ModeOf(isFadeIn)) {
            fade->SkipAhead(headStart);
        }
    }
}

void MediaManager::ToggleMouseLook(bool isEnabled) {
    // The cast gives null for a cinema animation and for no animation, and the call then does
    // nothing.
    if (const auto standard = Cast<Views::MediaAnimation::StandardAnimation>(_baseAnimation)) {
        standard->ToggleMouseLook(isEnabled);
    }
}

// Showing and hiding

void MediaManager::IsShowMediaChangedHandler(bool isShowMedia) {
    ViewModels::MediaCenter& center = *_mediaCenter;
    if (isShowMedia) {
        InitializeMediaAnimation();
        // The flag keeps a second show without a hide in between from adding the same handlers
        // twice.
        if (!std::exchange(_isSubscribedToAnimation, true)) {
            center.AddHandler(ViewModels::MediaCenter::AnimationSpeedProperty,
                              {this, &MediaManager::AdjustAnimationSpeed});
            center.AddHandler(ViewModels::MediaCenter::IsPausedProperty, {this, &MediaManager::AdjustAnimationSpeed});
        }
        _baseAnimation->ShowMedia();
    } else {
        if (std::exchange(_isSubscribedToAnimation, false)) {
            center.RemoveHandler(ViewModels::MediaCenter::AnimationSpeedProperty,
                                 {this, &MediaManager::AdjustAnimationSpeed});
            center.RemoveHandler(ViewModels::MediaCenter::IsPausedProperty,
                                 {this, &MediaManager::AdjustAnimationSpeed});
        }
        HideAnimationMedia();
    }
}

// Serves both the speed and the pause property, and the animation reads what it needs itself.
void MediaManager::AdjustAnimationSpeed() {
    if (_baseAnimation) {
        _baseAnimation->AdjustAnimationSpeed();
    }
}

void MediaManager::InitializeMediaAnimation() {
    ViewModels::MediaCenter& center = *_mediaCenter;
    const Ptr<ViewModels::Actions::ShowMedia> showMedia = center.GetCurrentShowMedia();
    const auto mode = showMedia ? showMedia->GetMode() : Model::Enums::MediaMode::Standard;
    const Ptr<Interfaces::ISetup> setup = GetEngine().GetSetup();
    // Cinema mode gets the cinema animation only in OVR mode. Elsewhere it falls through to a
    // standard animation whose last argument is false. Without a current action the mode counts as
    // Standard, which makes that argument true.
    if (mode == Model::Enums::MediaMode::Cinema && setup && setup->IsOVRMode()) {
        _baseAnimation = Make<Views::MediaAnimation::CinemaAnimation>(GetEngine(), center);
    } else {
        _baseAnimation = Make<Views::MediaAnimation::StandardAnimation>(GetEngine(), center,
                                                                        mode == Model::Enums::MediaMode::Standard);
    }
}

bool MediaManager::IsLoadingAnimationScene() const {
    return _baseAnimation && _mediaCenter->IsMediaLoading() && !_mediaCenter->IsMediaPlaying();
}

void MediaManager::HideAnimationMedia() {
    // Hiding is put off here, and _baseAnimation stays set so that the later call still finds it.
    // The flag keeps repeated hide requests from adding the handler again.
    if (IsLoadingAnimationScene()) {
        // The scene of the animation is still loading: it goes as soon as it has started.
        if (!std::exchange(_isWaitingForLoading, true)) {
            _mediaCenter->AddHandler(ViewModels::MediaCenter::IsMediaPlayingProperty,
                                     {this, &MediaManager::OnIsMediaPlayingWhileHiding});
        }
        return;
    }
    // The member is emptied before HideMedia runs, so code called from there sees no current
    // animation, while the local reference keeps the object alive until the end of the block.
    if (const Ref<BaseAnimation> animation = std::exchange(_baseAnimation, nullptr)) {
        animation->HideMedia();
    }
}

void MediaManager::OnIsMediaPlayingWhileHiding() {
    if (IsLoadingAnimationScene()) {
        return;
    }
    // The flag and the handler are cleared before hiding, so a later animation can wait in the
    // same way.
    _isWaitingForLoading = false;
    _mediaCenter->RemoveHandler(ViewModels::MediaCenter::IsMediaPlayingProperty,
                                {this, &MediaManager::OnIsMediaPlayingWhileHiding});
    HideAnimationMedia();
}

// Stopping

void MediaManager::StopAnimation() {
    // A stop that arrives during the fade is dropped, since the fade's callback will finish the
    // first one.
    if (_isStoppingAnimation) {
        return;
    }
    ViewModels::MediaCenter& center = *_mediaCenter;
    const Ptr<Kelvo::GameObject> root = GetAnimRoot();
    if (!root) {
        center.SetIsShowMedia(false);
        Helpers::Logging::DebugHelper::LogWarning(
            LogCategory::Platform, "Trying to stop animation while none is playing, something may be wrong");
        return;
    }
    bool hasEnabledCamera = false;
    for (const auto camera : root->GetComponentsInChildren<Kelvo::Camera>(false)) {
        if (camera->IsEnabled()) {
            hasEnabledCamera = true;
            break;
        }
    }
    const Ptr<Interfaces::ISetup> setup = GetEngine().GetSetup();
    const auto player = GetEngine().GetPlayer();
    // The fade needs an enabled camera under the animation's root, a player, and a setup that
    // isn't in OVR mode; a missing setup counts as not OVR. Otherwise the flag is cleared at once.
    if (hasEnabledCamera && !(setup && setup->IsOVRMode()) && player) {
        _isStoppingAnimation = true;
        player->FadeMainCamera(false,
                               {this,
                                [this] {
                                    _isStoppingAnimation = false;
                                    _mediaCenter->SetIsShowMedia(false);
                                }},
                               true);
        // A lab resumed from a save that broke into the fade takes it up where it was.
        if (const std::optional<double> headStart = center.GetStopHeadStart()) {
            // This has to follow FadeMainCamera, because it looks for fade-outs in the scene that
            // haven't started yet.
            TakeUpCameraFade(false, *headStart);
        }
        return;
    }
    center.SetIsShowMedia(false);
}

void MediaManager::RaiseEventStatic(const std::string& objectName, const std::string& eventName) {
    const Ptr<Kelvo::GameObject> object = Kelvo::GameObject::Find(objectName);
    if (!object) {
        Helpers::Logging::DebugHelper::LogError(
            LogCategory::ContentOrArt, "",
            std::make_exception_ptr(PlatformException("ResumeAnimation: Cannot find ObjectName \"" + objectName +
                                                      "\" for event \"" + eventName + "\"")));
        return;
    }
    const auto machines = object->GetComponentsInChildren<Kelvo::StateMachine>(false);
    if (machines.empty()) {
        // In this fallback the event name is not passed on: with "Open" and no state machine, the
        // object still gets "ResumeGame".
        object->SendMessage("ResumeGame");
        return;
    }
    for (const auto machine : machines) {
        machine->SendEvent(eventName);
    }
}

} // namespace Zemra::Zarar::HAL
