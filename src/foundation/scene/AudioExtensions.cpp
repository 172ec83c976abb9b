/*
 * Fades audio sources over several frames with routines that move the volume by a share of the
 * frame time. They hold the source weakly and test it again after each wait, since it may be
 * destroyed in between.
 */
#include "foundation/scene/AudioExtensions.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/Time.h"

namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {
namespace {

// A frame of 0.02 seconds in a fade of 2 seconds is a share of 0.01. Without a positive duration
// the share is huge, so a single step finishes the fade.
float GetFrameShareOf(float seconds) {
    return seconds > 0 ? Kelvo::Time::GetDeltaTime() / seconds : std::numeric_limits<float>::max();
}

Routine LowerVolume(Weak<Kelvo::AudioSource> source, float seconds) {
    const float startVolume = source ? source->GetVolume() : 0;
    while (source && startVolume > 0 && source->GetVolume() > 0) {
        source->SetVolume(source->GetVolume() - startVolume * GetFrameShareOf(seconds));
        co_yield NextFrame;
    }
    if (source) {
        // The old volume comes back only after the stop, so it is not heard now but is there for
        // the next start.
        source->Stop();
        source->SetVolume(startVolume);
    }
}

Routine RaiseVolume(Weak<Kelvo::AudioSource> source, float seconds) {
    if (source) {
        source->SetVolume(0);
        source->Play();
    }
    while (source && source->GetVolume() < 1) {
        source->SetVolume(source->GetVolume() + 0.2f * GetFrameShareOf(seconds));
        co_yield NextFrame;
    }
}

} // namespace

Routine FadeOut(Kelvo::AudioSource& source, float seconds) {
    return LowerVolume(&source, seconds);
}

Routine FadeIn(Kelvo::AudioSource& source, float seconds) {
    return RaiseVolume(&source, seconds);
}

} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
