#pragma once

#include "platform/media/Samples.h"

#include <optional>

/// Where sounds are heard. Until it is opened, and where there is none, they run silently by the frame clock.
namespace Kelvo::AudioDevice {

/// The system's default output. False when there is none.
bool Open();
/// An output that mixes only when `Mix` asks for it, without hardware.
bool OpenLoopback(int frequency);
/// Lets go of the output; sounds that still play then go on silently.
void Close();
/// The next frames of the loopback output, left and right in turn.
std::vector<float> Mix(int frameCount);

struct Output;

struct ChannelSettings {
    float Gain = 1;
    float Pitch = 1;
    /// From -1, left, to 1. A stereo sound keeps its own sides.
    float Pan = 0;
    bool IsLooping = false;
};

/// One sound on the device, which falls silent with this object.
class Channel {
public:
    /// Null without a device, or when it has no room for another sound.
    static std::unique_ptr<Channel> Start(const Samples& samples, double seconds, const ChannelSettings& settings);
    static bool IsAvailable();

    Channel() = default;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
    ~Channel();

    void Apply(const ChannelSettings& settings) const;
    /// False once the device has been unplugged or replaced.
    bool IsConnected() const;
    /// In seconds; none once the sound has ended.
    std::optional<double> GetPosition() const;

private:
    std::weak_ptr<Output> _output;
    unsigned _source = 0;
    unsigned _buffer = 0;
};

} // namespace Kelvo::AudioDevice
