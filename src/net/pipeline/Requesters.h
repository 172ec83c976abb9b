/*
 * Declares the front ends that turn an `HttpData` into a download: a requester for text or bytes,
 * a builder for callers who choose more, and a requester that writes to a file. Each holds a
 * sender and a tracker by `Ref`, and the builder a cache as well. `Init` comes before the first
 * request, since nothing else declared here supplies those members. A requester can be given a
 * coroutine manager or a sender of the caller's own; the builder takes a manager only.
 */
#pragma once

#include "net/pipeline/Interfaces.h"

// A tracker or cache that is not given is the process-wide one of the result type.
namespace Zemra::Zarar::Core::DataLoading::Web {

/// Requests a text or a byte array.
template <class T>
class UwrRequester : public Object, public IHttpRequester<T> {
    OBJECT(UwrRequester, Object)

public:
    void Init(ICoroutineManager& coroutineManager, Ptr<IRequestLifetimeTracker<T>> tracker = nullptr);
    void Init(IHttpRequestSender<T>& sender, Ptr<IRequestLifetimeTracker<T>> tracker = nullptr);

    // Gives the response as a task, while `Request` below hands out an `ILoadRequest` with its
    // events and state; both take the same description, progress and token.
    ResponseTask<T> RequestTask(const HttpData& httpData, Ptr<IUpdatableWebProgress> progress = nullptr,
                                CancellationToken cancellationToken = {}) override;
    Ref<ILoadRequest> Request(const HttpData& httpData, Ptr<IUpdatableWebProgress> progress = nullptr,
                              CancellationToken cancellationToken = {}) override;

private:
    Ref<IHttpRequestSender<T>> _sender;
    Ref<IRequestLifetimeTracker<T>> _tracker;
};

/// Hands out requests for a text or a byte array whose sources and options the caller chooses.
template <class T>
class UwrRequestBuilder : public Object, public IHttpRequestBuilder<T> {
    OBJECT(UwrRequestBuilder, Object)

public:
    void Init(ICoroutineManager& coroutineManager, Ptr<IRequestLifetimeTracker<T>> tracker = nullptr,
              Ptr<IRequestCache<T>> cache = nullptr);

    Ref<IHttpRequestProductFromSelector<T>> Begin(const HttpData& httpData) override;

private:
    Ref<IHttpRequestSender<T>> _sender;
    Ref<IRequestLifetimeTracker<T>> _tracker;
    Ref<IRequestCache<T>> _cache;
};

// The member bodies are not in this header, so code that includes it relies on instantiations made
// in a source file. A further result type needs its own line here and an instantiation there.
extern template class UwrRequester<std::string>;
extern template class UwrRequester<ByteArray>;
extern template class UwrRequestBuilder<std::string>;
extern template class UwrRequestBuilder<ByteArray>;

using UwrTextRequester = UwrRequester<std::string>;
using UwrBufferRequester = UwrRequester<ByteArray>;
using UwrTextRequestBuilder = UwrRequestBuilder<std::string>;
using UwrBufferRequestBuilder = UwrRequestBuilder<ByteArray>;

/// Downloads into a file.
class UwrFileRequester : public Object, public IHttpFileRequester {
    OBJECT(UwrFileRequester, Object)

public:
    void Init(ICoroutineManager& coroutineManager, Ptr<IRequestLifetimeTracker<FilePath>> tracker = nullptr);
    void Init(IUwrFileRequestSender& sender, Ptr<IRequestLifetimeTracker<FilePath>> tracker = nullptr);

    // The destination comes with each call and not with `Init`, so one requester can serve
    // downloads into different files.
    ResponseTask<FilePath> RequestTask(const HttpData& httpData, const std::string& destinationPath,
                                       Ptr<IUpdatableWebProgress> progress = nullptr,
                                       CancellationToken cancellationToken = {}) override;
    Ref<ILoadRequest> Request(const HttpData& httpData, const std::string& destinationPath,
                              Ptr<IUpdatableWebProgress> progress = nullptr,
                              CancellationToken cancellationToken = {}) override;

private:
    Ref<IUwrFileRequestSender> _sender;
    Ref<IRequestLifetimeTracker<FilePath>> _tracker;
};

} // namespace Zemra::Zarar::Core::DataLoading::Web
