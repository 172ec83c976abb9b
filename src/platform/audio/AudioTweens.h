#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/tween/Tween.h"

/// Tweens on the object of a source. They are linear whatever the options say, as fades are expected to be.
namespace Kelvo::AudioTweens {

Tween& VolumeTo(AudioSource& source, float volume, TweenOptions options);
Tween& PitchTo(AudioSource& source, float pitch, TweenOptions options);

} // namespace Kelvo::AudioTweens
