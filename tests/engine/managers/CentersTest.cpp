/*
 * Runs a scripted lab in which the signals "intro" and "outro" each show a media, and checks how
 * the media and audio centers react. The tests play the part of the view: they finish the camera's
 * fade, report playing or hiding through the setters, and raise the animation's events by hand.
 * Results are read from the centers' state, the last completed action and the recorded sound
 * requests.
 */
#include "support/ScriptFixture.h"
#include "viewmodels/actions/media/MediaActions.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::ViewModels {
namespace {

class CentersTest : public Testing::ScriptFixture {
protected:
    void SetUp() override {
        StartTriggers(
            On("intro", R"(<ShowMedia Id="Intro" Source="IntroClip"/>)") +
            On("outro", R"(<ShowMedia Source="OutroClip" IsReplayable="false" AllowContinue="false"/>)") +
            R"(<NotificationTrigger Notification="AnimationEnded"><Actions><Debug Id="Ended" Message="-"/></Actions>
                         </NotificationTrigger>)");
        // Drops what was recorded during the start, because a test below compares the whole list.
        Playback.clear();
    }

    MediaCenter& Media() const { return CastOrThrow<MediaCenter>(GetEngine().GetMediaCenter()); }
    Interfaces::IAudioCenter& Sound() const { return *GetEngine().GetAudioCenter(); }
    static Interfaces::AnimationEvents& Animation() { return Global<Interfaces::AnimationEvents>(); }
};

TEST_F(CentersTest, MediaStartsAfterTheFadeAndEndsOnlyWhenNeitherShownNorPlaying) {
    // Keeps each fade's callback without calling it, so a fade stays under way until the test
    // finishes it.
    std::vector<Callback> fades;
    GetEngine().GetPlayer()->OnFadeMainCamera +=
        {Testing::Owner(), [&](bool, Callback done) { fades.push_back(done); }};
    Fire("intro");
    EXPECT_TRUE(Media().IsCameraFading() && !Media().IsShowMedia());
    // Calls a copy, since a fade requested during the call would grow the vector and could move
    // the callback while it runs.
    Callback{fades.at(0)}();
    EXPECT_TRUE(!Media().IsCameraFading() && Media().IsShowMedia() && Media().IsSkipButtonVisible());
    EXPECT_EQ(Sound().GetMusicVolume(), 0);
    EXPECT_EQ(MediaCenter::GetMediaMessageFormatted(Media(), "Ready"), "Intro.Ready");
    EXPECT_THAT(Testing::FailureOf([&] { Fire("outro"); }),
                testing::HasSubstr("Cannot play media (OutroClip) while another media (IntroClip) is playing"));

    // Hidden but still playing, the media has not ended, so "Intro" is still the last completed;
    // "Ended" follows only when playing stops too.
    Media().SetIsMediaPlaying(true);
    Media().SetIsShowMedia(false);
    EXPECT_EQ(Completed(), "Intro");
    Media().SetIsMediaPlaying(false);
    EXPECT_EQ(Completed(), "Ended");
    EXPECT_EQ(fades.size(), 2u);
    EXPECT_FALSE(Media().GetCurrentShowMedia() || Media().IsSkipButtonVisible());
    // The music is back although the second fade's callback was never called.
    EXPECT_EQ(Sound().GetMusicVolume(), 1);
}

TEST_F(CentersTest, ReplayableMediaIsListedOnceAndOnlyContinuableMediaOffersToResume) {
    for (const std::string signal : {"intro", "outro", "intro"}) {
        Fire(signal);
        EXPECT_FALSE(Media().IsResumeButtonVisible());
        Animation().OnPause();
        EXPECT_EQ(Media().IsResumeButtonVisible(), signal == "intro");
        // Hiding is enough to end the media here, as the test never reports it as playing;
        // otherwise the next signal would be refused.
        Media().SetIsShowMedia(false);
    }
    EXPECT_EQ(Media().GetMediaListElementsList()->GetCount(), 1);
}

/// A lab seen through a headset, where a media shows without a fade of the player's view.
class HeadsetCentersTest : public CentersTest {
protected:
    // Set in the constructor because SetUp, which runs after it, already starts the lab.
    HeadsetCentersTest() { SettingsAttributes = R"(CameraMode="OculusRift")"; }
};

// A media that was left while paused, as by its skip button, must not hold the next one still without a way on.
TEST_F(HeadsetCentersTest, AMediaStartsPlayingThoughTheOneBeforeEndedPaused) {
    Fire("intro");
    ASSERT_TRUE(Media().IsShowMedia());
    EXPECT_FALSE(Media().IsCameraFading());
    Animation().OnPause();
    ASSERT_TRUE(Media().IsPaused() && Media().IsResumeButtonVisible());
    Media().SetIsShowMedia(false);

    Fire("intro");
    ASSERT_TRUE(Media().IsShowMedia());
    EXPECT_FALSE(Media().IsPaused());
    EXPECT_FALSE(Media().IsResumeButtonVisible());
    Animation().OnPause();
    EXPECT_TRUE(Media().IsResumeButtonVisible());
}

TEST_F(CentersTest, TheActiveCenterHearsTheAnimation) {
    int stops = 0;
    Media().FadeOutStarted += {Testing::Owner(), [&] { ++stops; }};
    Animation().BroadcastNotification(Notification::PhaseCompleted, "intro");
    Animation().OnSetSpeed(3);
    Animation().OnCompleted();
    EXPECT_EQ(Media().GetAnimationSpeed(), 3);
    EXPECT_EQ(stops, 1);

    Stop();
    // The events are reached through Global and not through the engine, so a handler left behind
    // could be called after its center is gone.
    EXPECT_FALSE(Animation().OnCompleted.HasHandlers());
}

TEST_F(CentersTest, SoundRequestsReachTheManagerAndTheSwitchesAreSaved) {
    Sound().Play(Model::Enums::SoundIds::PickUp);
    Sound().Play("");
    Sound().PlayDefaultMusic();
    EXPECT_THAT(Playback, testing::ElementsAre("PlaySound PickUp", "StopMusic"));

    Sound().SetIsMusicEnabled(false);
    Resume();
    EXPECT_EQ(Sound().GetMusicVolume(), 0);
    // Only the music was switched off, so the sound volume stays at 1.
    EXPECT_EQ(Sound().GetSoundVolume(), 1);
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
