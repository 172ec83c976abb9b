#include "support/AimedClick.h"

#include "platform/input/Input.h"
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

} // namespace Testing
