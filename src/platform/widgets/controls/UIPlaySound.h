#pragma once

#include "platform/scene/Component.h"

namespace Kelvo {

ENUM(SoundTrigger, OnClick, OnMouseOver, OnMouseOut, OnPress, OnRelease);

/// Plays a sound when the pointer does something to the collider of its object.
class UIPlaySound : public Component {
    OBJECT(UIPlaySound, Component)

public:
    Ref<Entity> Clip;
    SoundTrigger Trigger = SoundTrigger::OnClick;
    float Volume = 1;
    float Pitch = 1;

    /// The kit makes no sound itself: the sound system listens to this and plays the component's clip.
    static Event<UIPlaySound&>& Requested();

    void Play();

private:
    void PlayOn(SoundTrigger trigger);
};

} // namespace Kelvo
