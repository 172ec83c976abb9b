#pragma once

#include "platform/media/Samples.h"
#include "platform/scene/Entity.h"

namespace Kelvo {

/// A sound. It stays compressed until somebody listens: a simulation holds hundreds of spoken phrases, and a run
/// without a sound device needs only their lengths.
class AudioClip : public Entity {
    PLAIN_OBJECT(AudioClip, Entity)

public:
    /// From the bytes of an MP3, OGG or WAV file; none for anything else.
    static Ref<AudioClip> Decode(Bytes file);

    void Init(Samples samples);
    void Init(std::shared_ptr<const Bytes> file, float length);

    /// In seconds.
    float GetLength() const { return _length; }
    const Samples& GetSamples() const;

private:
    mutable std::shared_ptr<const Bytes> _file;
    mutable Samples _samples;
    float _length = 0;
};

} // namespace Kelvo
