#pragma once

#include "viewmodels/base/Scopeable.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/progression/media/IMediaManager.h"

namespace Zemra::Zarar::Core {
class Command;
}

namespace Zemra::Zarar::Model {
class MediaCenterModel;
class MediaListElementModel;
namespace Actions {
class ShowMediaModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::ViewModels::Actions {
class ShowMedia;
}

namespace Zemra::Zarar::Interfaces {

/// Plays one media item at a time, and holds the picture that is shown full screen.
class IMediaCenter : public virtual IViewModel {
public:
    virtual Ptr<IMediaManager> GetMediaManager() const = 0;
    virtual bool IsCameraFading() const = 0;
    /// The id of the popup that lists what may be watched again.
    virtual std::string GetMediaList() const = 0;
    virtual bool IsSkipButtonVisible() const = 0;
    virtual void SetIsSkipButtonVisible(bool value) = 0;
    virtual bool IsShowMedia() const = 0;
    virtual void SetIsShowMedia(bool value) = 0;
    virtual bool IsMediaPlaying() const = 0;
    virtual void SetIsMediaPlaying(bool value) = 0;
    virtual float GetAnimationSpeed() const = 0;
    virtual void SetAnimationSpeed(float value) = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetIsPaused(bool value) = 0;
    /// Empty when there is none.
    virtual std::string GetFullScreenImageURL() const = 0;
    virtual Ptr<ViewModels::Actions::ShowMedia> GetCurrentShowMedia() const = 0;

    /// Refused while another item is shown, though not during the fade before it.
    virtual void PlayMedia(ViewModels::Actions::ShowMedia& showMedia) = 0;
    virtual void RaiseEvent(const std::string& objectName, const std::string& eventName) = 0;
    /// Asks the media manager, by way of `FadeOutStarted`, to end the item.
    virtual void StopAnimation() = 0;
    virtual void CloseFullScreenImage() = 0;
    virtual void SetFullScreenImage(const std::string& url) = 0;
    /// In a lab resumed from a save taken while an item was on its way or shown, which is not shown again: tells of
    /// that item's end, so that what waited for it goes on. Once the lab has opened, and only once for that item
    /// however often the lab is resumed.
    virtual void EndMediaCaughtBySave() = 0;
    /// Whether that item's end has been told, and no item has started since: a wait for its end has it already.
    virtual bool HasToldEndOfSavedMedia() const = 0;

    Event<> FadeOutStarted;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::ViewModels {

/// An entry of the list of media that may be watched again.
class MediaListElement : public Triggable {
    OBJECT(MediaListElement, Triggable)

public:
    static const Property<Ref<Model::Actions::ShowMediaModel>> ShowMediaActionProperty;

    void Init(Model::MediaListElementModel& model, Ptr<IViewModel> parent);

    Ptr<Model::Actions::ShowMediaModel> GetShowMediaAction() const { return Get(ShowMediaActionProperty); }
    void SetShowMediaAction(Ptr<Model::Actions::ShowMediaModel> value) { Set(ShowMediaActionProperty, value); }

    /// Closes the list; playing the item is up to the content.
    void OnClickElement();

private:
    Ref<Core::Command> _onClickElementCommand;
};

/// Fades the camera out before a media item and in after it, and publishes the item's state in between, for the
/// media manager and the GUI. An item is over once it is neither shown, loading nor playing.
class MediaCenter : public Base, public Interfaces::IMediaCenter {
    OBJECT(MediaCenter, Base)

public:
    static constexpr float DebugAnimationSpeed = 20;

    /// While the item is paused and allows continuing.
    static const Property<bool> IsResumeButtonVisibleProperty;
    static const Property<bool> IsSkipButtonVisibleProperty;
    static const Property<bool> IsShowMediaProperty;
    static const Property<bool> IsMediaPlayingProperty;
    static const Property<bool> IsMediaLoadingProperty;
    static const Property<bool> IsCameraFadingProperty;
    static const Property<float> AnimationSpeedProperty;
    static const Property<bool> IsPausedProperty;
    static const Property<std::optional<std::string>> FullScreenImageURLProperty;
    static const Property<bool> IsKivtabVisibleProperty;
    static const Property<std::string> MediaListProperty;
    /// The source of the item from the fade before it until its end, for a save.
    static const Property<std::optional<std::string>> MediaUnderWayProperty;
    /// Whether a resumed lab has told of that item's end, for a save.
    static const Property<bool> IsMediaUnderWayEndedProperty;

    /// "MediaId.Message" while an item is shown, otherwise the message alone.
    static std::string GetMediaMessageFormatted(const IMediaCenter& mediaCenter, std::string_view message);

    void Init(Model::MediaCenterModel& model, Ptr<IViewModel> parent);

    Ptr<Interfaces::IMediaManager> GetMediaManager() const override { return _mediaManager; }
    bool IsResumeButtonVisible() const { return Get(IsResumeButtonVisibleProperty); }
    bool IsSkipButtonVisible() const override { return Get(IsSkipButtonVisibleProperty); }
    void SetIsSkipButtonVisible(bool value) override { Set(IsSkipButtonVisibleProperty, value); }
    bool IsShowMedia() const override { return Get(IsShowMediaProperty); }
    void SetIsShowMedia(bool value) override { Set(IsShowMediaProperty, value); }
    bool IsMediaPlaying() const override { return Get(IsMediaPlayingProperty); }
    void SetIsMediaPlaying(bool value) override { Set(IsMediaPlayingProperty, value); }
    bool IsMediaLoading() const { return Get(IsMediaLoadingProperty); }
    void SetIsMediaLoading(bool value) { Set(IsMediaLoadingProperty, value); }
    bool IsCameraFading() const override { return Get(IsCameraFadingProperty); }
    float GetAnimationSpeed() const override { return Get(AnimationSpeedProperty); }
    void SetAnimationSpeed(float value) override { Set(AnimationSpeedProperty, value); }
    bool IsPaused() const override { return Get(IsPausedProperty); }
    void SetIsPaused(bool value) override { Set(IsPausedProperty, value); }
    std::string GetFullScreenImageURL() const override { return Get(FullScreenImageURLProperty).value_or(""); }
    bool IsKivtabVisible() const { return Get(IsKivtabVisibleProperty); }
    std::string GetMediaList() const override { return Get(MediaListProperty); }
    Ptr<Actions::ShowMedia> GetCurrentShowMedia() const override { return _currentShowMedia; }
    Ptr<Tirnel::Collection<MediaListElement>> GetMediaListElementsList() const { return _mediaListElements; }

    void PlayMedia(Actions::ShowMedia& showMedia) override;
    void RaiseEvent(const std::string& objectName, const std::string& eventName) override;
    void StopAnimation() override { OnFadeOutStarted(); }
    void OnFadeOutStarted() { FadeOutStarted(); }
    void ResumeAnimation() { SetIsPaused(false); }
    void CloseFullScreenImage() override { SetProtected(FullScreenImageURLProperty, std::nullopt); }
    void SetFullScreenImage(const std::string& url) override { SetProtected(FullScreenImageURLProperty, url); }
    void EndMediaCaughtBySave() override;
    bool HasToldEndOfSavedMedia() const override;

    void Activate() override;
    void Deactivate() override;
    void ReleaseReferences() override;

private:
    void SetEnabledMainCamera(bool isEnabled, const Callback& onFinish);
    void LoadMedia(Actions::ShowMedia& showMedia);
    void OfferForReplay(Actions::ShowMedia& showMedia);
    void SetWatchingForEnd(bool isWatching);
    void OnFinishPlayingMedia();
    void OnIsMediaPlayingChanged();
    void UpdateResumeButton();
    void OnIsSkipButtonVisibleChanged();
    void PauseAnimation() { SetIsPaused(true); }
    void ForwardNotification(Model::Enums::Notification notification, const std::string& parameter);

    Ref<Interfaces::IMediaManager> _mediaManager;
    Ref<Actions::ShowMedia> _currentShowMedia;
    /// The item that the resumed save was taken during, whose end is yet to be told.
    std::string _mediaUnderWayAtSave;
    Ref<Tirnel::Collection<MediaListElement>> _mediaListElements;
    OrderedSet<std::string> _replayableSources;
    Ref<Core::Command> _stopAnimationCommand;
    Ref<Core::Command> _resumeAnimationCommand;
};

} // namespace Zemra::Zarar::ViewModels
