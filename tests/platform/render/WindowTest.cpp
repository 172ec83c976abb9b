#include "platform/input/Input.h"
#include "platform/system/Application.h"
#include "platform/window/WindowLibrary.h"
#include "support/DrawingTest.h"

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

TEST(WindowOpeningTest, WithoutADisplayItPointsToHeadless) {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) {
        unsetenv(variable);
    }
    EXPECT_THAT(Testing::FailureOf([] { Make<Window>(); }), testing::HasSubstr("--headless"));
}

} // namespace
