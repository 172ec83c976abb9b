#pragma once

#include "net/pipeline/Interfaces.h"

namespace Zemra::Zarar::Core::DataLoading::Web {

/// Makes send functions whose routines run on one manager.
class UwrSenderBase : public Object {
public:
    void Init(ICoroutineManager& coroutineManager);

protected:
    Weak<ICoroutineManager> _coroutineManager;
};

/// Sends for a result that is made of the response's body alone. Every texture is readable, and the format of a
/// sound is told from its content.
template <class T>
class UwrRequestSender : public UwrSenderBase, public IHttpRequestSender<T> {
public:
    HttpSend<T> CreateSendFunc(const HttpData& httpData) override;
};

using UwrTextRequestSender = UwrRequestSender<std::string>;
using UwrBufferRequestSender = UwrRequestSender<ByteArray>;
using UwrTextureRequestSender = UwrRequestSender<Ref<Kelvo::Texture2D>>;
using UwrAudioClipRequestSender = UwrRequestSender<Ref<Kelvo::AudioClip>>;

extern template class UwrRequestSender<std::string>;
extern template class UwrRequestSender<ByteArray>;
extern template class UwrRequestSender<Ref<Kelvo::Texture2D>>;
extern template class UwrRequestSender<Ref<Kelvo::AudioClip>>;

/// Sends for a body that goes straight to a file.
class UwrFileRequestSender : public UwrSenderBase, public IUwrFileRequestSender {
public:
    HttpSend<FilePath> CreateSendFunc(const HttpData& httpData, const std::string& destinationPath) override;
};

} // namespace Zemra::Zarar::Core::DataLoading::Web
