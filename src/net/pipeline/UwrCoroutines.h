#pragma once

#include "foundation/Exceptions.h"
#include "net/http/WebRequest.h"
#include "net/pipeline/Interfaces.h"

namespace Zemra::Zarar::Core::DataLoading::Web {

/// What differs between the kinds of result. Each send has a handler of its own.
template <class T>
class DownloadHandler : public Object {
public:
    /// The request for the description, not yet sent.
    virtual Ref<Kelvo::WebRequest> CreateWebRequest(const HttpData& httpData);
    /// Of a request that has succeeded.
    virtual T GetResult(Kelvo::WebRequest& request) = 0;
};

/// The routine that sends one request of the pipeline.
namespace UwrCoroutines {

bool IsLoggingRequests();
void SetIsLoggingRequests(bool value);

/// A request of no time limit still ends, in an error that the retries see, once this many seconds pass without a
/// byte going either way: a download that stops half-way, or never begins, is not waited for without end.
inline constexpr int DefaultStallTimeout = 120;
int GetStallTimeout();
/// 0 waits for ever.
void SetStallTimeout(int seconds);

Ref<Kelvo::WebRequest> CreateWebRequest(const HttpData& httpData);
PlatformException DescribeError(const Kelvo::WebRequest& request);

/// One send, without regard to its kind of result.
class Transfer {
public:
    Transfer(Kelvo::WebRequest& request, Ptr<IUpdatableWebProgress> progress, bool mayBeAbsent = false)
        : _request(request), _progress(progress), _mayBeAbsent(mayBeAbsent) {}

    Kelvo::WebRequest& GetRequest() const { return *_request; }
    void ReportProgress();
    void Cancel();
    /// Logs how the request ended, and gives its failure if it had one.
    std::exception_ptr Conclude();

private:
    Ref<Kelvo::WebRequest> _request;
    Ref<IUpdatableWebProgress> _progress;
    std::optional<std::int64_t> _totalBytes;
    bool _mayBeAbsent;
};

/// With the failure that the transfer concluded with.
template <class T>
HttpResponse<T> HttpResponseFromError(Kelvo::WebRequest& request, std::exception_ptr failure) {
    return HttpResponse<T>::FromError(request.GetError(), request.GetResponseCode(), std::move(failure),
                                      request.GetResponseHeaders());
}

template <class T>
HttpResponse<T> HttpResponseFromSuccess(Kelvo::WebRequest& request, T result) {
    return HttpResponse<T>::FromSuccess(std::move(result), request.GetResponseCode(), request.GetResponseHeaders());
}

/// Completes the source with a response, also for an error status or a failure of the network, or cancels it.
/// It pauses at least once, so that whoever starts it can still subscribe to the outcome.
template <class T>
Routine SendRequest(HttpData httpData, Ref<DownloadHandler<T>> handler, ResponseSource<T> taskSource,
                    CancellationToken cancellationToken, Ref<IUpdatableWebProgress> progress) {
    Internal::Guards::InvalidDownloadHandler(handler.Get());
    Transfer transfer(*handler->CreateWebRequest(httpData), progress, httpData.MayBeAbsent);
    transfer.GetRequest().Send();
    do {
        transfer.ReportProgress();
        if (cancellationToken.IsCancellationRequested()) {
            transfer.Cancel();
            taskSource.SetCanceled();
            co_return;
        }
        co_yield NextFrame;
    } while (!transfer.GetRequest().IsDone());

    Kelvo::WebRequest& request = transfer.GetRequest();
    if (const std::exception_ptr failure = transfer.Conclude()) {
        taskSource.SetResult(HttpResponseFromError<T>(request, failure));
    } else {
        taskSource.SetResult(HttpResponseFromSuccess<T>(request, handler->GetResult(request)));
    }
}

} // namespace UwrCoroutines

template <class T>
Ref<Kelvo::WebRequest> DownloadHandler<T>::CreateWebRequest(const HttpData& httpData) {
    return UwrCoroutines::CreateWebRequest(httpData);
}

} // namespace Zemra::Zarar::Core::DataLoading::Web
