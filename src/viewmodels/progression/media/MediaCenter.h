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
    /// A `ShowMedia` tells of itself as it is made, so that the one whose item a resumed save broke into can show that
    /// item on from where it was, if nothing shows it again before the lab opens.
    virtual void OfferSavedShowMedia(ViewModels::Actions::ShowMedia& showMedia) = 0;
    /// Where in its own time the item shown begins: 0, or in a resumed lab where the save found it and as far on as
    /// the lab has gone since while the item's scene loaded.
    virtual double GetMediaStartSeconds() const = 0;
    /// Where the save found it; the events of its timeline from there to its start are due as it begins.
    virtual double GetMediaSavedSeconds() const = 0;
    /// Whether the item shown goes on from a save, which told of its start already.
    virtual bool IsMediaContinued() const = 0;
    /// While the item's timeline announces, as it begins, what it passed since the save: how long ago it passed it.
    virtual void SetLateEventSeconds(std::optional<double> seconds) = 0;
    /// In the step in which an item shown on from a save that broke into its way out is asked to end again: for how
    /// long it had been on its way out, which its fade out takes up at once. None for any other end.
    virtual std::optional<double> GetStopHeadStart() const = 0;
    /// While the scene of the item shown loads, behind its loading screen, as it first shows or as a resumed lab shows
    /// it on: the lab takes no step meanwhile, as behind the lab's own loader, so that how long a machine takes to load
    /// it moves nothing of what happens in the lab's time, and the item ends at the same step on every machine.
    virtual bool IsHoldingTheLab() const = 0;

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
    void StopAnimation() override;
    void OnFadeOutStarted() { FadeOutStarted(); }
    void ResumeAnimation() { SetIsPaused(false); }
    void CloseFullScreenImage() override { SetProtected(FullScreenImageURLProperty, std::nullopt); }
    void SetFullScreenImage(const std::string& url) override { SetProtected(FullScreenImageURLProperty, url); }
    void EndMediaCaughtBySave() override;
    bool HasToldEndOfSavedMedia() const override;
    void OfferSavedShowMedia(Actions::ShowMedia& showMedia) override;
    double GetMediaStartSeconds() const override { return _startSeconds + _lateSeconds; }
    double GetMediaSavedSeconds() const override { return _startSeconds; }
    bool IsMediaContinued() const override { return _isContinued && _isLoadedAtSave; }
    void SetLateEventSeconds(std::optional<double> seconds) override { _lateEventSeconds = seconds; }
    std::optional<double> GetStopHeadStart() const override { return _stopHeadStart; }
    bool IsHoldingTheLab() const override { return IsShowMedia() && IsMediaLoading() && !IsMediaPlaying(); }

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
    void WriteMediaUnderWay();
    /// Fades the camera out before the item, from as far on as `headStart` says, and then shows it.
    void FadeOutBefore(Actions::ShowMedia& showMedia, std::optional<double> headStart);
    void FadeInAfter(std::optional<double> headStart);
    /// Shows the item that the resumed save broke into on from where it was, its time held until the lab goes on.
    void ContinueSavedMedia(Actions::ShowMedia& showMedia);
    void ContinueFadeBefore(Actions::ShowMedia& showMedia, double headStart, bool isPaused);
    Routine GoOnWithContinuedFade(Ref<Actions::ShowMedia> showMedia);
    Routine GoOnWithFadeIn();
    Routine GoOnWithContinuedMedia();
    std::optional<double> GetPlayedSeconds() const;

    /// What a save kept of the item that it broke into while it showed.
    struct SavedMedia {
        std::string Source;
        std::string ActionId;
        /// None while its scene still loaded.
        std::optional<double> Seconds;
        float Speed = 1;
        bool IsPaused = false;
        std::optional<double> StopSeconds;
        /// Shown on from an earlier save, how far it had played on from `Seconds` while its scene loaded again.
        std::optional<double> LateSeconds;
        /// While the camera still faded out before it.
        std::optional<double> FadeSeconds;
        /// Unset in saves from before, where its `ShowMedia` says.
        std::optional<bool> IsSkipOffered;
    };
    void TakeUpStop(double headStart);
    Routine CountStopSeconds();

    Ref<Interfaces::IMediaManager> _mediaManager;
    Ref<Actions::ShowMedia> _currentShowMedia;
    /// The item that the resumed save was taken during, whose end is yet to be told.
    std::string _mediaUnderWayAtSave;
    /// The same, when the save found it shown, until it shows again.
    std::optional<SavedMedia> _savedMedia;
    Weak<Actions::ShowMedia> _savedShowMedia;
    double _startSeconds = 0;
    double _lateSeconds = 0;
    /// While an item shown on from a save waits for the lab to go on: the speed that it goes on at.
    std::optional<float> _heldSpeed;
    bool _isContinued = false;
    bool _isLoadedAtSave = false;
    /// Since the item shown was asked to end.
    std::optional<double> _stopSeconds;
    std::optional<double> _stopHeadStart;
    std::optional<double> _lateEventSeconds;
    /// The item that the camera fades out before, and whether that fade goes on from a save.
    Weak<Actions::ShowMedia> _fadingShowMedia;
    bool _isFadeContinued = false;
    /// A fade that goes on from a save, held until the lab goes on: how far it had come.
    std::optional<double> _heldFadeSeconds;
    std::optional<double> _heldFadeInSeconds;
    bool _isFadingIn = false;
    Ref<Tirnel::Collection<MediaListElement>> _mediaListElements;
    OrderedSet<std::string> _replayableSources;
    Ref<Core::Command> _stopAnimationCommand;
    Ref<Core::Command> _resumeAnimationCommand;
};

} // namespace Zemra::Zarar::ViewModels
