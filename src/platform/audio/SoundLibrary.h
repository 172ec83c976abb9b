#pragma once

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <memory>

namespace Kelvo {

/// The sound library's entry points, found when a sound device is first opened. Linked, the library and the sound
/// servers' libraries that it brings cost every start of the program some milliseconds to load and relocate, though
/// a headless run opens no device and never calls it.
struct SoundLibrary {
#define KELVO_SOUND_FUNCTIONS(X) \
    X(alcOpenDevice)             \
    X(alcLoopbackOpenDeviceSOFT) \
    X(alcCloseDevice)            \
    X(alcCreateContext)          \
    X(alcDestroyContext)         \
    X(alcMakeContextCurrent)     \
    X(alcGetIntegerv)            \
    X(alcRenderSamplesSOFT)      \
    X(alDistanceModel)           \
    X(alGetError)                \
    X(alGenSources)              \
    X(alDeleteSources)           \
    X(alGenBuffers)              \
    X(alDeleteBuffers)           \
    X(alBufferData)              \
    X(alSourcei)                 \
    X(alSourcef)                 \
    X(alSource3f)                \
    X(alGetSourcei)              \
    X(alGetSourcef)              \
    X(alSourcePlay)

#define KELVO_SOUND_POINTER(name) decltype(&::name) name = nullptr;
    KELVO_SOUND_FUNCTIONS(KELVO_SOUND_POINTER)
#undef KELVO_SOUND_POINTER

    /// The library, loaded at the first call from any thread; none when it cannot be loaded, which is then warned of
    /// once, as a run without a sound device.
    static const SoundLibrary* Get();

    /// The entry points of the shared library of that name, which stays loaded; none, with a warning, when it cannot
    /// be loaded or lacks one of them.
    static std::unique_ptr<SoundLibrary> Load(const char* sharedName);
};

} // namespace Kelvo
