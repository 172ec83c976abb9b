/*
 * Declares the two layers of bundle loading: a requester that works with an explicit hash, version
 * or checksum, and a facade that needs only the URL and finds the rest through the cache helper.
 * The facade calls the requester, which builds one pipeline product for each call. Both get their
 * collaborators in Init and hold them for as long as they live, so Init comes before any other
 * call.
 */
#pragma once

#include "net/bundles/Interfaces.h"

namespace Zemra::Zarar::Core::DataLoading::Web {

/// Fetches one bundle through the request pipeline, with two retries.
class UwrAssetBundleRequester : public Object, public IHttpBundleRequester {
    OBJECT(UwrAssetBundleRequester, Object)

public:
    // Makes a sender from the coroutine manager. A null tracker or cache selects the shared
    // default, here and in the overload below.
    void Init(ICoroutineManager& coroutineManager, Ptr<IRequestLifetimeTracker<BundleRef>> tracker = nullptr,
              Ptr<IRequestCache<BundleRef>> cache = nullptr);
    void Init(IUwrAssetBundleRequestSender& sender, Ptr<IRequestLifetimeTracker<BundleRef>> tracker = nullptr,
              Ptr<IRequestCache<BundleRef>> cache = nullptr);

    // The crc of 0 is the value the sender itself passes on where no checksum is given.
    BundleTask RequestTask(const HttpData& httpData, Progress progress = nullptr,
                           CancellationToken cancellationToken = {}, std::uint32_t crc = 0) override;
    // Asks for the bundle by content hash, which the sender also checks the bundle against.
    BundleTask RequestTaskHashed(const HttpData& httpData, Kelvo::Hash128 hash, Progress progress = nullptr,
                                 CancellationToken cancellationToken = {}, std::uint32_t crc = 0) override;
    BundleTask RequestTaskVersioned(const HttpData& httpData, std::uint32_t version, Progress progress = nullptr,
                                    CancellationToken cancellationToken = {}, std::uint32_t crc = 0) override;
    // The three Request methods mirror the three RequestTask methods argument for argument, so a
    // change to one belongs in its counterpart too.
    Ref<ILoadRequest> Request(const HttpData& httpData, Progress progress = nullptr,
                              CancellationToken cancellationToken = {}, std::uint32_t crc = 0) override;
    Ref<ILoadRequest> RequestHashed(const HttpData& httpData, Kelvo::Hash128 hash, Progress progress = nullptr,
                                    CancellationToken cancellationToken = {}, std::uint32_t crc = 0) override;
    Ref<ILoadRequest> RequestVersioned(const HttpData& httpData, std::uint32_t version, Progress progress = nullptr,
                                       CancellationToken cancellationToken = {}, std::uint32_t crc = 0) override;

private:
    /// The last arguments choose among the sender's ways to send.
    template <class... SendArguments>
    IHttpRequestProduct<BundleRef>& MakeProduct(const HttpData& httpData, Progress progress,
                                                CancellationToken cancellationToken, SendArguments... arguments);

    // Copied into each product's send function, so a request under way does not depend on this
    // field.
    Ref<IUwrAssetBundleRequestSender> _sender;
    Ref<IRequestLifetimeTracker<BundleRef>> _tracker;
    Ref<IRequestCache<BundleRef>> _cache;
};

/// Fetches bundles by URL alone, one or many at a time.
class UwrAssetBundleRequesterFacade : public Object, public IHttpBundleRequesterFacade {
    PLAIN_OBJECT(UwrAssetBundleRequesterFacade, Object)

public:
    // Throws or fails by way of Require if either argument is missing, so the other methods use
    // both without a test.
    void Init(Ptr<IHttpBundleRequester> bundleRequester, Ptr<IUwrCacheHelper> uwrCacheHelper);

    // With useUwrCache the helper's hash is used if it has one, otherwise version 0.
    BundleTask RequestTask(const HttpData& httpData, bool useUwrCache, Ptr<IUpdatableWebProgress> progress = nullptr,
                           CancellationToken cancellationToken = {}) override;
    Ref<ILoadRequest> Request(const HttpData& httpData, bool useUwrCache, Ptr<IUpdatableWebProgress> progress = nullptr,
                              CancellationToken cancellationToken = {}) override;
    // Leaves out empty URLs and gives the other responses in the order of the URLs. One
    // cancellation token serves all the requests.
    Task<std::vector<HttpResponse<BundleRef>>> RequestTaskMultiple(const std::vector<std::string>& urls,
                                                                   bool useUwrCache,
                                                                   Ptr<IWebProgressAggregate> progress = nullptr,
                                                                   CancellationToken cancellationToken = {}) override;

private:
    Ref<IHttpBundleRequester> _bundleRequester;
    Ref<IUwrCacheHelper> _uwrCacheHelper;
};

} // namespace Zemra::Zarar::Core::DataLoading::Web
