#include "foundation/environment/KelvoHelper.h"

#include "platform/scene/Time.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "support/LogCapture.h"
#include "support/SceneTest.h"

namespace Zemra::Zarar::Helpers {
namespace {

/// A browser build of version 2.4.1 on a screen of 1280 by 720 pixels, running at half speed.
class KelvoHelperTest : public Testing::SceneTest {
protected:
    KelvoHelperTest() {
        Kelvo::Application::SetPlatform(Kelvo::RuntimePlatform::WebGLPlayer);
        Kelvo::Application::SetVersion("2.4.1");
        Kelvo::Screen::SetSize(1280, 720);
        Kelvo::Time::SetTimeScale(0.5f);
    }
};

TEST_F(KelvoHelperTest, AnswersFromTheEngineOnlyWhileItIsAvailable) {
    const struct {
        bool IsAvailable;
        bool IsWebGL;
        float TimeScale;
        int Width;
        int Height;
        const char* Version;
    } cases[] = {
        {false, false, 1, 800, 600, "999.999.999"},
        {true, true, 0.5f, 1280, 720, "2.4.1"},
        {false, false, 1, 800, 600, "999.999.999"},
    };
    for (const auto& expected : cases) {
        KelvoHelper::SetIsKelvoAvailable(expected.IsAvailable);
        EXPECT_EQ(KelvoHelper::IsKelvoAvailable(), expected.IsAvailable);
        EXPECT_EQ(KelvoHelper::IsWebGL(), expected.IsWebGL) << expected.IsAvailable;
        EXPECT_FALSE(KelvoHelper::IsEditor());
        EXPECT_FALSE(KelvoHelper::IsWindowsEditor());
        EXPECT_FLOAT_EQ(KelvoHelper::GetTimeScale(), expected.TimeScale) << expected.IsAvailable;
        EXPECT_EQ(KelvoHelper::GetScreenWidth(), expected.Width) << expected.IsAvailable;
        EXPECT_EQ(KelvoHelper::GetScreenHeight(), expected.Height) << expected.IsAvailable;
        EXPECT_EQ(KelvoHelper::GetVersion(), expected.Version) << expected.IsAvailable;
    }
    // Without the engine a time scale goes nowhere.
    KelvoHelper::SetTimeScale(3);
    EXPECT_FLOAT_EQ(Kelvo::Time::GetTimeScale(), 0.5f);
    KelvoHelper::SetIsKelvoAvailable(true);
    KelvoHelper::SetTimeScale(3);
    EXPECT_FLOAT_EQ(Kelvo::Time::GetTimeScale(), 3);
}

TEST_F(KelvoHelperTest, LogsToTheEngineOrElseToTheStandardOutput) {
    Testing::LogCapture log;
    KelvoHelper::SetIsKelvoAvailable(false);
    testing::internal::CaptureStdout();
    KelvoHelper::Log("outside");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "outside\n");
    EXPECT_FALSE(log.Contains("outside"));

    KelvoHelper::SetIsKelvoAvailable(true);
    testing::internal::CaptureStdout();
    KelvoHelper::Log("inside");
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("inside\n"), std::string::npos);
    EXPECT_TRUE(log.Contains("inside"));
}

} // namespace
} // namespace Zemra::Zarar::Helpers
