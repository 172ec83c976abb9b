/*
 * Plays one clip when a pointer message matches the chosen trigger. `OnClick`, `OnHover` and
 * `OnPress` end in `PlayOn`, which compares them with `Trigger` and wants the component enabled;
 * `Play` can also be called directly and skips both tests.
 */
#include "platform/widgets/controls/UIPlaySound.h"

#include "platform/audio/AudioSource.h"

namespace Kelvo {

void UIPlaySound::Describe(TypeBuilder<UIPlaySound>& type) {
    using enum SoundTrigger;
    type.Field("Clip", &UIPlaySound::Clip)
        .Field("Trigger", &UIPlaySound::Trigger)
        .Field("Volume", &UIPlaySound::Volume)
        .Field("Pitch", &UIPlaySound::Pitch)
        .Method("Play", &UIPlaySound::Play)
        .Method("OnClick", [](UIPlaySound& sound) { sound.PlayOn(OnClick); })
        .Method("OnHover", [](UIPlaySound& sound, bool isOver) { sound.PlayOn(isOver ? OnMouseOver : OnMouseOut); })
        .Method("OnPress", [](UIPlaySound& sound, bool isPressed) { sound.PlayOn(isPressed ? OnPress : OnRelease); });
}

void UIPlaySound::Play() {
    if (Clip) {
        AudioSource& source = AudioSource::PlayClipAtPoint(*Clip, {}, Volume);
        // Without spatial blend the distance to the listener has no effect, so the default
        // position above will do.
        source.SetSpatialBlend(0);
        source.SetPitch(Pitch);
    }
}

void UIPlaySound::PlayOn(SoundTrigger trigger) {
    if (IsEnabled() && trigger == Trigger) {
        Play();
    }
}

} // namespace Kelvo
