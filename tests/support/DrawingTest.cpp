/*
 * Feeds a window with made-up desktop input and checks what it draws. The input helpers push SDL
 * events into the library's queue, have the window read them with PumpEvents, and then run frames
 * so that the scene can react. The pointer's last place is kept between calls, and button events
 * are told at that place, so a test points before it presses. Draw keeps the captured picture that
 * ColorAt reads, so a test draws before it asks for a colour. The free functions search pictures,
 * compare colours or find a button's place on the screen, and need no fixture.
 */
#include "support/DrawingTest.h"

#include "platform/render/components/Light.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/pipeline/FrameRenderer.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/scene/Loop.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/window/WindowLibrary.h"

#include <array>
#include <cctype>
#include <cmath>
#include <map>

#include <sys/resource.h>

namespace Testing {

using namespace Kelvo;

DrawingTest::DrawingTest(int width, int height, bool isOffscreen)
    : _window(Make<Window>(WindowOptions{.Width = width, .Height = height, .IsOffscreen = isOffscreen})) {}

Camera& DrawingTest::AddCamera(Vector3 position, Vector3 target) {
    GameObject& object = GameObject::Create("Camera");
    object.SetTag(std::string(Camera::MainTag));
    object.GetTransform().SetPosition(position);
    // Comes after the position is set, since the way to the target is reckoned from where the
    // object stands.
    object.GetTransform().LookAt(target);
    auto& camera = object.AddComponent<Camera>();
    camera.BackgroundColor = Color::Black;
    // What lies nearer than 0.05 units is cut away, so a shape may stand close before the camera.
    camera.NearClipPlane = 0.05f;
    return camera;
}

GameObject& DrawingTest::AddShape(PrimitiveType type, Vector3 position, Vector3 scale, Color color) {
    GameObject& object = Primitives::Create(type);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    Material& material = object.GetComponent<Renderer>()->GetMaterial();
    // Alpha decides the shader: a colour with alpha 1 is drawn as solid, one with 0.99 already
    // goes through the transparent shader.
    material.SetShader(Shader::Get(color.a < 1 ? ShaderNames::StandardTransparent : ShaderNames::Standard));
    material.SetColor(color);
    return object;
}

GameObject& DrawingTest::AddSun(Vector3 direction) {
    GameObject& object = GameObject::Create("Sun");
    object.GetTransform().SetForward(direction);
    object.AddComponent<Light>().Kind = LightType::Directional;
    return object;
}

// The reference is to the fixture's own picture, which the next Draw overwrites. A test that
// compares two pictures must copy the first.
const Image& DrawingTest::Draw() {
    RunFrames();
    _picture = Graphics::CaptureScreen().value();
    if (const char* folder = std::getenv("QUINTOR_PICTURES")) {
        const char* test = testing::UnitTest::GetInstance()->current_test_info()->name();
        // The count rises before it is used, so a test's first picture ends in -1, its second in
        // -2. It counts only while a folder is named.
        Graphics::SaveScreenshot(Format("{0}/{1}-{2}.png", folder, test, ++_pictureCount));
    }
    return _picture;
}

// Returns differences between counters read before and after the run, so frames drawn earlier in
// the test do not count. A FrameRenderer must exist by the time this is called.
DrawingTest::IdleCost DrawingTest::RunIdle(double seconds) {
    const auto processorSeconds = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // Joins whole seconds and microseconds: 2 s and 500000 µs give 2.5.
        const auto secondsOf = [](const timeval& time) {
            return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6;
        };
        return secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    };
    const FrameRenderer::FrameCounts before = FrameRenderer::Find()->GetFrameCounts();
    // The clock starts after the first reading of the counters and stops before the second, so
    // neither reading is part of the measured time.
    const double start = processorSeconds();
    // Rounded to whole frames: with a frame length of 0.02, one second would make 50 frames.
    IdleCost cost{.Frames = static_cast<int>(std::lround(seconds / FrameLength))};
    for (int frame = 0; frame < cost.Frames; ++frame) {
        // Events first, then the frame, then the copy to the window, so each pass presents what
        // its own frame left.
        _window->PumpEvents();
        Loop::RunFrame(FrameLength);
        _window->Present();
    }
    cost.ProcessorSeconds = processorSeconds() - start;
    const FrameRenderer::FrameCounts after = FrameRenderer::Find()->GetFrameCounts();
    cost.Drawn = after.Drawn - before.Drawn;
    cost.Shown = after.Shown - before.Shown;
    cost.DrawnInPart = after.DrawnInPart - before.DrawnInPart;
    cost.PixelsDrawn = after.PixelsDrawn - before.PixelsDrawn;
    return cost;
}

namespace {

// Type and state must agree, so both follow from isPressed. Only the key symbol is filled in:
// scancode and modifiers stay 0, so a capital is told by the separate shift key event and not by a
// modifier in the letter's own event.
void PushKey(SDL_Keycode key, bool isPressed) {
    SDL_Event event{.key = {.type = isPressed ? Uint32{SDL_KEYDOWN} : Uint32{SDL_KEYUP},
                            .state = isPressed ? Uint8{SDL_PRESSED} : Uint8{SDL_RELEASED},
                            .keysym = {.sym = key}}};
    WindowLibrary::Loaded().SDL_PushEvent(&event);
}

// Carries one byte. The rest of the event's text buffer is zero and so ends the string. Text
// should therefore be ASCII, where one byte is one character.
void PushText(char character) {
    SDL_Event event{.text = {.type = SDL_TEXTINPUT}};
    event.text.text[0] = character;
    WindowLibrary::Loaded().SDL_PushEvent(&event);
}

} // namespace

// For "aB" the window hears: a down, text "a", a up, two frames; then shift down, b down, text
// "B", b up, shift up, two frames.
void DrawingTest::TypeOnKeyboard(std::string_view text) {
    for (const char character : text) {
        // The character functions of the C library are undefined for negative values, which a
        // plain char may hold.
        const auto letter = static_cast<unsigned char>(character);
        const bool isCapital = std::isupper(letter) != 0;
        // SDL names a letter's key by its lower-case character, so "b" and "B" both press SDLK_b
        // and only shift and the text tell them apart.
        const auto key = static_cast<SDL_Keycode>(std::tolower(letter));
        if (isCapital) {
            PushKey(SDLK_LSHIFT, true);
        }
        PushKey(key, true);
        PushText(character);
        PushKey(key, false);
        if (isCapital) {
            PushKey(SDLK_LSHIFT, false);
        }
        _window->PumpEvents();
        RunFrames(2);
    }
}

// Sends no text event, since backspace types no character. Each press is read and given its frames
// before the next one; a count of zero does nothing.
void DrawingTest::EraseOnKeyboard(int count) {
    for (int press = 0; press < count; ++press) {
        PushKey(SDLK_BACKSPACE, true);
        PushKey(SDLK_BACKSPACE, false);
        _window->PumpEvents();
        RunFrames(2);
    }
}

namespace {

SDL_Keycode SdlKeyOf(KeyCode key) {
    static const std::map<KeyCode, SDL_Keycode> keys{{KeyCode::LeftArrow, SDLK_LEFT},
                                                     {KeyCode::RightArrow, SDLK_RIGHT},
                                                     {KeyCode::UpArrow, SDLK_UP},
                                                     {KeyCode::DownArrow, SDLK_DOWN},
                                                     {KeyCode::Return, SDLK_RETURN},
                                                     {KeyCode::Tab, SDLK_TAB},
                                                     {KeyCode::Space, SDLK_SPACE},
                                                     {KeyCode::Backspace, SDLK_BACKSPACE},
                                                     {KeyCode::Escape, SDLK_ESCAPE},
                                                     {KeyCode::F11, SDLK_F11},
                                                     {KeyCode::W, SDLK_w},
                                                     {KeyCode::A, SDLK_a},
                                                     {KeyCode::S, SDLK_s},
                                                     {KeyCode::D, SDLK_d}};
    // A key that is not in the table throws std::out_of_range, so a test cannot press it
    // unnoticed. Add the key above to use it.
    return keys.at(key);
}

} // namespace

void DrawingTest::PressOnKeyboard(KeyCode key) {
    HoldOnKeyboard(key, true);
    HoldOnKeyboard(key, false);
}

// The key stays down until this is called again with false, so a test that holds a key must also
// let it go.
void DrawingTest::HoldOnKeyboard(KeyCode key, bool isPressed) {
    PushKey(SdlKeyOf(key), isPressed);
    _window->PumpEvents();
    RunFrames(1);
}

// Motion is told as a place and as the way from the last place. A first call with (100, 50)
// reports a movement of (0, 0); a second with (103, 50) reports (3, 0).
void DrawingTest::PointOnDesktop(Vector2 point) {
    // The window system tells the first move of the pointer in the window as no motion: it was never anywhere else.
    const Vector2 from = std::exchange(_hasPointed, true) ? std::exchange(_desktopPointer, point) : point;
    // Needed for the first move, where the old place was not exchanged above; on later moves it
    // stores the same point again.
    _desktopPointer = point;
    SDL_Event event{.motion = {.type = SDL_MOUSEMOTION,
                               .x = static_cast<Sint32>(point.x),
                               .y = static_cast<Sint32>(point.y),
                               .xrel = static_cast<Sint32>(point.x - from.x),
                               .yrel = static_cast<Sint32>(point.y - from.y)}};
    WindowLibrary::Loaded().SDL_PushEvent(&event);
    _window->PumpEvents();
    RunFrames(1);
}

void DrawingTest::ClickOnDesktop() {
    HoldOnDesktop(true);
    HoldOnDesktop(false);
}

void DrawingTest::ClickAimedOnDesktop(Vector2 point) {
    // The detour of 3 points makes the second move a real one of (-3, 0), even when the pointer
    // already rested on the point.
    PointOnDesktop(point + Vector2{3, 0});
    PointOnDesktop(point);
    // With the frame that the last move ran, three frames pass at the point before the button goes
    // down.
    RunFrames(2);
    ClickOnDesktop();
}

void DrawingTest::HoldOnDesktop(bool isPressed, bool isToldAtOnce) {
    SDL_Event event{.button = {.type = isPressed ? Uint32{SDL_MOUSEBUTTONDOWN} : Uint32{SDL_MOUSEBUTTONUP},
                               .button = SDL_BUTTON_LEFT,
                               .state = isPressed ? Uint8{SDL_PRESSED} : Uint8{SDL_RELEASED},
                               .x = static_cast<Sint32>(_desktopPointer.x),
                               .y = static_cast<Sint32>(_desktopPointer.y)}};
    WindowLibrary::Loaded().SDL_PushEvent(&event);
    // Otherwise the event waits in the queue, and the next pump reads it together with what was
    // pushed after it, in the order of pushing.
    if (isToldAtOnce) {
        _window->PumpEvents();
        RunFrames(1);
    }
}

// To give focus and a press in one frame, call this with (true, false) and then
// HoldOnDesktop(true): a single pump reads the focus first and the press second.
void DrawingTest::FocusWindowOnDesktop(bool isFocused, bool isToldAtOnce) {
    SDL_Event event{
        .window = {.type = SDL_WINDOWEVENT,
                   .event = isFocused ? Uint8{SDL_WINDOWEVENT_FOCUS_GAINED} : Uint8{SDL_WINDOWEVENT_FOCUS_LOST}}};
    WindowLibrary::Loaded().SDL_PushEvent(&event);
    if (isToldAtOnce) {
        _window->PumpEvents();
        RunFrames(1);
    }
}

// Both events are queued before the pump, so the window hears the close and then the quit within
// the same frame. Like the other events pushed here, they name no window: the window ID stays 0.
void DrawingTest::CloseWindowOnDesktop() {
    SDL_Event close{.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_CLOSE}};
    WindowLibrary::Loaded().SDL_PushEvent(&close);
    SDL_Event quit{.quit = {.type = SDL_QUIT}};
    WindowLibrary::Loaded().SDL_PushEvent(&quit);
    _window->PumpEvents();
    RunFrames(1);
}

// The stored pointer place is left alone, so a click after the move is still told at the old point
// of the window until PointOnDesktop gives a new one.
void DrawingTest::MoveWindowOnDesktop(Vector2 corner) {
    SDL_Event event{.window = {.type = SDL_WINDOWEVENT,
                               .event = SDL_WINDOWEVENT_MOVED,
                               .data1 = static_cast<Sint32>(corner.x),
                               .data2 = static_cast<Sint32>(corner.y)}};
    WindowLibrary::Loaded().SDL_PushEvent(&event);
    _window->PumpEvents();
    RunFrames(1);
}

bool IsThePointerDrawn() {
    // SDL_QUERY asks for the state without changing it.
    return WindowLibrary::Loaded().SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

// Runs no frame and leaves the fixture's picture as it is, so ColorAt still reads the last Draw.
// The name alone makes the file name, so each picture wants its own.
Image CapturePicture(std::string_view name) {
    Image picture = Graphics::CaptureScreen().value();
    if (const char* folder = std::getenv("QUINTOR_PICTURES")) {
        Graphics::SaveScreenshot(Format("{0}/{1}.png", folder, name));
    }
    return picture;
}

std::vector<std::string> BlackBandsOf(const Image& picture) {
    // A band is a line of the picture's edge, a pixel in from it, that is black all along: no scene draws a row of
    // pure black from one side of a lab to the other.
    const auto isBlack = [](Color32 pixel) { return pixel.r < 8 && pixel.g < 8 && pixel.b < 8; };
    // Stops at the first pixel with a channel of 8 or more, so only nearly black lines count and
    // most pictures are settled early.
    const auto isBlackRow = [&](int y) {
        for (int x = 0; x < picture.Width; ++x) {
            if (!isBlack(picture.At(x, y))) {
                return false;
            }
        }
        return true;
    };
    const auto isBlackColumn = [&](int x) {
        for (int y = 0; y < picture.Height; ++y) {
            if (!isBlack(picture.At(x, y))) {
                return false;
            }
        }
        return true;
    };
    std::vector<std::string> bands;
    // The lines looked at lie one pixel in from each edge. At a size of 2 the far one would be the
    // edge itself, and at 1 it would lie outside the picture.
    if (picture.Width < 3 || picture.Height < 3) {
        return bands;
    }
    // Rows run from the bottom.
    if (isBlackRow(picture.Height - 2)) {
        bands.emplace_back("top");
    }
    // In a picture 256 high, the bottom is row 1 and the top is row 254. A picture that is black
    // all over gives all four names.
    if (isBlackRow(1)) {
        bands.emplace_back("bottom");
    }
    if (isBlackColumn(1)) {
        bands.emplace_back("left");
    }
    if (isBlackColumn(picture.Width - 2)) {
        bands.emplace_back("right");
    }
    return bands;
}

int CountPixels(const Image& picture, const std::function<bool(Color32)>& isWanted) {
    return static_cast<int>(std::ranges::count_if(picture.Pixels, isWanted));
}

namespace {

/// The CIE L*a*b* value of an sRGB colour under daylight.
std::array<float, 3> ToLab(Color color) {
    // Undoes the sRGB curve, since the sums below hold only for linear light: a channel of 0.5
    // becomes about 0.214.
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    const float r = linear(color.r);
    const float g = linear(color.g);
    const float b = linear(color.b);
    // The divisors are the white point, so white comes out at about 1 for x, y and z, and has next
    // to no colour in the result.
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    // Near zero a straight line replaces the cube root. For black it gives 16/116, which makes the
    // lightness 116 * 16/116 - 16 = 0.
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

} // namespace

// Plain distance in Lab, where black and white lie about 100 apart. Alpha plays no part.
float ColorDifference(Color first, Color second) {
    const std::array<float, 3> a = ToLab(first);
    const std::array<float, 3> b = ToLab(second);
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Gives nothing when no widget has an area or no camera is found, so the caller must check before
// clicking.
std::optional<Vector2> FaceOfButton(const GameObject& button) {
    std::optional<std::array<Vector3, 4>> largest;
    float largestArea = 0;
    for (const Ptr<UIWidget>& widget : button.GetComponentsInChildren<UIWidget>()) {
        const std::array<Vector3, 4> corners = widget->GetWorldCorners();
        // The length of the cross product is the area spanned by the two sides that meet at corner
        // 0, so it holds for turned widgets too. Of equal areas the first found stays.
        const float area = Vector3::Cross(corners[1] - corners[0], corners[3] - corners[0]).Magnitude();
        if (area > largestArea) {
            largest = corners;
            largestArea = area;
        }
    }
    // A layer without an event camera of its own falls back to the main camera.
    const Ptr<UICamera> events = UICamera::FindCameraForLayer(button.GetLayer());
    const Ptr<Camera> camera = events ? events->GetGameObject().GetComponent<Camera>() : Camera::GetMain();
    if (!largest || !camera) {
        return std::nullopt;
    }
    const auto& corners = *largest;
    // Starts at the middle of the side between corners 0 and 1 and goes 4% of the way to the
    // opposite side: 8 units in on a button 200 wide.
    const Vector3 point = Vector3::Lerp((corners[0] + corners[1]) / 2, (corners[2] + corners[3]) / 2, 0.04f);
    return camera->WorldToScreenPoint(point).XY();
}

// Uses the main camera as it stands now but the picture of the last Draw, so a camera moved in
// between points to another pixel. The coordinates are rounded down: 12.7 lies in pixel 12.
Color DrawingTest::ColorAt(Vector3 point) const {
    const Vector3 pixel = Camera::GetMain()->WorldToScreenPoint(point);
    return ColorAt(Mathf::FloorToInt(pixel.x), Mathf::FloorToInt(pixel.y));
}

testing::Matcher<Color> Looks(Color expected, float tolerance) {
    using namespace testing;
    // Each channel is a named field, so a failure tells which one is off. With the default
    // tolerance, an expected 0.5 accepts about 0.47 to 0.53; alpha is not compared.
    return AllOf(Field("red", &Color::r, FloatNear(expected.r, tolerance)),
                 Field("green", &Color::g, FloatNear(expected.g, tolerance)),
                 Field("blue", &Color::b, FloatNear(expected.b, tolerance)));
}

} // namespace Testing
