/*
 * Plays a real two-second clip through the click surface and checks what the user sees: the centre
 * label, the time label and whether the movie runs. The fixture opens the clip and waits until it
 * is ready; each test then builds a surface with its own flags and lets scene time pass between
 * clicks. The waits are chosen against the clip's length, so a clip of another length would need
 * other waits.
 */
#include "addons/video/MovieTexturePlayer.h"

#include "addons/ShortVideo.h"
#include "audio/AudioTypes.h"
#include "platform/video/VideoPlayer.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UITexture.h"
#include "support/Downloads.h"
#include "support/SceneTest.h"

#include <gmock/gmock.h>

namespace {

using Kelvo::GameObject;
using Zemra::Zarar::Components::MovieTexturePlayer;

/// A texture widget that shows a video of 2 s, and the surface that a click plays and pauses.
class MovieTexturePlayerTest : public Testing::SceneTest {
protected:
    // The members below are already built when this body runs, so the texture can be sized and the
    // clip opened here. The size matters later: the expected label positions derive from 320 ×
    // 180.
    MovieTexturePlayerTest() {
        Zemra::Zarar::HAL::RegisterAudioTypes();
        Texture.SetWidth(320);
        Texture.SetHeight(180);
        Video.Open(Testing::WriteTempFile("clip.mp4", Testing::ShortVideo()));
        EXPECT_TRUE(RunUntil([&] { return Video.IsReady(); }, 5));
    }

    // Sets the flags before `Initialize`, so that they already hold when the surface is set up.
    MovieTexturePlayer& Surface(bool isAutoPlay, bool isPausable, bool isAutoRepeat = false) {
        auto& surface = Screen.AddComponent<MovieTexturePlayer>();
        surface.IsAutoPlay = isAutoPlay;
        surface.IsPausable = isPausable;
        surface.IsAutoRepeat = isAutoRepeat;
        surface.IsTimeVisible = true;
        surface.Initialize(Texture, nullptr, nullptr, Value(&Video));
        return surface;
    }
    std::string Center(const MovieTexturePlayer& surface) const { return surface.GetCenterLabel()->GetText(); }

    // `Screen` must stay first: members are initialised in the order of declaration, and the two
    // below are added to it.
    GameObject& Screen = GameObject::Create("Screen");
    Kelvo::UITexture& Texture = Screen.AddComponent<Kelvo::UITexture>();
    Kelvo::VideoPlayer& Video = Screen.AddComponent<Kelvo::VideoPlayer>();
};

TEST_F(MovieTexturePlayerTest, AClickPlaysAndPausesAndTheEndAsksForAnotherClick) {
    MovieTexturePlayer& surface = Surface(false, true);
    EXPECT_EQ(Center(surface), "CLICK TO PLAY");
    EXPECT_TRUE(surface.IsPaused());
    // The labels stand in the middle and, for the time, in the top right corner.
    EXPECT_THAT(surface.GetCenterLabel()->GetTransform().GetLocalPosition(), Testing::IsNear({0, 0, 0}));
    // The corner lies at half the size, (160, 90), and the label 5 units inside it on both axes:
    // (155, 85).
    EXPECT_THAT(surface.GetTimeLabel()->GetTransform().GetLocalPosition(), Testing::IsNear({155, 85, 0}));

    surface.OnMovieClick();
    RunFrames();
    EXPECT_TRUE(surface.IsMovieTexturePlaying());
    EXPECT_EQ(Center(surface), "");
    RunSeconds(0.5);
    surface.OnMovieClick();
    EXPECT_EQ(Center(surface), "PAUSED");
    // A full second passes so that a pause that did not hold would show as a playing movie.
    RunSeconds(1);
    EXPECT_FALSE(surface.IsMovieTexturePlaying());
    surface.OnMovieClick();
    EXPECT_EQ(Center(surface), "");

    // About 1.5 s of the clip are left after the pause at 0.5 s, so 4 s are ample for reaching the
    // end.
    ASSERT_TRUE(RunUntil([&] { return Center(surface) == "CLICK TO PLAY"; }, 4));
    EXPECT_FALSE(surface.IsMovieTexturePlaying());
}

TEST_F(MovieTexturePlayerTest, ShowsTheTimeWhileThePointerIsOverIt) {
    MovieTexturePlayer& surface = Surface(true, false);
    RunSeconds(1.1);
    EXPECT_FALSE(surface.GetTimeLabel()->IsEnabled());
    surface.GetButton()->SetState(Kelvo::ButtonState::Hover);
    EXPECT_TRUE(surface.GetTimeLabel()->IsEnabled());
    RunFrames();
    // The time shown is cut to whole seconds: after about 1.1 s of play it reads 00:00:01.
    EXPECT_EQ(surface.GetTimeLabel()->GetText(), "00:00:01 / 00:00:02");
    surface.GetButton()->SetState(Kelvo::ButtonState::Normal);
    EXPECT_FALSE(surface.GetTimeLabel()->IsEnabled());

    // Not pausable: a click while it plays changes nothing.
    surface.OnMovieClick();
    EXPECT_TRUE(surface.IsMovieTexturePlaying());
}

TEST_F(MovieTexturePlayerTest, RepeatsByItselfAndAnEarlyPauseStaysAPause) {
    MovieTexturePlayer& repeating = Surface(true, true, true);
    // 2.2 s outlast the 2 s clip, so a movie that plays after this has started again without a
    // click.
    RunSeconds(2.2);
    ASSERT_TRUE(RunUntil([&] { return repeating.IsMovieTexturePlaying(); }, 1));
    EXPECT_EQ(Center(repeating), "");
    RunSeconds(1);
    EXPECT_TRUE(repeating.IsMovieTexturePlaying());

    repeating.IsAutoRepeat = false;
    // `IsAutoPlay` is still set here, so the pause comes 0.1 s after a reset that may start the
    // movie by itself; the second that follows shows that no late start overrides it.
    repeating.Reset();
    RunSeconds(0.1);
    repeating.Pause();
    RunSeconds(1);
    EXPECT_FALSE(repeating.IsMovieTexturePlaying());
    EXPECT_EQ(Center(repeating), "PAUSED");
}

TEST_F(MovieTexturePlayerTest, RefusesAnythingButAVideoPlayer) {
    auto& surface = Screen.AddComponent<MovieTexturePlayer>();
    EXPECT_THAT([&] { surface.Initialize(Texture, nullptr, nullptr, Value(1)); },
                testing::ThrowsMessage<Zemra::Zarar::PlatformException>(
                    testing::StrEq("The target texture is not a VideoPlayers!")));
}

} // namespace
