/*
 * Turns a request for a bundle into a product of the request pipeline, which tries a request
 * already under way, then a kept response, then a new send. The requester selects the sender's
 * overload by the arguments it passes on, and the facade selects hash or version by what the cache
 * helper knows of the URL. The tracker and cache defined here serve requesters that are given
 * none, and both pass over entries made stale by an unload. Init has to run before the first
 * request, since the sender, tracker and cache are set there alone.
 */
#include "net/bundles/UwrAssetBundleRequester.h"

#include "net/bundles/UwrAssetBundleRequestSender.h"
#include "net/http/Decoding.h"
#include "net/pipeline/HttpRequestProduct.h"
#include "net/pipeline/RequestRegistries.h"
#include "platform/assets/AssetBundle.h"

namespace Zemra::Zarar::Core::DataLoading::Web {
namespace {

using namespace Internal;

/// Forgets a response whose bundle is missing or has been unloaded.
class RequestCacheAssetBundle : public RequestCache<BundleRef> {
public:
    static RequestCacheAssetBundle& Default() { return DefaultInstanceOf<RequestCacheAssetBundle>(); }

    // A stale entry is removed as well as passed over, so the next lookup does not meet it again
    // and the pipeline moves on as if nothing had been kept.
    std::optional<HttpResponse<BundleRef>> Get(const std::string& url, const Value& customData) override {
        auto response = RequestCache::Get(url, customData);
        if (response && !Kelvo::Decoding::IsLoaded(response->Value)) {
            TryRemove(url, customData);
            return std::nullopt;
        }
        return response;
    }
};

/// A bundle request under way joins one for the same address only where that was asked for since the bundles were last
/// unloaded: one of a lab that has gone ends with no bundle, and the next lab's would end with it.
class RequestLifetimeTrackerAssetBundle : public RequestLifetimeTracker<BundleRef> {
public:
    static RequestLifetimeTrackerAssetBundle& Default() {
        return DefaultInstanceOf<RequestLifetimeTrackerAssetBundle>();
    }

    // Filters the base class's answer by the unload count noted in Add. A task added at count 3 is
    // handed out while the count is 3 and left out once it is 4. Only the returned list is
    // trimmed, and it can end up empty rather than nullopt, so a caller has to test for both.
    std::optional<std::vector<BundleTask>> Get(const std::string& url, const Value& customData) override {
        std::optional<std::vector<BundleTask>> tasks = RequestLifetimeTracker::Get(url, customData);
        if (tasks) {
            const std::uint64_t unloads = Kelvo::AssetBundle::GetUnloadCount();
            std::erase_if(*tasks, [&](const BundleTask& task) {
                // A task without a record here counts as stale too, because nothing tells which
                // unload it came after.
                const auto added = std::ranges::find(_added, task, &Added::Task);
                return added == _added.end() || added->Unloads != unloads;
            });
        }
        return tasks;
    }

    // Goes through the filtered Get, so that a stale task is not joined by this way either. A
    // default BundleTask stands for none found.
    BundleTask GetFirst(const std::string& url, const Value& customData) override {
        const auto tasks = Get(url, customData);
        return tasks && !tasks->empty() ? tasks->front() : BundleTask();
    }

    void Add(const std::string& url, const Value& customData, const BundleTask& task,
             Ptr<IUpdatableWebProgress> progress) override {
        // Records of completed tasks are dropped on each Add, which keeps the list from growing
        // with every request made.
        std::erase_if(_added, [](const Added& added) { return added.Task.IsCompleted(); });
        // The count is read now, while the request is being added, because Get later compares it
        // with the count of that moment.
        _added.push_back({task, Kelvo::AssetBundle::GetUnloadCount()});
        RequestLifetimeTracker::Add(url, customData, task, progress);
    }

private:
    struct Added {
        BundleTask Task;
        std::uint64_t Unloads = 0;
    };

    std::vector<Added> _added;
};

// Takes the tasks by value: the coroutine reads them again after its wait, when the caller's own
// list may be gone.
Task<std::vector<HttpResponse<BundleRef>>> CollectResponses(std::vector<BundleTask> tasks) {
    co_await WhenAll(tasks);
    std::vector<HttpResponse<BundleRef>> responses;
    // Walks the tasks in their given order, so the responses stand in request order whichever
    // finished first.
    for (const BundleTask& task : tasks) {
        responses.push_back(task.GetResult());
    }
    co_return responses;
}

} // namespace

void UwrAssetBundleRequester::Describe(TypeBuilder<UwrAssetBundleRequester>& type) {
    type.Implements<IHttpBundleRequester>();
}

void UwrAssetBundleRequester::Init(ICoroutineManager& coroutineManager, Ptr<IRequestLifetimeTracker<BundleRef>> tracker,
                                   Ptr<IRequestCache<BundleRef>> cache) {
    Init(*Make<UwrAssetBundleRequestSender>(coroutineManager), tracker, cache);
}

// The other Init ends here as well, with a sender it makes itself, so the defaults are chosen in
// one place.
void UwrAssetBundleRequester::Init(IUwrAssetBundleRequestSender& sender,
                                   Ptr<IRequestLifetimeTracker<BundleRef>> tracker,
                                   Ptr<IRequestCache<BundleRef>> cache) {
    _sender = sender;
    // Requesters set up without a tracker or cache share the default instances, and so can join
    // each other's requests and reuse each other's responses.
    _tracker = tracker ? *tracker : RequestLifetimeTrackerAssetBundle::Default();
    _cache = cache ? *cache : RequestCacheAssetBundle::Default();
}

// The trailing arguments go unchanged to CreateSendFunc, where their types and order pick the
// overload: a crc alone calls (data, crc), a hash and a crc call (data, hash, crc).
template <class... SendArguments>
IHttpRequestProduct<BundleRef>& UwrAssetBundleRequester::MakeProduct(const HttpData& httpData, Progress progress,
                                                                     CancellationToken cancellationToken,
                                                                     SendArguments... arguments) {
    // The sender and the arguments are captured by value, since the function is handed to the
    // product and may run after this method has returned.
    const auto createSendFunc = [sender = _sender, arguments...](const HttpData& data) {
        return sender->CreateSendFunc(data, arguments...);
    };
    const auto product = Make<HttpRequestProduct<BundleRef>>(httpData, createSendFunc, _tracker, _cache);
    // The order matters: joining a running request or reusing a kept bundle comes before a new
    // send, which is the last resort.
    IHttpRequestProductNew<BundleRef>& lastResort = product->FromConcurrent().Or().FromCache().Or().FromNew();
    return lastResort.SaveToCache(CacheWrite::Overwrite)
        .TrackProgress(progress)
        .UseCancellationToken(std::move(cancellationToken))
        .Retry(DefaultTimesToRetry);
}

BundleTask UwrAssetBundleRequester::RequestTask(const HttpData& httpData, Progress progress,
                                                CancellationToken cancellationToken, std::uint32_t crc) {
    return MakeProduct(httpData, progress, cancellationToken, crc).AsTask();
}

BundleTask UwrAssetBundleRequester::RequestTaskHashed(const HttpData& httpData, Kelvo::Hash128 hash, Progress progress,
                                                      CancellationToken cancellationToken, std::uint32_t crc) {
    return MakeProduct(httpData, progress, cancellationToken, hash, crc).AsTask();
}

// Version and crc have the same type, so swapping them would still compile and would ask for the
// wrong version.
BundleTask UwrAssetBundleRequester::RequestTaskVersioned(const HttpData& httpData, std::uint32_t version,
                                                         Progress progress, CancellationToken cancellationToken,
                                                         std::uint32_t crc) {
    return MakeProduct(httpData, progress, cancellationToken, version, crc).AsTask();
}

// Builds the same product as RequestTask and differs only in handing it out as a load request.
Ref<ILoadRequest> UwrAssetBundleRequester::Request(const HttpData& httpData, Progress progress,
                                                   CancellationToken cancellationToken, std::uint32_t crc) {
    return MakeProduct(httpData, progress, cancellationToken, crc).AsLoadRequest();
}

Ref<ILoadRequest> UwrAssetBundleRequester::RequestHashed(const HttpData& httpData, Kelvo::Hash128 hash,
                                                         Progress progress, CancellationToken cancellationToken,
                                                         std::uint32_t crc) {
    return MakeProduct(httpData, progress, cancellationToken, hash, crc).AsLoadRequest();
}

Ref<ILoadRequest> UwrAssetBundleRequester::RequestVersioned(const HttpData& httpData, std::uint32_t version,
                                                            Progress progress, CancellationToken cancellationToken,
                                                            std::uint32_t crc) {
    return MakeProduct(httpData, progress, cancellationToken, version, crc).AsLoadRequest();
}

namespace {

/// The manifest's size goes with the request, so that a bundle is checked by it also where no checksum is given.
HttpData WithExpectedSize(const HttpData& httpData, const IUwrCacheHelper& cache) {
    // Works on a copy, so the caller's HttpData keeps its own expected size.
    HttpData sized = httpData;
    // A URL without a known size gets 0. UwrCacheHelper stores positive sizes only, so 0 cannot be
    // mistaken for a real one.
    sized.ExpectedSize = cache.TryGetSize(httpData.Url).value_or(0);
    return sized;
}

} // namespace

void UwrAssetBundleRequesterFacade::Init(Ptr<IHttpBundleRequester> bundleRequester,
                                         Ptr<IUwrCacheHelper> uwrCacheHelper) {
    // Both parts are required here, whereas the requester replaces a missing tracker or cache by a
    // default.
    _bundleRequester = Require(bundleRequester, "assetBundleRequester");
    _uwrCacheHelper = Require(uwrCacheHelper, "uwrCacheHelper");
}

BundleTask UwrAssetBundleRequesterFacade::RequestTask(const HttpData& httpData, bool useUwrCache,
                                                      Ptr<IUpdatableWebProgress> progress,
                                                      CancellationToken cancellationToken) {
    // Without the disk cache the request goes on as it came, with neither a hash or version nor
    // the expected size added.
    if (!useUwrCache) {
        return _bundleRequester->RequestTask(httpData, progress, cancellationToken);
    }
    const HttpData sized = WithExpectedSize(httpData, *_uwrCacheHelper);
    const auto hash = _uwrCacheHelper->TryGetHash128(sized.Url);
    // Version 0 is also the key under which UwrCacheHelper::TakeSnapshot looks for a bundle not
    // found by hash, so the two have to change together.
    return hash ? _bundleRequester->RequestTaskHashed(sized, *hash, progress, cancellationToken)
                : _bundleRequester->RequestTaskVersioned(sized, 0, progress, cancellationToken);
}

// Chooses between hash and version just as RequestTask does; if the two differed, one URL would be
// requested under different keys depending on the method called.
Ref<ILoadRequest> UwrAssetBundleRequesterFacade::Request(const HttpData& httpData, bool useUwrCache,
                                                         Ptr<IUpdatableWebProgress> progress,
                                                         CancellationToken cancellationToken) {
    if (!useUwrCache) {
        return _bundleRequester->Request(httpData, progress, cancellationToken);
    }
    const HttpData sized = WithExpectedSize(httpData, *_uwrCacheHelper);
    const auto hash = _uwrCacheHelper->TryGetHash128(sized.Url);
    return hash ? _bundleRequester->RequestHashed(sized, *hash, progress, cancellationToken)
                : _bundleRequester->RequestVersioned(sized, 0, progress, cancellationToken);
}

Task<std::vector<HttpResponse<BundleRef>>> UwrAssetBundleRequesterFacade::RequestTaskMultiple(
    const std::vector<std::string>& urls, bool useUwrCache, Ptr<IWebProgressAggregate> progress,
    CancellationToken cancellationToken) {
    std::vector<BundleTask> tasks;
    for (const std::string& url : urls) {
        // Empty URLs are skipped, so the result can be shorter than the input: for "a", "" and "b"
        // the response for "b" stands at index 1, not 2.
        if (url.empty()) {
            continue;
        }
        // A progress of its own is made for a URL only where there is an aggregate to add it to,
        // which is why the dereference below needs no further test.
        const Ref<WebProgress> subProgress = progress ? Make<WebProgress>() : nullptr;
        tasks.push_back(RequestTask({url, "GET"}, useUwrCache, subProgress, cancellationToken));
        if (progress) {
            progress->AddSubProgress(*subProgress);
        }
    }
    return CollectResponses(std::move(tasks));
}

} // namespace Zemra::Zarar::Core::DataLoading::Web
