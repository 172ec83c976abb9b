#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Interfaces {

/// A playable clip, for code that does not touch the platform.
class IAudioClip {
public:
    virtual ~IAudioClip() = default;
};

/// Plays one clip at a time.
class IAudioSource {
public:
    virtual ~IAudioSource() = default;

    virtual bool IsPlaying() const = 0;
    virtual float GetVoicePitch() const = 0;
    virtual void SetVoicePitch(float pitch) = 0;
    virtual float GetVolume() const = 0;
    virtual void SetVolume(float volume) = 0;

    /// Interrupts what is playing. An absent clip changes nothing.
    virtual void Play(Ptr<IAudioClip> clip) = 0;
    virtual void Stop() = 0;
    virtual void Destroy() = 0;
};

} // namespace Zemra::Zarar::Interfaces
