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
}

void MediaCenter::Activate() {
    auto& animation = Global<Interfaces::AnimationEvents>();
    animation.BroadcastNotification += {this, &MediaCenter::ForwardNotification};
    animation.OnCompleted += {this, &MediaCenter::StopAnimation};
    animation.OnPause += {this, &MediaCenter::PauseAnimation};
    animation.OnSetSpeed += {this, &MediaCenter::SetAnimationSpeed};

    _mediaManager = CreateSceneSideManager<Interfaces::IMediaManager>(*this);
    Super::Activate();
}

void MediaCenter::Deactivate() {
    auto& animation = Global<Interfaces::AnimationEvents>();
    animation.BroadcastNotification -= {this, &MediaCenter::ForwardNotification};
    animation.OnCompleted -= {this, &MediaCenter::StopAnimation};
    animation.OnPause -= {this, &MediaCenter::PauseAnimation};
    animation.OnSetSpeed -= {this, &MediaCenter::SetAnimationSpeed};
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
    if (IsShowMedia()) {
        throw ElementException(this, "Cannot play media ({0}) while another media ({1}) is playing",
                               showMedia.GetSource(), _currentShowMedia ? _currentShowMedia->GetSource() : "");
    }
    const Callback load{this, [this, media = Ref<Actions::ShowMedia>(showMedia)] {
                            Set(IsCameraFadingProperty, false);
                            LoadMedia(*media);
                        }};
    SetProtected(MediaUnderWayProperty, showMedia.GetSource());
    SetProtected(IsMediaUnderWayEndedProperty, false);
    // A media left while paused would hold the next one still, with no resume button to go on.
    SetIsPaused(false);
    if (GetEngineRoot()->GetSetup()->IsOVRMode()) {
        load();
        return;
    }
    Set(IsCameraFadingProperty, true);
    SetEnabledMainCamera(false, load);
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
    SetProtected(MediaUnderWayProperty, std::nullopt);
    SetProtected(IsMediaUnderWayEndedProperty, false);
    SetEnabledMainCamera(true, nullptr);
    SetIsSkipButtonVisible(false);
    Set(IsResumeButtonVisibleProperty, false);

    IEngine& engine = *GetEngineRoot();
    engine.GetPlayHistoryRecorder()->RecordMediaEnd(source);
    engine.BroadcastNotification(Notification::AnimationEnded);
    engine.GetAnalyticsManager()->GetSimState()->SendSceneUiFocusSignal(
        engine.GetScenes()->GetCurrentScene(), Cast<Element>(engine.GetFocusManager()->GetFocusedObject()));
}

// The item that the save broke into is not shown again, and nothing else would tell of its end: a list that waited for
// it would wait for good. Its end is told as the saved lab's would have been, once the lab has opened, when triggers
// hear it too; an item begun since, as the lab opened, ends as any other does. When the item would have ended is not
// known, so its end stands as told, in this lab and in its saves, until another item starts: a list that comes to its
// wait for the end only later, as it would have while the item still showed, hears it too. A lab resumed again from
// such a save does not tell it again, as the lab that went on saw the item end once.
void MediaCenter::EndMediaCaughtBySave() {
    const std::string source = std::exchange(_mediaUnderWayAtSave, "");
    if (source.empty() || _currentShowMedia || IsCameraFading() || IsShowMedia()) {
        return;
    }
    SetProtected(IsMediaUnderWayEndedProperty, true);
    IEngine& engine = *GetEngineRoot();
    engine.GetPlayHistoryRecorder()->RecordMediaEnd(source);
    engine.BroadcastNotification(Notification::AnimationEnded);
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
