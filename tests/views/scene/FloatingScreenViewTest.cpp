#include "addons/rendering/LineDrawer.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/scene/GameObject.h"
#include "support/SceneTest.h"

namespace {

using Kelvo::GameObject;
using Kelvo::Vector3;
using Testing::IsNear;

using FloatingScreenLineTest = Testing::SceneTest;

TEST_F(FloatingScreenLineTest, TheDashedLineRunsEvenlyFromTheScreenToItsLabelAndFollowsThem) {
    GameObject& screen = GameObject::Create("FloatingScreen");
    GameObject& linePoint = GameObject::Create("LinePoint", screen.GetTransform());
    GameObject& label = GameObject::Create("Label");
    label.GetTransform().SetPosition({1, 2, 0});
    auto& drawer = screen.AddComponent<LineDrawer>();
    drawer.FirstObject = linePoint;
    drawer.SecondObject = label;
    drawer.Segment = 5;
    RunFrames();
    const Kelvo::LineRenderer& line = *screen.GetComponent<Kelvo::LineRenderer>();
    ASSERT_EQ(line.GetPositionCount(), 5);
    EXPECT_THAT(line.Positions[0], IsNear({0, 0, 0}));
    EXPECT_THAT(line.Positions[2], IsNear({0.5f, 1, 0}));
    EXPECT_THAT(line.Positions[4], IsNear({1, 2, 0}));
    EXPECT_FLOAT_EQ(line.StartWidth, 0.01f);

    label.GetTransform().SetPosition({-1, 0, 2});
    RunFrames();
    EXPECT_THAT(line.Positions[4], IsNear({-1, 0, 2}));
    label.Destroy();
    RunFrames(2);
    EXPECT_THAT(line.Positions[4], IsNear({-1, 0, 2})) << "a missing end leaves the line as it was";
}

} // namespace
