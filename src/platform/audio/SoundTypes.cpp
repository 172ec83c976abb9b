/*
 * Makes the sound and video components known by type, and gives three sound file extensions one
 * importer that decodes a file's content into an audio clip.
 */
#include "platform/audio/SoundTypes.h"

#include "platform/assets/AssetImporters.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/Mouths.h"
#include "platform/video/VideoPlayer.h"

namespace Kelvo {

void RegisterSoundTypes() {
    RegisterType<AudioListener, AudioSource, Murmo2D, Murmo3D, Murmo, VideoPlayer, VideoTextureAdapter>();
    for (const char* extension : {".mp3", ".ogg", ".wav"}) {
        AssetImporters::Register(extension, [](std::string_view, ByteView content) -> Ref<Object> {
            // Decode gets a copy of the viewed bytes.
            return AudioClip::Decode(Bytes(content.begin(), content.end()));
        });
    }
}

} // namespace Kelvo
