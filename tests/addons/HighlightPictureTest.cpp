/*
 * Draws a cube before, during and after a constant white highlight and compares the colour at one
 * point, so the highlight must show in the picture and leave it again.
 */
#include "addons/highlights/HighlightableObject.h"

#include "audio/AudioTypes.h"
#include "support/DrawingTest.h"

#include <gmock/gmock.h>

namespace {

using Kelvo::Color;
using Kelvo::Vector3;

class HighlightPictureTest : public Testing::DrawingTest {
protected:
    HighlightPictureTest() { Zemra::Zarar::HAL::RegisterAudioTypes(); }
};

TEST_F(HighlightPictureTest, AHoveredFlaskGlowsInTheHighlightColour) {
    AddCamera({0, 1, -4}, {0, 0.5f, 0});
    AddSun({0.3f, -1, 0.5f});
    Kelvo::GameObject& flask = AddShape(Kelvo::PrimitiveType::Cube, {0, 0.5f, 0}, {1, 1, 1}, Color{0.2f, 0.2f, 0.6f});
    Draw();
    // The cube is one unit deep around z 0, so z -0.5 is the middle of the face towards the camera
    // at z -4.
    const Color plain = ColorAt(Vector3{0, 0.5f, -0.5f});

    BrightHighlightableObject::AddMissingComponent(flask).ConstantOn(Color::White);
    RunSeconds(1.3);
    Draw();
    const Color lit = ColorAt(Vector3{0, 0.5f, -0.5f});
    EXPECT_GT(lit.r, plain.r + 0.05f);
    EXPECT_GT(lit.g, plain.g + 0.05f);

    BrightHighlightableObject::AddMissingComponent(flask).ConstantOff();
    Draw();
    EXPECT_THAT(ColorAt(Vector3{0, 0.5f, -0.5f}), Testing::Looks(plain));
}

} // namespace
