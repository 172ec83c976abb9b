/*
 * Plays sounds through OpenAL, whose functions are reached through a `SoundLibrary`. One global
 * `Output` owns the device and its context; opening another replaces it and closing drops it. Each
 * `Channel` owns a source and a buffer but holds the output weakly, so that after the output has
 * gone, applying settings and cleaning up do nothing.
 */
#include "platform/audio/AudioDevice.h"

#include "kit/Kit.h"
#include "platform/audio/SoundLibrary.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace Kelvo::AudioDevice {

/// An output exists only once the library is loaded, so that whatever holds one may call the library.
struct Output {
    // Takes over the device, which may be null. The context is then null as well, so `Use` need
    // only test that.
    Output(const SoundLibrary& al, ALCdevice* device, const ALCint* attributes)
        : Al(al), Device(device), Context(device ? al.alcCreateContext(device, attributes) : nullptr) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    // A context must not be current when it is destroyed, and a device closes only after its
    // contexts have gone.
    ~Output() {
        if (Context) {
            Al.alcMakeContextCurrent(nullptr);
            Al.alcDestroyContext(Context);
        }
        if (Device) {
            Al.alcCloseDevice(Device);
        }
    }

    bool IsConnected() const {
        // Starts at 1, so that a device that cannot answer the query counts as connected.
        ALCint isConnected = 1;
        Al.alcGetIntegerv(Device, ALC_CONNECTED, 1, &isConnected);
        return isConnected != 0;
    }

    const SoundLibrary& Al;
    ALCdevice* Device;
    ALCcontext* Context;
};

namespace {

struct CurrentOutput {
    std::shared_ptr<Output> Instance;
};

bool Use(const SoundLibrary& al, ALCdevice* device, const ALCint* attributes) {
    std::shared_ptr<Output>& current = Global<CurrentOutput>().Instance;
    // This also destroys the previous output, whose destructor leaves no context current. The new
    // context must therefore be made current afterwards.
    current = std::make_shared<Output>(al, device, attributes);
    if (!current->Context || !al.alcMakeContextCurrent(current->Context)) {
        current = nullptr;
        return false;
    }
    // The sources work out their own loudness, since each blends flat with spatial sound.
    al.alDistanceModel(AL_NONE);
    return true;
}

} // namespace

bool Open() {
    // A missing device is reported by whoever asked; the library would print its own account to the terminal.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    const SoundLibrary* al = SoundLibrary::Get();
    return al && Use(*al, al->alcOpenDevice(nullptr), nullptr);
}

bool OpenLoopback(int frequency) {
    // Pairs of name and value, ended by 0. Stereo floats are the layout that `Mix` provides room
    // for.
    const std::array<ALCint, 7> attributes{
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, frequency, 0};
    const SoundLibrary* al = SoundLibrary::Get();
    return al && Use(*al, al->alcLoopbackOpenDeviceSOFT(nullptr), attributes.data());
}

void Close() {
    Global<CurrentOutput>().Instance = nullptr;
}

std::vector<float> Mix(int frameCount) {
    // Two values a frame, so 480 frames take 960 floats. They start at zero, and without an output
    // the result is silence of the same length.
    std::vector<float> frames(2 * static_cast<std::size_t>(frameCount));
    if (const auto& output = Global<CurrentOutput>().Instance) {
        output->Al.alcRenderSamplesSOFT(output->Device, frames.data(), frameCount);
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
    const std::shared_ptr<Output>& output = Global<CurrentOutput>().Instance;
    const SoundLibrary& al = output->Al;
    // Set before anything is created, so that the destructor can free the source and buffer if a
    // later step fails.
    channel->_output = output;
    // Clears any earlier error, so that the check at the end speaks only for the calls in between.
    al.alGetError();
    al.alGenSources(1, &channel->_source);
    al.alGenBuffers(1, &channel->_buffer);
    al.alBufferData(channel->_buffer, samples.Channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                    samples.Values.data(), static_cast<ALsizei>(samples.Values.size() * sizeof(std::int16_t)),
                    samples.Frequency);
    al.alSourcei(channel->_source, AL_BUFFER, static_cast<ALint>(channel->_buffer));
    // Positions count from the listener, which lets `Apply` place the sound by its pan alone.
    al.alSourcei(channel->_source, AL_SOURCE_RELATIVE, AL_TRUE);
    al.alSourcef(channel->_source, AL_SEC_OFFSET, static_cast<float>(seconds));
    channel->Apply(settings);
    al.alSourcePlay(channel->_source);
    return al.alGetError() == AL_NO_ERROR ? std::move(channel) : nullptr;
}

Channel::~Channel() {
    if (const auto output = _output.lock()) {
        // The source goes first, because a buffer that is still attached to a source cannot be
        // deleted.
        output->Al.alDeleteSources(1, &_source);
        output->Al.alDeleteBuffers(1, &_buffer);
    }
}

void Channel::Apply(const ChannelSettings& settings) const {
    const auto output = _output.lock();
    if (!output) {
        return;
    }
    const SoundLibrary& al = output->Al;
    al.alSourcef(_source, AL_GAIN, settings.Gain);
    al.alSourcef(_source, AL_PITCH, settings.Pitch);
    al.alSourcei(_source, AL_LOOPING, settings.IsLooping ? AL_TRUE : AL_FALSE);
    // Puts the sound on a half circle of radius 1 in front of the listener: a pan of 0.6 gives x =
    // 0.6 and z = -0.8. The `max` keeps a pan slightly beyond 1 from taking the root of a negative
    // number.
    al.alSource3f(_source, AL_POSITION, settings.Pan, 0, -std::sqrt(std::max(0.f, 1 - settings.Pan * settings.Pan)));
}

bool Channel::IsConnected() const {
    const auto output = _output.lock();
    return output && output->IsConnected();
}

std::optional<double> Channel::GetPosition() const {
    // In this order: a source that has ended reports its beginning.
    const SoundLibrary* al = SoundLibrary::Get();
    float seconds = 0;
    // Without the library the state stays stopped, and the answer is none.
    ALint state = AL_STOPPED;
    if (al) {
        al->alGetSourcef(_source, AL_SEC_OFFSET, &seconds);
        al->alGetSourcei(_source, AL_SOURCE_STATE, &state);
    }
    return state == AL_PLAYING ? std::optional<double>(seconds) : std::nullopt;
}

} // namespace Kelvo::AudioDevice
