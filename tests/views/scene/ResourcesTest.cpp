/*
 * Loads the marker prefabs, a texture and a material by name, places the prefabs in a lit scene
 * and checks a drawn colour, the movement of the arrow and the absence of warnings.
 */
#include "platform/animation/Animation.h"
#include "platform/assets/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/GameObject.h"
#include "support/DrawingTest.h"

namespace {

using namespace Kelvo;
using Testing::Looks;

class ViewResourcesTest : public Testing::DrawingTest {
protected:
    // A new fixture is built for each test, so the types are registered before its first Load.
    ViewResourcesTest() { RegisterRenderTypes(); }
};

TEST_F(ViewResourcesTest, TheMarkersAreThereAndShow) {
    const Ptr<GameObject> marker = Resources::Load<GameObject>("PositionMarker");
    const Ptr<GameObject> pointer = Resources::Load<GameObject>("PointerUI");
    ASSERT_TRUE(marker && pointer);
    ASSERT_TRUE(Resources::Load<Texture>("HoloRef"));
    const Ptr<Material> dashes = Resources::Load<Material>("dash_line");
    ASSERT_TRUE(dashes);
    EXPECT_TRUE(dashes->GetMainTexture());

    GameObject& placed = marker->Instantiate();
    EXPECT_TRUE(placed.GetComponent<BoxCollider>());
    GameObject& hint = pointer->Instantiate();
    hint.GetTransform().SetPosition({0, 0.05f, 0});
    const Ptr<Animation> bob = hint.GetComponent<Animation>();
    ASSERT_TRUE(bob && bob->GetClipCount() == 1);
    AddSun({0.3f, -1, 0.4f});
    AddCamera({0, 0.45f, -0.45f}, {0, 0.05f, 0});
    Draw();
    EXPECT_THAT(ColorAt(Vector3{0.125f, 0, 0}), Looks(Color(0.1f, 0.76f, 0.84f), 0.2f));

    // Read before the clip plays, so the check compares the arrow with its own resting height:
    // after 0.4 seconds it must be over 0.02 higher.
    const float before = hint.GetTransform().Find("Arrow")->GetLocalPosition().y;
    bob->PlayDefault();
    RunSeconds(0.4);
    EXPECT_GT(hint.GetTransform().Find("Arrow")->GetLocalPosition().y, before + 0.02f);
    Draw();
    // Taken last, so that the second draw, with the arrow raised, is covered too.
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());
}

} // namespace
