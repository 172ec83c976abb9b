/*
 * Moves a character to a point, either by a tween along a straight glide or by a path on the
 * navigation mesh. The mesh variant tries its agent first and falls back to the glide, so the two
 * kinds of motion take turns on one object. A glide reports its end through the tween, an agent's
 * walk through a routine that polls the agent frame by frame.
 */
#include "addons/navigation/CharacterNavigator.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace Zemra::Zarar::Components {

void CharacterNavigator::Describe(TypeBuilder<CharacterNavigator>& type) {
    type.Field("Speed", &CharacterNavigator::Speed);
}

void CharacterNavigator::StopGliding() {
    Kelvo::Tween::StopByKind(GetGameObject(), Kelvo::TweenKind::Move);
}

void CharacterNavigator::MoveTo(Kelvo::Vector3 localPosition, const Callback& onComplete) {
    // The running move tween has to go first, or two tweens would pull the object towards
    // different places.
    StopGliding();
    Kelvo::Tween::MoveTo(GetGameObject(), localPosition,
                         {.Speed = Speed,
                          .Ease = Kelvo::EaseType::InOutQuad,
                          .IsLocal = true,
                          .OrientToPath = true,
                          .LookTime = 0.2f,
                          .OnComplete = onComplete});
}

void NavMeshAgentNavigator::Describe(TypeBuilder<NavMeshAgentNavigator>& type) {
    type.Field("Areas", &NavMeshAgentNavigator::Areas);
}

Kelvo::NavMeshAgent& NavMeshAgentNavigator::GetAgent() {
    // Speed and Areas are copied when the agent is first taken; while that agent lives, later
    // calls return it with its settings untouched.
    if (!_navMeshAgent) {
        Kelvo::NavMeshAgent& agent = GetGameObject().GetOrAddComponent<Kelvo::NavMeshAgent>();
        agent.AngularSpeed = 360;
        agent.Height = 0.25f;
        agent.Speed = Speed;
        agent.AreaMask = Areas;
        _navMeshAgent = agent;
    }
    return *_navMeshAgent;
}

void NavMeshAgentNavigator::MoveTo(Kelvo::Vector3 localPosition, const Callback& onComplete) {
    // Only the latest move calls back, whichever way it goes.
    if (_arrivalWatcher) {
        StopRoutine(_arrivalWatcher);
        _arrivalWatcher = {};
    }
    const Ptr<Kelvo::Transform> parent = GetTransform().GetParent();
    // The agent wants a world position, while the glide below takes the local one as it came.
    const Kelvo::Vector3 target = parent ? parent->TransformPoint(localPosition) : localPosition;
    Kelvo::NavMeshAgent& agent = GetAgent();
    if (!agent.IsOnNavMesh() || !agent.SetDestination(target)) {
        CharacterNavigator::MoveTo(localPosition, onComplete);
        return;
    }
    StopGliding();
    _arrivalWatcher = StartRoutine(WatchArrival(onComplete));
}

Routine NavMeshAgentNavigator::WatchArrival(Callback onComplete) {
    bool hasArrived = false;
    while (true) {
        co_yield NextFrame;
        if (!_navMeshAgent) {
            co_return;
        }
        Kelvo::NavMeshAgent& agent = *_navMeshAgent;
        if (hasArrived) {
            agent.ResetPath();
            // Cleared before the callback, which may itself call MoveTo: that call must not stop
            // the routine it runs in, and the watcher it starts must not be wiped afterwards.
            _arrivalWatcher = {};
            if (onComplete) {
                onComplete();
            }
            co_return;
        }
        // Acted on one frame later, at the top of the loop.
        hasArrived =
            !agent.IsPathPending() && agent.GetRemainingDistance() <= agent.StoppingDistance && !agent.HasPath();
    }
}

} // namespace Zemra::Zarar::Components
