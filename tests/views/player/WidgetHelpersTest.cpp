/*
 * Drives four widget helpers through frames, simulated pointer input and generated geometry, then
 * reads positions, colliders and vertices back. Each test builds its own widgets under the
 * fixture's Root, so none depends on what another left behind. Where a helper reacts over time,
 * the test lets seconds pass between the change and its check. Points in widget units go through
 * OnScreen before they serve as pointer positions.
 */
#include "views/gui/helpers/UIViewportDragDrop.h"

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/widgets/controls/Sliders.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/graphics/UITexture.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "support/WidgetTest.h"
#include "views/gui/helpers/UIScrollWheelView.h"
#include "views/gui/helpers/UISkewedSprite.h"
#include "views/gui/helpers/WexaAutoResizeCollider.h"

namespace {

using namespace Zemra::Zarar::Components;
using Kelvo::Vector2;
using Kelvo::Vector3;
using Testing::IsNear;
using Testing::Pointer::Drag;

using WidgetHelpersTest = Testing::WidgetTest;

TEST_F(WidgetHelpersTest, AViewportImageMovesOnlyStrictlyInsideItsParent) {
    auto& parent = Add<Kelvo::UITexture>(*Root, {0, 0}, 400, 300);
    // With its pivot at the top left and its position at the origin, the parent spans x from 0 to
    // 400 and y from 0 down to -300. The limits checked after the drags are these edges.
    parent.SetPivot(Kelvo::Pivot::TopLeft);
    parent.GetTransform().SetLocalPosition({0, 0, 0});
    auto& image = Add<Kelvo::UITexture>(parent.GetGameObject(), {0, 0}, 100, 100);
    image.SetPivot(Kelvo::Pivot::TopLeft);
    image.GetTransform().SetLocalPosition({50, -50, 0});
    Kelvo::WidgetTools::AddWidgetCollider(image.GetGameObject());
    auto& item = image.GetGameObject().AddComponent<UIViewportDragDrop>();
    item.BackgroundWidget = &image;
    item.ParentWidget = &parent;
    std::vector<Vector3> moves;
    item.OnMoved += {Testing::Owner(), [&](Vector3 position) { moves.push_back(position); }};
    RunFrames(2);

    // The local position is the image's top left corner, so its centre lies 50 to the right and 50
    // down. It is read anew for each drag because the image moves: after the first drag the old
    // centre at x 100 lies outside an image that starts at 150.
    const auto middle = [&] {
        const Vector3 local = image.GetTransform().GetLocalPosition();
        return OnScreen({local.x + 50, local.y - 50});
    };
    Drag(middle(), middle() + Vector2{100, -50});
    // Stops the test when no move was reported, since back() on an empty vector is undefined.
    ASSERT_FALSE(moves.empty());
    EXPECT_THAT(image.GetTransform().GetLocalPosition(), IsNear({150, -100, 0}, 1));
    EXPECT_THAT(moves.back(), IsNear(image.GetTransform().GetLocalPosition()));
    // Its edges may not reach the parent's: a drag past one leaves the image short of it.
    Drag(middle(), middle() + Vector2{-400, 0});
    // Unrestrained, the drag would take x from 150 to about -250.
    EXPECT_GT(image.GetTransform().GetLocalPosition().x, 0);
    Drag(middle(), middle() + Vector2{0, -500});
    // The position is the top edge, so the bottom edge is 100 lower and must stay above the
    // parent's at -300.
    EXPECT_GT(image.GetTransform().GetLocalPosition().y - 100, -300);
}

TEST_F(WidgetHelpersTest, ASkewedSpriteIsOneUnitQuadWhateverItsSizePivotAndType) {
    // The same picture as a plain sprite, for the corners of the picture in the atlas.
    auto& plain = Add<Kelvo::UISprite>(*Root, {0, 0}, 10, 10);
    plain.SetBuiltInSprite(Kelvo::BuiltInSprites::Rounded);
    plain.SetSpriteType(Kelvo::SpriteType::Simple);
    const Kelvo::WidgetGeometry reference = plain.GetGeometry();
    ASSERT_EQ(reference.Vertices.size(), 4U);
    // Finds the atlas coordinate of the plain sprite's corner that matches a corner of the unit
    // quad, where x is 0 or 1 and y is -1 or 0. For example, (1, 0) asks for the top right.
    // Matching by side keeps the check independent of the order in which either sprite lists its
    // vertices.
    const auto uvAt = [&](float right, float top) {
        Vector2 uv = reference.Uvs[0];
        for (size_t i = 0; i < 4; ++i) {
            // Two steps on in a four-vertex outline is the diagonally opposite corner, so one
            // comparison per axis tells the side whatever the size and pivot.
            const bool isRight = reference.Vertices[i].x > reference.Vertices[(i + 2) % 4].x;
            const bool isTop = reference.Vertices[i].y > reference.Vertices[(i + 2) % 4].y;
            if (isRight == (right > 0) && isTop == (top > -1)) {
                uv = reference.Uvs[i];
            }
        }
        return uv;
    };

    auto& skewed = Add<UISkewedSprite>(*Root, {30, 20}, 200, 80);
    skewed.SetBuiltInSprite(Kelvo::BuiltInSprites::Rounded);
    // A sliced sprite is normally cut into several patches, so the four vertices expected below
    // show that the type has no effect on this geometry.
    skewed.SetSpriteType(Kelvo::SpriteType::Sliced);
    skewed.SetPivot(Kelvo::Pivot::Center);
    skewed.SetColor({1, 0.5f, 0, 1});
    const Kelvo::WidgetGeometry& geometry = skewed.GetGeometry();
    ASSERT_EQ(geometry.Vertices.size(), 4U);
    // Sorts a copy: the geometry's own vertices must keep their order, because the loop below
    // pairs them by index with Uvs and Colors.
    std::vector<Vector3> corners = geometry.Vertices;
    std::ranges::sort(corners, [](Vector3 a, Vector3 b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); });
    EXPECT_EQ(corners, (std::vector<Vector3>{{0, -1, 0}, {0, 0, 0}, {1, -1, 0}, {1, 0, 0}}));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(geometry.Uvs[i], uvAt(geometry.Vertices[i].x, geometry.Vertices[i].y)) << i;
        EXPECT_EQ(geometry.Colors[i], Kelvo::Color32::From({1, 0.5f, 0, 1})) << i;
    }
}

TEST_F(WidgetHelpersTest, AutoResizedColliderGrowsToANewChildAtTheNextInterval) {
    Kelvo::GameObject& group = Kelvo::GameObject::Create("Group", Root->GetTransform());
    auto& box = group.AddComponent<Kelvo::BoxCollider>();
    Add(group, {0, 0}, 100, 50);
    auto& resize = group.AddComponent<WexaAutoResizeCollider>();
    RunSeconds(0.6);
    RunSeconds(0.6);
    EXPECT_THAT(box.GetSize(), IsNear({100, 50, 0}, 0.5f));

    // The check that sees the new child measures again at once.
    Add(group, {200, 0}, 100, 50);
    RunSeconds(0.6);
    // The first child covers x from -50 to 50 and the second from 150 to 250, so the box around
    // both is 300 wide with its centre at 100.
    EXPECT_THAT(box.GetSize(), IsNear({300, 50, 0}, 0.5f));
    EXPECT_THAT(box.GetCenter(), IsNear({100, 0, 0}, 0.5f));
    // A direct call succeeds too, although no child was added since the last measurement.
    EXPECT_TRUE(resize.ResizeCollider());
}

TEST_F(WidgetHelpersTest, TheWheelScrollsAndTheCollidersListenOnlyWhileABarShows) {
    auto& view = Kelvo::WidgetTools::AddChild<Kelvo::UIScrollView>(*Root, "List");
    view.GetPanel().Clipping = Kelvo::PanelClipping::SoftClip;
    view.GetPanel().BaseClipRegion = {0, 0, 200, 200};
    const auto addRow = [&](int row) -> UIScrollWheelView& {
        // Positions step down by the row height, 75, 25, -25 and so on, so rows touch without
        // gaps. Ten rows take 500 units against a clip region 200 high.
        Kelvo::GameObject& object = AddHitArea(view.GetGameObject(), {0, 75 - 50 * static_cast<float>(row)}, 200, 50);
        auto& wheel = object.AddComponent<UIScrollWheelView>();
        wheel.IsChangingColliderAllowed = true;
        return wheel;
    };
    UIScrollWheelView& first = addRow(0);
    auto& bar = AddHitArea(*Root, {120, 0}, 20, 200).AddComponent<Kelvo::UIScrollBar>();
    bar.Foreground = Add(bar.GetGameObject(), {}, 20, 200);
    bar.FillDirection = Kelvo::BarDirection::TopToBottom;
    view.SetVerticalScrollBar(bar);
    // The alpha is compared with exactly 0, so the run must outlast the whole fade.
    RunSeconds(1);
    // One row fits: the bar fades, and with it the rows' colliders and their wheel.
    ASSERT_EQ(bar.GetAlpha(), 0);
    EXPECT_FALSE(first.GetGameObject().GetComponent<Kelvo::Collider>()->IsEnabled());

    for (int row = 1; row < 10; ++row) {
        addRow(row);
    }
    RunSeconds(1);
    ASSERT_GT(bar.GetAlpha(), 0);
    EXPECT_TRUE(first.GetGameObject().GetComponent<Kelvo::Collider>()->IsEnabled());
    // The pointer has to rest over the rows before the wheel turns, since the rows listen through
    // their colliders.
    Testing::Pointer::MoveTo(OnScreen({}));
    Kelvo::InputFeed::Scroll({0, -1});
    RunSeconds(1);
    // A negative scroll brings up the lower rows, which means the view itself moves upwards and
    // its y grows.
    EXPECT_GT(view.GetTransform().GetLocalPosition().y, 10);
}

} // namespace
