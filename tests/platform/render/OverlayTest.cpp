/*
 * Draws a bar and a letter from a component's overlay hook, with no camera added, and checks the
 * resulting pixels.
 */
#include "platform/render/pipeline/Overlay.h"

#include "support/DrawingTest.h"

using namespace Kelvo;

namespace {

using OverlayTest = Testing::DrawingTest;

class Banner : public Component {
    PLAIN_OBJECT(Banner, Component)

    void OnOverlay() override {
        Overlay::Fill({0, 0, 100, 40}, Color::Green);
        Overlay::Label({120, 0, 100, 60}, "I", Color::Red, 60);
    }
};

TEST_F(OverlayTest, ItDrawsFromTheTopLeftEvenWithoutACamera) {
    GameObject::Create().AddComponent<Banner>();
    EXPECT_THAT(Draw().Pixels, testing::Contains(Color32{255, 0, 0, 255}));
    // ColorAt counts y up from the bottom, the overlay down from the top, so 236 meets the
    // 40-pixel bar.
    EXPECT_THAT(ColorAt(50, 236), Testing::Looks(Color::Green));
    EXPECT_THAT(ColorAt(50, 20), Testing::Looks(Color::Black));
}

} // namespace
