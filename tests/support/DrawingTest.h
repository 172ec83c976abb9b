#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/render/components/Camera.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/render/textures/Image.h"
#include "platform/window/Window.h"
#include "support/SceneTest.h"

namespace Testing {

/// A scene fixture with an offscreen window, for tests that assert on pixels. With QUINTOR_PICTURES set to a folder,
/// each picture is also saved there under the test's name.
class DrawingTest : public SceneTest {
protected:
    /// Not offscreen, the window lies on the display that DISPLAY names, as the program's does.
    explicit DrawingTest(int width = 256, int height = 256, bool isOffscreen = true);

    /// A camera on a black background.
    static Kelvo::Camera& AddCamera(Kelvo::Vector3 position, Kelvo::Vector3 target);
    static Kelvo::GameObject& AddShape(Kelvo::PrimitiveType type, Kelvo::Vector3 position, Kelvo::Vector3 scale,
                                       Kelvo::Color color);
    static Kelvo::GameObject& AddSun(Kelvo::Vector3 direction);

    /// Runs one frame and keeps its picture.
    const Kelvo::Image& Draw();

    /// In the last picture: at a pixel, or where the main camera sees a point.
    Kelvo::Color ColorAt(int x, int y) const { return _picture.At(x, y).ToColor(); }
    Kelvo::Color ColorAt(Kelvo::Vector3 point) const;

    Kelvo::Window& GetWindow() const { return *_window; }

    /// What frames of the window cost while the learner does nothing.
    struct IdleCost {
        int Frames = 0;
        /// Frames whose picture was drawn, and frames that were copied to the window.
        int Drawn = 0;
        int Shown = 0;
        /// Of the frames drawn, those drawn within a box of the screen around what changed, and the pixels drawn.
        int DrawnInPart = 0;
        int64_t PixelsDrawn = 0;
        /// The process's processor time, on all its threads, which is where a software driver draws.
        double ProcessorSeconds = 0;
    };
    /// Runs frames for that long as the program's window does, with the events, the picture and its copy to the
    /// window, and nothing given to the window meanwhile.
    IdleCost RunIdle(double seconds);

    /// Types on the desktop's keyboard as the window hears it: for each character its key goes down (with the shift
    /// key for a capital), the character arrives as typed text, and the key goes up; a frame or two pass between
    /// characters.
    void TypeOnKeyboard(std::string_view text);
    /// Presses and releases the backspace key on the desktop's keyboard, that many times.
    void EraseOnKeyboard(int count);
    /// Presses and releases one key of the desktop's keyboard that walks a lab by keys (the arrows, Return, Tab, Space,
    /// Backspace and Escape) or F11, which freezes the lab and goes on with it, as the window hears it: down in one
    /// frame, up in the next.
    void PressOnKeyboard(Kelvo::KeyCode key);
    /// Holds down or lets go of one of those keys, or of W, A, S or D, which walk, as the window hears it.
    void HoldOnKeyboard(Kelvo::KeyCode key, bool isPressed);
    /// Moves the desktop's pointer to a point of the window, in points from its top left as the window system counts
    /// them, as the window hears it.
    void PointOnDesktop(Kelvo::Vector2 point);
    /// Presses and lets go of the desktop's left button where its pointer rests, as the window hears it: down in one
    /// frame and up in the next, each told at the point where the window system last told of the pointer.
    void ClickOnDesktop();
    /// Moves the desktop's pointer onto a point of the window, in points from its top left, as a learner aims at it:
    /// from a point beside it, since what came up under a resting pointer takes no click until the pointer has moved
    /// onto it; and clicks there.
    void ClickAimedOnDesktop(Kelvo::Vector2 point);
    /// Presses the desktop's left button, or lets go of it, where its pointer rests, as the window hears it: held
    /// while the pointer moves, it drags.
    /// With `isToldAtOnce` false the window hears of it only with the next event told at once, in the same frame.
    void HoldOnDesktop(bool isPressed, bool isToldAtOnce = true);
    /// The desktop gives the window the focus, or takes it away as a learner who switches to another window does.
    void FocusWindowOnDesktop(bool isFocused, bool isToldAtOnce = true);
    /// The desktop closes the window, as its close button or a shortcut does: the window hears of the close and the
    /// request to quit.
    void CloseWindowOnDesktop();
    /// Moves the window on the desktop so that its top left corner lies at `corner`, as the window hears it: the
    /// window system tells of the move, and of no move of the pointer that rests where it was on the desktop.
    void MoveWindowOnDesktop(Kelvo::Vector2 corner);

private:
    Ref<Kelvo::Window> _window;
    Kelvo::Image _picture;
    int _pictureCount = 0;
    Kelvo::Vector2 _desktopPointer;
    bool _hasPointed = false;
};

/// Does what it is given once, as the frame in which it is given is drawn: after the frame's events and before the
/// picture goes to the window.
class DuringTheFrame : public Kelvo::Component {
    PLAIN_OBJECT(DuringTheFrame, Kelvo::Component)

public:
    std::function<void()> Do;

private:
    void OnOverlay() override {
        if (Do) {
            std::exchange(Do, nullptr)();
        }
    }
};

/// Whether the window system draws the pointer over the window now, as the window last told it.
bool IsThePointerDrawn();
/// The screen as it stands, also saved as NAME.png in QUINTOR_PICTURES when that names a folder.
Kelvo::Image CapturePicture(std::string_view name);
/// Which edges of the picture are bands of black from end to end, as the bars of a picture drawn in a strip of another
/// shape than the window: "top", "bottom", "left" or "right", none where the scene reaches every edge.
std::vector<std::string> BlackBandsOf(const Kelvo::Image& picture);
/// How many pixels of a picture are wanted.
int CountPixels(const Kelvo::Image& picture, const std::function<bool(Kelvo::Color32)>& isWanted);

/// How far apart two colours look to the eye: the distance of their CIE L*a*b* values. About 2 is the least that an
/// eye tells apart, and above 30 they read as two colours.
float ColorDifference(Kelvo::Color first, Kelvo::Color second);

/// Where a button of the widget kit shows its face clear of its words, near the middle of its left end: the pixel of
/// the screen where the camera that draws the button's layer sees that point of its largest widget.
std::optional<Kelvo::Vector2> FaceOfButton(const Kelvo::GameObject& button);

/// Compares red, green and blue.
testing::Matcher<Kelvo::Color> Looks(Kelvo::Color expected, float tolerance = 0.03f);

} // namespace Testing
