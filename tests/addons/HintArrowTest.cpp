#include "addons/hints/HintArrow.h"

#include "audio/AudioTypes.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/Transform.h"
#include "support/SceneTest.h"

#include <gmock/gmock.h>

namespace {

using Kelvo::GameObject;
using Zemra::Zarar::Components::HintArrow;

/// A camera at the origin that looks along z, with a box to find.
class HintArrowTest : public Testing::SceneTest {
protected:
    HintArrowTest() {
        Zemra::Zarar::HAL::RegisterAudioTypes();
        // The arrow copies its pointer from the resources, renderers and all.
        Kelvo::RegisterRenderTypes();
        Camera.GetGameObject().SetTag("MainCamera");
        Camera.FieldOfView = 50;
        auto& box = Target.AddComponent<Kelvo::BoxCollider>();
        box.SetCenter({0, 1, 0});
        Target.GetTransform().SetPosition({0, 0, 10});
    }

    float Yaw() const {
        const float yaw = Arrow.GetTransform().GetLocalEulerAngles().y;
        return yaw > 180 ? yaw - 360 : yaw;
    }

    Kelvo::Camera& Camera = GameObject::Create("MainCamera").AddComponent<Kelvo::Camera>();
    GameObject& Target = GameObject::Create("Flask");
    HintArrow& Arrow = HintArrow::Create(Camera.GetGameObject(), Target);
};

TEST_F(HintArrowTest, ShowsThePointerInsideTheWindowAndTheArrowOutsideIt) {
    RunFrames(2);
    EXPECT_EQ(Arrow.GetGameObject().GetName(), "HintArrow");
    EXPECT_EQ(Arrow.GetGameObject().GetLayer(), Kelvo::Layers::NameToLayer("Crosshair"));
    EXPECT_TRUE(Arrow.IsSnapped());
    ASSERT_TRUE(Arrow.GetArrow());
    EXPECT_FALSE(Arrow.GetArrow()->GetComponent<Kelvo::Renderer>()->IsEnabled());
    // It aims at the middle of the box, measured once, and follows the target.
    EXPECT_THAT(Arrow.GetAimPoint(), Testing::IsNear({0, 1, 10}));
    Target.GetTransform().SetPosition({100, 0, 0});
    EXPECT_THAT(Arrow.GetAimPoint(), Testing::IsNear({100, 1, 0}));

    RunFrames();
    EXPECT_FALSE(Arrow.IsSnapped());
    EXPECT_TRUE(Arrow.GetArrow()->GetComponent<Kelvo::Renderer>()->IsEnabled());
    RunSeconds(0.6);
    EXPECT_NEAR(Yaw(), 10, 0.01f);

    Target.GetTransform().SetPosition({-1, 0, -10});
    RunSeconds(0.6);
    EXPECT_NEAR(Yaw(), -10, 0.01f);
}

TEST_F(HintArrowTest, AnArrowThatStartsOutsideTheWindowFacesItsClampAtOnce) {
    // Unsnapped is the state the arrow starts in, so its first frame starts no turn.
    Target.GetTransform().SetPosition({100, 0, 0});
    RunFrames();
    EXPECT_FALSE(Arrow.IsSnapped());
    EXPECT_NEAR(Yaw(), 10, 0.01f);
    EXPECT_TRUE(Arrow.GetArrow()->GetComponent<Kelvo::Renderer>()->IsEnabled());
}

TEST_F(HintArrowTest, TheWindowGrowsWithTheFieldOfView) {
    EXPECT_FLOAT_EQ(HintArrow::GetSnapWindow(1, 50).x, 21);
    EXPECT_FLOAT_EQ(HintArrow::GetSnapWindow(1, 50).y, 22);
    EXPECT_FLOAT_EQ(HintArrow::GetSnapWindow(2, 100).x, 84);
    EXPECT_FLOAT_EQ(HintArrow::GetSnapWindow(2, 100).y, 44);
    // A target 25 degrees to the side is outside at 50 degrees and inside at 100.
    Target.GetTransform().SetPosition({std::tan(25 * Kelvo::Mathf::Deg2Rad) * 10, -1, 10});
    Camera.FieldOfView = 50;
    RunFrames(2);
    EXPECT_EQ(Arrow.IsSnapped(), 25 < HintArrow::GetSnapWindow(Camera.GetAspect(), 50).x);
    Camera.FieldOfView = 100;
    RunFrames(2);
    EXPECT_TRUE(Arrow.IsSnapped());
    EXPECT_FLOAT_EQ(HintArrow::EaseInOutQuad(0, 1, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(HintArrow::EaseInOutQuad(0, 1, 0.25f), 0.125f);
}

} // namespace
