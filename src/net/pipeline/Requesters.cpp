#include "net/pipeline/Requesters.h"

#include "net/pipeline/HttpRequestProduct.h"
#include "net/pipeline/RequestRegistries.h"
#include "net/pipeline/Senders.h"

namespace Zemra::Zarar::Core::DataLoading::Web {
namespace {

using namespace Internal;

template <class T>
IRequestLifetimeTracker<T>& OrDefault(Ptr<IRequestLifetimeTracker<T>> tracker) {
    return tracker ? *tracker : RequestLifetimeTracker<T>::Default();
}

/// The last arguments go to the sender after the description.
template <class T, class Sender, class... SendArguments>
Ref<HttpRequestProduct<T>> BeginProduct(const HttpData& httpData, const Ref<Sender>& sender,
                                        IRequestLifetimeTracker<T>& tracker, Ptr<IRequestCache<T>> cache,
                                        const SendArguments&... arguments) {
    const auto createSendFunc = [=](const HttpData& data) { return sender->CreateSendFunc(data, arguments...); };
    return Make<HttpRequestProduct<T>>(httpData, createSendFunc, tracker, cache);
}

template <class T, class Sender, class... SendArguments>
IHttpRequestProduct<T>& MakeProduct(const HttpData& httpData, const Ref<Sender>& sender,
                                    IRequestLifetimeTracker<T>& tracker, Ptr<IUpdatableWebProgress> progress,
                                    const CancellationToken& cancellationToken, const SendArguments&... arguments) {
    return BeginProduct<T>(httpData, sender, tracker, nullptr, arguments...)
        ->FromNew()
        .TrackProgress(progress)
        .UseCancellationToken(cancellationToken)
        .Retry(DefaultTimesToRetry);
}

} // namespace

template <class T>
void UwrRequester<T>::Describe(TypeBuilder<UwrRequester>& type) {
    type.template Implements<IHttpRequester<T>>();
}

template <class T>
void UwrRequester<T>::Init(ICoroutineManager& coroutineManager, Ptr<IRequestLifetimeTracker<T>> tracker) {
    Init(*Make<UwrRequestSender<T>>(coroutineManager), tracker);
}

template <class T>
void UwrRequester<T>::Init(IHttpRequestSender<T>& sender, Ptr<IRequestLifetimeTracker<T>> tracker) {
    _sender = sender;
    _tracker = OrDefault(tracker);
}

template <class T>
ResponseTask<T> UwrRequester<T>::RequestTask(const HttpData& httpData, Ptr<IUpdatableWebProgress> progress,
                                             CancellationToken cancellationToken) {
    return MakeProduct(httpData, _sender, *_tracker, progress, cancellationToken).AsTask();
}

template <class T>
Ref<ILoadRequest> UwrRequester<T>::Request(const HttpData& httpData, Ptr<IUpdatableWebProgress> progress,
                                           CancellationToken cancellationToken) {
    return MakeProduct(httpData, _sender, *_tracker, progress, cancellationToken).AsLoadRequest();
}

template <class T>
void UwrRequestBuilder<T>::Describe(TypeBuilder<UwrRequestBuilder>& type) {
    type.template Implements<IHttpRequestBuilder<T>>();
}

template <class T>
void UwrRequestBuilder<T>::Init(ICoroutineManager& coroutineManager, Ptr<IRequestLifetimeTracker<T>> tracker,
                                Ptr<IRequestCache<T>> cache) {
    _sender = Make<UwrRequestSender<T>>(coroutineManager);
    _tracker = OrDefault(tracker);
    _cache = cache ? *cache : RequestCache<T>::Default();
}

template <class T>
Ref<IHttpRequestProductFromSelector<T>> UwrRequestBuilder<T>::Begin(const HttpData& httpData) {
    return BeginProduct<T>(httpData, _sender, *_tracker, _cache);
}

template class UwrRequester<std::string>;
template class UwrRequester<ByteArray>;
template class UwrRequestBuilder<std::string>;
template class UwrRequestBuilder<ByteArray>;

void UwrFileRequester::Describe(TypeBuilder<UwrFileRequester>& type) {
    type.Implements<IHttpFileRequester>();
}

void UwrFileRequester::Init(ICoroutineManager& coroutineManager, Ptr<IRequestLifetimeTracker<FilePath>> tracker) {
    Init(*Make<UwrFileRequestSender>(coroutineManager), tracker);
}

void UwrFileRequester::Init(IUwrFileRequestSender& sender, Ptr<IRequestLifetimeTracker<FilePath>> tracker) {
    _sender = sender;
    _tracker = OrDefault(tracker);
}

ResponseTask<FilePath> UwrFileRequester::RequestTask(const HttpData& httpData, const std::string& destinationPath,
                                                     Ptr<IUpdatableWebProgress> progress,
                                                     CancellationToken cancellationToken) {
    return MakeProduct(httpData, _sender, *_tracker, progress, cancellationToken, destinationPath).AsTask();
}

Ref<ILoadRequest> UwrFileRequester::Request(const HttpData& httpData, const std::string& destinationPath,
                                            Ptr<IUpdatableWebProgress> progress, CancellationToken cancellationToken) {
    return MakeProduct(httpData, _sender, *_tracker, progress, cancellationToken, destinationPath).AsLoadRequest();
}

} // namespace Zemra::Zarar::Core::DataLoading::Web
