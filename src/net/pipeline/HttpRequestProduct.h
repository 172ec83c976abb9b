#pragma once

#include "foundation/logging/DebugHelper.h"
#include "net/pipeline/HttpRequestAdapter.h"

namespace Zemra::Zarar::Core::DataLoading::Web::Internal {

enum class RequestSource { None, FromNew, FromConcurrent, FromCache };

/// What the requesters ask for.
inline constexpr int DefaultTimesToRetry = 2;

/// One request while its caller configures it. Finishing it decides where the response comes from: a request
/// for the same URL that is under way, the cache, or a new send.
template <class T>
class HttpRequestProduct : public Object, public IHttpRequestProductNew<T>, public IHttpRequestProductFromSelector<T> {
public:
    using SendFuncFactory = std::function<HttpSend<T>(const HttpData&)>;

    void Init(const HttpData& httpData, SendFuncFactory createSendFunc, Ptr<IRequestLifetimeTracker<T>> tracker,
              Ptr<IRequestCache<T>> cache) {
        _httpData = httpData;
        _createSendFunc = std::move(createSendFunc);
        _tracker = tracker;
        _cache = cache;
    }

    IHttpRequestProductNew<T>& FromNew() override { return From(RequestSource::FromNew); }
    IHttpRequestProduct<T>& FromCache() override { return From(RequestSource::FromCache); }
    IHttpRequestProduct<T>& FromConcurrent() override { return From(RequestSource::FromConcurrent); }
    IHttpRequestProductFromSelector<T>& Or() override { return *this; }

    IHttpRequestProductNew<T>& Retry(int timesToRetry) override {
        _timesToRetry = timesToRetry;
        return *this;
    }
    IHttpRequestProductNew<T>& SaveToCache(CacheWrite handling) override {
        _cacheWriteHandling = handling;
        return *this;
    }
    IHttpRequestProductNew<T>& UseCancellationToken(CancellationToken cancellationToken) override {
        _cancellationToken = std::move(cancellationToken);
        return *this;
    }
    IHttpRequestProductNew<T>& TrackProgress(Ptr<IUpdatableWebProgress> progress) override {
        _progress = progress;
        return *this;
    }

    ResponseTask<T> AsTask() override {
        const auto [source, task] = ProcessSources();
        if (source != RequestSource::FromNew) {
            return task;
        }
        const NewRequest request = BuildNewRequest();
        return request.Send(request.Source, _cancellationToken, _progress);
    }

    Ref<ILoadRequest> AsLoadRequest() override {
        const auto [source, task] = ProcessSources();
        switch (source) {
        case RequestSource::FromNew: {
            const NewRequest request = BuildNewRequest();
            return HttpRequestAdapter<T>::FromSendDelegate(*_httpData, request.Send, request.Source, request.Retrier);
        }
        case RequestSource::FromConcurrent:
            return HttpRequestAdapter<T>::FromTask(*_httpData, task, _tracker->GetProgress(task));
        case RequestSource::FromCache:
            return HttpRequestAdapter<T>::FromTask(*_httpData, task, nullptr);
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

    HttpRequestProduct& From(RequestSource source) {
        _sources.push_back(source);
        return *this;
    }

    /// The first source that yields and, unless that is a new request, its task.
    std::pair<RequestSource, ResponseTask<T>> ProcessSources() const {
        for (const RequestSource source : _sources) {
            if (source == RequestSource::FromNew) {
                return {source, {}};
            }
            const ResponseTask<T> task =
                source == RequestSource::FromCache ? FindCached() : _tracker->GetFirst(_httpData->Url, {});
            if (task) {
                return {source, task};
            }
        }
        return {RequestSource::None, {}};
    }

    ResponseTask<T> FindCached() const {
        std::optional<HttpResponse<T>> response = _cache->Get(_httpData->Url, {});
        if (!response) {
            return {};
        }
        const ResponseSource<T> source;
        source.SetResult(std::move(*response));
        return source.GetTask();
    }

    NewRequest BuildNewRequest() const {
        NewRequest request;
        _tracker->Add(_httpData->Url, {}, request.Source.GetTask(), _progress);
        request.Send = _createSendFunc(*_httpData);
        if (_timesToRetry > 0) {
            request.Retrier = Make<HttpRequestRetrier<T>>(
                _timesToRetry, RetryOptions::RetryServerError | RetryOptions::RetryException);
            request.Send = request.Retrier->CreateSendFunc(request.Send);
        }
        HandleCacheWriting(request.Source.GetTask(), _httpData->Url, _cache, _cacheWriteHandling);
        return request;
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

    std::optional<HttpData> _httpData;
    SendFuncFactory _createSendFunc;
    Ref<IRequestLifetimeTracker<T>> _tracker;
    Ref<IRequestCache<T>> _cache;
    std::vector<RequestSource> _sources;
    Ref<IUpdatableWebProgress> _progress;
    CancellationToken _cancellationToken;
    int _timesToRetry = 0;
    CacheWrite _cacheWriteHandling = CacheWrite::NoWrite;
};

} // namespace Zemra::Zarar::Core::DataLoading::Web::Internal
