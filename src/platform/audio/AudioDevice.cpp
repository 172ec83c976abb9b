#include "platform/audio/AudioDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "kit/Kit.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace Kelvo::AudioDevice {

struct Output {
    Output(ALCdevice* device, const ALCint* attributes)
        : Device(device), Context(device ? alcCreateContext(device, attributes) : nullptr) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() {
        if (Context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(Context);
        }
        if (Device) {
            alcCloseDevice(Device);
        }
    }

    bool IsConnected() const {
        ALCint isConnected = 1;
        alcGetIntegerv(Device, ALC_CONNECTED, 1, &isConnected);
        return isConnected != 0;
    }

    ALCdevice* Device;
    ALCcontext* Context;
};

namespace {

struct CurrentOutput {
    std::shared_ptr<Output> Instance;
};

bool Use(ALCdevice* device, const ALCint* attributes) {
    std::shared_ptr<Output>& current = Global<CurrentOutput>().Instance;
    current = std::make_shared<Output>(device, attributes);
    if (!current->Context || !alcMakeContextCurrent(current->Context)) {
        current = nullptr;
        return false;
    }
    // The sources work out their own loudness, since each blends flat with spatial sound.
    alDistanceModel(AL_NONE);
    return true;
}

} // namespace

bool Open() {
    // A missing device is reported by whoever asked; the library would print its own account to the terminal.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    return Use(alcOpenDevice(nullptr), nullptr);
}

bool OpenLoopback(int frequency) {
    const std::array<ALCint, 7> attributes{
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, frequency, 0};
    return Use(alcLoopbackOpenDeviceSOFT(nullptr), attributes.data());
}

void Close() {
    Global<CurrentOutput>().Instance = nullptr;
}

std::vector<float> Mix(int frameCount) {
    std::vector<float> frames(2 * static_cast<std::size_t>(frameCount));
    if (const auto& output = Global<CurrentOutput>().Instance) {
        alcRenderSamplesSOFT(output->Device, frames.data(), frameCount);
    }
    return frames;
}

bool Channel::IsAvailable() {
    const auto& output = Global<CurrentOutput>().Instance;
    return output && output->IsConnected();
}

std::unique_ptr<Channel> Channel::Start(const Samples& samples, double seconds, const ChannelSettings& settings) {
    if (!IsAvailable() || seconds >= samples.GetLength()) {
        return nullptr;
    }
    auto channel = std::make_unique<Channel>();
    channel->_output = Global<CurrentOutput>().Instance;
    alGetError();
    alGenSources(1, &channel->_source);
    alGenBuffers(1, &channel->_buffer);
    alBufferData(channel->_buffer, samples.Channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.Values.data(),
                 static_cast<ALsizei>(samples.Values.size() * sizeof(std::int16_t)), samples.Frequency);
    alSourcei(channel->_source, AL_BUFFER, static_cast<ALint>(channel->_buffer));
    alSourcei(channel->_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(channel->_source, AL_SEC_OFFSET, static_cast<float>(seconds));
    channel->Apply(settings);
    alSourcePlay(channel->_source);
    return alGetError() == AL_NO_ERROR ? std::move(channel) : nullptr;
}

Channel::~Channel() {
    if (!_output.expired()) {
        alDeleteSources(1, &_source);
        alDeleteBuffers(1, &_buffer);
    }
}

void Channel::Apply(const ChannelSettings& settings) const {
    if (_output.expired()) {
        return;
    }
    alSourcef(_source, AL_GAIN, settings.Gain);
    alSourcef(_source, AL_PITCH, settings.Pitch);
    alSourcei(_source, AL_LOOPING, settings.IsLooping ? AL_TRUE : AL_FALSE);
    alSource3f(_source, AL_POSITION, settings.Pan, 0, -std::sqrt(std::max(0.f, 1 - settings.Pan * settings.Pan)));
}

bool Channel::IsConnected() const {
    const auto output = _output.lock();
    return output && output->IsConnected();
}

std::optional<double> Channel::GetPosition() const {
    // In this order: a source that has ended reports its beginning.
    float seconds = 0;
    alGetSourcef(_source, AL_SEC_OFFSET, &seconds);
    ALint state = AL_STOPPED;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING ? std::optional<double>(seconds) : std::nullopt;
}

} // namespace Kelvo::AudioDevice
