/*
 * Drives both timer lists from a component on an object of its own, which is also registered with
 * ReloadSurvivors. Every fixed step takes its length off the timers in seconds and 1 off those in
 * frames. The lists belong to the process and not to the component, so Dispose empties them for
 * every user.
 */
#include "foundation/scheduling/SetTimeoutDispatcher.h"

#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/ReloadSurvivors.h"
#include "foundation/scheduling/SetTimeout.h"
#include "platform/scene/Time.h"

namespace Zemra::Zarar::Builder::Components {

void SetTimeoutDispatcher::Create(Ptr<Kelvo::GameObject> parent) {
    if (!IsAlive(parent)) {
        throw ArgumentException("SetTimeoutDispatcher.Create: parent should not be null");
    }
    Kelvo::GameObject& object = Kelvo::GameObject::Create("SetTimeoutDispatcher", parent->GetTransform());
    object.AddComponent<SetTimeoutDispatcher>();
    ReloadSurvivors::Add(object);
    DebugHelper::Log(LogCategory::Platform, "SetTimeoutDispatcher created");
}

void SetTimeoutDispatcher::Dispose() {
    SetTimeoutReal::CleanUp();
    SetTimeoutFrames::CleanUp();
}

void SetTimeoutDispatcher::OnCreate() {
    GetGameObject().KeepAcrossSceneLoads();
}

void SetTimeoutDispatcher::OnFixedUpdate() {
    // Seconds go first, so of the timers due in one step those in seconds fire before those in
    // frames. A frame timer that such an action adds is counted down in this same step, and with a
    // delay of 1 it fires in it.
    SetTimeoutReal::AdvanceBySeconds(Kelvo::Time::GetFixedDeltaTime());
    SetTimeoutFrames::AdvanceByFrames(1);
}

} // namespace Zemra::Zarar::Builder::Components
