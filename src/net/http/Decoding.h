#pragma once

#include "kit/Kit.h"
#include "kit/io/Bytes.h"

namespace Kelvo {
class AssetBundle;
class AudioClip;
class Texture2D;
} // namespace Kelvo

/// Turns the body of a response into what it holds. A body that is no bundle or sound gives null, and a
/// warning that names its origin.
namespace Kelvo::Decoding {

Ref<AssetBundle> ToBundle(Bytes data, std::string_view origin);
Ref<AssetBundle> ReadBundle(std::string_view path);
/// False for null too.
bool IsLoaded(const Ref<AssetBundle>& bundle);

/// A body that is no picture, or one too large to show, gives a blank texture of 2 by 2; the second also a warning.
Ref<Texture2D> ToTexture(ByteView data, std::string_view origin);
Ref<AudioClip> ToAudioClip(Bytes data, std::string_view origin);

} // namespace Kelvo::Decoding
