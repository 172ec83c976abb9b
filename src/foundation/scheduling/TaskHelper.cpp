/*
 * Turns a routine into a task, and the failure of a task back into an exception. Both wrappers
 * start the routine inside another one that settles a task source when it ends; they differ only
 * in which runner of the manager takes it. The two throwing functions serve the EnsureSucceeded
 * template.
 */
#include "foundation/scheduling/TaskHelper.h"

#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/EnumeratorExtensions.h"

namespace Zemra::Zarar::Helpers {
namespace {

Routine Completing(const TaskSource<>& source, Routine routine) {
    // Both handlers keep a copy of the source, since the routine may still be waiting long after
    // the function that wrapped it has returned.
    return Extensions::EnumeratorExtensions::OnComplete(
        std::move(routine), [source] { source.SetResult(); },
        [source](std::exception_ptr error) { source.SetException(std::move(error)); });
}

} // namespace

Task<> TaskHelper::WrapCoroutine(Interfaces::ICoroutineManager& coroutineManager, Routine routine) {
    const TaskSource<> source;
    // Starting takes the routine's first step, so one that yields nothing has settled the source
    // before its task is fetched below.
    coroutineManager.StartCoroutine(Completing(source, std::move(routine)));
    return source.GetTask();
}

Task<> TaskHelper::WrapCoroutineNative(Interfaces::ICoroutineManager& coroutineManager, Routine routine) {
    const TaskSource<> source;
    coroutineManager.StartCoroutineNative(Completing(source, std::move(routine)));
    return source.GetTask();
}

void Extensions::TaskExtensions::ThrowTaskFailure(const std::exception_ptr& failure, std::string_view message,
                                                  bool isUserFriendly) {
    // The state is fixed text, because EnsureSucceeded comes here only with a faulted task. The
    // full text of the failure goes to the log, while the exception shows the caller's message and
    // carries the failure inside.
    const std::string report = Format("Task is not completed successfully, the state is [{0}], exception [{1}].",
                                      "Faulted", FullTextOf(ExceptionOf(failure)));
    DebugHelper::LogError(LogCategory::Platform, report, failure);
    if (isUserFriendly) {
        throw UserFriendlyException(std::string(message), failure);
    }
    throw PlatformException(std::string(message), failure);
}

void Extensions::TaskExtensions::ThrowTaskUnfinished() {
    throw PlatformException("EnsureSucceeded is expected to be called on completed tasks only!");
}

} // namespace Zemra::Zarar::Helpers
