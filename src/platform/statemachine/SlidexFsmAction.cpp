/*
 * Ties an action to a tween through a relay component on the tweened object. `EnterTween` adds the
 * relay with a fresh id, the tween's messages come back to it with that id, and it passes them on
 * as events or as the action's finish until `OnExit` removes it.
 */
#include "platform/statemachine/SlidexFsmAction.h"

using namespace Kelvo;

namespace Ombrelk::Stepvisor::Actions {
namespace {

struct TweenIds {
    int Last = 0;
};

} // namespace

void SlidexRelay::Describe(TypeBuilder<SlidexRelay>& type) {
    type.Method("SlidexOnStart", &SlidexRelay::SlidexOnStart)
        .Method("SlidexOnComplete", &SlidexRelay::SlidexOnComplete);
}

void SlidexRelay::SlidexOnStart(int tweenId) {
    // Several relays can sit on one object, so the id picks out the message meant for this one.
    if (Action && tweenId == TweenId) {
        Action->SendEvent(Action->StartEvent);
    }
}

void SlidexRelay::SlidexOnComplete(int tweenId) {
    if (Action && tweenId == TweenId && !(IsLooping && LoopDoesNotFinish)) {
        Action->Finish();
        // Sent last, because it can leave the state at once, and `OnExit` then destroys this
        // relay.
        Action->SendEvent(Action->FinishEvent);
    }
}

void SlidexFsmAction::Describe(TypeBuilder<SlidexFsmAction>& type) {
    type.Field("StartEvent", &SlidexFsmAction::StartEvent)
        .Field("FinishEvent", &SlidexFsmAction::FinishEvent)
        .Field("RealTime", &SlidexFsmAction::RealTime)
        .Field("StopOnExit", &SlidexFsmAction::StopOnExit)
        .Field("LoopDoesNotFinish", &SlidexFsmAction::LoopDoesNotFinish);
}

Ptr<GameObject> SlidexFsmAction::EnterTween(const FsmOwnerDefault& target, TweenKind kind, bool isLooping) {
    const Ptr<GameObject> object = GetTarget(target);
    if (object) {
        _kind = kind;
        _relay = object->AddComponent<SlidexRelay>();
        _relay->Action = this;
        _relay->TweenId = ++Global<TweenIds>().Last;
        _relay->IsLooping = isLooping;
        _relay->LoopDoesNotFinish = Read(LoopDoesNotFinish);
    }
    return object;
}

void SlidexFsmAction::OnExit() {
    if (!_relay) {
        return;
    }
    GameObject& target = _relay->GetGameObject();
    // The relay goes first, so nothing sent while the tweens stop can reach the action through it.
    _relay->DestroyImmediate();
    if (Read(StopOnExit, true)) {
        Tween::StopByKind(target, _kind);
    }
}

} // namespace Ombrelk::Stepvisor::Actions
