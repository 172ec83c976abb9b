#include "support/AimedClick.h"

#include "kit/Kit.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/core/UIWidget.h"
#include "support/SceneTest.h"

namespace Testing {

void AimAt(Kelvo::Vector2 pixel) {
    // The pointer's place and the pixel aimed at are reckoned apart, through the window's resizes and the layout's
    // scales, and may differ by a rounding: that is the same place, which a move there would not leave.
    if ((Kelvo::Input::GetMousePosition() - pixel).SqrMagnitude() < 1) {
        Kelvo::InputFeed::MoveMouse(pixel + Kelvo::Vector2{1, 0});
        SceneTest::RunFrames(1);
    }
    Kelvo::InputFeed::MoveMouse(pixel);
    SceneTest::RunFrames(1);
}

void ClickAimedAt(Kelvo::Vector2 pixel) {
    AimAt(pixel);
    SceneTest::RunFrames(1);
    Kelvo::InputFeed::SetMouseButton(0, true);
    SceneTest::RunFrames(1);
    Kelvo::InputFeed::SetMouseButton(0, false);
}

std::array<Kelvo::Vector3, 4> CornersOfTheLargestWidget(const Kelvo::GameObject& object, bool withHidden) {
    std::array<Kelvo::Vector3, 4> largest{};
    float largestArea = -1;
    for (const Ptr<Kelvo::UIWidget>& widget : object.GetComponentsInChildren<Kelvo::UIWidget>(withHidden)) {
        const std::array<Kelvo::Vector3, 4> corners = widget->GetWorldCorners();
        const float area = Kelvo::Vector3::Cross(corners[1] - corners[0], corners[3] - corners[0]).Magnitude();
        if (area > largestArea) {
            largest = corners;
            largestArea = area;
        }
    }
    if (largestArea < 0) {
        throw InvalidOperationException("{0} shows no widget", object.GetName());
    }
    return largest;
}

} // namespace Testing
