/*
 * Keeps a list of planned actions and counts up how long each has waited until that exceeds its
 * delay. Both ways of planning look for the action by equality, so the list holds at most one plan
 * of an action: the plain one leaves a plan it finds as it is, the one with waited seconds puts a
 * new plan in its place. Time moves only in Update.
 */
#include "foundation/scheduling/DeferredCall.h"

#include "foundation/logging/DebugHelper.h"

namespace Zemra::Zarar::Core::DeferredCallManagement {

void DeferredCallManager::InvokeLater(int millisecondsUntilCall, Delegate<void()> actionToInvoke) {
    if (std::ranges::none_of(_plannedActions,
                             [&](const auto& entry) { return entry->ActionToCall == actionToInvoke; })) {
        const ScheduleEntry entry{std::move(actionToInvoke), millisecondsUntilCall / 1000.0};
        _plannedActions.push_back(std::make_shared<ScheduleEntry>(entry));
    }
}

void DeferredCallManager::InvokeLater(int millisecondsUntilCall, Delegate<void()> actionToInvoke,
                                      double secondsWaited) {
    Cancel(actionToInvoke);
    _plannedActions.push_back(std::make_shared<ScheduleEntry>(
        ScheduleEntry{std::move(actionToInvoke), millisecondsUntilCall / 1000.0, secondsWaited}));
}

void DeferredCallManager::Cancel(const Delegate<void()>& action) {
    std::erase_if(_plannedActions, [&](const auto& entry) { return entry->ActionToCall == action; });
}

std::optional<double> DeferredCallManager::GetSecondsWaited(const Delegate<void()>& action) const {
    const auto planned =
        std::ranges::find_if(_plannedActions, [&](const auto& entry) { return entry->ActionToCall == action; });
    return planned != _plannedActions.end() ? std::optional((*planned)->WaitingForTime) : std::nullopt;
}

void DeferredCallManager::Update(double deltaTime) {
    // Walks a copy of the list, since an action may plan or cancel calls while the loop runs. A
    // call planned in this pass gets its first time in the next one.
    for (const auto& entry : std::vector(_plannedActions)) {
        entry->WaitingForTime += deltaTime;
        // The delay must be exceeded, not just met: 500 ms with steps of 0.25 s fires in the third
        // step, at 0.75. An erase count of 0 means that an earlier action of this pass cancelled
        // or replaced the entry, so it must not run. Erasing before the call lets the action plan
        // itself again.
        if (entry->WaitingForTime <= entry->FireAtTime || std::erase(_plannedActions, entry) == 0) {
            continue;
        }
        try {
            entry->ActionToCall();
        } catch (const std::exception& failure) {
            DebugHelper::LogError(LogCategory::Platform, "An error occured while executing deferred call.", failure);
        }
    }
}

} // namespace Zemra::Zarar::Core::DeferredCallManagement
