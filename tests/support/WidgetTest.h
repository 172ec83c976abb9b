#pragma once

#include "platform/input/KeyCode.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/core/WidgetTools.h"
#include "support/SceneTest.h"

namespace Kelvo {
class Camera;
}

namespace Testing {

/// Drives widgets with the real mouse and keyboard input. Points are pixels from the bottom left of the screen.
namespace Pointer {

void MoveTo(Kelvo::Vector2 point);
/// Moves there first, as a learner aims, even from a pixel beside it.
void Click(Kelvo::Vector2 point);
/// In several steps, and resting before the release, so that nothing is flung.
void Drag(Kelvo::Vector2 from, Kelvo::Vector2 to);
void PressKey(Kelvo::KeyCode key);
void Type(std::string text);

} // namespace Pointer

/// A root with its panel, camera and event camera, set up as the player's is.
Kelvo::GameObject& CreateOverlay();

/// An overlay on a screen of 1280 by 720, where a unit is a pixel and the origin is the middle.
class WidgetTest : public SceneTest {
protected:
    WidgetTest();

    static Kelvo::Vector2 OnScreen(Kelvo::Vector2 local) { return local + Kelvo::Vector2{640, 360}; }

    /// A widget whose middle is at `center`.
    template <class T = Kelvo::UIWidget>
    static T& Add(Kelvo::GameObject& parent, Kelvo::Vector2 center, int width, int height) {
        T& widget = Kelvo::WidgetTools::AddChild<T>(parent, "Widget");
        widget.GetTransform().SetLocalPosition(Kelvo::Vector3::FromXY(center));
        widget.SetDimensions(width, height);
        return widget;
    }

    /// The same with a collider.
    static Kelvo::GameObject& AddHitArea(Kelvo::GameObject& parent, Kelvo::Vector2 center, int width, int height);

    Weak<Kelvo::GameObject> Root;
    Weak<Kelvo::Camera> OverlayCamera;
};

} // namespace Testing
