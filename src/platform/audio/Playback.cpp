/*
 * Tracks how far a sound has come, with or without a device channel. Start applies the settings
 * and opens a channel if it can. Advance then takes the position from the channel, or adds frame
 * time multiplied by pitch, and wraps or stops at the length.
 */
#include "platform/audio/Playback.h"

#include "platform/audio/AudioListener.h"
#include "platform/scene/Time.h"

namespace Kelvo {
namespace {

/// At no pitch at all a sound would never end.
constexpr float LowestPitch = 0.1f;

} // namespace

void Playback::Start(Ptr<AudioClip> clip, double length, const Settings& settings) {
    // Dropped before Apply, which would otherwise pass the new settings to the old channel.
    _channel = nullptr;
    Apply(settings);
    _length = length;
    _audibleLength = clip ? clip->GetLength() : 0;
    _startFrame = Time::GetFrameCount();
    _isPlaying = length > 0;
    if (_isPlaying && clip && AudioDevice::Channel::IsAvailable()) {
        _channel = AudioDevice::Channel::Start(clip->GetSamples(), _position, _settings);
    }
}

void Playback::Pause() {
    _channel = nullptr;
    _isPlaying = false;
}

void Playback::Stop() {
    Pause();
    _position = 0;
}

void Playback::Apply(const Settings& settings) {
    _settings = settings;
    _settings.Gain = std::clamp(settings.Gain * AudioListener::GetVolume(), 0.f, 1.f);
    _settings.Pitch = std::max(LowestPitch, settings.Pitch);
    if (_channel) {
        _channel->Apply(_settings);
    }
}

void Playback::Advance() {
    // The frame of the start is not counted, as its delta time passed before the sound began.
    if (!_isPlaying || Time::GetFrameCount() == _startFrame) {
        return;
    }
    if (_channel && _channel->IsConnected()) {
        if (const std::optional<double> heard = _channel->GetPosition()) {
            _position = *heard;
            return;
        }
        // The channel has ended. With a clip of 3 seconds and a length of 5, the frames' time
        // counts the rest from 3.
        _position = _audibleLength;
    } else {
        _position += static_cast<double>(Time::GetUnscaledDeltaTime()) * _settings.Pitch;
    }
    _channel = nullptr;
    if (_settings.IsLooping) {
        _position = std::fmod(_position, _length);
    } else if (_position >= _length) {
        Stop();
    }
}

} // namespace Kelvo
