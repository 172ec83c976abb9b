#include "support/AimedClick.h"

#include "kit/Kit.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/core/UIWidget.h"
#include "support/SceneTest.h"

namespace Testing {

void ClickAimedAt(Kelvo::Vector2 pixel) {
    if (Kelvo::Input::GetMousePosition() == pixel) {
        Kelvo::InputFeed::MoveMouse(pixel + Kelvo::Vector2{1, 0});
        SceneTest::RunFrames(1);
    }
    Kelvo::InputFeed::MoveMouse(pixel);
    SceneTest::RunFrames(2);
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
