#pragma once

#include "foundation/helpers/ThrowHelper.h"
#include "net/pipeline/Interfaces.h"

namespace Zemra::Zarar::Core::DataLoading::Web::Internal {

FLAGS(RetryOptions, None = 0, RetryClientError = 1, RetryServerError = 2, RetryException = 4);

/// The part of a retrier that decides whether a failure gets another attempt.
class HttpRequestRetrierBase : public Object {
public:
    void Init(int timesToRetry, RetryOptions retryOptions) {
        Helpers::ThrowHelper::ThrowIfSmallerThan(timesToRetry, 1, "timesToRetry");
        _timesToRetry = timesToRetry;
        _retryOptions = retryOptions;
    }

    int GetTimesToRetry() const { return _timesToRetry; }
    int GetTimesHasFailed() const { return _timesHasFailed; }
    void ResetFailCounter() { _timesHasFailed = 0; }

    bool IsRetryable(std::int64_t code) const {
        return (code / 100 == 4 && HasFlag(_retryOptions, RetryOptions::RetryClientError)) ||
               (code / 100 == 5 && HasFlag(_retryOptions, RetryOptions::RetryServerError));
    }
    /// For an attempt that ended with an exception.
    bool IsRetryable() const { return HasFlag(_retryOptions, RetryOptions::RetryException); }

    /// An attempt has been started as a retry.
    Event<> OnRetry;

protected:
    /// Tells whether retries are left.
    bool CountFailure() { return ++_timesHasFailed <= _timesToRetry; }

private:
    int _timesToRetry = 1;
    int _timesHasFailed = 0;
    RetryOptions _retryOptions = RetryOptions::None;
};

/// Repeats a failed request at once, a bounded number of times, and hands on the last outcome alone.
template <class T>
class HttpRequestRetrier : public HttpRequestRetrierBase {
public:
    HttpSend<T> CreateSendFunc(HttpSend<T> send) {
        Helpers::ThrowHelper::ThrowIfNull(send, "send");
        return [retrier = Ref(this), send = std::move(send)](const ResponseSource<T>& taskSource,
                                                             const CancellationToken& cancellationToken,
                                                             Ptr<IUpdatableWebProgress> progress) {
            retrier->Send(send, taskSource, cancellationToken, progress);
            return taskSource.GetTask();
        };
    }

private:
    Task<> Send(HttpSend<T> send, ResponseSource<T> taskSource, CancellationToken cancellationToken,
                Ref<IUpdatableWebProgress> progress) {
        // A caller that only awaits the outcome holds nothing of the request.
        const Ref<Object> keptAlive = this;
        for (bool isRetry = false;; isRetry = true) {
            try {
                const ResponseTask<T> attempt = send(ResponseSource<T>(), cancellationToken, LinkProgress(progress));
                if (isRetry) {
                    OnRetry();
                }
                HttpResponse<T> response = co_await attempt;
                if (!response.IsError() || !CountFailure() || !IsRetryable(response.Code)) {
                    taskSource.SetResult(std::move(response));
                    co_return;
                }
            } catch (const OperationCanceledException&) {
                taskSource.SetCanceled();
                co_return;
            } catch (...) {
                if (!CountFailure() || !IsRetryable()) {
                    taskSource.SetException(std::current_exception());
                    co_return;
                }
            }
        }
    }

    /// Each attempt reports from its own start, and the caller's sink follows the newest alone.
    Ptr<IUpdatableWebProgress> LinkProgress(Ptr<IUpdatableWebProgress> sink) {
        if (!sink) {
            return nullptr;
        }
        if (_innerProgress) {
            _innerProgress->OnUpdate.Clear();
        }
        _innerProgress = Make<WebProgress>();
        _innerProgress->OnUpdate += {sink, &IUpdatableWebProgress::Update};
        return _innerProgress;
    }

    Ref<WebProgress> _innerProgress;
};

} // namespace Zemra::Zarar::Core::DataLoading::Web::Internal
