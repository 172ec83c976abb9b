#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/pipeline/FrameRenderer.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/system/Screen.h"
#include "support/DisplayedWindow.h"
#include "support/DrawingTest.h"
#include "support/PictureDifference.h"
#include "support/VirtualScreen.h"

using namespace Kelvo;

namespace {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

/// Turns the full screen on and off at F11, as the program's shortcut does.
class FullScreenKey : public Component {
    PLAIN_OBJECT(FullScreenKey, Component)

private:
    void OnUpdate() override {
        if (Input::GetKeyDown(KeyCode::F11)) {
            Screen::SetFullScreen(!Screen::IsFullScreen());
        }
    }
};

/// When, as the program runs its frames, the window is given a new size.
enum class Moment {
    /// After the window opened and before it drew its first frame.
    BeforeTheFirstFrame,
    /// While the program waits for the next frame.
    BetweenFrames,
    /// While the program draws a frame, after it heard what the window system had to tell.
    DuringAFrame,
};

class WindowSizeTest;

/// The size that the window must have after a step, where the step gives one.
enum class Expected { AnySize, TheScreens, TheOneBeforeTheFullScreen, TheOneGiven };

/// One step of a way in which the window's size changes.
struct SizeStep {
    std::function<void(WindowSizeTest& test)> Do;
    Expected Size = Expected::AnySize;
    int Width = 0;
    int Height = 0;
};

struct SizeChange {
    const char* Name;
    std::vector<SizeStep> Steps;
};

/// Without a window manager, or with one.
enum class Desktop { Bare, Managed };

class WindowSizeTest : private Testing::OnAVirtualScreen,
                       public Testing::DrawingTest,
                       public testing::WithParamInterface<std::tuple<SizeChange, Moment, Desktop>> {
public:
    WindowSizeTest()
        : OnAVirtualScreen(Format("{0}x{1}", ScreenWidth, ScreenHeight),
                           std::get<Desktop>(GetParam()) == Desktop::Managed),
          DrawingTest(400, 300, false) {
        AddSun({0.3f, -1, 0.5f});
        AddCamera({0, 0, -3}, Vector3::Zero);
        AddShape(PrimitiveType::Cube, {0, 0, 2}, {6, 6, 0.2f}, Color{0.3f, 0.5f, 0.7f, 1});
        AddShape(PrimitiveType::Sphere, {-0.2f, 0.1f, -0.5f}, Vector3::One * 0.7f, Color{1, 1, 1, 0.4f});
        GameObject::Create().AddComponent<FullScreenKey>();
    }

    Testing::DisplayedWindow& Display() { return *_display; }
    using DrawingTest::GetWindow;

    /// Runs frames as the program does, with the thing in the middle pulsing, so that most are drawn and shown in part.
    void RunFramesPulsing(int count) {
        for (int frame = 0; frame < count; ++frame) {
            ++_pulse;
            _pulsing.GetComponent<Renderer>()->GetPropertyBlock().SetColor(
                "_Color", Color{1, 0.1f * static_cast<float>(_pulse % 7), 0, 1});
            RunIdle(FrameLength);
        }
    }

    /// Runs frames in real time until the window system has left the window at one size for a while, and at `wanted`
    /// where that is given: a window manager carries out a wish in its own time. At most for a few seconds.
    void RunFramesUntilTheSizeRests(std::optional<std::pair<int, int>> wanted) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::pair<int, int> last = Display().GetSize();
        int restingFor = 0;
        while (restingFor < 8 && std::chrono::steady_clock::now() < until) {
            RunFramesPulsing(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::pair<int, int> now = Display().GetSize();
            restingFor = now == last && (!wanted || now == *wanted) ? restingFor + 1 : 0;
            last = now;
        }
        // The window system's buffer of the window takes its new size at the swap after the first whole frame.
        RunFramesPulsing(3);
    }

    /// Presses and releases a key of the desktop's keyboard, through the window system, as the window hears it.
    static void PressOnTheScreen(const char* key) { ASSERT_EQ(std::system(Format("xdotool key {0}", key).c_str()), 0); }

    std::optional<Testing::DisplayedWindow> _display;

private:
    GameObject& _pulsing = AddShape(PrimitiveType::Cube, {0.3f, -0.2f, 0}, Vector3::One * 0.3f, Color::Red);
    int _pulse = 0;
};

void ToTheFullScreen(WindowSizeTest&) {
    Screen::SetFullScreen(true);
}

void BackFromTheFullScreen(WindowSizeTest&) {
    Screen::SetFullScreen(false);
}

void PressF11(WindowSizeTest&) {
    WindowSizeTest::PressOnTheScreen("F11");
}

const SizeStep OnTheFullScreen{ToTheFullScreen, Expected::TheScreens};
const SizeStep BackAsBefore{BackFromTheFullScreen, Expected::TheOneBeforeTheFullScreen};

const std::vector<SizeChange> SizeChanges = {
    {"ToTheFullScreenAndBackBySetting", {OnTheFullScreen, BackAsBefore}},
    {"ToTheFullScreenAndBackByKey",
     {{PressF11, Expected::TheScreens}, {PressF11, Expected::TheOneBeforeTheFullScreen}}},
    {"ToTheFullScreenAndBackTwice", {OnTheFullScreen, BackAsBefore, OnTheFullScreen, BackAsBefore}},
    {"ResizedByTheWindowSystem",
     {{[](WindowSizeTest& test) { test.Display().Resize(520, 360); }, Expected::TheOneGiven, 520, 360}}},
    {"ResizedByTheProgram",
     {{[](WindowSizeTest& test) { test.GetWindow().Resize(360, 380); }, Expected::TheOneGiven, 360, 380}}},
    {"ResizedWhileOnTheFullScreen",
     {OnTheFullScreen, {[](WindowSizeTest& test) { test.Display().Resize(500, 380); }}, BackAsBefore}},
    {"OnTheFullScreenWhenTheScreenShrinks",
     {OnTheFullScreen,
      {[](WindowSizeTest& test) { test.Display().ResizeScreen(560, 420); }, Expected::TheScreens},
      BackAsBefore}},
    {"TheScreenShrinksAndThenToTheFullScreenAndBack",
     {{[](WindowSizeTest& test) { test.Display().ResizeScreen(600, 440); }}, OnTheFullScreen, BackAsBefore}},
    {"ResizedAndThenToTheFullScreenAndBack",
     {{[](WindowSizeTest& test) { test.Display().Resize(330, 250); }, Expected::TheOneGiven, 330, 250},
      OnTheFullScreen,
      BackAsBefore}},
};

const char* NameOf(Moment moment) {
    switch (moment) {
    case Moment::BeforeTheFirstFrame:
        return "BeforeTheFirstFrame";
    case Moment::BetweenFrames:
        return "BetweenFrames";
    case Moment::DuringAFrame:
        return "DuringAFrame";
    }
    return "";
}

/// However the window's size changes (to the full screen and back by setting or by key, by the window system as a
/// user's drag or a tool's request gives it, by the program, as the screen takes another size) and whenever (before the
/// first frame, between frames or while one is drawn), on a bare screen or under a window manager, the window takes the
/// size asked for where one is, the full screen included, and the program follows the size that the window system has
/// the window at: each step ends in a picture drawn at that size, which the display shows pixel for pixel while frames
/// are shown in part, and in a pointer read where it points.
TEST_P(WindowSizeTest, ThePictureIsDrawnAndShownAtTheSizeThatTheWindowSystemHasTheWindowAt) {
    const auto& [change, moment, desktop] = GetParam();
    _display.emplace();
    const FrameRenderer::FrameCounts before = FrameRenderer::Find()->GetFrameCounts();
    auto& during = GameObject::Create().AddComponent<Testing::DuringTheFrame>();
    if (moment != Moment::BeforeTheFirstFrame) {
        RunFramesPulsing(10);
    }
    std::pair<int, int> beforeTheFullScreen = Display().GetSize();
    for (size_t step = 0; step < change.Steps.size(); ++step) {
        const SizeStep& act = change.Steps[step];
        if (!Screen::IsFullScreen()) {
            beforeTheFullScreen = Display().GetSize();
        }
        if (moment == Moment::DuringAFrame) {
            during.Do = [this, &act] { act.Do(*this); };
            RunFramesPulsing(1);
        } else {
            act.Do(*this);
        }
        std::optional<std::pair<int, int>> wanted;
        switch (act.Size) {
        case Expected::TheScreens:
            wanted = Display().GetScreenSize();
            break;
        case Expected::TheOneBeforeTheFullScreen:
            wanted = beforeTheFullScreen;
            break;
        case Expected::TheOneGiven:
            wanted = std::pair(act.Width, act.Height);
            break;
        case Expected::AnySize:
            break;
        }
        RunFramesUntilTheSizeRests(wanted);
        const auto [width, height] = Display().GetSize();
        if (wanted) {
            EXPECT_EQ(std::pair(width, height), *wanted) << "the window's size after step " << step + 1;
        }
        EXPECT_EQ(std::pair(Screen::GetWidth(), Screen::GetHeight()), std::pair(width, height))
            << "the size that the program draws at, after step " << step + 1;
        EXPECT_EQ(Testing::CountDiffering(Display().ReadShown(), Graphics::CaptureScreen().value()), 0)
            << "pixels that the display shows otherwise than the picture, after step " << step + 1 << ", the window "
            << width << "x" << height;
        const int x = width / 3 + static_cast<int>(step);
        const int y = height / 4;
        Display().PointAt(x, y);
        RunFramesPulsing(2);
        EXPECT_EQ(Input::GetMousePosition(), (Vector2{static_cast<float>(x), static_cast<float>(height - 1 - y)}))
            << "where the pointer is read, after step " << step + 1;
    }
    EXPECT_GT(FrameRenderer::Find()->GetFrameCounts().ShownInPart - before.ShownInPart, 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, WindowSizeTest,
                         testing::Combine(testing::ValuesIn(SizeChanges),
                                          testing::Values(Moment::BeforeTheFirstFrame, Moment::BetweenFrames,
                                                          Moment::DuringAFrame),
                                          testing::Values(Desktop::Bare, Desktop::Managed)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) + "_" + NameOf(std::get<1>(info.param)) +
                                    (std::get<2>(info.param) == Desktop::Managed ? "_UnderAWindowManager" : "");
                         });

} // namespace
