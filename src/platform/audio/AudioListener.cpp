/*
 * Keeps the enabled listeners in one global list, in the order they were enabled, beside the
 * master volume.
 */
#include "platform/audio/AudioListener.h"

namespace Kelvo {
namespace {

struct Hearing {
    float Volume = 1;
    std::vector<Weak<AudioListener>> Listeners;
};

} // namespace

Ptr<AudioListener> AudioListener::Find() {
    const auto& listeners = Global<Hearing>().Listeners;
    return listeners.empty() ? nullptr : Ptr<AudioListener>(listeners.back());
}

float AudioListener::GetVolume() {
    return Global<Hearing>().Volume;
}

void AudioListener::SetVolume(float volume) {
    Global<Hearing>().Volume = volume;
}

void AudioListener::OnEnable() {
    Global<Hearing>().Listeners.emplace_back(this);
}

void AudioListener::OnDisable() {
    // Also removes entries whose listener has gone. When the newest is disabled, `Find` falls back
    // to the one enabled before it.
    std::erase_if(Global<Hearing>().Listeners, [this](const auto& listener) { return !listener || listener == this; });
}

} // namespace Kelvo
