/*
 * Fades the volume or pitch of a source by giving the tween system a plan made from a getter and a
 * setter. When run, the plan reads the value to start from and returns the step that sets the
 * value for a share of the way. Both hold the source weakly, so they leave it alone once it is
 * gone.
 */
#include "platform/audio/AudioTweens.h"

namespace Kelvo::AudioTweens {
namespace {

using Getter = float (AudioSource::*)() const;
using Setter = void (AudioSource::*)(float);

Tween& Start(AudioSource& source, TweenKind kind, Getter get, Setter set, float to, TweenOptions options) {
    const auto plan = [weak = Weak<AudioSource>(&source), get, set, to] {
        const float from = weak ? ((*weak).*get)() : to;
        const auto apply = [weak, set, from, to](float share, float /*deltaTime*/) {
            if (weak) {
                ((*weak).*set)(std::lerp(from, to, share));
            }
        };
        // The second value is the distance to cover: from 0.2 to 1 it is 0.8, and without a source
        // 0.
        return Tween::Motion{apply, std::abs(to - from)};
    };
    options.Ease = EaseType::Linear;
    return Tween::Start(source.GetGameObject(), kind, plan, std::move(options));
}

} // namespace

Tween& VolumeTo(AudioSource& source, float volume, TweenOptions options) {
    return Start(source, TweenKind::Volume, &AudioSource::GetVolume, &AudioSource::SetVolume, volume,
                 std::move(options));
}

Tween& PitchTo(AudioSource& source, float pitch, TweenOptions options) {
    return Start(source, TweenKind::Pitch, &AudioSource::GetPitch, &AudioSource::SetPitch, pitch, std::move(options));
}

} // namespace Kelvo::AudioTweens
