#pragma once

#include "viewmodels/progression/media/IMediaManager.h"

namespace Zemra::Zarar::ViewModels {
class MediaCenter;
}

namespace Zemra::Zarar::Views::MediaAnimation {
class BaseAnimation;
}

namespace Zemra::Zarar::HAL {

/// The scene side of the media center: it makes the animation of each media item that is shown, in a headset on a
/// virtual screen and elsewhere through the animation's own camera, forwards speed and pause to it, ends it when
/// the center asks, and hands events from content to the state machines inside it.
class MediaManager : public Object, public Interfaces::IMediaManager {
    PLAIN_OBJECT(MediaManager, Object)

public:
    void Init(ViewModels::MediaCenter& mediaCenter);

    /// Sends the event to every state machine under the active object of that name, or "ResumeGame" to its
    /// components when there is none.
    static void RaiseEventStatic(const std::string& objectName, const std::string& eventName);

    void RaiseEvent(const std::string& objectName, const std::string& eventName) override {
        RaiseEventStatic(objectName, eventName);
    }
    Ptr<Kelvo::GameObject> GetAnimRoot() const override;
    void ToggleMouseLook(bool isEnabled) override;
    std::optional<double> GetPlayedSeconds() const override;
    bool HasPlayedToItsEnd() const override;
    std::optional<double> GetCameraFadeSeconds(bool isFadeIn) const override;
    void TakeUpCameraFade(bool isFadeIn, double headStart) override;
    Ptr<Views::MediaAnimation::BaseAnimation> GetBaseAnimation() const { return _baseAnimation; }
    Interfaces::IEngine& GetEngine() const;

    void ReleaseReferences() override;

private:
    void IsShowMediaChangedHandler(bool isShowMedia);
    void InitializeMediaAnimation();
    void HideAnimationMedia();
    bool IsLoadingAnimationScene() const;
    void OnIsMediaPlayingWhileHiding();
    void AdjustAnimationSpeed();
    void FadeOutStartedHandler() { StopAnimation(); }
    void StopAnimation();

    Ref<Views::MediaAnimation::BaseAnimation> _baseAnimation;
    Weak<ViewModels::MediaCenter> _mediaCenter;
    bool _isStoppingAnimation = false;
    bool _isWaitingForLoading = false;
    bool _isSubscribedToAnimation = false;
};

} // namespace Zemra::Zarar::HAL
