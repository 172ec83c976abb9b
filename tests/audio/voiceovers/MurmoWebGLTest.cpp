/*
 * Puts a sound source, a mouth and the web page sampler on one speaker, runs frames, and checks
 * that the sampler finds the mouth and then decides how far it opens. The fixture sets the
 * platform before a test adds the component, so the sampler starts as it would inside a page.
 */
#include "audio/voiceovers/VoiceAudioManager.h"

#include "audio/voiceovers/SpokenClip.h"
#include "foundation/environment/KelvoHelper.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mouths.h"
#include "platform/system/Application.h"
#include "support/SceneTest.h"

namespace {

using Kelvo::GameObject;
using Zemra::Zarar::Components::MurmoWebGL;

/// In the build inside a web page, the page measures the voice, and the mouth follows that.
class MurmoWebGLTest : public Testing::SceneTest {
protected:
    MurmoWebGLTest() {
        Zemra::Zarar::Helpers::KelvoHelper::SetIsKelvoAvailable(true);
        Kelvo::Application::SetPlatform(Kelvo::RuntimePlatform::WebGLPlayer);
    }
};

TEST_F(MurmoWebGLTest, TakesOverTheMouthFromItsOwnListening) {
    GameObject& speaker = GameObject::Create("Speaker");
    auto& source = speaker.AddComponent<Kelvo::AudioSource>();
    const std::string file = Testing::SpokenClip();
    source.SetClip(Kelvo::AudioClip::Decode(Bytes(file.begin(), file.end())));
    auto& mouth = speaker.AddComponent<Kelvo::Murmo3D>();
    mouth.Source = source;
    auto& sampler = speaker.AddComponent<MurmoWebGL>();
    sampler.Type = MurmoWebGL::MurmoType::Murmo3D;
    RunFrames();
    EXPECT_EQ(sampler.Murmo3D, &mouth);
    EXPECT_TRUE(sampler.ScaleRangeFunc);

    // The tone would open the mouth by itself; without samples from a page it stays shut.
    source.Play();
    // Starting from 0.7 makes the later 0 meaningful: the value must have been overwritten, not
    // merely left at its default.
    mouth.Loudness = 0.7f;
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(mouth.Loudness, 0);
    EXPECT_FLOAT_EQ(
        sampler.ScaleRangeFunc(0.15f, sampler.webGlMin, sampler.webGlMax, sampler.murmoMin, sampler.murmoMax), 0.012f);
}

TEST_F(MurmoWebGLTest, WaitsAFrameEachCycleWithoutAMouth) {
    auto& sampler = GameObject::Create("Speaker").AddComponent<MurmoWebGL>();
    sampler.Type = MurmoWebGL::MurmoType::NewMurmo;
    // No mouth is ever added, so the search goes on unanswered; it has to hand back each frame for
    // RunFrames to return at all.
    RunFrames(5);
    EXPECT_FALSE(sampler.NewMurmo);
}

} // namespace
