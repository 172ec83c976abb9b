/*
 * Plays short test tones and checks their pitch, loudness, length and end, with an output device
 * and without one. AddSource makes a speaker that waits for Play, and Listen pulls mixed frames
 * from the loopback device and measures them. With that device open, a sound moves on as Listen
 * mixes, and the tests run frames before they ask the source where it is; without a device,
 * RunSeconds carries it along. The later tests cover the loading of the sound library and the life
 * of one-shot and looping sources.
 */
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/Tones.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Debug.h"
#include "support/SceneTest.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace Kelvo;
using namespace Testing;

namespace {

constexpr int MixFrequency = 48000;

/// What the loopback output carries on its left side over a stretch of time.
struct Heard {
    // Upward zero crossings per second, which for a plain tone is its frequency.
    double Pitch = 0;
    // Root mean square of the left samples.
    double Loudness = 0;
};

// Frames hold left and right in turn, so the loop steps by two and compares each left sample with
// the one before it. At 440 Hz, 0.4 seconds are 19200 frames with about 176 upward crossings, and
// 176 / 0.4 = 440. One crossing more or less shifts the result by 2.5, so shorter stretches
// measure pitch more coarsely.
Heard Listen(double seconds) {
    const auto frames = AudioDevice::Mix(static_cast<int>(seconds * MixFrequency));
    int upward = 0;
    double energy = 0;
    for (std::size_t i = 2; i < frames.size(); i += 2) {
        upward += frames[i - 2] < 0 && frames[i] >= 0 ? 1 : 0;
        energy += double{frames[i]} * frames[i];
    }
    return {.Pitch = upward / seconds, .Loudness = std::sqrt(energy / (frames.size() / 2.0))};
}

class Sounds : public SceneTest {
protected:
    AudioSource& AddSource(const std::string& file) {
        auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
        // Keeps the sound from starting before the test has set its pitch, volume or loop and
        // calls Play.
        source.SetPlayOnAwake(false);
        source.SetClip(AudioClip::Decode(file));
        return source;
    }
};

TEST_F(Sounds, DecodeToTheirLengthOrNotAtAll) {
    for (const auto& file : {ToneMp3(), ToneOgg()}) {
        const Ref<AudioClip> clip = AudioClip::Decode(file);
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->GetLength(), 1, 0.03);
        EXPECT_NEAR(clip->GetSamples().GetLength(), 1, 0.03);
        EXPECT_EQ(clip->GetSamples().Frequency, 8000);
    }
    // Input that cannot be decoded gives a null clip rather than an empty one, also where a real
    // Ogg file breaks off after 40 bytes.
    EXPECT_FALSE(AudioClip::Decode("not a sound at all"));
    EXPECT_FALSE(AudioClip::Decode(ToneOgg().substr(0, 40)));
    EXPECT_FALSE(AudioClip::Decode(""));
}

TEST_F(Sounds, TheMixHoldsTheToneAtItsPitchAndVolume) {
    ASSERT_TRUE(AudioDevice::OpenLoopback(MixFrequency));
    GameObject::Create("Ear").AddComponent<AudioListener>();
    AudioSource& source = AddSource(ToneOgg());

    source.Play();
    const Heard full = Listen(0.4);
    EXPECT_NEAR(full.Pitch, 440, 10);
    // An eighth of full scale is an RMS of 0.088 before the device pans it to both sides.
    EXPECT_GT(full.Loudness, 0.04);
    // The bounds admit the unpanned 0.088 as well as half of it, 0.044.
    EXPECT_LT(full.Loudness, 0.1);

    // The tone lasts one second, and the three stretches use 0.4, 0.4 and 0.6 seconds of it, so
    // each needs its own Play.
    source.SetVolume(0.5f);
    source.Play();
    const Heard half = Listen(0.4);
    EXPECT_NEAR(half.Pitch, 440, 10);
    // Panning affects both measurements alike, so it cancels out of the ratio.
    EXPECT_NEAR(half.Loudness / full.Loudness, 0.5, 0.05);

    source.SetVolume(1);
    source.SetPitch(1.5f);
    source.Play();
    EXPECT_NEAR(Listen(0.4).Pitch, 660, 15);

    source.Stop();
    EXPECT_LT(Listen(0.1).Loudness, 0.001);
}

TEST_F(Sounds, TheDeviceSaysWhenASoundHasEnded) {
    ASSERT_TRUE(AudioDevice::OpenLoopback(MixFrequency));
    AudioSource& source = AddSource(ToneMp3());
    // At double pitch the one-second tone lasts half a second: 0.3 seconds of mixing reach 0.6 in
    // the clip, and 0.6 seconds pass its end.
    source.SetPitch(2);
    source.Play();
    Listen(0.3);
    RunFrames();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.GetTime(), 0.6, 0.05);
    Listen(0.3);
    RunFrames();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Sounds, WithoutADeviceTheyEndOnTimeAtAnyVolume) {
    struct Case {
        float Pitch;
        float Volume;
        double Seconds;
    };
    // The expected time is the clip's one second divided by the pitch, whatever the volume. Each
    // case is checked 0.06 before that time and 0.04 after it: at pitch 3, about 0.27 and 0.37
    // seconds.
    for (const auto [pitch, volume, seconds] : {Case{1, 1, 1}, Case{1, 0, 1}, Case{3, 1, 1 / 3.0}, Case{0.5f, 0, 2}}) {
        AudioSource& source = AddSource(ToneOgg());
        source.SetPitch(pitch);
        source.SetVolume(volume);
        source.Play();
        RunSeconds(seconds - 0.06);
        EXPECT_TRUE(source.IsPlaying()) << "pitch " << pitch << ", volume " << volume;
        RunSeconds(0.1);
        EXPECT_FALSE(source.IsPlaying()) << "pitch " << pitch << ", volume " << volume;
        source.GetGameObject().Destroy();
    }
}

// Looks for the library among the files mapped into this process, which Linux lists there.
bool IsSoundLibraryLoaded() {
    return Text::Contains(File::ReadAllText("/proc/self/maps"), "libopenal");
}

/// A headless run opens no device, so its sounds keep their time without the library ever being loaded; the first
/// device opened loads it.
TEST_F(Sounds, PlayWithoutLoadingTheSoundLibraryUntilADeviceIsOpened) {
    // A fresh process, in which no other test has opened a device.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells which step failed: 1 for the silent run, 2 for opening the device, 3 for
    // a tone that was not heard.
    EXPECT_EXIT(
        {
            AudioSource& silent = AddSource(ToneOgg());
            silent.Play();
            RunSeconds(0.5);
            if (!silent.IsPlaying() || IsSoundLibraryLoaded()) {
                std::exit(1);
            }
            if (!AudioDevice::OpenLoopback(MixFrequency) || !IsSoundLibraryLoaded()) {
                std::exit(2);
            }
            GameObject::Create("Ear").AddComponent<AudioListener>();
            AddSource(ToneOgg()).Play();
            std::exit(Listen(0.4).Loudness > 0.02 ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

/// Where the sound library is missing, or the file of its name is some other library, the run is told why it hears
/// nothing, and has no library to call.
TEST_F(Sounds, AMissingOrForeignSoundLibraryIsToldOfAndNeverCalled) {
    std::vector<std::string> warnings;
    Debug::LogMessageReceived() += {Owner(), [&](const std::string& message, const std::string&, LogType type) {
                                        if (type == LogType::Warning) {
                                            warnings.push_back(message);
                                        }
                                    }};
    EXPECT_EQ(SoundLibrary::Load("libquintor-no-such-sound.so.1"), nullptr);
    // The maths library exists and opens, so this reaches the check for the sound functions, which
    // the missing file above does not.
    EXPECT_EQ(SoundLibrary::Load("libm.so.6"), nullptr);
    EXPECT_THAT(warnings,
                testing::ElementsAre(testing::HasSubstr("No sound can be heard: libquintor-no-such-sound.so.1"),
                                     "No sound can be heard: libm.so.6 lacks alcOpenDevice."));
}

TEST_F(Sounds, AOneShotGoesWithItsSoundAndALoopGoesOn) {
    const Ref<AudioClip> clip = AudioClip::Decode(ToneMp3());
    AudioSource& oneShot = AudioSource::PlayClipAtPoint(*clip, {1, 0, 0}, 0);
    // The one-shot's object is gone after its sound, so it is watched through a weak reference;
    // `oneShot` must not be used after the run below.
    const Weak<GameObject> object = &oneShot.GetGameObject();
    AudioSource& looping = AddSource(ToneMp3());
    looping.SetLoop(true);
    looping.Play();
    RunSeconds(1.2);
    EXPECT_FALSE(IsAlive(object));
    EXPECT_TRUE(looping.IsPlaying());
    // 1.2 seconds into a one-second loop is 0.2 into its second round.
    EXPECT_NEAR(looping.GetTime(), 0.2, 0.05);
}

} // namespace
