#pragma once

#include "net/pipeline/HttpRequestRetrier.h"
#include "net/queue/LoadRequestBase.h"

namespace Zemra::Zarar::Core::DataLoading::Web::Internal {

/// The part of an adapter that does not depend on the kind of result.
class HttpRequestAdapterBase : public Components::LoadRequestBase {
    PLAIN_OBJECT(HttpRequestAdapterBase, Components::LoadRequestBase)

public:
    Ptr<const Kelvo::HttpHeaders> GetResponseHeaders() const override;
    float GetProgress() const override { return _webProgress->GetData().PercentDone; }
    int GetMaxTryCount() const override { return _retrier ? _retrier->GetTimesToRetry() : 0; }
    std::optional<std::string> GetError() const override { return _error; }
    void ResetTryCount() override;

    // A request of the pipeline has none of these; they throw `NotSupportedException`.
    void SetParameter(Value parameter) override;
    bool IsXml() const override;
    int GetSize() const override;
    void SetCatchError(bool value) override;
    void AddInterceptor(Zarar::Interfaces::ILoadRequestInterceptor& interceptor) override;
    void RemoveInterceptor(Zarar::Interfaces::ILoadRequestInterceptor& interceptor) override;
    std::string GetTextResultFromZip() override;

protected:
    void Init(const HttpData& httpData, Ptr<IUpdatableWebProgress> progress, Ptr<HttpRequestRetrierBase> retrier);

    void Conclude(const HttpResponseBase& response);
    void Conclude(const std::exception& failure);
    std::exception_ptr DescribeError(std::string_view replyText) const;
    [[noreturn]] static void RefuseResultType(std::string_view getter, const std::type_info& served,
                                              const std::type_info& held);

    Ref<IUpdatableWebProgress> _webProgress;

private:
    Ref<HttpRequestRetrierBase> _retrier;
    std::optional<Kelvo::HttpHeaders> _responseHeaders;
    std::optional<std::string> _error;
};

/// Presents a request of the pipeline as a download, for the queue and its users. It is complete however
/// the request ended.
template <class T>
class HttpRequestAdapter : public HttpRequestAdapterBase {
public:
    /// A new request, which is sent when the queue starts it.
    static Ref<HttpRequestAdapter> FromSendDelegate(const HttpData& httpData, HttpSend<T> send,
                                                    const ResponseSource<T>& taskSource,
                                                    Ptr<HttpRequestRetrierBase> retrier) {
        Helpers::ThrowHelper::ThrowIfNull(send, "send");
        auto adapter = Make<HttpRequestAdapter>(httpData, taskSource.GetTask(), nullptr, retrier);
        adapter->_newRequest = {std::move(send), taskSource, Make<CancellationTokenSource>()};
        return adapter;
    }

    /// A request that is under way or has ended.
    static Ref<HttpRequestAdapter> FromTask(const HttpData& httpData, const ResponseTask<T>& task,
                                            Ptr<IUpdatableWebProgress> progress) {
        return Make<HttpRequestAdapter>(httpData, task, progress, nullptr);
    }

    void Init(const HttpData& httpData, const ResponseTask<T>& task, Ptr<IUpdatableWebProgress> progress,
              Ptr<HttpRequestRetrierBase> retrier) {
        Helpers::ThrowHelper::ThrowIfNull(task, "task");
        HttpRequestAdapterBase::Init(httpData, progress, retrier);
        OnCompleted(task);
    }

    /// The queue starts this again after each retry, which the retrier has made by then.
    Routine StartDownload() override {
        if (_newRequest && !_isDownloading && !_isCompleted) {
            _isDownloading = true;
            _newRequest->Send(_newRequest->Source, _newRequest->Cancellation->GetToken(), _webProgress);
        }
        co_return;
    }

    /// Ends at once, since the send may not have begun, or its engine may never step it again.
    void CancelAndDispose() override {
        if (_newRequest) {
            _newRequest->Cancellation->Cancel();
            _newRequest->Source.SetCanceled();
        }
    }

    std::string GetResultAsText() override { return ResultTypeGuard<std::string>("GetResultAsText"); }
    Bytes GetResultAsBytes() override { return ResultTypeGuard<ByteArray>("GetResultAsBytes").Data; }
    Ref<Kelvo::AssetBundle> GetResultAsAsset() override {
        return ResultTypeGuard<Ref<Kelvo::AssetBundle>>("GetResultAsAsset");
    }
    Ref<Kelvo::Texture2D> GetResultAsTexture() override {
        return ResultTypeGuard<Ref<Kelvo::Texture2D>>("GetResultAsTexture");
    }
    Ref<Kelvo::AudioClip> GetResultAsAudio() override {
        return ResultTypeGuard<Ref<Kelvo::AudioClip>>("GetResultAsAudio");
    }

    std::exception_ptr GetErrorAsException() override {
        if constexpr (std::is_same_v<T, std::string>) {
            return DescribeError(_result);
        } else {
            return DescribeError({});
        }
    }

private:
    struct NewRequest {
        HttpSend<T> Send;
        ResponseSource<T> Source;
        Ref<CancellationTokenSource> Cancellation;
    };

    /// A handler that throws turns the outcome into a failure.
    Task<> OnCompleted(ResponseTask<T> task) {
        try {
            HttpResponse<T> response = co_await task;
            _result = std::move(response.Value);
            Conclude(response);
        } catch (const std::exception& failure) {
            Conclude(failure);
        }
    }

    template <class Served>
    const Served& ResultTypeGuard(std::string_view getter) const {
        if constexpr (std::is_same_v<Served, T>) {
            return _result;
        } else {
            RefuseResultType(getter, typeid(Served), typeid(T));
        }
    }

    std::optional<NewRequest> _newRequest;
    T _result{};
};

} // namespace Zemra::Zarar::Core::DataLoading::Web::Internal
