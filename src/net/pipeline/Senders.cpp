/*
 * Turns the description of a request into a send function for one kind of result. A sender only
 * names the result type and its handler; `UwrSenderHelper` makes a new handler for each send, and
 * the routine in `UwrCoroutines` asks it first for the web request and, once that has succeeded,
 * for the result. Nothing is sent until the returned function is called.
 */
#include "net/pipeline/Senders.h"

#include "net/http/Decoding.h"
#include "net/pipeline/UwrSenderHelper.h"

namespace Zemra::Zarar::Core::DataLoading::Web {
namespace {

using Kelvo::WebRequest;

/// What each kind of result is made of.
namespace ResultGetters {

std::string Text(WebRequest& request) {
    return request.GetText();
}

ByteArray Buffer(WebRequest& request) {
    return {request.TakeData()};
}

Ref<Kelvo::Texture2D> Texture(WebRequest& request) {
    return Kelvo::Decoding::ToTexture(request.GetData(), request.GetUrl());
}

Ref<Kelvo::AudioClip> AudioClip(WebRequest& request) {
    return Kelvo::Decoding::ToAudioClip(request.TakeData(), request.GetUrl());
}

} // namespace ResultGetters

// The branch is chosen at compile time, and the last one takes every type not named before it, so
// a new result type needs a branch of its own ahead of the `else`.
template <class T>
class BodyHandler : public DownloadHandler<T> {
public:
    T GetResult(WebRequest& request) override {
        if constexpr (std::is_same_v<T, std::string>) {
            return ResultGetters::Text(request);
        } else if constexpr (std::is_same_v<T, ByteArray>) {
            return ResultGetters::Buffer(request);
        } else if constexpr (std::is_same_v<T, Ref<Kelvo::Texture2D>>) {
            return ResultGetters::Texture(request);
        } else {
            return ResultGetters::AudioClip(request);
        }
    }
};

class FileHandler : public DownloadHandler<FilePath> {
public:
    void Init(std::string destinationPath) { _destinationPath = std::move(destinationPath); }

    Ref<WebRequest> CreateWebRequest(const HttpData& httpData) override {
        // This throws inside the routine and before anything is sent, so the caller sees it as an
        // exception of the task and not as a response.
        if (_destinationPath.empty()) {
            throw ArgumentException("A download into a file needs a destination.");
        }
        Ref<WebRequest> request = DownloadHandler::CreateWebRequest(httpData);
        request->DestinationPath = _destinationPath;
        return request;
    }

    FilePath GetResult(WebRequest& /*request*/) override { return {_destinationPath}; }

private:
    std::string _destinationPath;
};

} // namespace

void UwrSenderBase::Init(ICoroutineManager& coroutineManager) {
    _coroutineManager = coroutineManager;
}

template <class T>
HttpSend<T> UwrRequestSender<T>::CreateSendFunc(const HttpData& httpData) {
    return UwrSenderHelper::CreateSendFunc<T, BodyHandler<T>>(httpData, _coroutineManager);
}

// `BodyHandler` is visible in this file alone, so the instantiations that the header promises must
// be made here.
template class UwrRequestSender<std::string>;
template class UwrRequestSender<ByteArray>;
template class UwrRequestSender<Ref<Kelvo::Texture2D>>;
template class UwrRequestSender<Ref<Kelvo::AudioClip>>;

HttpSend<FilePath> UwrFileRequestSender::CreateSendFunc(const HttpData& httpData, const std::string& destinationPath) {
    return UwrSenderHelper::CreateSendFunc<FilePath, FileHandler>(httpData, _coroutineManager, destinationPath);
}

} // namespace Zemra::Zarar::Core::DataLoading::Web
