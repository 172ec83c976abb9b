#pragma once

#include "platform/scene/Component.h"

namespace Kelvo {

/// Plays a sound from where its object stands.
class AudioSource : public Component {
    PLAIN_OBJECT(AudioSource, Component)

public:
    bool IsPlaying() const;
    void Play();
    void Stop();
};

} // namespace Kelvo
