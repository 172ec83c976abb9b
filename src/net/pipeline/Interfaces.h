#pragma once

#include "net/pipeline/HttpData.h"
#include "net/pipeline/HttpResponse.h"
#include "net/pipeline/WebProgress.h"
#include "net/queue/ILoadRequest.h"

namespace Zemra::Zarar::Interfaces {
class ICoroutineManager;
}

/// The request pipeline: requesters configure products, which find a response in a cache, join a request
/// under way, or send through a retrier and a sender. It belongs to the main thread.
namespace Zemra::Zarar::Core::DataLoading::Web {

using Zarar::Interfaces::ICoroutineManager;

/// Starts one send, which completes the source, and gives that source's task.
template <class T>
using HttpSend =
    std::function<ResponseTask<T>(const ResponseSource<T>&, const CancellationToken&, Ptr<IUpdatableWebProgress>)>;

template <class T>
class IHttpRequestSender {
public:
    virtual ~IHttpRequestSender() = default;

    virtual HttpSend<T> CreateSendFunc(const HttpData& httpData) = 0;
};

class IUwrFileRequestSender {
public:
    virtual ~IUwrFileRequestSender() = default;

    virtual HttpSend<FilePath> CreateSendFunc(const HttpData& httpData, const std::string& destinationPath) = 0;
};

/// Final responses by URL. Custom data tells apart entries of one URL.
template <class T>
class IRequestCache {
public:
    virtual ~IRequestCache() = default;

    virtual std::optional<HttpResponse<T>> Get(const std::string& url, const Value& customData) = 0;
    /// Leaves an existing entry as it is.
    virtual bool TryAdd(const std::string& url, const Value& customData, const HttpResponse<T>& response) = 0;
    virtual bool TryRemove(const std::string& url, const Value& customData) = 0;
    virtual void Overwrite(const std::string& url, const Value& customData, const HttpResponse<T>& response) = 0;
};

/// The requests that are under way, by URL and oldest first. A task leaves when it ends.
template <class T>
class IRequestLifetimeTracker {
public:
    virtual ~IRequestLifetimeTracker() = default;

    /// An empty handle when there is none.
    virtual ResponseTask<T> GetFirst(const std::string& url, const Value& customData) = 0;
    /// None for a key that was never registered.
    virtual std::optional<std::vector<ResponseTask<T>>> Get(const std::string& url, const Value& customData) = 0;
    virtual Ptr<IUpdatableWebProgress> GetProgress(const ResponseTask<T>& task) = 0;
    virtual void Add(const std::string& url, const Value& customData, const ResponseTask<T>& task,
                     Ptr<IUpdatableWebProgress> progress) = 0;
    virtual bool Remove(const std::string& url, const Value& customData, const ResponseTask<T>& task) = 0;
};

enum class CacheWrite { NoWrite, Write, Overwrite };

template <class T>
class IHttpRequestProductFromSelector;

/// A request whose sources are chosen. Without a source that yields, both forms are null.
template <class T>
class IHttpRequestProduct {
public:
    virtual ~IHttpRequestProduct() = default;

    /// Sends at once.
    virtual ResponseTask<T> AsTask() = 0;
    /// Sends when the download queue starts it, with a progress and a cancellation of its own.
    virtual Ref<ILoadRequest> AsLoadRequest() = 0;
    virtual IHttpRequestProductFromSelector<T>& Or() = 0;
};

template <class T>
class IHttpRequestProductNew : public virtual IHttpRequestProduct<T> {
public:
    /// After a status from 500 to 599 or a failure of the sending itself.
    virtual IHttpRequestProductNew& Retry(int timesToRetry) = 0;
    virtual IHttpRequestProductNew& SaveToCache(CacheWrite handling) = 0;
    virtual IHttpRequestProductNew& UseCancellationToken(CancellationToken cancellationToken) = 0;
    virtual IHttpRequestProductNew& TrackProgress(Ptr<IUpdatableWebProgress> progress) = 0;
};

/// Adds a source of the response. The first one added that yields is used.
template <class T>
class IHttpRequestProductFromSelector {
public:
    virtual ~IHttpRequestProductFromSelector() = default;

    virtual IHttpRequestProductNew<T>& FromNew() = 0;
    virtual IHttpRequestProduct<T>& FromCache() = 0;
    virtual IHttpRequestProduct<T>& FromConcurrent() = 0;
};

/// `builder.Begin(data)->FromNew().Retry(2).AsTask()`
template <class T>
class IHttpRequestBuilder {
public:
    virtual ~IHttpRequestBuilder() = default;

    virtual Ref<IHttpRequestProductFromSelector<T>> Begin(const HttpData& httpData) = 0;
};

/// Always sends a new request, with two retries.
template <class T>
class IHttpRequester {
public:
    virtual ~IHttpRequester() = default;

    virtual ResponseTask<T> RequestTask(const HttpData& httpData, Ptr<IUpdatableWebProgress> progress = nullptr,
                                        CancellationToken cancellationToken = {}) = 0;
    virtual Ref<ILoadRequest> Request(const HttpData& httpData, Ptr<IUpdatableWebProgress> progress = nullptr,
                                      CancellationToken cancellationToken = {}) = 0;
};

using IHttpTextRequester = IHttpRequester<std::string>;
using IHttpBufferRequester = IHttpRequester<ByteArray>;

/// The same for a download into a file, which appears only once it is whole.
class IHttpFileRequester {
public:
    virtual ~IHttpFileRequester() = default;

    virtual ResponseTask<FilePath> RequestTask(const HttpData& httpData, const std::string& destinationPath,
                                               Ptr<IUpdatableWebProgress> progress = nullptr,
                                               CancellationToken cancellationToken = {}) = 0;
    virtual Ref<ILoadRequest> Request(const HttpData& httpData, const std::string& destinationPath,
                                      Ptr<IUpdatableWebProgress> progress = nullptr,
                                      CancellationToken cancellationToken = {}) = 0;
};

} // namespace Zemra::Zarar::Core::DataLoading::Web
