#include "viewmodels/progression/media/MediaCenter.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/analytics/IAnalyticsEventManager.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/PopupManager.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/Command.h"
#include "model/EngineModel.h"
#include "model/actions/MediaActionModels.h"
#include "model/media/MediaModels.h"
#include "platform/scene/Loop.h"
#include "platform/scene/Time.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/media/MediaActions.h"
#include "viewmodels/gui/popups/GUIPopup.h"
#include "viewmodels/progression/media/SceneSideManager.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::ViewModels {

using Core::Command;
using Model::Enums::Notification;

const Property<Ref<Model::Actions::ShowMediaModel>> MediaListElement::ShowMediaActionProperty{
    {.Flags = Flag::Internal}};

void MediaListElement::Describe(TypeBuilder<MediaListElement>& type) {
    type.Property("ShowMediaAction", ShowMediaActionProperty)
        .Member("OnClickElementCommand", &MediaListElement::_onClickElementCommand)
        .Method("OnClickElement", &MediaListElement::OnClickElement);
}

void MediaListElement::Init(Model::MediaListElementModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    _onClickElementCommand = Command::Create({this, &MediaListElement::OnClickElement});
}

void MediaListElement::OnClickElement() {
    const IEngine& engine = *GetEngineRoot();
    engine.GetPopupManager()->ClosePopup(engine.GetMediaCenter()->GetMediaList());
}

const Property<bool> MediaCenter::IsResumeButtonVisibleProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> MediaCenter::IsSkipButtonVisibleProperty{
    {.Flags = Flag::NonPersistent, .Changed = &MediaCenter::OnIsSkipButtonVisibleChanged}};
const Property<bool> MediaCenter::IsShowMediaProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> MediaCenter::IsMediaPlayingProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> MediaCenter::IsMediaLoadingProperty{{.Flags = Flag::NonPersistent | Flag::Internal}};
const Property<bool> MediaCenter::IsCameraFadingProperty{{.Flags = Flag::NonPersistent}};
const Property<float> MediaCenter::AnimationSpeedProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> MediaCenter::IsPausedProperty{
    {.Flags = Flag::NonPersistent, .Changed = &MediaCenter::UpdateResumeButton}};
const Property<std::optional<std::string>> MediaCenter::FullScreenImageURLProperty{{.Flags = Flag::WriteProtected}};
const Property<bool> MediaCenter::IsKivtabVisibleProperty{{.Flags = Flag::NonPersistent}};
const Property<std::string> MediaCenter::MediaListProperty{{.Flags = Flag::EditorChangeable}};
const Property<std::optional<std::string>> MediaCenter::MediaUnderWayProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> MediaCenter::IsMediaUnderWayEndedProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};

void MediaCenter::Describe(TypeBuilder<MediaCenter>& type) {
    type.Property("IsResumeButtonVisible", IsResumeButtonVisibleProperty)
        .Property("IsSkipButtonVisible", IsSkipButtonVisibleProperty)
        .Property("IsShowMedia", IsShowMediaProperty)
        .Property("IsMediaPlaying", IsMediaPlayingProperty)
        .Property("IsMediaLoading", IsMediaLoadingProperty)
        .Property("IsCameraFading", IsCameraFadingProperty)
        .Property("AnimationSpeed", AnimationSpeedProperty)
        .Property("IsPaused", IsPausedProperty)
        .Property("FullScreenImageURL", FullScreenImageURLProperty)
        .Property("IsKivtabVisible", IsKivtabVisibleProperty)
        .Property("MediaList", MediaListProperty)
        .Property("MediaUnderWay", MediaUnderWayProperty)
        .Property("IsMediaUnderWayEnded", IsMediaUnderWayEndedProperty)
        .Member("CurrentShowMedia", &MediaCenter::GetCurrentShowMedia)
        .Member("MediaListElementsList", &MediaCenter::GetMediaListElementsList)
        .Member("StopAnimationCommand", &MediaCenter::_stopAnimationCommand)
        .Member("ResumeAnimationCommand", &MediaCenter::_resumeAnimationCommand)
        .Method("StopAnimation", &MediaCenter::StopAnimation)
        .Method("ResumeAnimation", &MediaCenter::ResumeAnimation)
        .Method("CloseFullScreenImage", &MediaCenter::CloseFullScreenImage);
}

std::string MediaCenter::GetMediaMessageFormatted(const IMediaCenter& mediaCenter, std::string_view message) {
    const auto current = mediaCenter.GetCurrentShowMedia();
    return current ? Format("{0}.{1}", current->GetId(), message) : std::string(message);
}

void MediaCenter::Init(Model::MediaCenterModel& model, Ptr<IViewModel> parent) {
    _mediaListElements = Make<Tirnel::Collection<MediaListElement>>();
    _stopAnimationCommand = Command::Create({this, &MediaCenter::StopAnimation});
    _resumeAnimationCommand = Command::Create({this, &MediaCenter::ResumeAnimation});
    Super::Init(model, parent);
    if (!Get(IsMediaUnderWayEndedProperty)) {
        _mediaUnderWayAtSave = Get(MediaUnderWayProperty).value_or("");
    }
    if (!_mediaUnderWayAtSave.empty() && model.MediaUnderWayAction) {
        _savedMedia = SavedMedia{
            _mediaUnderWayAtSave,           *model.MediaUnderWayAction,     model.MediaUnderWaySeconds,
            model.MediaUnderWaySpeed,       model.IsMediaUnderWayPaused,    model.MediaUnderWayStopSeconds,
            model.MediaUnderWayLateSeconds, model.MediaUnderWayFadeSeconds, model.IsMediaUnderWaySkipOffered};
    }
    _heldFadeInSeconds = model.MediaFadeInSeconds;
}

void MediaCenter::Activate() {
    auto& animation = Global<Interfaces::AnimationEvents>();
    animation.BroadcastNotification += {this, &MediaCenter::ForwardNotification};
    animation.OnCompleted += {this, &MediaCenter::StopAnimation};
    animation.OnPause += {this, &MediaCenter::PauseAnimation};
    animation.OnSetSpeed += {this, &MediaCenter::SetAnimationSpeed};

    _mediaManager = CreateSceneSideManager<Interfaces::IMediaManager>(*this);
    GetEngineRoot()->SaveStarting += {this, &MediaCenter::WriteMediaUnderWay};
    Super::Activate();
}

void MediaCenter::Deactivate() {
    auto& animation = Global<Interfaces::AnimationEvents>();
    animation.BroadcastNotification -= {this, &MediaCenter::ForwardNotification};
    animation.OnCompleted -= {this, &MediaCenter::StopAnimation};
    animation.OnPause -= {this, &MediaCenter::PauseAnimation};
    animation.OnSetSpeed -= {this, &MediaCenter::SetAnimationSpeed};
    GetEngineRoot()->SaveStarting -= {this, &MediaCenter::WriteMediaUnderWay};
    Super::Deactivate();
}

void MediaCenter::ReleaseReferences() {
    _mediaManager = nullptr;
    _currentShowMedia = nullptr;
    Super::ReleaseReferences();
}

void MediaCenter::ForwardNotification(Notification notification, const std::string& parameter) {
    GetEngineRoot()->BroadcastNotification(notification, parameter);
}

void MediaCenter::RaiseEvent(const std::string& objectName, const std::string& eventName) {
    _mediaManager->RaiseEvent(objectName, eventName);
}

void MediaCenter::PlayMedia(Actions::ShowMedia& showMedia) {
    // The start actions of a task that a resumed lab starts again, as it opens, show again the item that the centre
    // shows on from the save once the lab has opened, when the films are there.
    if (_savedMedia && _savedMedia->Source == showMedia.GetSource() && !IsShowMedia() && !IsCameraFading()) {
        _savedShowMedia = &showMedia;
        return;
    }
    if (_isContinued && IsShowMedia() && _currentShowMedia && _currentShowMedia->GetSource() == showMedia.GetSource()) {
        return;
    }
    const Ptr<Actions::ShowMedia> fading = _fadingShowMedia.Get();
    if (_isFadeContinued && IsCameraFading() && fading && fading->GetSource() == showMedia.GetSource()) {
        return;
    }
    if (IsShowMedia()) {
        throw ElementException(this, "Cannot play media ({0}) while another media ({1}) is playing",
                               showMedia.GetSource(), _currentShowMedia ? _currentShowMedia->GetSource() : "");
    }
    SetProtected(MediaUnderWayProperty, showMedia.GetSource());
    SetProtected(IsMediaUnderWayEndedProperty, false);
    // A media left while paused would hold the next one still, with no resume button to go on.
    SetIsPaused(false);
    FadeOutBefore(showMedia, std::nullopt);
}

void MediaCenter::FadeOutBefore(Actions::ShowMedia& showMedia, std::optional<double> headStart) {
    const Callback load{this, [this, media = Ref<Actions::ShowMedia>(showMedia)] {
                            Set(IsCameraFadingProperty, false);
                            _fadingShowMedia = nullptr;
                            _isFadeContinued = false;
                            LoadMedia(*media);
                        }};
    if (GetEngineRoot()->GetSetup()->IsOVRMode()) {
        load();
        return;
    }
    Set(IsCameraFadingProperty, true);
    _fadingShowMedia = &showMedia;
    SetEnabledMainCamera(false, load);
    if (headStart && _mediaManager && IsCameraFading()) {
        _mediaManager->TakeUpCameraFade(false, *headStart);
    }
}

// The camera fades in after an item, and a save that breaks into that fade keeps how far it had come.
void MediaCenter::FadeInAfter(std::optional<double> headStart) {
    _isFadingIn = true;
    SetEnabledMainCamera(true, {this, [this] { _isFadingIn = false; }});
    if (headStart && _mediaManager && _isFadingIn) {
        _mediaManager->TakeUpCameraFade(true, *headStart);
    }
}

void MediaCenter::SetEnabledMainCamera(bool isEnabled, const Callback& onFinish) {
    const IEngine& engine = *GetEngineRoot();
    if (const auto player = engine.GetPlayer()) {
        player->FadeMainCamera(isEnabled, onFinish, isEnabled || engine.GetSetup()->IsOVRMode());
    } else {
        onFinish();
    }
}

void MediaCenter::LoadMedia(Actions::ShowMedia& showMedia) {
    const IEngine& engine = *GetEngineRoot();
    const bool isDebugMode = engine.GetSetup()->IsDebugMode();
    _currentShowMedia = showMedia;
    _stopSeconds.reset();
    if (isDebugMode) {
        DebugHelper::LogFormat(LogCategory::General, "ShowMedia Source=\"{0}\"", showMedia.GetSource());
    }
    OfferForReplay(showMedia);

    SetAnimationSpeed(isDebugMode ? DebugAnimationSpeed : 1);
    Set(IsKivtabVisibleProperty, showMedia.IsKivtabVisible());
    SetIsSkipButtonVisible(showMedia.GetAllowSkip());
    Set(IsResumeButtonVisibleProperty, false);
    if (const auto list = Cast<GUI::GUIPopup>(engine.GetLookup()->Find(GetMediaList()))) {
        list->SetIsVisible(false);
    }
    engine.GetAnalyticsManager()->GetSimState()->SendMediaUiFocusSignal();

    SetWatchingForEnd(true);
    SetIsShowMedia(true);
}

void MediaCenter::OfferForReplay(Actions::ShowMedia& showMedia) {
    if (showMedia.IsReplayable() && _replayableSources.Add(showMedia.GetSource())) {
        const auto entry = Make<MediaListElement>(*Make<Model::MediaListElementModel>(), this);
        entry->SetShowMediaAction(showMedia.GetModel<Model::Actions::ShowMediaModel>());
        _mediaListElements->Add(entry);
    }
}

void MediaCenter::SetWatchingForEnd(bool isWatching) {
    const Handler onPlayingChanged{this, &MediaCenter::OnIsMediaPlayingChanged};
    const Handler onShownChanged{this, &MediaCenter::OnFinishPlayingMedia};
    RemoveHandler(IsMediaPlayingProperty, onPlayingChanged);
    RemoveHandler(IsShowMediaProperty, onShownChanged);
    if (isWatching) {
        AddHandler(IsMediaPlayingProperty, onPlayingChanged);
        AddHandler(IsShowMediaProperty, onShownChanged);
    }
}

void MediaCenter::OnIsMediaPlayingChanged() {
    OnFinishPlayingMedia();
    GetEngineRoot()->GetPlayHistoryRecorder()->RecordPropertyValueChange(*this, IsMediaPlayingProperty);
}

void MediaCenter::OnFinishPlayingMedia() {
    if (IsMediaPlaying() || IsMediaLoading() || IsShowMedia()) {
        return;
    }
    SetWatchingForEnd(false);
    if (!_currentShowMedia) {
        return;
    }
    const std::string source = std::exchange(_currentShowMedia, nullptr)->GetSource();
    _isContinued = false;
    _stopSeconds.reset();
    _startSeconds = 0;
    _lateSeconds = 0;
    _heldSpeed.reset();
    SetProtected(MediaUnderWayProperty, std::nullopt);
    SetProtected(IsMediaUnderWayEndedProperty, false);
    FadeInAfter(std::nullopt);
    SetIsSkipButtonVisible(false);
    Set(IsResumeButtonVisibleProperty, false);

    IEngine& engine = *GetEngineRoot();
    engine.GetPlayHistoryRecorder()->RecordMediaEnd(source);
    engine.BroadcastNotification(Notification::AnimationEnded);
    engine.GetAnalyticsManager()->GetSimState()->SendSceneUiFocusSignal(
        engine.GetScenes()->GetCurrentScene(), Cast<Element>(engine.GetFocusManager()->GetFocusedObject()));
}

// Once the lab has opened, the item that the save broke into as it showed is shown on from where it was, by the
// `ShowMedia` that showed it. One that the save found on its way, or whose save did not keep how far it had played,
// as saves from before did not, is not shown again, and nothing else would tell of its end: a list that waited for
// it would wait for good. Its end is told as the saved lab's would have been, once the lab has opened, when triggers
// hear it too; an item begun since, as the lab opened, ends as any other does. When the item would have ended is not
// known, so its end stands as told, in this lab and in its saves, until another item starts: a list that comes to its
// wait for the end only later, as it would have while the item still showed, hears it too. A lab resumed again from
// such a save does not tell it again, as the lab that went on saw the item end once.
void MediaCenter::EndMediaCaughtBySave() {
    if (_heldFadeInSeconds) {
        GetEngineRoot()->StartCoroutine(GoOnWithFadeIn());
    }
    if (const std::optional<SavedMedia> saved = std::exchange(_savedMedia, std::nullopt)) {
        const Ptr<Actions::ShowMedia> showMedia = _savedShowMedia.Get();
        if (showMedia && !_currentShowMedia && !IsCameraFading() && !IsShowMedia()) {
            _savedMedia = saved;
            ContinueSavedMedia(*showMedia);
            return;
        }
    }
    const std::string source = std::exchange(_mediaUnderWayAtSave, "");
    if (source.empty() || _currentShowMedia || IsCameraFading() || IsShowMedia()) {
        return;
    }
    SetProtected(IsMediaUnderWayEndedProperty, true);
    IEngine& engine = *GetEngineRoot();
    engine.GetPlayHistoryRecorder()->RecordMediaEnd(source);
    engine.BroadcastNotification(Notification::AnimationEnded);
}

void MediaCenter::OfferSavedShowMedia(Actions::ShowMedia& showMedia) {
    if (_savedMedia && !_savedMedia->ActionId.empty() && showMedia.GetId() == _savedMedia->ActionId) {
        _savedShowMedia = &showMedia;
    }
}

// A save that broke into an item that showed keeps how far it had played, and the resumed lab shows it on from there,
// whether the start actions of a task that it starts again show it again or, once the lab has opened, the centre does
// itself: the item ends, and what waits for its end goes on, at the same moment of the lab's time as in the lab that
// went on. The camera is where the fade before the item left it. Its time is held until the lab goes on, as the lab's
// steps are, so that the two go on together; an item that had been asked to end is asked again then.
void MediaCenter::ContinueSavedMedia(Actions::ShowMedia& showMedia) {
    const SavedMedia saved = *std::exchange(_savedMedia, std::nullopt);
    if (saved.FadeSeconds) {
        ContinueFadeBefore(showMedia, *saved.FadeSeconds, saved.IsPaused);
        return;
    }
    _mediaUnderWayAtSave.clear();
    SetProtected(MediaUnderWayProperty, showMedia.GetSource());
    SetProtected(IsMediaUnderWayEndedProperty, false);
    Set(IsCameraFadingProperty, false);
    const IEngine& engine = *GetEngineRoot();
    if (const auto player = engine.GetPlayer(); player && !engine.GetSetup()->IsOVRMode()) {
        player->SetIsMainCameraEnabled(false);
    }
    _startSeconds = saved.Seconds.value_or(0);
    _lateSeconds = saved.LateSeconds.value_or(0);
    _isContinued = true;
    _isLoadedAtSave = saved.Seconds.has_value();
    _heldSpeed = saved.Speed;
    LoadMedia(showMedia);
    _stopSeconds = saved.StopSeconds;
    SetAnimationSpeed(0);
    // The controls are those that the learner saw at the save, Skip offered or taken away since the item began.
    if (saved.IsSkipOffered) {
        SetIsSkipButtonVisible(*saved.IsSkipOffered);
    }
    SetIsPaused(saved.IsPaused);
    UpdateResumeButton();
    GetEngineRoot()->StartCoroutine(GoOnWithContinuedMedia());
}

// A save that broke into the fade before an item keeps how far the fade had come: the resumed lab takes it up from
// there once the lab goes on, as the lab's steps go on, and then shows the item from its start, as the lab that went on
// did. Meanwhile the item is on its way, as it was in the saved lab.
void MediaCenter::ContinueFadeBefore(Actions::ShowMedia& showMedia, double headStart, bool isPaused) {
    _mediaUnderWayAtSave.clear();
    SetProtected(MediaUnderWayProperty, showMedia.GetSource());
    SetProtected(IsMediaUnderWayEndedProperty, false);
    // A pause asked for during the fade holds the item still from its start.
    SetIsPaused(isPaused);
    Set(IsCameraFadingProperty, true);
    _fadingShowMedia = &showMedia;
    _isFadeContinued = true;
    _heldFadeSeconds = headStart;
    GetEngineRoot()->StartCoroutine(GoOnWithContinuedFade(&showMedia));
}

Routine MediaCenter::GoOnWithContinuedFade(Ref<Actions::ShowMedia> showMedia) {
    while (!GetEngineRoot()->IsLabGoingOn()) {
        co_yield NextFrame;
    }
    if (const std::optional<double> headStart = std::exchange(_heldFadeSeconds, std::nullopt)) {
        FadeOutBefore(*showMedia, headStart);
    }
}

Routine MediaCenter::GoOnWithFadeIn() {
    while (!GetEngineRoot()->IsLabGoingOn()) {
        co_yield NextFrame;
    }
    if (const std::optional<double> headStart = std::exchange(_heldFadeInSeconds, std::nullopt)) {
        FadeInAfter(headStart);
    }
}

Routine MediaCenter::GoOnWithContinuedMedia() {
    while (!GetEngineRoot()->IsLabGoingOn()) {
        co_yield NextFrame;
    }
    if (!_heldSpeed || !_currentShowMedia) {
        co_return;
    }
    SetAnimationSpeed(*std::exchange(_heldSpeed, std::nullopt));
    // The lab takes no step while the item's scene loads again, so that it begins where the save found it. A save
    // taken while a lab went on beside such a load, as labs did before, keeps how far the item had played on meanwhile:
    // it begins as far on, and its way out too. The step in which its animation begins is the first that it plays, and
    // so is it for a fade out taken up then. One that still loaded at the save begins at its start.
    while (_isLoadedAtSave && _currentShowMedia && IsShowMedia()) {
        const double step = Kelvo::Time::GetDeltaTime();
        _lateSeconds += IsPaused() ? 0.0 : step * GetAnimationSpeed();
        if (IsMediaPlaying()) {
            break;
        }
        if (_stopSeconds) {
            *_stopSeconds += step;
        }
        co_yield NextFrame;
    }
    // An item that was on its way out leaves again as it would have left: by its fade out, as far on.
    if (_stopSeconds && _currentShowMedia && IsShowMedia()) {
        TakeUpStop(*_stopSeconds);
    }
}

// A fade out goes on from the frame in which it is asked for, as it is drawn after the lab's steps and the film's;
// one taken up goes on there from as far as the save found it.
void MediaCenter::TakeUpStop(double headStart) {
    _stopSeconds = headStart;
    _stopHeadStart = headStart;
    OnFadeOutStarted();
    _stopHeadStart.reset();
    GetEngineRoot()->StartCoroutine(CountStopSeconds());
}

// Each frame counts once, whether the routine first goes on in the step of the frame in which it began or only in the
// next. A stop asked for once a frame was drawn, as by a key that the window tells of between two frames, is first
// drawn in the next frame: the one drawn already does not count, or a save there would find the fade a frame ahead.
Routine MediaCenter::CountStopSeconds() {
    const Weak<Actions::ShowMedia> stopped = _currentShowMedia;
    std::optional<int> counted;
    if (Kelvo::Loop::IsFrameDrawn()) {
        counted = Kelvo::Time::GetFrameCount();
    }
    while (_stopSeconds && _currentShowMedia == stopped && IsShowMedia()) {
        if (const int frame = Kelvo::Time::GetFrameCount(); counted != frame) {
            counted = frame;
            *_stopSeconds += Kelvo::Time::GetDeltaTime();
        }
        co_yield NextFrame;
    }
}

// An item shown on from a save that had been asked to end is asked again once it plays. One whose end its timeline
// announced while its scene loaded again, as the lab went on, had been on its way out since the frame in which the lab
// that went on played it past that moment.
void MediaCenter::StopAnimation() {
    // Shown on from a save and held still until the lab goes on, it leaves from then on, as the fade out of an item
    // asked to end before the save does; a save meanwhile keeps that it was asked to.
    if (_heldSpeed && _currentShowMedia && IsShowMedia() && !_stopSeconds) {
        _stopSeconds = 0.0;
        return;
    }
    if (!_currentShowMedia || !IsShowMedia() || _stopSeconds || _heldSpeed) {
        OnFadeOutStarted();
        return;
    }
    if (_lateEventSeconds) {
        const double step = Kelvo::Time::GetDeltaTime();
        const double played = step * std::max(GetAnimationSpeed(), std::numeric_limits<float>::min());
        if (const auto frames = static_cast<long>(std::floor(*_lateEventSeconds / played + 1e-6)); frames >= 1) {
            TakeUpStop(static_cast<double>(frames) * step);
            return;
        }
    }
    _stopSeconds = 0.0;
    GetEngineRoot()->StartCoroutine(CountStopSeconds());
    OnFadeOutStarted();
}

void MediaCenter::WriteMediaUnderWay() {
    auto& model = GetModel<Model::MediaCenterModel>();
    const bool isShown = _currentShowMedia && IsShowMedia();
    model.MediaUnderWaySeconds = isShown ? GetPlayedSeconds() : std::nullopt;
    // Shown on from a save as its scene loads again, it has played on from where its timeline last announced what it
    // passed: what it passes meanwhile, as its end, is announced as it begins, in this lab and in one resumed from it.
    const bool isLoadingAgain = isShown && _isContinued && _isLoadedAtSave && !IsMediaPlaying();
    model.MediaUnderWayLateSeconds = isLoadingAgain && _lateSeconds > 0 ? std::optional(_lateSeconds) : std::nullopt;
    const Ptr<Actions::ShowMedia> fading = IsCameraFading() && !isShown ? _fadingShowMedia.Get() : nullptr;
    model.MediaUnderWayAction = isShown  ? OptionalText(_currentShowMedia->GetId())
                                : fading ? OptionalText(fading->GetId())
                                         : OptionalText();
    model.MediaUnderWayFadeSeconds =
        !fading            ? std::nullopt
        : _heldFadeSeconds ? _heldFadeSeconds
                           : std::optional(_mediaManager ? _mediaManager->GetCameraFadeSeconds(false).value_or(0) : 0);
    model.MediaFadeInSeconds = _heldFadeInSeconds             ? _heldFadeInSeconds
                               : _isFadingIn && _mediaManager ? _mediaManager->GetCameraFadeSeconds(true)
                                                              : std::nullopt;
    // A film that has played to its end stays there: a resumed lab that loads it again does not play it on.
    const bool isAtEnd = _mediaManager && _mediaManager->HasPlayedToItsEnd();
    model.MediaUnderWaySpeed = !isShown ? 1 : isAtEnd ? 0 : _heldSpeed.value_or(GetAnimationSpeed());
    model.IsMediaUnderWayPaused = (isShown || fading) && IsPaused();
    model.MediaUnderWayStopSeconds = isShown ? _stopSeconds : std::nullopt;
    model.IsMediaUnderWaySkipOffered = isShown ? std::optional(IsSkipButtonVisible()) : std::nullopt;
}

std::optional<double> MediaCenter::GetPlayedSeconds() const {
    if (const std::optional<double> played = _mediaManager ? _mediaManager->GetPlayedSeconds() : std::nullopt) {
        return _heldSpeed ? GetMediaStartSeconds() : *played;
    }
    // Shown on from a save, it had begun, though its scene loads again.
    return _isContinued && _isLoadedAtSave && !IsMediaPlaying() ? std::optional(_startSeconds) : std::nullopt;
}

bool MediaCenter::HasToldEndOfSavedMedia() const {
    return Get(IsMediaUnderWayEndedProperty) && !_currentShowMedia && !IsCameraFading() && !IsShowMedia();
}

void MediaCenter::UpdateResumeButton() {
    Set(IsResumeButtonVisibleProperty, IsPaused() && _currentShowMedia && _currentShowMedia->GetAllowContinue());
}

void MediaCenter::OnIsSkipButtonVisibleChanged() {
    GetEngineRoot()->GetPlayHistoryRecorder()->RecordPropertyValueChange(*this, IsSkipButtonVisibleProperty);
}

} // namespace Zemra::Zarar::ViewModels
