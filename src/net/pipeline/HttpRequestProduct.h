#pragma once

#include "foundation/logging/DebugHelper.h"
#include "net/pipeline/HttpRequestAdapter.h"

namespace Zemra::Zarar::Core::DataLoading::Web::Internal {

enum class RequestSource { None, FromNew, FromConcurrent, FromCache };

/// What the requesters ask for.
inline constexpr int DefaultTimesToRetry = 2;

/// How one product is configured.
template <class T>
struct ProductOptions {
    using SendFuncFactory = std::function<HttpSend<T>(const Web::HttpData&)>;

    ProductOptions(Web::HttpData httpData, SendFuncFactory createSendFunc, Ptr<IRequestLifetimeTracker<T>> tracker,
                   Ptr<IRequestCache<T>> cache)
        : HttpData(std::move(httpData)), CreateSendFunc(std::move(createSendFunc)), Tracker(tracker), Cache(cache) {}

    Web::HttpData HttpData;
    SendFuncFactory CreateSendFunc;
    Ref<IRequestLifetimeTracker<T>> Tracker;
    Ref<IRequestCache<T>> Cache;
    std::vector<RequestSource> Sources;
    Ref<IUpdatableWebProgress> Progress;
    Kit::CancellationToken CancellationToken;
    int TimesToRetry = 0;
    CacheWrite CacheWriteHandling = CacheWrite::NoWrite;
};

/// The configuration of a product; how it is finished is left to the derived class.
template <class T>
class HttpRequestProductBase : public Object,
                               public IHttpRequestProductNew<T>,
                               public IHttpRequestProductFromSelector<T> {
public:
    using SendFuncFactory = typename ProductOptions<T>::SendFuncFactory;

    void Init(const HttpData& httpData, SendFuncFactory createSendFunc, Ptr<IRequestLifetimeTracker<T>> tracker,
              Ptr<IRequestCache<T>> cache) {
        _options = std::make_shared<ProductOptions<T>>(httpData, std::move(createSendFunc), tracker, cache);
    }
    void Init(std::shared_ptr<ProductOptions<T>> options) {
        if (!options) {
            throw ArgumentNullException("options");
        }
        _options = std::move(options);
    }

    IHttpRequestProductNew<T>& Retry(int timesToRetry) override {
        _options->TimesToRetry = timesToRetry;
        return *this;
    }
    IHttpRequestProductNew<T>& SaveToCache(CacheWrite handling) override {
        _options->CacheWriteHandling = handling;
        return *this;
    }
    IHttpRequestProductNew<T>& UseCancellationToken(CancellationToken cancellationToken) override {
        _options->CancellationToken = std::move(cancellationToken);
        return *this;
    }
    IHttpRequestProductNew<T>& TrackProgress(Ptr<IUpdatableWebProgress> progress) override {
        _options->Progress = progress;
        return *this;
    }
    IHttpRequestProductFromSelector<T>& Or() override { return *this; }
    IHttpRequestProductNew<T>& FromNew() override { return From(RequestSource::FromNew); }
    IHttpRequestProduct<T>& FromCache() override { return From(RequestSource::FromCache); }
    IHttpRequestProduct<T>& FromConcurrent() override { return From(RequestSource::FromConcurrent); }

protected:
    HttpRequestProductBase& From(RequestSource source) {
        _options->Sources.push_back(source);
        return *this;
    }

    std::shared_ptr<ProductOptions<T>> _options;
};

/// One request while its caller configures it. Finishing it decides where the response comes from: a request
/// for the same URL that is under way, the cache, or a new send.
template <class T>
class HttpRequestProduct : public HttpRequestProductBase<T> {
public:
    ResponseTask<T> AsTask() override {
        const auto [source, task] = ProcessSources();
        if (source != RequestSource::FromNew) {
            return task;
        }
        const NewRequest request = BuildNewRequest();
        return request.Send(request.Source, _options->CancellationToken, _options->Progress);
    }

    Ref<ILoadRequest> AsLoadRequest() override {
        const auto [source, task] = ProcessSources();
        switch (source) {
        case RequestSource::FromNew: {
            const NewRequest request = BuildNewRequest();
            return HttpRequestAdapter<T>::FromSendDelegate(_options->HttpData, request.Send, request.Source,
                                                           request.Retrier);
        }
        case RequestSource::FromConcurrent:
            return HttpRequestAdapter<T>::FromTask(_options->HttpData, task, _options->Tracker->GetProgress(task));
        case RequestSource::FromCache:
            return HttpRequestAdapter<T>::FromTask(_options->HttpData, task, nullptr);
        case RequestSource::None:
            break;
        }
        return nullptr;
    }

private:
    struct NewRequest {
        ResponseSource<T> Source;
        HttpSend<T> Send;
        Ref<HttpRequestRetrier<T>> Retrier;
    };

    /// The first source that yields and, unless that is a new request, its task.
    std::pair<RequestSource, ResponseTask<T>> ProcessSources() const {
        for (const RequestSource source : _options->Sources) {
            if (source == RequestSource::FromNew) {
                return {source, {}};
            }
            const ResponseTask<T> task = source == RequestSource::FromCache
                                             ? FindCached()
                                             : _options->Tracker->GetFirst(_options->HttpData.Url, {});
            if (task) {
                return {source, task};
            }
        }
        return {RequestSource::None, {}};
    }

    ResponseTask<T> FindCached() const {
        std::optional<HttpResponse<T>> response = _options->Cache->Get(_options->HttpData.Url, {});
        if (!response) {
            return {};
        }
        const ResponseSource<T> source;
        source.SetResult(std::move(*response));
        return source.GetTask();
    }

    NewRequest BuildNewRequest() const {
        NewRequest request;
        _options->Tracker->Add(_options->HttpData.Url, {}, request.Source.GetTask(), _options->Progress);
        request.Send = _options->CreateSendFunc(_options->HttpData);
        RetryWrap(request);
        HandleCacheWriting(request.Source.GetTask(), _options->HttpData.Url, _options->Cache,
                           _options->CacheWriteHandling);
        return request;
    }

    /// Server errors and failures are tried again, client errors are not.
    void RetryWrap(NewRequest& request) const {
        if (_options->TimesToRetry < 1) {
            return;
        }
        request.Retrier = Make<HttpRequestRetrier<T>>(_options->TimesToRetry,
                                                      RetryOptions::RetryServerError | RetryOptions::RetryException);
        request.Send = request.Retrier->CreateSendFunc(request.Send);
    }

    /// Outlives the product. Nothing waits for it, so its own failure goes no further.
    static Task<> HandleCacheWriting(ResponseTask<T> task, std::string url, Ref<IRequestCache<T>> cache,
                                     CacheWrite handling) {
        if (handling != CacheWrite::NoWrite && !cache) {
            throw InvalidOperationException("[{0}] was told to write to cache but no [{1}] was given.",
                                            "HttpRequestProduct", "IRequestCache");
        }
        try {
            const HttpResponse<T> response = co_await task;
            if (handling == CacheWrite::Write) {
                cache->TryAdd(url, {}, response);
            } else if (handling == CacheWrite::Overwrite) {
                cache->Overwrite(url, {}, response);
            }
        } catch (const std::exception& failure) {
            if (!task.IsCanceled()) {
                DebugHelper::LogWarning(
                    LogCategory::Platform,
                    Format("Task for downloading [{0}] was not written tocache because it threw an exception [{1}]",
                           url, FullTextOf(failure)));
            }
        }
    }

    using HttpRequestProductBase<T>::_options;
};

} // namespace Zemra::Zarar::Core::DataLoading::Web::Internal
