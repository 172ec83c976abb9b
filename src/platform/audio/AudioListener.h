#pragma once

#include "platform/scene/Component.h"

namespace Kelvo {

/// The ear of the scene.
class AudioListener : public Component {
    PLAIN_OBJECT(AudioListener, Component)

public:
    /// The master volume, from 0 to 1.
    static float GetVolume() { return Global<Master>().Volume; }
    static void SetVolume(float volume) { Global<Master>().Volume = volume; }

private:
    struct Master {
        float Volume = 1;
    };
};

} // namespace Kelvo
