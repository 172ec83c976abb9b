/*
 * Wraps the sending routine in a function that can be called later and more than once. A call
 * starts the routine on the coroutine manager and returns the task, and an exception is logged as
 * an error and set on that task. An HTTP or network error is no exception here: it arrives as a
 * response.
 */
#pragma once

#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/EnumeratorExtensions.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "net/pipeline/UwrCoroutines.h"

namespace Zemra::Zarar::Core::DataLoading::Web::UwrSenderHelper {

template <class T>
void OnException(const ResponseSource<T>& taskSource, const std::exception_ptr& failure) {
    DebugHelper::LogError(LogCategory::General, ExceptionOf(failure).what(), failure);
    taskSource.SetException(failure);
}

/// A send function that makes a fresh `Handler` of the arguments for each send. It throws nothing: every
/// failure ends in the task.
template <class T, class Handler, class... Arguments>
HttpSend<T> CreateSendFunc(const HttpData& httpData, const Weak<ICoroutineManager>& coroutineManager,
                           const Arguments&... arguments) {
    // Everything is captured by copy, because the function may outlive the arguments it was made
    // from.
    return [=](const ResponseSource<T>& taskSource, const CancellationToken& cancellationToken,
               Ptr<IUpdatableWebProgress> progress) {
        // Used on two paths: by the `catch` below for what is thrown while the send is set up, and
        // through `BreakOnException` for what the routine throws later.
        const auto fail = [taskSource](const std::exception_ptr& failure) { OnException(taskSource, failure); };
        try {
            const Routine send = UwrCoroutines::SendRequest<T>(httpData, Make<Handler>(arguments...), taskSource,
                                                               cancellationToken, progress);
            coroutineManager->StartCoroutine(Helpers::Extensions::EnumeratorExtensions::BreakOnException(send, fail));
        } catch (...) {
            fail(std::current_exception());
        }
        return taskSource.GetTask();
    };
}

} // namespace Zemra::Zarar::Core::DataLoading::Web::UwrSenderHelper
