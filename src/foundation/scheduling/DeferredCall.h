#pragma once

#include "kit/Kit.h"

#include <optional>

namespace Zemra::Zarar::Core::DeferredCallManagement {

/// Runs each planned action once, after its delay in fixed-step time. Planning the same method of the
/// same object again while it waits changes nothing, which turns a burst of requests into one call.
class DeferredCallManager {
public:
    void InvokeLater(int millisecondsUntilCall, Delegate<void()> actionToInvoke);
    /// Plans the action as one that has waited `secondsWaited` of its delay already, in place of any plan of it: the
    /// plan that a save kept goes on in the resumed lab.
    void InvokeLater(int millisecondsUntilCall, Delegate<void()> actionToInvoke, double secondsWaited);
    /// Forgets the plan of the action, if any.
    void Cancel(const Delegate<void()>& action);
    /// For how many seconds the planned action has waited, or nothing when it is not planned.
    std::optional<double> GetSecondsWaited(const Delegate<void()>& action) const;
    /// Logs what an action throws, and goes on with the next.
    void Update(double deltaTime);

private:
    struct ScheduleEntry {
        Delegate<void()> ActionToCall;
        double FireAtTime = 0;
        double WaitingForTime = 0;
    };

    std::vector<std::shared_ptr<ScheduleEntry>> _plannedActions;
};

/// The deferred calls of the process.
namespace DeferredCall {

/// Milliseconds.
inline constexpr int StandardVisualizationDelay = 500;

inline DeferredCallManager& DefaultManager() {
    return Global<DeferredCallManager>();
}

inline void InvokeLater(int millisecondsUntilCall, Delegate<void()> actionToInvoke) {
    DefaultManager().InvokeLater(millisecondsUntilCall, std::move(actionToInvoke));
}

inline void Update(double deltaTime) {
    DefaultManager().Update(deltaTime);
}

} // namespace DeferredCall

} // namespace Zemra::Zarar::Core::DeferredCallManagement
