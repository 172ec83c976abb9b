#pragma once

#include "platform/statemachine/FsmAction.h"
#include "platform/tween/Tween.h"

namespace Ombrelk::Stepvisor::Actions {

class SlidexFsmAction;

/// Sits on a tweened object, and turns the messages of one tween into its action's events.
class SlidexRelay : public Kelvo::Component {
    OBJECT(SlidexRelay, Kelvo::Component)

public:
    Weak<SlidexFsmAction> Action;
    int TweenId = 0;
    bool IsLooping = false;
    bool LoopDoesNotFinish = true;

    void SlidexOnStart(int tweenId);
    void SlidexOnComplete(int tweenId);

    bool IsCopied() const override { return false; }
};

/// The base of actions that run a tween. A subclass calls `EnterTween`, then starts a tween that sends
/// "SlidexOnStart" and "SlidexOnComplete" with `GetTweenId()` to the target.
class SlidexFsmAction : public Kelvo::FsmAction {
    OBJECT(SlidexFsmAction, Kelvo::FsmAction)

public:
    std::string StartEvent;
    std::string FinishEvent;
    Kelvo::FsmBool RealTime{false};
    Kelvo::FsmBool StopOnExit{true};
    Kelvo::FsmBool LoopDoesNotFinish{true};

    /// Removes the relay and, unless `StopOnExit` is off, stops the target's tweens of the kind.
    void OnExit() override;

protected:
    /// Gives the target a relay, and takes a new tween id. None when there is no such object.
    Ptr<Kelvo::GameObject> EnterTween(const Kelvo::FsmOwnerDefault& target, Kelvo::TweenKind kind, bool isLooping);
    int GetTweenId() const { return _relay->TweenId; }

private:
    Weak<SlidexRelay> _relay;
    Kelvo::TweenKind _kind = Kelvo::TweenKind::Move;
};

} // namespace Ombrelk::Stepvisor::Actions
