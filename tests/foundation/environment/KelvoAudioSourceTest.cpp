#include "foundation/environment/KelvoAudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "support/SceneTest.h"

namespace Zemra::Zarar::Helpers {
namespace {

using namespace Testing;

Ref<KelvoAudioClip> Silence(double seconds) {
    Kelvo::Samples samples;
    samples.Frequency = 8000;
    samples.Values.assign(static_cast<std::size_t>(seconds * samples.Frequency), 0);
    return Make<KelvoAudioClip>(Make<Kelvo::AudioClip>(std::move(samples)));
}

/// Speaks like the screen reader: a source of its own under the player's object.
class KelvoAudioSourceTest : public SceneTest {
protected:
    KelvoAudioSourceTest() { _player.GetTransform().SetPosition({1, 2, 3}); }

    Kelvo::GameObject& _player = Kelvo::GameObject::Create("Player");
    Ref<KelvoAudioSource> _voice = Make<KelvoAudioSource>(_player, "ScreenReaderAudioSource", "VoiceOver");
};

TEST_F(KelvoAudioSourceTest, SitsQuietlyUnderItsParent) {
    const Kelvo::AudioSource& source = *_voice->GetSource();
    const Kelvo::GameObject& object = source.GetGameObject();
    EXPECT_EQ(object.GetTransform().GetParent(), &_player.GetTransform());
    EXPECT_THAT(object.GetTransform().GetLocalPosition(), IsNear({0, 0, 0}));
    EXPECT_EQ(object.GetName(), "ScreenReaderAudioSource");
    EXPECT_EQ(object.GetTag(), "VoiceOver");
    EXPECT_FALSE(source.GetPlayOnAwake() || source.GetLoop());

    Kelvo::GameObject& gone = Kelvo::GameObject::Create("Gone");
    gone.DestroyImmediate();
    for (const Ptr<Kelvo::GameObject> parent : {Ptr<Kelvo::GameObject>(), Ptr<Kelvo::GameObject>(&gone)}) {
        const auto loose = Make<KelvoAudioSource>(parent, "Loose", "VoiceOver");
        EXPECT_EQ(loose->GetSource()->GetGameObject().GetTransform().GetParent(), nullptr);
    }
}

TEST_F(KelvoAudioSourceTest, PlaysOnlyLiveWrappedClipsAndReplacesAtOnce) {
    _voice->Play(Make<KelvoAudioClip>(nullptr));
    _voice->Play(nullptr);
    EXPECT_FALSE(_voice->IsPlaying());

    const Ref<KelvoAudioClip> first = Silence(2);
    const Ref<KelvoAudioClip> second = Silence(0.5);
    _voice->Play(first);
    RunSeconds(0.2);
    _voice->Play(second);
    EXPECT_EQ(_voice->GetSource()->GetClip(), second->GetClip());
    EXPECT_TRUE(_voice->IsPlaying());
    RunSeconds(1);
    EXPECT_FALSE(_voice->IsPlaying());

    _voice->Play(first);
    _voice->Stop();
    EXPECT_FALSE(_voice->IsPlaying());
    EXPECT_EQ(_voice->GetSource()->GetClip(), nullptr);
}

TEST_F(KelvoAudioSourceTest, PutsBackItsVolumeWhenSomethingElseChangedIt) {
    _voice->SetVolume(0.5f);
    _voice->GetSource()->SetVolume(0.9f);
    EXPECT_FLOAT_EQ(_voice->GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(_voice->GetSource()->GetVolume(), 0.5f);

    _voice->GetSource()->SetVolume(0.1f);
    _voice->Play(Silence(1));
    EXPECT_FLOAT_EQ(_voice->GetSource()->GetVolume(), 0.5f);
    _voice->SetVoicePitch(1.5f);
    EXPECT_FLOAT_EQ(_voice->GetVoicePitch(), 1.5f);
}

TEST_F(KelvoAudioSourceTest, IsSilentForGoodOnceDestroyed) {
    _voice->Play(Silence(2));
    const Weak<Kelvo::GameObject> object = _voice->GetSource()->GetGameObject();
    _voice->Destroy();
    EXPECT_FALSE(_voice->IsPlaying());
    _voice->Play(Silence(2));
    _voice->SetVolume(0.3f);
    EXPECT_FALSE(_voice->IsPlaying());
    EXPECT_EQ(_voice->GetVolume(), KelvoAudioSource::DefaultVolume);
    EXPECT_EQ(_voice->GetVoicePitch(), KelvoAudioSource::DefaultPitch);
    RunFrames();
    EXPECT_FALSE(IsAlive(object));
}

} // namespace
} // namespace Zemra::Zarar::Helpers
