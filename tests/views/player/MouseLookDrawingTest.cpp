#include "views/player/cameras/MouseLook.h"

#include "platform/input/Input.h"
#include "support/DrawingTest.h"

namespace {

using Kelvo::Color;
using Kelvo::Vector3;
namespace InputFeed = Kelvo::InputFeed;

using MouseLookDrawingTest = Testing::DrawingTest;

/// The mean column of the reddish pixels in the middle row, or -1.
float RedColumn(const Kelvo::Image& picture) {
    float sum = 0;
    int count = 0;
    for (int x = 0; x < picture.Width; ++x) {
        const Color colour = picture.At(x, picture.Height / 2).ToColor();
        if (colour.r > 0.5f && colour.g < 0.3f) {
            sum += static_cast<float>(x);
            ++count;
        }
    }
    return count == 0 ? -1 : sum / static_cast<float>(count);
}

TEST_F(MouseLookDrawingTest, ADragLooksAroundTheLab) {
    AddSun({0.3f, -1, 0.6f});
    AddShape(Kelvo::PrimitiveType::Cube, {0, 1, 4}, Vector3{3, 0.1f, 1}, {0.6f, 0.5f, 0.4f, 1});
    AddShape(Kelvo::PrimitiveType::Cube, {-0.5f, 1.4f, 4}, Vector3::One * 0.5f, Color::Red);
    AddShape(Kelvo::PrimitiveType::Cylinder, {0.8f, 1.3f, 4}, {0.3f, 0.25f, 0.3f}, Color::Blue);
    Kelvo::Camera& camera = AddCamera({0, 1.5f, 0}, {0, 1.4f, 4});
    camera.GetGameObject().AddComponent<MouseLook>();
    const float before = RedColumn(Draw());
    ASSERT_GT(before, 0);

    InputFeed::MoveMouse({128, 128});
    RunFrames();
    InputFeed::SetMouseButton(0, true);
    RunFrames();
    InputFeed::MoveMouse({168, 128});
    RunFrames();
    InputFeed::SetMouseButton(0, false);
    // The scene follows the pointer: a drag to the right turns the view left, and the box moves right.
    const float after = RedColumn(Draw());
    EXPECT_GT(after, before + 20);
}

} // namespace
