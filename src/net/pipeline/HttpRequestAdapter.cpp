/*
 * Holds the state of a pipeline request as the queue sees it, whatever the type of its result.
 * `Init` copies the request's data and subscribes to progress and retries; later the derived
 * template awaits the response and passes it, or the exception, to one of the two `Conclude`
 * methods. These record the outcome that the getters report and then raise the matching event.
 */
#include "net/pipeline/HttpRequestAdapter.h"

#include "foundation/logging/DebugHelper.h"

namespace Zemra::Zarar::Core::DataLoading::Web::Internal {
namespace {

// Marked as not returning, so the methods below that have a result type need no return statement.
[[noreturn]] void Refuse() {
    throw NotSupportedException("Specified method is not supported.");
}

std::string NameOf(const std::type_info& type) {
    // The full type name of a string is a long template name, so a short one is given for the
    // error message.
    return type == typeid(std::string) ? "String" : SimpleNameOf(DottedNameOf(type));
}

} // namespace

void HttpRequestAdapterBase::Init(const HttpData& httpData, Ptr<IUpdatableWebProgress> progress,
                                  Ptr<HttpRequestRetrierBase> retrier) {
    Super::Init();
    SetUrl(httpData.Url);
    SetHeaders(httpData.Headers);
    SetPostData(httpData.CoerceBodyDataAsBytes());
    SetIsTracked(false);

    // `GetProgress` uses this without a null check, so there must be an object even when the
    // caller passes none.
    _webProgress = progress ? progress : Ptr<IUpdatableWebProgress>(Make<WebProgress>());
    _webProgress->OnUpdate += {this, [this] { OnProgressUpdate(); }};
    _retrier = retrier;
    if (_retrier) {
        _retrier->OnRetry += {this, [this] { OnDownloadRestarted(); }};
    }
}

Ptr<const Kelvo::HttpHeaders> HttpRequestAdapterBase::GetResponseHeaders() const {
    // Points into this adapter's own copy. It is null until a response arrives, and stays null
    // when the request ends by an exception instead.
    return _responseHeaders ? &*_responseHeaders : nullptr;
}

void HttpRequestAdapterBase::ResetTryCount() {
    if (_retrier) {
        _retrier->ResetFailCounter();
    }
}

void HttpRequestAdapterBase::SetParameter(Value /*parameter*/) {
    Refuse();
}

bool HttpRequestAdapterBase::IsXml() const {
    Refuse();
}

int HttpRequestAdapterBase::GetSize() const {
    Refuse();
}

void HttpRequestAdapterBase::SetCatchError(bool /*value*/) {
    Refuse();
}

void HttpRequestAdapterBase::AddInterceptor(Zarar::Interfaces::ILoadRequestInterceptor& /*interceptor*/) {
    Refuse();
}

void HttpRequestAdapterBase::RemoveInterceptor(Zarar::Interfaces::ILoadRequestInterceptor& /*interceptor*/) {
    Refuse();
}

std::string HttpRequestAdapterBase::GetTextResultFromZip() {
    Refuse();
}

void HttpRequestAdapterBase::Conclude(const HttpResponseBase& response) {
    _responseHeaders = response.Headers;
    // The flags are set before the event is raised, so its handlers already see a finished
    // request.
    _isDownloading = false;
    _isCompleted = true;
    if (response.IsError()) {
        // A response may carry its error as a text or as an exception; the text wins when it is
        // not empty.
        _error = response.Error.empty() ? ExceptionOf(response.ErrorAsException).what() : response.Error;
        OnDownloadFailed();
    } else {
        OnDownloadComplete();
    }
}

void HttpRequestAdapterBase::Conclude(const std::exception& failure) {
    _isDownloading = false;
    _isCompleted = true;
    // A cancellation sets no error text, so handlers tell it from a failure by `_isCancelled`.
    if (dynamic_cast<const OperationCanceledException*>(&failure)) {
        _isCancelled = true;
        OnDownloadCancelled();
    } else {
        // An exception with an empty message is reported by its type name, so the error text does
        // not end up blank.
        _error = *failure.what() ? failure.what() : TypeNameOf(failure);
        OnDownloadFailed();
    }
}

// Builds a new exception on each call, and logs the reply each time as well. It gives null while
// no error is recorded. The template passes a reply text for string requests and an empty one for
// all others.
std::exception_ptr HttpRequestAdapterBase::DescribeError(std::string_view replyText) const {
    using Components::LoadRequestExtendedException;
    if (!_error) {
        return nullptr;
    }
    if (!replyText.empty()) {
        DebugHelper::LogFormat(LogCategory::Platform, "UWR text [{0}]", replyText);
    }
    return std::make_exception_ptr(
        LoadRequestExtendedException(*_error, LoadRequestExtendedException::FindDetails(replyText)));
}

// Calling `GetResultAsText` on a request for another type names that getter, then [String], then
// the type that the request holds.
void HttpRequestAdapterBase::RefuseResultType(std::string_view getter, const std::type_info& served,
                                              const std::type_info& held) {
    throw InvalidOperationException(
        "[{0}] method can only be used with requests for [{1}], but was used with a request for [{2}]", getter,
        NameOf(served), NameOf(held));
}

} // namespace Zemra::Zarar::Core::DataLoading::Web::Internal
