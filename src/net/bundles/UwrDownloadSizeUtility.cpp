/*
 * Finds out how large downloads are by sending HEAD requests and reading the Content-Length of
 * each answer. A request is kept in a global set from before its sending until its completion,
 * when its size or its failure is passed to the waiting task. For several URLs the requests all
 * start first, and their sizes are then added up.
 */
#include "net/bundles/UwrDownloadSizeUtility.h"

#include "foundation/logging/DebugHelper.h"
#include "kit/text/Number.h"
#include "net/pipeline/UwrCoroutines.h"

namespace Zemra::Zarar::Core::DataLoading::Web {
namespace {

using Kelvo::WebRequest;

/// Nobody else holds a probe while it is under way.
struct RunningProbes {
    OrderedSet<Ref<WebRequest>> Requests;
};

// The request's error is looked at before the header, so a failed request is reported by its own
// cause and not as a missing length. A length of "1048576" gives 1048576, while "abc" throws
// FormatException.
std::int64_t ReadSize(const WebRequest& request) {
    if (!request.GetError().empty()) {
        throw UwrCoroutines::DescribeError(request);
    }
    const std::string length = request.GetResponseHeaders().Get("Content-Length");
    if (length.empty()) {
        throw InvalidOperationException("Content-Length response header was null or empty.");
    }
    const std::optional<std::int64_t> size = Number::TryParseInt64(length);
    if (!size) {
        throw FormatException("Content-Length response header could not be parsed to long.");
    }
    return *size;
}

void CompleteProbe(WebRequest& request, const TaskSource<std::int64_t>& size) {
    // Comes before the reading, so the request leaves the set on success and failure alike.
    Global<RunningProbes>().Requests.Remove(request);
    try {
        size.SetResult(ReadSize(request));
    } catch (const Exception& failure) {
        DebugHelper::LogError(LogCategory::General, failure.GetMessage(), failure);
        // Hands the failure to whoever awaits the task, since the completion handler has no caller
        // that could use it.
        size.SetException(std::current_exception());
    }
}

Task<std::int64_t> Sum(std::vector<Task<std::int64_t>> sizes) {
    co_await WhenAll(sizes);
    std::int64_t sum = 0;
    for (const Task<std::int64_t>& size : sizes) {
        sum += size.GetResult();
    }
    co_return sum;
}

} // namespace

Task<std::int64_t> UwrDownloadSizeUtility::GetDownloadSize(const std::string& url) {
    const TaskSource<std::int64_t> size;
    const auto request = Make<WebRequest>(url, "HEAD");
    request->StallTimeout = UwrCoroutines::GetStallTimeout();
    Global<RunningProbes>().Requests.Add(request);
    // The request is registered and its handler attached before Send, so that a completion cannot
    // come too early to be noticed.
    request->Completed += {request, [size](WebRequest& finished) { CompleteProbe(finished, size); }};
    request->Send();
    return size.GetTask();
}

Task<std::int64_t> UwrDownloadSizeUtility::GetDownloadSize(const std::vector<std::string>& urls) {
    std::vector<Task<std::int64_t>> sizes;
    // A URL listed twice is asked for twice and counted twice; an empty list adds up to 0.
    for (const std::string& url : urls) {
        sizes.push_back(GetDownloadSize(url));
    }
    return Sum(std::move(sizes));
}

} // namespace Zemra::Zarar::Core::DataLoading::Web
