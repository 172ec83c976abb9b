#include "launcher/menu/DisplayCommitHash.h"

#include "support/DrawingTest.h"

using Zemra::Zarar::Components::DisplayCommitHash;

namespace {

using DisplayCommitHashTest = Testing::DrawingTest;

/// Bright pixels of a row band of the picture, whose rows count from the bottom.
int BrightPixels(const Kelvo::Image& picture, int fromRow, int toRow) {
    int count = 0;
    for (int y = fromRow; y < toRow; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            const Kelvo::Color32 pixel = picture.At(x, y);
            count += pixel.r > 200 && pixel.g > 200 && pixel.b > 200 ? 1 : 0;
        }
    }
    return count;
}

TEST_F(DisplayCommitHashTest, TheBuildShowsInABoxInTheBottomLeftCorner) {
    AddCamera({0, 0, -5}, {0, 0, 0}).BackgroundColor = {0.5f, 0.5f, 0.5f, 1};
    Kelvo::GameObject& holder = Kelvo::GameObject::Create("Build");
    auto& display = holder.AddComponent<DisplayCommitHash>();
    const int empty = BrightPixels(Draw(), 0, 30);

    display.CommitHash = "3f9c2e1";
    const Kelvo::Image& picture = Draw();
    // The box spans the lowest 30 rows from the left edge; the text is drawn inside it, and nothing above it.
    EXPECT_GT(BrightPixels(picture, 0, 30), empty + 20);
    EXPECT_EQ(BrightPixels(picture, 40, picture.Height), 0);
    // The box darkens what lies under it, from 7 pixels off the left edge.
    const Kelvo::Color grey{0.5f, 0.5f, 0.5f, 1};
    EXPECT_THAT(ColorAt(3, 15), Testing::Looks(grey));
    EXPECT_LT(ColorAt(200, 15).r, 0.35f);
    EXPECT_THAT(ColorAt(200, 40), Testing::Looks(grey));
}

} // namespace
