#include "platform/assets/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/DrawingTest.h"

namespace {

using namespace Kelvo;

class EmptySlotMarkerTest : public Testing::DrawingTest {
protected:
    EmptySlotMarkerTest() { RegisterRenderTypes(); }
};

// The marker that builder mode puts on an empty slot: a pale disc with a bright rim, lying flat on a bench.
TEST_F(EmptySlotMarkerTest, TheMarkerOfAnEmptySlotShowsOnItsBench) {
    const Ptr<GameObject> marker = Resources::Load<GameObject>("EmptyPlaceholder/EmptyPlaceholder");
    ASSERT_TRUE(marker);
    GameObject& placed = marker->Instantiate();
    const Ptr<BoxCollider> collider = placed.GetComponent<BoxCollider>();
    ASSERT_TRUE(collider);
    EXPECT_NEAR(collider->GetSize().x, 0.16f, 1e-4);
    AddShape(PrimitiveType::Cube, {0, -0.01f, 0}, {0.6f, 0.02f, 0.6f}, Color(0.55f, 0.5f, 0.45f));
    AddSun({0.3f, -1, 0.4f});
    AddCamera({0, 0.3f, -0.25f}, {0, 0, 0});
    Draw();
    // The rim is the lab's teal; the bench around it stays brown.
    EXPECT_THAT(ColorAt(Vector3{0.075f, 0.002f, 0}), Testing::Looks(Color(0.1f, 0.76f, 0.84f), 0.2f));
    EXPECT_THAT(ColorAt(Vector3{0.2f, 0, 0}), testing::Not(Testing::Looks(Color(0.1f, 0.76f, 0.84f), 0.2f)));
}

} // namespace
