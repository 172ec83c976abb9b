#pragma once

#include "foundation/scheduling/ICoroutineManager.h"
#include "kit/async/Task.h"

namespace Zemra::Zarar::Helpers::TaskHelper {

/// The result of a task that carries no value: such a task is a plain `Task<>`.
using Empty = void;

/// Runs the routine on the manager. The task ends with the routine, is faulted by its failure, and is
/// cancelled when the routine loses its owner. It may have ended by the time it is returned.
Task<> WrapCoroutine(Interfaces::ICoroutineManager& coroutineManager, Routine routine);
Task<> WrapCoroutineNative(Interfaces::ICoroutineManager& coroutineManager, Routine routine);

} // namespace Zemra::Zarar::Helpers::TaskHelper

namespace Zemra::Zarar::Helpers::Extensions::TaskExtensions {

/// Logs the failure of a task, and throws it inside an exception with the given message.
[[noreturn]] void ThrowTaskFailure(const std::exception_ptr& failure, std::string_view message, bool isUserFriendly);
[[noreturn]] void ThrowTaskUnfinished();

/// For finished tasks only. A cancelled task passes.
template <class T>
void EnsureSucceeded(const Task<T>& task, std::string_view errorMessageIfNot, bool isUserFriendly = false) {
    if (!task.IsCompleted()) {
        ThrowTaskUnfinished();
    }
    if (task.IsFaulted()) {
        ThrowTaskFailure(task.GetException(), errorMessageIfNot, isUserFriendly);
    }
}

inline void SetResultEmpty(const TaskSource<>& source) {
    source.SetResult();
}

/// The result of a finished task; null for one that carries none.
template <class T>
Value GetResult(const Task<T>& task) {
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return task.GetResult();
    }
}

} // namespace Zemra::Zarar::Helpers::Extensions::TaskExtensions
