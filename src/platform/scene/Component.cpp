/*
 * Runs a component's hooks as its object or its own switch changes. `RefreshLife` compares the
 * state that should hold with the recorded one and sends the hooks that lie between, so a repeated
 * call without a change sends none; destruction goes through it too.
 */
#include "platform/scene/Component.h"

#include "platform/scene/ComponentScheduler.h"
#include "platform/scene/RoutineRunner.h"
#include "platform/scene/Time.h"
#include "platform/system/Debug.h"

namespace Kelvo {
namespace {

// With a delay of 2 and an interval of 0.5 from time 10, calls are due at 12, 12.5 and 13; one
// that runs at 12.1 is followed by a wait of 0.4. `action` is taken by value because the routine
// outlives the call that made it.
Routine Repeat(Callback action, float delay, float interval) {
    // Measured from the start, so that late frames do not add up.
    for (double due = Time::GetTime() + delay; action; due += interval) {
        co_yield WaitForSeconds{static_cast<float>(due - Time::GetTime())};
        Debug::Guard(action);
    }
}

} // namespace

void Component::Describe(TypeBuilder<Component>& type) {
    type.Field("Enabled", &Component::IsEnabled, &Component::SetEnabled);
}

void Component::SetEnabled(bool isEnabled) {
    if (std::exchange(_isEnabled, isEnabled) != isEnabled && _gameObject) {
        RefreshLife();
    }
}

StartedRoutine Component::StartRoutine(Routine routine) {
    if (!IsIntact() || !_gameObject->IsActiveInHierarchy()) {
        Debug::LogWarning(Format("A routine cannot start on '{0}', which is inactive.", GetName()));
        routine.Stop();
        return {routine};
    }
    // Set before `Start`, whose first step may already call `StopAllRoutines`, which does nothing
    // without the flag.
    _hasRoutines = true;
    RoutineRunner::Current().Start(*this, routine);
    return {routine};
}

void Component::StopRoutine(const Routine& routine) {
    routine.Stop();
}

void Component::StopAllRoutines() {
    if (std::exchange(_hasRoutines, false)) {
        RoutineRunner::Current().StopAllOf(*this);
    }
}

StartedRoutine Component::StartRepeating(Callback action, float delay, float interval) {
    return StartRoutine(Repeat(std::move(action), delay, interval));
}

void Component::RefreshLife() {
    // Asked afresh each time, because `OnCreate` may deactivate or destroy the object.
    const auto isActive = [this] { return IsIntact() && _gameObject->IsActiveInHierarchy(); };
    if (isActive() && !std::exchange(_isCreated, true)) {
        Debug::Guard([this] { OnCreate(); });
    }
    if (!isActive()) {
        StopAllRoutines();
    }

    const bool isLive = isActive() && _isEnabled;
    // Recorded before the hooks run, so that a hook which switches the component meets the new
    // state.
    if (std::exchange(_isLive, isLive) == isLive) {
        return;
    }
    if (isLive) {
        ComponentScheduler::Current().Enlist(*this);
        Debug::Guard([this] { OnEnable(); });
    } else {
        ComponentScheduler::NoteLeaving();
        Debug::Guard([this] { OnDisable(); });
    }
}

void Component::SendDestroyHook() {
    RefreshLife();
    if (std::exchange(_isCreated, false)) {
        Debug::Guard([this] { OnDestroy(); });
    }
}

void Component::TearDown() {
    if (!_gameObject) {
        return;
    }
    _formerOwner = _gameObject;
    SendDestroyHook();
    GameObject::NoteHierarchyChange();
    // Removed last, so that the hooks still find the component on its object.
    std::erase(_gameObject->_components, this);
}

} // namespace Kelvo
