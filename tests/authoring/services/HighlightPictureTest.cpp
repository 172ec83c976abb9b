/*
 * Draws the "Highlight" prefab around a blue cube and counts pixels by colour, so one picture
 * shows that the frame is visible and that the cube can still be seen through it.
 */
#include "platform/assets/Resources.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/WidgetTypes.h"
#include "platform/widgets/core/WidgetTools.h"
#include "support/DrawingTest.h"

namespace {

using Kelvo::GameObject;

class HighlightPictureTest : public Testing::DrawingTest {
protected:
    HighlightPictureTest() {
        Kelvo::RegisterRenderTypes();
        Kelvo::RegisterWidgetTypes();
    }
};

/// The frame that the builder scales to a selected element: orange brackets on the floor and a faint box over it.
TEST_F(HighlightPictureTest, TheSelectionFrameOutlinesTheElementWithoutHidingIt) {
    AddSun({0.3f, -1, 0.4f});
    AddCamera({1.2f, 1.0f, -1.6f}, {0, 0.25f, 0});
    GameObject& cup = AddShape(Kelvo::PrimitiveType::Cube, {0, 0.25f, 0}, {0.4f, 0.5f, 0.4f}, {0.2f, 0.5f, 0.9f});
    const Ptr<GameObject> prefab = Kelvo::Resources::Load<GameObject>("Highlight");
    ASSERT_TRUE(prefab);
    GameObject& anchor = GameObject::Create("Anchor");
    GameObject& frame = Kelvo::WidgetTools::AddChild(anchor, *prefab);
    // Switched off so that this child adds no pixels to the counts.
    frame.GetTransform().Find("GUI")->GetGameObject().SetActive(false);
    // The same size as the cube, so the frame fits it exactly.
    frame.GetTransform().SetLocalScale({0.4f, 0.5f, 0.4f});

    const Kelvo::Image& picture = Draw();
    // The colours are matched by ranges because light and the faint box shift the shades. No pixel
    // counts twice: orange needs red above 200, blue needs it below 110.
    const int orange = Testing::CountPixels(
        picture, [](Kelvo::Color32 pixel) { return pixel.r > 200 && pixel.g > 120 && pixel.g < 200 && pixel.b < 80; });
    const int blue = Testing::CountPixels(picture, [](Kelvo::Color32 pixel) { return pixel.b > 120 && pixel.r < 110; });
    EXPECT_GT(orange, 100) << "the frame's edges show";
    EXPECT_GT(blue, 2000) << "the element shows through its frame";
    (void)cup;
}

} // namespace
