#include "platform/audio/AudioClip.h"
#include "platform/media/PictureStream.h"

using namespace Kelvo;

/// Downloaded sounds and videos either decode, to a length that their samples bear out, or are refused.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes file(reinterpret_cast<const char*>(data), size);
    if (const Ref<AudioClip> clip = AudioClip::Decode(file)) {
        const Samples& samples = clip->GetSamples();
        if (samples.Values.size() % static_cast<std::size_t>(samples.Channels) != 0) {
            __builtin_trap();
        }
    }
    if (const auto pictures = PictureStream::Open(std::make_shared<const Bytes>(file))) {
        Image picture;
        pictures->Advance(1, picture);
    }
    FreeUnreferencedObjects();
    return 0;
}
