#include "platform/input/Input.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/system/Application.h"
#include "platform/window/WindowLibrary.h"
#include "support/DrawingTest.h"

#include <vector>

using namespace Kelvo;

namespace {

using WindowTest = Testing::DrawingTest;

TEST_F(WindowTest, DesktopEventsBecomeInput) {
    SDL_Event events[] = {
        {.key = {.type = SDL_KEYDOWN, .state = SDL_PRESSED, .keysym = {.sym = SDLK_w}}},
        {.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_RIGHT, .state = SDL_PRESSED, .x = 10, .y = 5}},
        {.text = {.type = SDL_TEXTINPUT, .text = "é"}},
        {.quit = {.type = SDL_QUIT}},
    };
    GetWindow().RunFrame();
    for (SDL_Event& event : events) {
        WindowLibrary::Loaded().SDL_PushEvent(&event);
    }
    GetWindow().RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::GetMousePosition(), (Vector2{10, 250}));
    EXPECT_EQ(Input::GetInputString(), "é");
    EXPECT_TRUE(Application::IsQuitRequested());
}

/// A window moved on the desktop under the resting pointer leaves the window system's last place of the pointer in it
/// stale, and its next move is measured from there. The pointer's motion, which turns the views that follow the mouse,
/// is still the learner's move alone: whichever way and however often the window moved, with a click between or none.
TEST_F(WindowTest, ThePointersFirstMoveAfterTheWindowMovedUnderItIsTheLearnersMoveAlone) {
    const Vector2 corner{300, 200};
    const Vector2 rest{200, 150};
    const struct {
        std::vector<Vector2> Moves;
        bool IsClickedBetween;
    } cases[] = {
        {{{120, 0}}, false}, {{{-120, 0}}, false},         {{{0, 60}}, false},        {{{0, -60}}, false},
        {{{-80, 40}}, true}, {{{40, 0}, {90, 30}}, false}, {{{40, 0}, {0, 0}}, true},
    };
    const Vector2 step{3, -2};
    GetWindow().RunFrame();
    MoveWindowOnDesktop(corner);
    for (const auto& [moves, isClickedBetween] : cases) {
        PointOnDesktop(rest);
        for (const Vector2 move : moves) {
            MoveWindowOnDesktop(corner + move);
        }
        if (isClickedBetween) {
            ClickOnDesktop();
        }
        // The pointer rests on the desktop: in the window it now lies where the window's last move took it from.
        PointOnDesktop(rest - moves.back() + step);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), step.x * 0.1f)
            << "after the window moved by " << moves.back().ToString();
        // Rows of the window go down, the screen's up.
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -step.y * 0.1f)
            << "after the window moved by " << moves.back().ToString();
        MoveWindowOnDesktop(corner);
        PointOnDesktop(rest);
    }
}

/// Counts the frames that its camera draws.
class DrawnFrames : public Component {
    PLAIN_OBJECT(DrawnFrames, Component)

public:
    int Count = 0;

private:
    void OnPreRender() override { ++Count; }
};

/// An offscreen window that draws only when its picture is taken leaves its frames undrawn, what was in view stays in
/// view, and a picture shows the scene as it stands when it is taken, after any number of frames; told to draw again,
/// it draws each frame.
TEST_F(WindowTest, AnOffscreenWindowThatDrawsOnlyWhenCapturedShowsTheSceneAsItStands) {
    DrawnFrames& drawn = AddCamera({0, 0, -3}, Vector3::Zero).GetGameObject().AddComponent<DrawnFrames>();
    Renderer& card =
        *AddShape(PrimitiveType::Quad, Vector3::Zero, Vector3::One * 4, Color::Red).GetComponent<Renderer>();
    card.GetMaterial().SetShader(Shader::Get(ShaderNames::UnlitTexture));
    const auto middle = [] { return Graphics::CaptureScreen().value().At(128, 128).ToColor(); };
    RunFrames(1);
    ASSERT_THAT(middle(), Testing::Looks(Color::Red));
    ASSERT_EQ(drawn.Count, 1);

    GetWindow().SetDrawsOnlyWhenCaptured(true);
    for (const auto& [frames, color] : {std::pair{1, Color::Green}, {7, Color::Blue}}) {
        card.GetMaterial().SetColor(color);
        const int before = drawn.Count;
        RunFrames(frames);
        EXPECT_EQ(drawn.Count, before) << "a frame was drawn that nobody saw";
        EXPECT_TRUE(card.IsVisible());
        EXPECT_THAT(middle(), Testing::Looks(color)) << frames;
        EXPECT_EQ(drawn.Count, before + 1);
    }
    card.GetMaterial().SetColor(Color::Red);
    EXPECT_THAT(Draw().At(128, 128).ToColor(), Testing::Looks(Color::Red));

    GetWindow().SetDrawsOnlyWhenCaptured(false);
    const int before = drawn.Count;
    RunFrames(3);
    EXPECT_EQ(drawn.Count, before + 3);
}

TEST(WindowOpeningTest, WithoutADisplayItPointsToHeadless) {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) {
        unsetenv(variable);
    }
    EXPECT_THAT(Testing::FailureOf([] { Make<Window>(); }), testing::HasSubstr("--headless"));
}

} // namespace
