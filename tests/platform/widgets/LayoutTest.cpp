/*
 * Drives widgets through changes of size, parent, screen and content, and compares what they then
 * measure, draw and report with worked numbers or with a second object built afresh. Except for
 * the sprite shape check, which fills a geometry directly, the tests hang their objects under the
 * fixture's Root. Some results, such as a widget's panel after a new parent, are read at once;
 * others, such as table places and batches, are read after RunFrames, so the order of change,
 * frame and check matters. The screen size and the drawn state are set through static calls and
 * hold for what follows in the test. Two of the scrolling tests share one root setup.
 */
#include "platform/physics/Collider.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/system/Application.h"
#include "platform/system/Screen.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/core/WidgetDrawing.h"
#include "platform/widgets/graph/UIAxisGraph.h"
#include "platform/widgets/graph/UIPieGraph.h"
#include "platform/widgets/layout/ChildLayouts.h"
#include "platform/widgets/layout/UIAnchor.h"
#include "support/WidgetTest.h"

namespace Kelvo {
namespace {

using Layout = Testing::WidgetTest;
using Testing::IsNear;

/// A root drawn at 960x720 units on screens that hold them, never at less than 0.75 of a pixel for a unit, and laid out
/// on at least 800x600 units, of which a smaller screen shows a part.
UIRoot& Constrain(UIRoot& root) {
    root.Scaling = RootScaling::Constrained;
    root.ManualHeight = 720;
    root.ManualWidth = 960;
    // With this floor the manual 960x720 units need 720x540 pixels. A screen smaller than that
    // either way shows fewer units instead of smaller ones.
    root.SmallestUnit = 0.75f;
    root.FewestUnits = {800, 600};
    // The same root comes back, so a test can set it up and bind it in one statement.
    return root;
}

// The 50x20 rect has an area of 1000, and the quad counts follow from the 10x10 middle with 5 on
// each side. Tiled lays 50/10 by 20/10 tiles. Advanced keeps the edges and tiles the 40x10 between
// them, which makes 4 + 2 columns by 1 + 2 rows. The filled types cover a quarter, 250.
TEST(SpriteShape, EachTypeCoversWhatItShould) {
    const struct {
        SpriteType Type;
        SpriteFillDirection Direction;
        std::size_t Quads;
        float Area;
    } cases[] = {
        {SpriteType::Simple, {}, 1, 1000},
        {SpriteType::Sliced, {}, 9, 1000},
        {SpriteType::Tiled, {}, 5 * 2, 1000},
        {SpriteType::Advanced, {}, 6 * 3, 1000},
        {SpriteType::Filled, SpriteFillDirection::Vertical, 1, 250},
        {SpriteType::Filled, SpriteFillDirection::Radial360, 2, 250},
    };
    for (const auto& each : cases) {
        WidgetGeometry geometry;
        SpriteShape{{0, 0, 50, 20}, {0, 0, 20, 20}, {5, 5, 10, 10}, {20, 20}, {}, each.Type, each.Direction, 0.25f}
            .Fill(geometry);
        float area = 0;
        // Vertices come in runs of four, one run a quad, with the corners in order around it, so 0
        // and 2 are opposite, as are 1 and 3.
        for (std::size_t quad = 0; quad < geometry.Vertices.size(); quad += 4) {
            const auto corner = std::span(geometry.Vertices).subspan(quad);
            // Half the cross product of the diagonals is the area of a flat convex quad, even one
            // that is no rectangle, as a radial fill may make. The magnitude drops the sign, so
            // the winding does not matter, but overlapping quads would count twice and raise the
            // sum.
            area += Vector3::Cross(corner[2] - corner[0], corner[3] - corner[1]).Magnitude() / 2;
        }
        EXPECT_EQ(geometry.Vertices.size(), each.Quads * 4) << ToText(each.Type);
        EXPECT_NEAR(area, each.Area, 0.1f) << ToText(each.Type);
    }
}

// The order of the calls sets the expected numbers: the aspect comes from the 40x20 in force when
// the rule is set, so the later width of 100 brings a height of 50. The collider has to follow
// both the size and the pivot.
TEST_F(Layout, AWidgetKeepsItsMinimumSizeItsAspectAndItsCollider) {
    GameObject& object = AddHitArea(*Root, {}, 1, -5);
    UIWidget& widget = *object.GetComponent<UIWidget>();
    // Asked for 1x-5, the widget takes 2x2: each side is held to a least size of 2, negative input
    // included.
    EXPECT_EQ(widget.GetLocalSize(), (Vector2{2, 2}));

    widget.SetDimensions(40, 20);
    widget.SetAspectRule(AspectRule::BasedOnWidth);
    widget.SetWidth(100);
    widget.SetPivot(Pivot::TopRight);
    EXPECT_EQ(object.GetComponent<BoxCollider>()->GetSize(), (Vector3{100, 50, 0}));
    // With the pivot at the top right corner, the middle of a 100x50 widget lies half its width to
    // the left and half its height below.
    EXPECT_EQ(object.GetComponent<BoxCollider>()->GetCenter(), (Vector3{-50, -25, 0}));
}

TEST_F(Layout, AnAnchoredWidgetSpansTheScreenWithinTheRootsLimits) {
    UIWidget& anchor = Add(*Root, {}, 2, 2);
    anchor.SetPivot(Pivot::TopLeft);
    anchor.SetAnchors(Root->GetTransform());
    EXPECT_EQ(anchor.GetLocalSize(), (Vector2{1280, 720}));

    Screen::SetSize(2400, 1600);
    RunFrames();
    // The 1600 pixels of height are held to 800 units, two pixels a unit, and the width follows at
    // the same scale: 2400 / 2 = 1200.
    EXPECT_EQ(anchor.GetLocalSize(), (Vector2{1200, 800}));
    // The top left pivot stands at the screen's corner. In world units the screen reaches from -1
    // to 1 in height, and 2400 / 1600 = 1.5 times as far to each side.
    EXPECT_THAT(anchor.GetTransform().GetPosition(), IsNear({-1.5f, 1, 0}));
}

/// An anchor measures what its target has at each frame, however its widgets and panels come, go or change between
/// frames, the target with them: after every change the anchored object stands, and its widget spans, where those of
/// an anchor made afresh beside it do.
TEST_F(Layout, AnAnchorMeasuresWhatItsTargetHasAtEachFrameAsAFreshAnchorDoes) {
    GameObject& first = Add(*Root, {-200, 100}, 300, 200).GetGameObject();
    GameObject& second = Add(*Root, {250, -50}, 120, 80).GetGameObject();
    GameObject& bare = GameObject::Create("Bare", Root->GetTransform());
    bare.GetTransform().SetLocalPosition({40, 30, 0});
    // The anchored widget starts as a child of the first object, which is what its anchor measures
    // for as long as no target is set.
    UIWidget& anchoredWidget = Add(first, {}, 10, 10);
    anchoredWidget.SetPivot(Pivot::BottomLeft);
    GameObject& anchored = anchoredWidget.GetGameObject();
    UIAnchor& anchor = anchored.AddComponent<UIAnchor>();
    anchor.AnchorMin = {0.1f, 0.2f};
    anchor.AnchorMax = {0.7f, 0.9f};
    anchor.OffsetMin = {3, 4};
    anchor.OffsetMax = {-5, 6};

    // What an anchor decides, in a form that compares whole. The size is empty for an object
    // without a widget, so two such objects compare equal by position alone.
    struct Stand {
        Vector3 Position;
        std::optional<Vector2> Size;
        bool operator==(const Stand&) const = default;
    };
    const auto standOf = [](const GameObject& object) {
        const Ptr<UIWidget> widget = object.GetComponent<UIWidget>();
        return Stand{object.GetTransform().GetLocalPosition(),
                     widget ? std::optional(widget->GetLocalSize()) : std::nullopt};
    };
    // Builds a second anchor with the same settings and returns where it puts its object. The twin
    // shares the parent, since the positions compared are local, and has a widget only if the
    // anchored object has one now, with the same pivot, since the pivot decides which point of the
    // rect the position names.
    const auto freshStand = [&] {
        GameObject& twin = GameObject::Create("Twin", *anchored.GetTransform().GetParent());
        if (const Ptr<UIWidget> widget = anchored.GetComponent<UIWidget>()) {
            twin.AddComponent<UIWidget>().SetPivot(widget->GetPivot());
        }
        UIAnchor& fresh = twin.AddComponent<UIAnchor>();
        fresh.Target = anchor.Target;
        fresh.AnchorMin = anchor.AnchorMin;
        fresh.AnchorMax = anchor.AnchorMax;
        fresh.OffsetMin = anchor.OffsetMin;
        fresh.OffsetMax = anchor.OffsetMax;
        // Applying by hand gives the result at once, with no frame in which the anchored object
        // could change again.
        fresh.Apply();
        const Stand stand = standOf(twin);
        // The twin goes before the next frame, so it is no part of the scene that the following
        // change works on. Its stand is a copy and outlives it.
        twin.DestroyImmediate();
        return stand;
    };
    // The changes build on each other and cannot be reordered freely. The clipping panel, for one,
    // comes to a target whose widget the step before destroyed, and the later steps that look up a
    // panel or a widget rely on an earlier one having added it.
    const struct {
        const char* Change;
        std::function<void()> Make;
    } changes[] = {
        {"the parent's widget", [] {}},
        {"a target with a widget", [&] { anchor.Target = second.GetTransform(); }},
        {"the target's widget resized", [&] { second.GetComponent<UIWidget>()->SetDimensions(150, 60); }},
        {"the target's widget destroyed", [&] { second.GetComponent<UIWidget>()->DestroyImmediate(); }},
        {"a clipping panel on the target",
         [&] {
             UIPanel& panel = second.AddComponent<UIPanel>();
             panel.Clipping = PanelClipping::SoftClip;
             panel.BaseClipRegion = {10, -20, 90, 70};
         }},
        {"the panel's clipping off", [&] { second.GetComponent<UIPanel>()->Clipping = PanelClipping::None; }},
        {"the panel's clipping on again",
         [&] { second.GetComponent<UIPanel>()->Clipping = PanelClipping::ConstrainButDontClip; }},
        {"a widget on the target again", [&] { second.AddComponent<UIWidget>().SetDimensions(44, 22); }},
        {"a bare target under the root", [&] { anchor.Target = bare.GetTransform(); }},
        {"the bare target moved out from under the root", [&] { bare.GetTransform().SetParent(nullptr); }},
        {"the bare target under the root again", [&] { bare.GetTransform().SetParent(Root->GetTransform()); }},
        {"no target: the parent", [&] { anchor.Target = nullptr; }},
        {"moved under another parent", [&] { anchored.GetTransform().SetParent(second.GetTransform()); }},
        {"its own widget destroyed", [&] { anchored.GetComponent<UIWidget>()->DestroyImmediate(); }},
        {"moved under the bare object", [&] { anchored.GetTransform().SetParent(bare.GetTransform()); }},
        {"a widget of its own again", [&] { anchored.AddComponent<UIWidget>().SetPivot(Pivot::Top); }},
        {"under the first again", [&] { anchored.GetTransform().SetParent(first.GetTransform()); }},
        {"the first's widget destroyed", [&] { first.GetComponent<UIWidget>()->DestroyImmediate(); }},
    };
    for (const auto& change : changes) {
        change.Make();
        // The frame lets the long-lived anchor notice the change by itself; nothing here tells it
        // to apply.
        RunFrames();
        const Stand stand = standOf(anchored);
        const Stand fresh = freshStand();
        EXPECT_EQ(stand.Position, fresh.Position) << change.Change;
        EXPECT_EQ(stand.Size, fresh.Size) << change.Change;
        // A further frame without a change must leave the stand alone, which catches an anchor
        // that settles late or drifts by applying its offsets again.
        RunFrames();
        EXPECT_EQ(standOf(anchored), stand) << change.Change << ", a frame later";
    }
}

/// A constrained root keeps its manual size on screens that hold it at its smallest unit; on smaller screens it shows
/// fewer units, never drawn smaller than that. Its widgets are laid out on at least its fewest units, of which a screen
/// that holds fewer shows a part: the view scrolls to every edge of that area and no further, and to a rect asked for.
TEST_F(Layout, AConstrainedRootNeverDrawsUnitsSmallerThanItsFloorAndScrollsOverWhatTheScreenDoesNotHold) {
    UIRoot& root = Constrain(*Root->GetComponent<UIRoot>());
    // The slack of 0.01 units on each side absorbs float error, so a view lying exactly on the
    // area's edge still counts as inside.
    const auto isWithin = [](const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f && inner.Max().x <= outer.Max().x + 0.01f &&
               inner.Max().y <= outer.Max().y + 0.01f;
    };
    // The sizes run from screens far below the floor's 720x540 pixels to ones far above it, and
    // pair narrow with tall and wide with low, so each side gets to be the limiting one.
    for (int width = 200; width <= 2600; width += 60) {
        for (int height = 150; height <= 2000; height += 55) {
            Screen::SetSize(width, height);
            const Rect area = root.GetScreenRect();
            const Rect view = root.GetViewRect();
            // The adjustment is in units per pixel, so its inverse is the scale that the floor of
            // 0.75 bounds.
            const float pixelsPerUnit = 1 / root.GetPixelSizeAdjustment();
            SCOPED_TRACE(Format("{0}x{1}: {2}x{3} units of {4}x{5}", width, height, view.width, view.height, area.width,
                                area.height));
            // Whole units of height: a pixel's rounding either way.
            const float rounding = 1.0f / static_cast<float>(height);
            // A height of 205 pixels would show 273.3 units at 0.75. Rounded to 274 that draws
            // 0.748 pixels a unit, just under the floor, which the allowance of 1/205 covers.
            EXPECT_GE(pixelsPerUnit, 0.75f - rounding);
            EXPECT_NEAR(view.width, static_cast<float>(width) / pixelsPerUnit, 0.01f);
            // True when the screen holds the whole manual size at the floor, from 720x540 pixels
            // up. Below that in either direction the scale stays at the floor and the units shown
            // shrink.
            if (width >= 960 * 0.75f && height >= 720 * 0.75f) {
                EXPECT_GE(view.width, 960 - 1.0f);
                EXPECT_GE(view.height, 720 - 1.0f);
                // The side that limits the screen shows the manual size, not more.
                EXPECT_TRUE(view.width <= 960 + 2 || view.height <= 720 + 1);
            } else {
                EXPECT_NEAR(pixelsPerUnit, 0.75f, 0.75f * rounding * 2);
            }
            // The area is never smaller than the view, so on a large screen it grows with it and
            // leaves nothing to scroll to.
            EXPECT_GE(area.width, std::max(800.0f, view.width) - 0.01f);
            EXPECT_GE(area.height, std::max(600.0f, view.height) - 0.01f);
            // One side short of the fewest units is enough to scroll. Half a unit of slack keeps a
            // view rounded to whole units from counting as short.
            EXPECT_EQ(root.IsScrolling(), view.width < 800 - 0.5f || view.height < 600 - 0.5f);
            // Far past each corner, the view stops at the area's, within the two pixels that a view moved by whole
            // pixels toward the middle may leave.
            const float twoPixels = 2 * root.GetPixelSizeAdjustment();
            // Each step of 5000 units starts from the corner reached before, so it also crosses
            // the whole area. A negative sign compares the left or lower edges, a positive one the
            // right or upper, as y grows upward.
            for (const Vector2 corner : {Vector2{-1, -1}, Vector2{1, 1}, Vector2{-1, 1}, Vector2{1, -1}}) {
                root.ScrollBy(corner * 5000);
                const Rect moved = root.GetViewRect();
                EXPECT_TRUE(isWithin(moved, area)) << moved.ToString();
                EXPECT_NEAR(corner.x < 0 ? moved.x : moved.Max().x, corner.x < 0 ? area.x : area.Max().x, twoPixels);
                EXPECT_NEAR(corner.y < 0 ? moved.y : moved.Max().y, corner.y < 0 ? area.y : area.Max().y, twoPixels);
            }
            // A rect that fits comes wholly into view; of a larger one, the top left corner.
            const Rect small = Rect::FromMinMax(area.Min() + Vector2{10, 10}, area.Min() + Vector2{110, 60});
            // The rect is 100x50 units, and the smallest screen, 200x150 pixels, still shows about
            // 267x200 at the floor, so it fits into every view tried here.
            root.ScrollIntoView(small);
            // The rect is drawn in by two pixels on each side, about 2.7 units at the floor,
            // because a view moved by whole pixels may cut off that much.
            EXPECT_TRUE(isWithin(
                Rect::FromMinMax(small.Min() + Vector2::One * twoPixels, small.Max() - Vector2::One * twoPixels),
                root.GetViewRect()));
            root.ScrollIntoView(area);
            EXPECT_NEAR(root.GetViewRect().x, area.x, twoPixels);
            // The top is the larger y, so the view's upper edge is compared, not its origin.
            EXPECT_NEAR(root.GetViewRect().Max().y, area.Max().y, twoPixels);
        }
    }
}

/// A band kept at the view's foot, as a bar pinned to the window's foot takes, lets the view scroll as far past the
/// area's foot. Taken away while the view stands in it, it leaves the view where it stands, so that nothing moves
/// under the pointer, and what is held of it goes only as the view is scrolled up out of it, never to come back.
TEST_F(Layout, ABandTakenAwayFromTheViewsFootLeavesTheViewWhereItStandsUntilItIsScrolledUp) {
    UIRoot& root = Constrain(*Root->GetComponent<UIRoot>());
    constexpr float Band = 80;
    // The screens differ in what they lack: the first two hold the whole area, the third is too
    // narrow, the fourth too small both ways and the last too low. The band has to work even where
    // there is otherwise nothing to scroll.
    for (const auto& [width, height] : {std::pair{1280, 720}, {800, 600}, {480, 800}, {320, 240}, {2560, 240}}) {
        Screen::SetSize(width, height);
        SCOPED_TRACE(Format("{0}x{1}", width, height));
        const float pixel = 2 * root.GetPixelSizeAdjustment();
        const Rect area = root.GetScreenRect();
        root.SetFootBand(Band);
        root.ScrollBy({0, -5000});
        const Rect atTheFoot = root.GetViewRect();
        // Down is toward smaller y, so the band of 80 lets the view's lower edge reach 80 below
        // the area's.
        EXPECT_NEAR(atTheFoot.y, area.y - Band, pixel);

        root.SetFootBand(0);
        EXPECT_NEAR(root.GetViewRect().y, atTheFoot.y, 0.01f) << "The view moved as the band went";
        // Even on a screen that holds the whole area the root still counts as scrolling, since the
        // view stands outside the area and has to be able to return.
        EXPECT_TRUE(root.IsScrolling());
        // Of the 80 units held, going up 40 gives up 40 for good: the scroll far down that follows
        // gets back only to this halfway point.
        root.ScrollBy({0, Band / 2});
        const float halfWay = root.GetViewRect().y;
        EXPECT_NEAR(halfWay, atTheFoot.y + Band / 2, pixel);
        root.ScrollBy({0, -5000});
        EXPECT_NEAR(root.GetViewRect().y, halfWay, pixel) << "What was scrolled out of came back";
        // Going all the way up gives up the rest, so the next scroll down ends at the area's own
        // foot.
        root.ScrollBy({0, 5000});
        root.ScrollBy({0, -5000});
        EXPECT_NEAR(root.GetViewRect().y, area.y, pixel) << "The view reaches past the area's foot with no band";
        EXPECT_NEAR(root.GetViewBelowTheArea(), 0, pixel);

        // A band that only shrinks keeps as much as the view stands in.
        root.SetFootBand(Band);
        root.ScrollBy({0, -5000});
        // The view stands 80 deep while the band drops to 20, so 80 stay held. Once scrolled up
        // and down again, it reaches only the 20 that the band still grants.
        root.SetFootBand(Band / 4);
        EXPECT_NEAR(root.GetViewRect().y, area.y - Band, pixel);
        root.ScrollBy({0, 5000});
        root.ScrollBy({0, -5000});
        EXPECT_NEAR(root.GetViewRect().y, area.y - Band / 4, pixel);
        // Dropping the band and scrolling up leaves nothing held, so the next screen size starts
        // without a remainder from this one.
        root.SetFootBand(0);
        root.ScrollBy({0, 5000});
    }
}

TEST_F(Layout, ATableSortsSkipsInactiveChildrenAndFitsCellsToTheirWidgets) {
    auto& table = WidgetTools::AddChild<UITable>(*Root, "Table");
    table.Columns = 2;
    table.Padding = {5, 1};
    table.Sorting = LayoutSorting::Alphabetic;
    // Cells are added out of order and away from their places, so the order seen later comes from
    // the names and the positions from the table alone.
    const auto addCell = [&](const char* name, int width, int height) -> Transform& {
        UIWidget& cell = Add(table.GetGameObject(), {77, 77}, width, height);
        cell.GetGameObject().SetName(name);
        return cell.GetTransform();
    };
    const Transform& third = addCell("3", 60, 10);
    // Were this inactive cell counted, it would sort first and its 500 units would stretch a
    // column and a row.
    addCell("0", 500, 500).GetGameObject().SetActive(false);
    const Transform& first = addCell("1", 20, 10);
    Transform& second = addCell("2", 20, 20);
    second.SetLocalScale({2, 2, 1});
    int reports = 0;
    table.Repositioned += {Testing::Owner(), [&] { ++reports; }};

    RunFrames(2);
    // Two frames bring one report: the table lays out once and does not repeat the work while
    // nothing asks for it.
    EXPECT_EQ(reports, 1);
    EXPECT_THAT(first.GetLocalPosition(), IsNear({15, -6, 0}));
    // The first column is as wide as cell 3, 60 plus 5 on each side, so the second starts at 70.
    // Cell 2 counts with its scale, as 40x40, and its centre lies at 70 + 5 + 20 = 95 and -(1 +
    // 20) = -21.
    EXPECT_THAT(second.GetLocalPosition(), IsNear({95, -21, 0}));
    // The first row is as high as the scaled cell 2, 40 + 2 = 42, so cell 3 lies at -(42 + 1 + 5)
    // = -48, and at 5 + 30 = 35 across.
    EXPECT_THAT(third.GetLocalPosition(), IsNear({35, -48, 0}));

    table.LayoutPivot = Pivot::BottomRight;
    table.RequestReposition();
    RunFrames();
    // The pivot moves the cells by the table's whole size: 70 + 50 = 120 across and 42 + 12 = 54
    // up.
    EXPECT_THAT(first.GetLocalPosition(), IsNear({15 - 120, -6 + 54, 0}));
}

TEST_F(Layout, OnlyWhatChangedIsBuiltAgain) {
    auto& panel = WidgetTools::AddChild<UIPanel>(*Root, "Panel");
    std::vector<Ptr<UILabel>> labels;
    for (int row = 0; row < 5; ++row) {
        Add<UISprite>(panel.GetGameObject(), {}, 50, 20).SetBuiltInSprite(BuiltInSprites::Rounded);
        labels.emplace_back(Add<UILabel>(panel.GetGameObject(), {}, 50, 20))->SetText("text");
    }
    RunFrames(2);
    // Sprites and labels alternate as they are added, yet they gather into one batch each. The
    // checks below index both batches, so the test stops here if the count differs.
    ASSERT_EQ(panel.GetBatcher().GetBatches().size(), 2u);
    const auto getVersions = [&] {
        const auto batches = panel.GetBatcher().GetBatches();
        return std::tuple(batches[0].Geometry->GetVersion(), labels[0]->GetGeometryVersion(),
                          batches[1].Geometry->GetVersion());
    };
    const auto [sprites, otherLabel, text] = getVersions();

    // Moving or fading the whole panel must not touch its geometry: all three versions stay the
    // same.
    panel.GetTransform().SetLocalPosition({13.7f, 5, 0});
    panel.SetAlpha(0.5f);
    RunFrames(2);
    EXPECT_EQ(getVersions(), std::tuple(sprites, otherLabel, text));

    labels[1]->SetText("new");
    RunFrames(2);
    // One new text raises the text batch by exactly one version. The sprite batch and the
    // untouched label keep theirs.
    EXPECT_EQ(getVersions(), std::tuple(sprites, otherLabel, text + 1));

    for (const float x : {200.0f, 300.0f}) {
        labels[1]->GetTransform().SetLocalPosition({x, 0, 0});
        RunFrames();
        // The other labels stay at 0, so the moved one alone sets the right edge of the bounds. A
        // batch not rebuilt after the second move would still end near 215.
        EXPECT_NEAR(panel.GetBatcher().GetBatches()[1].Geometry->GetBounds().Max().x, x + 15, 5);
    }
    labels[1]->GetGameObject().DestroyImmediate();
    labels[2]->SetEnabled(false);
    RunFrames();
    // One label is destroyed and one disabled, so three are left, each with the four letters of
    // "text" at four vertices a letter: 48.
    EXPECT_EQ(panel.GetBatcher().GetBatches()[1].Geometry->GetVertexCount(), 3 * 4 * 4);
}

// Where nothing draws the panels, the widgets build no geometry; what the lab sees of them stays as it is on a
// screen, frame by frame: when a label takes the size of its text, and when a panel's content is reported changed.
TEST_F(Layout, WhatTheLabSeesOfItsWidgetsIsTheSameWhetherOrNotAnythingDrawsThem) {
    // A record of one run, compared field by field. The content versions hold two entries a frame,
    // the outer panel's and then the inner one's, and the resizes are a running total after each
    // frame.
    struct Seen {
        std::vector<std::uint64_t> ContentVersions;
        std::vector<int> Resizes;
        std::vector<int> GeometryVersions;
        std::size_t Batches = 0;
        bool operator==(const Seen&) const = default;
    };
    // Plays the same script on newly made panels, drawn or not. The drawn state is set before the
    // widgets are made, so no frame of theirs runs in the other state.
    const auto play = [&](bool isDrawn) {
        Application::SetDrawn(isDrawn);
        auto& panel = WidgetTools::AddChild<UIPanel>(*Root, "Panel");
        auto& inner = WidgetTools::AddChild<UIPanel>(panel.GetGameObject(), "Inner");
        std::vector<Weak<UILabel>> labels;
        int resizes = 0;
        const auto addLabel = [&](GameObject& parent, TextOverflow overflow) {
            UILabel& label = Add<UILabel>(parent, {}, 60, 20);
            label.SetOverflow(overflow);
            label.SetText("A");
            // The handler is attached after the overflow and text are set, so it counts only the
            // size changes from here on.
            label.DimensionsChanged += {Testing::Owner(), [&] { ++resizes; }};
            labels.emplace_back(label);
        };
        addLabel(panel.GetGameObject(), TextOverflow::ResizeFreely);
        addLabel(panel.GetGameObject(), TextOverflow::ResizeHeight);
        addLabel(inner.GetGameObject(), TextOverflow::ResizeFreely);
        UISprite& sprite = Add<UISprite>(inner.GetGameObject(), {}, 20, 20);
        sprite.SetBuiltInSprite(BuiltInSprites::Rounded);

        // Each frame changes something, or nothing; the moves come more than once, since a widget's move is reported
        // only once its pose has been read since the one before.
        const std::function<void()> frames[] = {
            [] {},
            [&] { labels[0]->SetText("A longer text"); },
            [&] { sprite.GetTransform().SetLocalPosition({10, 0, 0}); },
            [] {},
            [&] { sprite.GetTransform().SetLocalPosition({20, 0, 0}); },
            [&] { labels[1]->SetText("Two words and more of them, which wrap into lines"); },
            [&] { labels[2]->SetEnabled(false); },
            [&] {
                labels[2]->SetEnabled(true);
                labels[2]->SetText("Back");
            },
            [&] { inner.GetTransform().SetLocalPosition({0, 30, 0}); },
            [&] { addLabel(inner.GetGameObject(), TextOverflow::ResizeFreely); },
            [&] { labels[0]->SetFontSize(30); },
            [&] { labels[1]->GetGameObject().DestroyImmediate(); },
            [&] { labels[0]->GetTransform().SetLocalPosition({0, -40, 0}); },
            [] {},
        };
        Seen seen;
        for (const auto& frame : frames) {
            frame();
            RunFrames();
            seen.ContentVersions.push_back(panel.GetContentVersion());
            seen.ContentVersions.push_back(inner.GetContentVersion());
            seen.Resizes.push_back(resizes);
        }
        for (const Weak<UILabel>& label : labels) {
            // The labels are held weakly because the script destroys one of them, which is
            // recorded as -1 in both runs.
            seen.GeometryVersions.push_back(label ? label->GetGeometryVersion() : -1);
        }
        seen.Batches = panel.GetBatcher().GetBatches().size() + inner.GetBatcher().GetBatches().size();
        // Taking the panels away and running a frame keeps this run's widgets out of the next one.
        panel.GetGameObject().DestroyImmediate();
        RunFrames();
        return seen;
    };
    const Seen drawn = play(true);
    const Seen undrawn = play(false);
    EXPECT_EQ(undrawn.ContentVersions, drawn.ContentVersions);
    EXPECT_EQ(undrawn.Resizes, drawn.Resizes);
    // Makes sure that the drawn run did resize labels, as two runs in which nothing happened would
    // also be equal.
    EXPECT_GT(drawn.Resizes.back(), 3);
    EXPECT_GT(drawn.Batches, 0u);
    EXPECT_EQ(undrawn.Batches, 0u);
    EXPECT_THAT(drawn.GeometryVersions, testing::Each(testing::AnyOf(testing::Gt(0), -1)));
    // Without drawing, a label that is still there stays at geometry version 0, though its resizes
    // matched the drawn run's.
    EXPECT_THAT(undrawn.GeometryVersions, testing::Each(testing::AnyOf(0, -1)));
}

TEST_F(Layout, WidgetsFollowThePanelsThatComeAndGoAboveThem) {
    GameObject& group = GameObject::Create("Group");
    UIWidget& widget = Add(group, {}, 10, 10);
    RunFrames();
    EXPECT_TRUE(widget.GetPanel()) << "a widget with no panel above it gets one";

    group.GetTransform().SetParent(Root->GetTransform(), false);
    // From here on no frame runs between a change and its check: the panel has to be right as soon
    // as the hierarchy changes. The nearest panel above wins, and when it goes the widget falls
    // back to the one above that.
    EXPECT_EQ(widget.GetPanel(), Root->GetComponent<UIPanel>());
    auto& inner = group.AddComponent<UIPanel>();
    EXPECT_EQ(widget.GetPanel(), &inner);
    inner.DestroyImmediate();
    EXPECT_EQ(widget.GetPanel(), Root->GetComponent<UIPanel>());
}

TEST_F(Layout, ACopyCarriesTheAuthoredFieldsAndPointsIntoItself) {
    GameObject& original = AddHitArea(*Root, {}, 80, 30);
    auto& label = Add<UILabel>(original, {}, 70, 20);
    label.SetText("Go");
    label.SetFractionalSpacing(Vector2{0.5f, 0});
    auto& button = original.AddComponent<UIButton>();
    button.TweenTarget = label.GetGameObject();
    button.SetDefaultColor(Color::Red);
    // The click names a component and one of its methods as text, so a copy has to point the
    // component at its own table for the call to land there.
    button.AuthoredClicks = {{original.AddComponent<UITable>(), "Reposition"}};

    GameObject& copy = WidgetTools::AddChild(*Root, original);
    UILabel& copiedLabel = *copy.GetComponentInChildren<UILabel>();
    EXPECT_EQ(copiedLabel.GetText(), "Go");
    EXPECT_EQ(copiedLabel.GetPrintedSize(), label.GetPrintedSize());
    // The copied button has to refer to the label inside the copy, not to the original's, which
    // the field held when it was copied.
    EXPECT_EQ(copy.GetComponent<UIButton>()->TweenTarget, &copiedLabel.GetGameObject());
    EXPECT_EQ(copy.GetComponent<UIButton>()->GetDefaultColor(), Color::Red);

    int calls = 0;
    copy.GetComponent<UITable>()->Repositioned += {Testing::Owner(), [&] { ++calls; }};
    copy.SendMessage("OnClick");
    // Only the copy's table is listened to. A click still bound to the original's table would
    // leave the count at 0.
    EXPECT_EQ(calls, 1);
}

TEST_F(Layout, AnAxisGraphFollowsItsSettingsAndKeepsTheLookGivenToItsLabels) {
    UIAxisGraph& graph = UIAxisGraph::Create(*Root, AxisGraphKind::Line);
    graph.GetLegend().IsHidden = true;
    graph.PaddingLeftRight = {65, 60};
    RunFrames();
    EXPECT_EQ(graph.ToLocalPoint({0, 0}), (Vector2{-135, -90}));
    // Across, values 0 to 10 span -135 to 140: the paddings of 65 and 60 taken from an extent of
    // -200 to 200.
    EXPECT_EQ(graph.ToLocalPoint({10, 10}), (Vector2{140, 110}));

    const GameObject& root = *graph.GetAxisObjects(true).LabelRoot;
    for (const Ptr<UILabel> label : root.GetComponentsInChildren<UILabel>()) {
        label->SetColor(Color::Red);
    }
    graph.XAxis.TickCount = 9;
    RunFrames();
    const auto labels = root.GetComponentsInChildren<UILabel>();
    ASSERT_EQ(labels.size(), 9u);
    // Nine ticks divide 0 to 10 into eight steps of 1.25, so the label at index 7 reads 7 * 1.25 =
    // 8.75. It is red although the colour was given before the count was set to 9.
    EXPECT_EQ(labels[7]->GetText(), "8.75");
    EXPECT_EQ(labels[7]->GetColor(), Color::Red);

    // A negative count is taken as no ticks and clears the labels already there.
    graph.XAxis.TickCount = -3;
    RunFrames();
    EXPECT_THAT(root.GetComponentsInChildren<UILabel>(), testing::IsEmpty());
}

TEST_F(Layout, APieKeepsItsLargestSlicesAndGathersTheRest) {
    UIPieGraph& pie = UIPieGraph::Create(*Root);
    // The slices keep the order of their values, b before d, with the rest last. The rest is 1 + 2
    // = 3: the negative value is left out, as it would bring the sum down to 1, while the fifth
    // value counts although it has no label.
    pie.SliceValues = {1, 5, -2, 3, 2};
    pie.SliceLabels = {"a", "b", "c", "d"};
    pie.LimitsSlices = true;
    pie.MaxSlices = 2;
    pie.IncludesOthers = true;
    RunFrames();

    std::vector<std::string> slices;
    for (const auto& slice : pie.GetSlices()) {
        slices.push_back(Format("{0} {1}", slice.Label, slice.Amount));
    }
    EXPECT_THAT(slices, testing::ElementsAre("b 5", "d 3", "Others 3"));
    EXPECT_EQ(pie.GetLegend().GetEntries().size(), 3u);
}

} // namespace
} // namespace Kelvo
