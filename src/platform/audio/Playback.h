#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace Kelvo {

/// The progress of one sound. While it is heard the device tells how far it has come, so nothing is cut short;
/// otherwise the frames' real time does, so whatever waits for its end goes on all the same.
class Playback {
public:
    using Settings = AudioDevice::ChannelSettings;

    /// Goes on from the present position. A `length` beyond the clip's, or without a clip, is silence.
    void Start(Ptr<AudioClip> clip, double length, const Settings& settings);
    void Pause();
    void Stop();
    void Apply(const Settings& settings);
    /// Once a frame. At its end a sound stops.
    void Advance();

    bool IsPlaying() const { return _isPlaying; }
    double GetPosition() const { return _position; }

private:
    std::unique_ptr<AudioDevice::Channel> _channel;
    Settings _settings;
    double _position = 0;
    double _length = 0;
    double _audibleLength = 0;
    int _startFrame = 0;
    bool _isPlaying = false;
};

} // namespace Kelvo
