#pragma once

#include "model/Enums.h"
#include "viewmodels/base/Action.h"

namespace Zemra::Zarar::ViewModels::Actions {

/// Starts a media animation and completes at once; AnimationEnded announces its end.
class ShowMedia : public Action {
    OBJECT(ShowMedia, Action)

public:
    static const Property<std::string> SourceProperty;
    static const Property<bool> AllowSkipProperty;
    static const Property<bool> AllowContinueProperty;
    static const Property<bool> IsReplayableProperty;
    static const Property<bool> IsKivtabVisibleProperty;
    static const Property<Model::Enums::MediaMode> ModeProperty;

    std::string GetSource() const { return Get(SourceProperty); }
    void SetSource(const std::string& value) { Set(SourceProperty, value); }
    bool GetAllowSkip() const { return Get(AllowSkipProperty); }
    void SetAllowSkip(bool value) { Set(AllowSkipProperty, value); }
    bool GetAllowContinue() const { return Get(AllowContinueProperty); }
    void SetAllowContinue(bool value) { Set(AllowContinueProperty, value); }
    bool IsReplayable() const { return Get(IsReplayableProperty); }
    void SetIsReplayable(bool value) { Set(IsReplayableProperty, value); }
    bool IsKivtabVisible() const { return Get(IsKivtabVisibleProperty); }
    void SetIsKivtabVisible(bool value) { Set(IsKivtabVisibleProperty, value); }
    Model::Enums::MediaMode GetMode() const { return Get(ModeProperty); }
    void SetMode(Model::Enums::MediaMode value) { Set(ModeProperty, value); }

    void Init(Model::Actions::ActionModel& model, Ptr<IViewModel> parent);

protected:
    void DoInvoke() override;
};

/// Resumes, pauses or stops the media animation, offers to skip it, and may set its speed.
class ControlMedia : public Action {
    OBJECT(ControlMedia, Action)

public:
    static const Property<Model::Enums::MediaControl> ActionProperty;
    /// 0 stops the animation, above 0 sets its speed, and below 0 leaves it as it is.
    static const Property<double> SpeedProperty;
    /// Without frames an animation is resumed by an event for its state machines.
    static const Property<bool> HasFramesProperty;
    static const Property<std::string> ObjectNameProperty;
    static const Property<std::string> EventNameProperty;

    Model::Enums::MediaControl GetAction() const { return Get(ActionProperty); }
    void SetAction(Model::Enums::MediaControl value) { Set(ActionProperty, value); }
    double GetSpeed() const { return Get(SpeedProperty); }
    void SetSpeed(double value) { Set(SpeedProperty, value); }
    bool HasFrames() const { return Get(HasFramesProperty); }
    void SetHasFrames(bool value) { Set(HasFramesProperty, value); }
    std::string GetObjectName() const { return Get(ObjectNameProperty); }
    void SetObjectName(const std::string& value) { Set(ObjectNameProperty, value); }
    std::string GetEventName() const { return Get(EventNameProperty); }
    void SetEventName(const std::string& value) { Set(EventNameProperty, value); }

protected:
    void DoInvoke() override;

private:
    void Control(Interfaces::IMediaCenter& mediaCenter) const;
};

/// Does nothing: it is how a play history records the end of a media animation.
class StopAnimation : public Action {
    OBJECT(StopAnimation, Action)

public:
    static const Property<std::string> MediaSourceProperty;

    std::string GetMediaSource() const { return Get(MediaSourceProperty); }
    void SetMediaSource(const std::string& value) { Set(MediaSourceProperty, value); }
};

} // namespace Zemra::Zarar::ViewModels::Actions
