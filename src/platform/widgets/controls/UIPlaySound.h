#pragma once

#include "platform/scene/Component.h"

namespace Kelvo {

class AudioClip;

ENUM(SoundTrigger, OnClick, OnMouseOver, OnMouseOut, OnPress, OnRelease);

/// Plays a sound when the pointer does something to the collider of its object.
class UIPlaySound : public Component {
    OBJECT(UIPlaySound, Component)

public:
    Ref<AudioClip> Clip;
    SoundTrigger Trigger = SoundTrigger::OnClick;
    float Volume = 1;
    float Pitch = 1;

    void Play();

private:
    void PlayOn(SoundTrigger trigger);
};

} // namespace Kelvo
