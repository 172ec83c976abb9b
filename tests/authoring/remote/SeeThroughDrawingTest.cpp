/*
 * Renders a small lit scene and samples pixel colours to check how a hidden element looks while a
 * global switch asks for hidden elements to be seen. The flask gets its visibility binding and a
 * few frames first, then is hidden, then the switch goes on and the picture is taken.
 */
#include "authoring/remote/BuilderElementVisibilityBinding.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/DrawingTest.h"

namespace {

using namespace Kelvo;
using Zemra::Zarar::Builder::Components::BuilderElementVisibilityBinding;

class SeeThroughDrawingTest : public Testing::DrawingTest {
protected:
    SeeThroughDrawingTest() { RegisterRenderTypes(); }
    // The switch is static and outlives the test's objects, so it is put back here for the tests
    // that follow.
    ~SeeThroughDrawingTest() override { BuilderElementVisibilityBinding::SetIsHiddenVisibilityEnabledGlobal(false); }
};

// A hidden flask that the author asks to see is drawn pale in its place: what stands before it still covers it.
TEST_F(SeeThroughDrawingTest, AHiddenElementShowsPaleInItsPlaceAndStaysBehindWhatCoversIt) {
    GameObject& flask = AddShape(PrimitiveType::Cube, {0, 0, 0}, {0.4f, 0.4f, 0.4f}, Color(0.8f, 0.1f, 0.1f));
    flask.AddComponent<BoxCollider>();
    AddShape(PrimitiveType::Cube, {0.25f, 0, -0.4f}, {0.3f, 0.6f, 0.05f}, Color(0.2f, 0.6f, 0.2f));
    AddSun({0.3f, -1, 0.4f});
    AddCamera({0, 0.3f, -1.2f}, {0, 0, 0});
    auto& binding = flask.AddComponent<BuilderElementVisibilityBinding>();
    RunFrames();
    binding.ApplyNewValue(false);
    BuilderElementVisibilityBinding::SetIsHiddenVisibilityEnabledGlobal(true);
    Draw();
    // This point lies on the flask's front face at z = -0.2, left of the wall, which spans x from
    // 0.1 to 0.4.
    const Color pale = ColorAt(Vector3{-0.15f, 0, -0.2f});
    EXPECT_GT(pale.r, 0.3f);
    // The flask's own green is 0.1, so a value above 0.3 must come from blending.
    EXPECT_GT(pale.g, 0.3f) << "blended with the white of the see-through copy";
    // Both points lie on the wall. The flask stands behind the first one, while the second at x =
    // 0.35 is clear of it, so equal colours mean that the pale copy did not draw over the wall.
    EXPECT_THAT(ColorAt(Vector3{0.15f, 0, -0.43f}), Testing::Looks(ColorAt(Vector3{0.35f, -0.2f, -0.43f}), 0.08f))
        << "the wall in front is not overdrawn";
}

} // namespace
