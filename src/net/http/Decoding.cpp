/*
 * Decodes raw bytes into bundles, textures and sounds, logging a warning when the content is bad.
 * Bundles load through OrNullWithWarning, so a failed load comes back as null. ToTexture returns a
 * texture even then, a blank one, and words its warning by the decoder's reason, the kind that
 * FindUnreadKind recognises, or the unusable size.
 */
#include "net/http/Decoding.h"

#include "platform/assets/AssetBundle.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/textures/Image.h"
#include "platform/render/textures/Texture.h"
#include "platform/system/Debug.h"

namespace Kelvo::Decoding {
namespace {

// Only an Exception becomes null; a std::bad_alloc passes on to the caller. What decode returns
// must be constructible from nullptr.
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

namespace {

/// Kinds of picture that authors export and the player does not read, by the bytes that they start with.
std::string_view FindUnreadKind(ByteView data) {
    const auto startsWith = [&](std::size_t offset, std::string_view magic) {
        // The size is tested first because substr throws for an offset past the end: 3 bytes asked
        // at offset 8 just do not match.
        return data.size() >= offset && data.substr(offset).starts_with(magic);
    };
    // WAV files start with RIFF too, so the form type at byte 8 decides.
    if (startsWith(0, "RIFF") && startsWith(8, "WEBP")) {
        return "a WebP picture";
    }
    if (startsWith(0, "\xABKTX ")) {
        return "a KTX texture";
    }
    if (startsWith(0, "DDS ")) {
        return "a DDS texture";
    }
    if (startsWith(0, "GIF8")) {
        return "a GIF picture";
    }
    // The first four bytes are the box's length, which varies.
    if (startsWith(4, "ftypavif") || startsWith(4, "ftypheic")) {
        return "an AVIF or HEIC picture";
    }
    return "no picture";
}

} // namespace

Ref<Texture2D> ToTexture(ByteView data, std::string_view origin) {
    try {
        std::string failure;
        if (std::optional<Image> image = Image::Decode(data, &failure, origin)) {
            return Make<Texture2D>(std::move(*image));
        }
        // Whatever is not shown is named, with the decoder's reason where it gave one.
        if (!failure.empty()) {
            Debug::LogWarning(Format("'{0}': The picture cannot be decoded: {1}", origin, failure));
        } else if (!Image::ReadSize(data)) {
            // Without a readable size the leading bytes name the kind; if none matches, the
            // message says "is no picture".
            Debug::LogWarning(Format("'{0}' is {1}, which the player does not read: save it as PNG or JPEG.", origin,
                                     FindUnreadKind(data)));
        } else {
            Debug::LogWarning(
                Format("'{0}' cannot be shown: its header gives no size that a picture can have.", origin));
        }
    } catch (const FormatException& failure) {
        Debug::LogWarning(Format("'{0}': {1}", origin, failure.GetMessage()));
    } catch (const std::bad_alloc&) {
        Debug::LogWarning(Format("'{0}': decoding the picture needs more memory than there is.", origin));
    }
    return Make<Texture2D>(2, 2);
}

Ref<AudioClip> ToAudioClip(Bytes data, std::string_view origin) {
    Ref<AudioClip> clip = AudioClip::Decode(std::move(data));
    // The null is still returned after the warning, so callers must test for it.
    if (!clip) {
        Debug::LogWarning(Format("'{0}' is not a sound file.", origin));
    }
    return clip;
}

} // namespace Kelvo::Decoding
