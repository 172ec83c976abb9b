#include "views/player/vr/HeadMount.h"

#include "platform/headset/SimulatedHeadset.h"
#include "platform/input/Input.h"
#include "support/DrawingTest.h"
#include "views/player/vr/CameraRigs.h"

namespace {

using Kelvo::Color;
using Kelvo::Vector3;
using Testing::Looks;
namespace InputFeed = Kelvo::InputFeed;

/// The window of a desktop in headset mode: a simulated headset, turned by dragging with the right button.
class HeadMountDrawingTest : public Testing::DrawingTest {
protected:
    HeadMountDrawingTest() : DrawingTest(320, 160), _headset(Make<Kelvo::SimulatedHeadset>()) {
        Kelvo::Headset::SetCurrent(_headset.Get());
    }
    ~HeadMountDrawingTest() override { Kelvo::Headset::SetCurrent(nullptr); }

    /// Where the red box shows in each eye's half of the picture, as shares of that half's width.
    std::pair<float, float> RedIn(const Kelvo::Image& picture) const {
        std::array<std::pair<int, int>, 2> sums{};
        for (int x = 0; x < picture.Width; ++x) {
            const Color colour = ColorAt(x, picture.Height / 2);
            if (colour.r > 0.5f && colour.g < 0.3f) {
                auto& [total, count] = sums[x < picture.Width / 2 ? 0 : 1];
                total += x % (picture.Width / 2);
                ++count;
            }
        }
        const auto share = [&](const std::pair<int, int>& sum) {
            return sum.second == 0 ? -1.0f
                                   : static_cast<float>(sum.first) / static_cast<float>(sum.second) /
                                         static_cast<float>(picture.Width / 2);
        };
        return {share(sums[0]), share(sums[1])};
    }

    Ref<Kelvo::SimulatedHeadset> _headset;
};

TEST_F(HeadMountDrawingTest, TheSceneCameraBecomesTheHeadAndShowsTwoEyesThatTheMouseTurns) {
    AddSun({0.3f, -1, 0.6f});
    AddShape(Kelvo::PrimitiveType::Cube, {0, 1.6f, 3}, Vector3::One * 0.5f, Color::Red);
    AddShape(Kelvo::PrimitiveType::Cube, {2, 1.6f, 3}, Vector3::One * 0.5f, Color::Blue);

    Kelvo::GameObject& player = Kelvo::GameObject::Create("OVRPlayerController");
    player.GetTransform().SetPosition({0, 1.6f, 0});
    auto& rig = Kelvo::GameObject::Create("OVRCameraRig", player.GetTransform()).AddComponent<OVRCameraRig>();
    Kelvo::Camera& eye = AddCamera({5, 5, 5}, {0, 0, 0});
    eye.GetTransform().SetParent(&player.GetTransform(), false);
    player.AddComponent<Zemra::Zarar::Components::HeadMount>().Mount(eye, rig);

    const auto [left, right] = RedIn(Draw());
    // Each half is one eye; the box sits in the middle of both, a little apart for the eyes' spacing.
    EXPECT_NEAR(left, 0.5f, 0.08f);
    EXPECT_NEAR(right, 0.5f, 0.08f);
    EXPECT_GT(left, right);
    EXPECT_THAT(ColorAt(5, 80), Looks(Color::Black));

    // Dragging to the right turns the head right: the box goes left in both eyes.
    InputFeed::MoveMouse({160, 80});
    RunFrames();
    InputFeed::SetMouseButton(1, true);
    RunFrames();
    InputFeed::MoveMouse({210, 80});
    RunFrames();
    InputFeed::SetMouseButton(1, false);
    const auto [turnedLeft, turnedRight] = RedIn(Draw());
    EXPECT_NEAR(Kelvo::Mathf::DeltaAngle(0, eye.GetTransform().GetEulerAngles().y), 10, 0.5f);
    EXPECT_GT(turnedLeft, 0);
    EXPECT_LT(turnedLeft, left - 0.1f);
    EXPECT_GT(turnedRight, 0);
    EXPECT_LT(turnedRight, right - 0.1f);
}

} // namespace
