/*
 * Plays a silent clip through an audio source and checks its volume while the FadeIn and FadeOut
 * routines run on simulated time.
 */
#include "foundation/scene/AudioExtensions.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "support/SceneTest.h"

namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {
namespace {

class AudioFadeTest : public Testing::SceneTest {
protected:
    AudioFadeTest() {
        Kelvo::Samples samples;
        samples.Frequency = 8000;
        // 80,000 zero samples at 8,000 a second last ten seconds in one channel, longer than the
        // longest fade here, so the clip does not run out during a test.
        samples.Values.assign(10 * 8000, 0);
        _source.SetPlayOnAwake(false);
        _source.SetClip(Make<Kelvo::AudioClip>(std::move(samples)));
    }

    Kelvo::AudioSource& _source = Kelvo::GameObject::Create("Radio").AddComponent<Kelvo::AudioSource>();
};

TEST_F(AudioFadeTest, AFadeInStartsSilentAndTakesFiveTimesItsTime) {
    _source.SetVolume(0.7f);
    const Routine fade = _source.StartRoutine(FadeIn(_source, 1));
    EXPECT_TRUE(_source.IsPlaying());
    EXPECT_LT(_source.GetVolume(), 0.01f);
    // A fade of 1 second really takes 5: it is still running at 4.8 seconds and done at 5.2. It
    // ends at full volume, not at the 0.7 set before.
    RunSeconds(4.8);
    EXPECT_LT(_source.GetVolume(), 1);
    EXPECT_FALSE(fade.IsFinished());
    RunSeconds(0.4);
    EXPECT_EQ(_source.GetVolume(), 1);
    EXPECT_TRUE(fade.IsFinished());
}

TEST_F(AudioFadeTest, AFadeOutStopsTheSourceAndGivesBackItsVolume) {
    _source.SetVolume(0.8f);
    _source.Play();
    const Routine fade = _source.StartRoutine(FadeOut(_source, 0.5f));
    RunSeconds(0.3);
    EXPECT_TRUE(_source.IsPlaying());
    // After 0.3 of 0.5 seconds 40 percent of the volume is left, 0.32; the tolerance allows for
    // whole frames.
    EXPECT_NEAR(_source.GetVolume(), 0.8f * 0.4f, 0.05f);
    RunSeconds(0.3);
    EXPECT_FALSE(_source.IsPlaying());
    EXPECT_FLOAT_EQ(_source.GetVolume(), 0.8f);
    EXPECT_TRUE(fade.IsFinished());
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
