#include "net/http/Decoding.h"

#include "platform/assets/AssetBundle.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/textures/Texture.h"
#include "platform/system/Debug.h"

namespace Kelvo::Decoding {
namespace {

template <class Decoder>
auto OrNullWithWarning(Decoder decode) -> decltype(decode()) {
    try {
        return decode();
    } catch (const Exception& failure) {
        Debug::LogWarning(failure.GetMessage());
        return nullptr;
    }
}

} // namespace

Ref<AssetBundle> ToBundle(Bytes data, std::string_view origin) {
    return OrNullWithWarning([&] { return AssetBundle::LoadFromMemory(std::move(data), origin); });
}

Ref<AssetBundle> ReadBundle(std::string_view path) {
    return OrNullWithWarning([path] { return AssetBundle::LoadFromFile(path); });
}

bool IsLoaded(const Ref<AssetBundle>& bundle) {
    return bundle && !bundle->IsUnloaded();
}

Ref<Texture2D> ToTexture(ByteView data, std::string_view origin) {
    auto texture = Make<Texture2D>(2, 2);
    try {
        texture->LoadImage(data);
    } catch (const FormatException& failure) {
        Debug::LogWarning(Format("'{0}': {1}", origin, failure.GetMessage()));
    }
    return texture;
}

Ref<AudioClip> ToAudioClip(Bytes data, std::string_view origin) {
    Ref<AudioClip> clip = AudioClip::Decode(std::move(data));
    if (!clip) {
        Debug::LogWarning(Format("'{0}' is not a sound file.", origin));
    }
    return clip;
}

} // namespace Kelvo::Decoding
