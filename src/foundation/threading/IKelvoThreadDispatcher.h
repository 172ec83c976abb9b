#pragma once

#include <functional>

namespace Zemra::Zarar::Components::Threading {

/// When a dispatched action runs. `RightAway` means at once, on the calling thread.
enum class ExecutionSchedule { NextUpdate, NextFixedUpdate, NextLateUpdate, RightAway };

/// The one way to get work from any thread onto the main thread.
class IKelvoThreadDispatcher {
public:
    virtual ~IKelvoThreadDispatcher() = default;

    virtual void EnqueueAction(std::function<void()> action,
                               ExecutionSchedule executionSchedule = ExecutionSchedule::NextUpdate) = 0;
};

} // namespace Zemra::Zarar::Components::Threading
