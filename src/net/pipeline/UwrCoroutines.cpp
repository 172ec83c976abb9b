/*
 * Builds the platform's web request from a description and follows one transfer to its end.
 * `SendRequest` calls `ReportProgress` once a frame, then either `Cancel` or `Conclude`, and uses
 * the failure from `Conclude` to choose between an error and a success response. Logging and the
 * stall timeout are settings shared by all transfers through `Global`.
 */
#include "net/pipeline/UwrCoroutines.h"

#include "foundation/logging/DebugHelper.h"
#include "kit/text/Number.h"

namespace Zemra::Zarar::Core::DataLoading::Web::UwrCoroutines {
namespace {

struct Options {
    bool IsLoggingRequests = false;
    int StallTimeout = DefaultStallTimeout;
};

} // namespace

bool IsLoggingRequests() {
    return Global<Options>().IsLoggingRequests;
}

void SetIsLoggingRequests(bool value) {
    Global<Options>().IsLoggingRequests = value;
}

int GetStallTimeout() {
    return Global<Options>().StallTimeout;
}

void SetStallTimeout(int seconds) {
    Global<Options>().StallTimeout = seconds;
}

Ref<Kelvo::WebRequest> CreateWebRequest(const HttpData& httpData) {
    auto request = Make<Kelvo::WebRequest>(httpData.Url, httpData.Method);
    request->Headers = httpData.Headers;
    request->Timeout = httpData.Timeout;
    // Read when the request is made, so a change of the setting reaches later requests only.
    request->StallTimeout = GetStallTimeout();
    if (httpData.HasBodyData()) {
        request->Body = httpData.CoerceBodyDataAsBytes();
    }
    return request;
}

PlatformException DescribeError(const Kelvo::WebRequest& request) {
    return {"UWR URL [{0}] ended up with an error [{1}]. Response code [{2}].", request.GetUrl(), request.GetError(),
            request.GetResponseCode()};
}

void Transfer::ReportProgress() {
    if (!_progress) {
        return;
    }
    // The length of a redirect's own body is not that of the download.
    if (!_totalBytes && _request->GetResponseCode() / 100 != 3) {
        // 301 / 100 is 3 and is passed over, while 200 / 100 is 2 and lets the length be read.
        // Once parsed it is kept; until then each report tries again.
        _totalBytes = Number::TryParseInt64(_request->GetResponseHeaders().Get("Content-Length"));
    }
    _progress->Update({_request->GetProgress(), _request->GetDownloadedBytes(), _totalBytes});
}

void Transfer::Cancel() {
    _request->Abort();
    if (IsLoggingRequests()) {
        DebugHelper::Log(LogCategory::Platform, "UWR Cancelled: " + _request->GetUrl());
    }
}

std::exception_ptr Transfer::Conclude() {
    if (IsLoggingRequests()) {
        DebugHelper::LogFormat(LogCategory::Platform, "UWR [Code: {0}] [Url: {1}] + [Size: {2}B]",
                               _request->GetResponseCode(), _request->GetUrl(), _totalBytes.value_or(0));
    }
    if (_request->GetError().empty()) {
        // The loop in `SendRequest` leaves as soon as the request is done, so the last bytes are
        // reported only here.
        ReportProgress();
        return nullptr;
    }
    const PlatformException failure = DescribeError(*_request);
    // With `_mayBeAbsent` a 404 is still returned as a failure; it only goes without the warning.
    if (!_mayBeAbsent || _request->GetResponseCode() != 404) {
        DebugHelper::LogWarning(LogCategory::General, failure.GetMessage());
    }
    return std::make_exception_ptr(failure);
}

} // namespace Zemra::Zarar::Core::DataLoading::Web::UwrCoroutines
