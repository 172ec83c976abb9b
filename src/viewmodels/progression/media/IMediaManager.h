#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"
#include "model/Enums.h"

namespace Zemra::Zarar::Interfaces {

/// The scene side of the media center, made for it by the type registry. It follows the center's
/// `IsShowMedia` and `FadeOutStarted`, and plays the animation.
class IMediaManager {
public:
    virtual ~IMediaManager() = default;

    /// Sends an event to the state machines under the named scene object.
    virtual void RaiseEvent(const std::string& objectName, const std::string& eventName) = 0;
    /// The root object of the running animation, or null.
    virtual Ptr<Kelvo::GameObject> GetAnimRoot() const = 0;
    /// Concerns only an animation that the learner can look around in.
    virtual void ToggleMouseLook(bool isEnabled) = 0;
    /// How far the animation shown has played, in seconds of its own time; none before it has begun.
    virtual std::optional<double> GetPlayedSeconds() const { return std::nullopt; }
    /// Whether it has played to its end, where it stays while it fades out.
    virtual bool HasPlayedToItsEnd() const { return false; }
    /// How long the fade of the player's camera that runs, out or in, has been on its way, its wait to call back
    /// included; none when none runs.
    virtual std::optional<double> GetCameraFadeSeconds(bool /*isFadeIn*/) const { return std::nullopt; }
    /// Takes the fade of the player's camera just asked for up as far on as it was after that many seconds, as in a lab
    /// resumed from a save that broke into it.
    virtual void TakeUpCameraFade(bool /*isFadeIn*/, double /*headStart*/) {}
};

/// What the timelines of media animations announce, and the active media center hears:
/// `Global<AnimationEvents>().OnPause();`
struct AnimationEvents {
    Event<Model::Enums::Notification, std::string> BroadcastNotification;
    Event<> OnCompleted;
    Event<> OnPause;
    Event<float> OnSetSpeed;
};

} // namespace Zemra::Zarar::Interfaces
