/*
 * Plays video files through a VideoPlayer and checks its readiness, clock, pixels and events. The
 * fixture turns headless mode off, puts the player on a screen object and records what it reports
 * as text, so a test can compare whole sequences in order. Opening finishes some frames later, so
 * each test waits in real time for readiness or an error before it goes on.
 */
#include "platform/video/VideoPlayer.h"

#include "addons/ShortVideo.h"
#include "platform/render/textures/Texture.h"
#include "platform/system/Application.h"
#include "support/DrawingTest.h"

#include <fstream>
#include <thread>

using namespace Kelvo;
using namespace Testing;
using testing::ElementsAre;

namespace {

std::string WriteFile(const std::string& name, const std::string& content) {
    const std::string path = (TempFolder() / name).string();
    // The temporary stream closes at the end of this statement, so the content is written out
    // before a player gets the path.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

class Videos : public DrawingTest {
protected:
    Videos() {
        // Without pixels a player keeps its time but decodes no pictures.
        Application::SetHeadless(false);
        Player.Events += {Owner(), [this](VideoPlayer&, VideoEvent event, VideoError error) {
                              Heard.push_back(Format("{0} {1}", event, error));
                          }};
    }

    /// In a window frames take their time, which gives the fetching thread its own.
    static bool RunUntilInRealTime(const std::function<bool()>& condition) {
        // Each attempt sleeps 10 ms before it runs frames, so a condition that stays false fails
        // after 5 seconds or more.
        for (int attempt = 0; attempt < 500; ++attempt) {
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            RunFrames();
        }
        return false;
    }

    GameObject& Screen = GameObject::Create("Screen");
    VideoPlayer& Player = Screen.AddComponent<VideoPlayer>();
    std::vector<std::string> Heard;
};

TEST_F(Videos, AShortVideoPlaysIntoATextureToItsEnd) {
    Player.Open(WriteFile("clip.mp4", ShortVideo()));
    EXPECT_FALSE(Player.IsReady());
    // A Play before readiness is dropped, not queued: the list below holds no Started event for
    // it.
    Player.Play();
    EXPECT_FALSE(Player.IsPlaying());
    ASSERT_TRUE(RunUntilInRealTime([&] { return Player.IsReady(); }));
    EXPECT_EQ(Player.GetVideoWidth(), 16);
    EXPECT_EQ(Player.GetVideoHeight(), 16);
    EXPECT_NEAR(Player.GetDurationMs(), 2000, 1);
    const Color first = Player.GetTexture()->GetPixel(8, 8);
    EXPECT_GT(first.b, 0.8f);
    EXPECT_LT(first.r + first.g, 0.2f);

    Player.Play();
    EXPECT_TRUE(Player.IsPlaying());
    RunSeconds(1);
    EXPECT_NEAR(Player.GetCurrentTimeMs(), 1000, 30);
    Player.Pause();
    RunSeconds(1);
    EXPECT_FALSE(Player.IsFinished());
    Player.Play();
    // One of the two seconds was played before the pause, so 1.2 seconds are enough only if
    // playback resumes where it stopped.
    ASSERT_TRUE(RunUntil([&] { return Player.IsFinished(); }, 1.2));
    EXPECT_FALSE(Player.IsPlaying());
    EXPECT_EQ(Player.GetCurrentTimeMs(), Player.GetDurationMs());
    EXPECT_GT(Player.GetTexture()->GetPixel(8, 8).b, 0.8f);
    EXPECT_THAT(Heard, ElementsAre("ReadyToPlay None", "Started None", "Started None", "FinishedPlaying None"));

    Player.Play();
    EXPECT_TRUE(Player.IsPlaying());
    EXPECT_LT(Player.GetCurrentTimeMs(), 30);
}

TEST_F(Videos, WhatCannotBePlayedIsNamedInTheErrorEvent) {
    const std::pair<std::string, std::string> cases[] = {
        {(TempFolder() / "missing.mp4").string(), "Error LoadFailed"},
        {WriteFile("notes.mp4", "plain text, not a video"), "Error DecodeFailed"},
    };
    for (const auto& [location, expected] : cases) {
        // Both cases share one player, so an event left from the first would end the second wait
        // at once.
        Heard.clear();
        Player.Open(location);
        ASSERT_TRUE(RunUntilInRealTime([&] { return !Heard.empty(); })) << location;
        EXPECT_THAT(Heard, ElementsAre(expected));
        EXPECT_FALSE(Player.IsReady());
        Player.Play();
        EXPECT_FALSE(Player.IsPlaying());
    }
}

} // namespace
