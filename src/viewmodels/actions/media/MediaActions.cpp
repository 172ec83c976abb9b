/*
 * Lets a script start a media animation and control it while it runs. The actions hold no playback
 * state: ShowMedia passes itself to the media center, which reads the settings it needs from it,
 * and ControlMedia turns its properties into calls on the same center. ShowMedia also reports its
 * start to the play history, for which StopAnimation serves as the record of an end.
 */
#include "viewmodels/actions/media/MediaActions.h"

#include "engine/IEngine.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "foundation/Exceptions.h"
#include "viewmodels/progression/media/MediaCenter.h"

namespace Zemra::Zarar::ViewModels::Actions {

const Property<std::string> ShowMedia::SourceProperty{{.Flags = Flag::EditorChangeable}};
const Property<bool> ShowMedia::AllowSkipProperty{{.Default = true, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<bool> ShowMedia::AllowContinueProperty{
    {.Default = true, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<bool> ShowMedia::IsReplayableProperty{
    {.Default = true, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<bool> ShowMedia::IsKivtabVisibleProperty{
    {.Default = true, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Model::Enums::MediaMode> ShowMedia::ModeProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void ShowMedia::Describe(TypeBuilder<ShowMedia>& type) {
    type.Property("Source", SourceProperty)
        .Property("AllowSkip", AllowSkipProperty)
        .Property("AllowContinue", AllowContinueProperty)
        .Property("IsReplayable", IsReplayableProperty)
        .Property("IsKivtabVisible", IsKivtabVisibleProperty)
        .Property("Mode", ModeProperty);
}

void ShowMedia::Init(Model::Actions::ActionModel& model, Ptr<IViewModel> parent) {
    // Goes first, so that the media center is offered an action that already has its model and
    // parent.
    Super::Init(model, parent);
    // The engine is checked before it is asked for its media center. If either is absent the
    // action is still initialised, and just not offered.
    if (const Ptr<IEngine> engine = GetEngineRoot();
        const auto mediaCenter = engine ? engine->GetMediaCenter() : nullptr) {
        mediaCenter->OfferSavedShowMedia(*this);
    }
}

void ShowMedia::DoInvoke() {
    Super::DoInvoke();
    // Playing comes before recording, so a PlayMedia that throws leaves no start in the history.
    GetEngineRoot()->GetMediaCenter()->PlayMedia(*this);
    GetEngineRoot()->GetPlayHistoryRecorder()->RecordMediaStart(*this);
}

const Property<Model::Enums::MediaControl> ControlMedia::ActionProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};
// The default of -1 fails the test for 0 or more in DoInvoke, so an action whose speed was not set
// does not touch the speed.
const Property<double> ControlMedia::SpeedProperty{{.Default = -1, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<bool> ControlMedia::HasFramesProperty{
    {.Default = true, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> ControlMedia::ObjectNameProperty{
    {.Default = "AnimRoot", .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> ControlMedia::EventNameProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void ControlMedia::Describe(TypeBuilder<ControlMedia>& type) {
    type.Property("Action", ActionProperty)
        .Property("Speed", SpeedProperty)
        .Property("HasFrames", HasFramesProperty)
        .Property("ObjectName", ObjectNameProperty)
        .Property("EventName", EventNameProperty);
}

void ControlMedia::DoInvoke() {
    Super::DoInvoke();
    Interfaces::IMediaCenter& mediaCenter = *GetEngineRoot()->GetMediaCenter();
    // Control goes first, so an unsupported action throws before the speed is changed. With Resume
    // and a speed of 2, the animation is unpaused and then set to 2; with Pause and the default of
    // -1, it is paused and no speed is sent.
    Control(mediaCenter);
    if (GetSpeed() >= 0) {
        mediaCenter.SetAnimationSpeed(static_cast<float>(GetSpeed()));
    }
}

void ControlMedia::Control(Interfaces::IMediaCenter& mediaCenter) const {
    using enum Model::Enums::MediaControl;
    switch (GetAction()) {
    case Resume:
        // An animation with frames continues by being unpaused. One without them gets the named
        // event on the named object instead, and its paused state is not changed here; ObjectName
        // and EventName matter in this case alone.
        if (HasFrames()) {
            mediaCenter.SetIsPaused(false);
        } else {
            mediaCenter.RaiseEvent(GetObjectName(), GetEventName());
        }
        break;
    case Pause:
        mediaCenter.SetIsPaused(true);
        break;
    case Stop:
        mediaCenter.StopAnimation();
        break;
    case AllowSkip:
        // Just shows the button: playback goes on as it was.
        mediaCenter.SetIsSkipButtonVisible(true);
        break;
    // A value added to MediaControl without a case of its own ends here, and the exception carries
    // this action to show which one was at fault.
    default:
        throw ElementException(this, "Could not perform media action. Action '{0}' not supported.", GetAction());
    }
}

const Property<std::string> StopAnimation::MediaSourceProperty;

// The class has no DoInvoke of its own, so the source registered here is all that it adds to
// Action.
void StopAnimation::Describe(TypeBuilder<StopAnimation>& type) {
    type.Property("MediaSource", MediaSourceProperty);
}

} // namespace Zemra::Zarar::ViewModels::Actions
