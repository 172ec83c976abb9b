#include "views/gui/panels/TooltipPlacement.h"

#include <random>

namespace Zemra::Zarar::Views {

namespace {

using Kelvo::Rect;
using Kelvo::Vector2;

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
}

/// Within half a pixel, as near as a label that faces the eye is placed.
bool IsInside(const Rect& inner, const Rect& outer) {
    constexpr float Slack = 0.5f;
    return inner.x >= outer.x - Slack && inner.y >= outer.y - Slack && inner.Max().x <= outer.Max().x + Slack &&
           inner.Max().y <= outer.Max().y + Slack;
}

/// Where the label ends up.
Rect Placed(const TooltipPlacement& placement) {
    const Vector2 move = placement.Choose();
    return {placement.Label.x + move.x, placement.Label.y + move.y, placement.Label.width, placement.Label.height};
}

/// A flask 60 by 120 pixels in the middle of a picture of 800 by 600, with a label 200 by 30.
TooltipPlacement Flask(Rect label, Vector2 side, std::vector<Rect> others = {}) {
    return {.Thing = {370, 240, 60, 120},
            .Label = label,
            .Side = side,
            .View = {0, 0, 800, 600},
            .Others = std::move(others),
            .Gap = 10,
            .Reach = 40};
}

struct Case {
    const char* Name;
    TooltipPlacement Placement;
    Rect Expected;

    friend void PrintTo(const Case& each, std::ostream* out) { *out << each.Name; }
};

class TooltipPlacementTest : public testing::TestWithParam<Case> {};

TEST_P(TooltipPlacementTest, TheLabelStandsWhereItIsReadAsItsThingsAndCoversNoOther) {
    const Rect placed = Placed(GetParam().Placement);
    EXPECT_EQ(placed.ToString(), GetParam().Expected.ToString());
}

INSTANTIATE_TEST_SUITE_P(
    Places, TooltipPlacementTest,
    testing::Values(
        // Above its middle, as the template has it.
        Case{"TheTemplatesPlaceStays", Flask({300, 370, 200, 30}, {0, 1}), {300, 370, 200, 30}},
        // Level with the thing but a finger's breadth and more to its left, over whatever stands there: beside the
        // thing on that side instead.
        Case{"FarOffGoesBeside", Flask({120, 285, 200, 30}, {-1, 0}), {160, 285, 200, 30}},
        // Hung from the upper left corner and reaching left, over the neighbours: over the thing instead.
        Case{"OffACornerGoesOverTheThing", Flask({160, 370, 200, 30}, {-1, 1}), {300, 370, 200, 30}},
        // Over the thing stands the meter: to the left, the side that the template names next.
        Case{"AThingAboveSendsItToTheSide",
             Flask({300, 370, 200, 30}, {-1, 1}, {{350, 365, 100, 80}}),
             {160, 285, 200, 30}},
        // The card of the overlay lies over the place above: to the left, the side that the template names next,
        // though the card takes no click.
        Case{"ACardAboveSendsItToTheSide",
             [] {
                 TooltipPlacement flask = Flask({300, 370, 200, 30}, {-1, 1});
                 flask.Panels = {{280, 380, 400, 120}};
                 return flask;
             }(),
             {160, 285, 200, 30}},
        // Taken on every side but below.
        Case{"EveryOtherSideTaken",
             Flask({300, 370, 200, 30}, {0, 1}, {{350, 365, 100, 80}, {150, 250, 200, 100}, {440, 250, 200, 100}}),
             {300, 200, 200, 30}},
        // To the right a wide thing, above a small one's middle, to the left another, and below the thing the view
        // ends: above, raised clear of the small thing, rather than over it as if it did not matter, or slid left to
        // lean over the thing on the left.
        Case{"ASmallThingIsNotHiddenForItsSize",
             {.Thing = {370, 240, 60, 120},
              .Label = {440, 285, 200, 30},
              .Side = {1, 0},
              .View = {0, 215, 800, 385},
              .Others = {{450, 250, 150, 100}, {480, 375, 20, 10}, {150, 250, 200, 100}},
              .Gap = 10,
              .Reach = 40},
             {300, 387.5f, 200, 30}},
        // A small bottle between two taller ones, in a row on the bench, the label wider than the gaps between them:
        // not above the row, where the tall neighbours stand nearer to it, but under the bottle, pointing at it.
        Case{"ASmallThingAmongTallerOnesIsNamedUnderIt",
             {.Thing = {270, 150, 30, 65},
              .Label = {185, 280, 160, 50},
              .Side = {0, 1},
              .View = {0, 0, 800, 600},
              .Others = {{210, 153, 50, 90}, {310, 150, 40, 110}},
              .Gap = 9,
              .Reach = 54},
             {205, 91, 160, 50}},
        // The flask's label stood right of it, and the flask has not moved: it stays there though above would do as
        // well.
        Case{"TheKeptSideIsKept",
             {.Thing = {370, 240, 60, 120},
              .Label = {300, 370, 200, 30},
              .Side = {0, 1},
              .View = {0, 0, 800, 600},
              .Gap = 10,
              .Reach = 40,
              .KeptSide = Vector2{1, 0}},
             {440, 285, 200, 30}},
        // The same, but what the learner is asked to take next has come to stand all along its right and over it: the
        // label gives way, to the left.
        Case{"TheKeptSideGivesWayToTheThingAskedForNext",
             {.Thing = {370, 240, 60, 120},
              .Label = {300, 370, 200, 30},
              .Side = {0, 1},
              .View = {0, 0, 800, 600},
              .Watched = {{445, 180, 60, 240}},
              .Gap = 10,
              .Reach = 40,
              .KeptSide = Vector2{1, 0}},
             {160, 285, 200, 30}},
        // At the right edge the right side leaves the picture, and over the thing, slid left as far as it must to lie
        // whole in the picture, the label would point past the thing at what lies left of it: it goes to the left.
        Case{"TheEdgeOfThePicture",
             {.Thing = {740, 240, 50, 120},
              .Label = {800, 285, 200, 30},
              .Side = {1, 0},
              .View = {0, 0, 800, 600},
              .Gap = 10},
             {530, 285, 200, 30}}),
    [](const auto& info) { return std::string(info.param.Name); });

/// A label a little above its thing is read as its while the middle of its lower edge stands over the thing, not where
/// only its end reaches over the thing and the rest of it stands over what lies beside: a box whose middle stood 23
/// pixels off the flask's side read as the label of the beaker beside the flask. While the hands carry something by or
/// a vessel pours, the label keeps its side, and nearness alone tells.
TEST(TooltipPlacementReadingTest, ALabelThatReachesTowardItsThingByItsEndAloneIsNotReadAsIts) {
    TooltipPlacement flask = Flask({}, {0, 1});
    const struct {
        Rect Label;
        bool IsReadAtRest;
        bool IsReadAmidAMove;
    } cases[] = {
        {{300, 390, 200, 30}, true, true},   {{280, 370, 200, 30}, true, true},  {{330, 370, 200, 30}, true, true},
        {{240, 370, 200, 30}, false, true},  {{340, 370, 200, 30}, false, true}, {{200, 390, 200, 30}, false, false},
        {{410, 390, 200, 30}, false, false}, {{440, 280, 120, 30}, true, true},  {{440, 370, 120, 30}, false, false}};
    for (const auto& each : cases) {
        for (const bool isPouring : {false, true}) {
            flask.AreTheHandsMoving = false;
            flask.IsAmidAPour = false;
            EXPECT_EQ(flask.IsReadAsTheThings(each.Label), each.IsReadAtRest) << each.Label.ToString();
            (isPouring ? flask.IsAmidAPour : flask.AreTheHandsMoving) = true;
            EXPECT_EQ(flask.IsReadAsTheThings(each.Label), each.IsReadAmidAMove)
                << each.Label.ToString() << (isPouring ? " amid a pour" : " while the hands move");
        }
    }
}

/// A flask on its tile under a burette, the bottles on its left and the meter above: right of it stands the rod of the
/// stand that it stands on, beside it all the way up. The label stands just clear of the rod rather than over it, and
/// is free there, whatever stands out beside the flask on that side.
TEST(TooltipPlacementReadingTest, ALabelStandsClearOfWhatItsThingStandsOnWhereThereIsRoomBesideIt) {
    for (const float rod : {2.0f, 10.0f, 25.0f}) {
        TooltipPlacement flask = Flask({440, 285, 150, 100}, {1, 0}, {{250, 240, 100, 120}});
        flask.Reach = 60;
        flask.Watched = {{300, 370, 200, 200}};
        flask.Panels = {{0, 0, 800, 230}};
        flask.Pieces = {{432, 240, rod, 300}, {380, 230, 60 + rod, 12}};
        const Vector2 move = flask.Choose();
        const Rect placed = Placed(flask);
        EXPECT_TRUE(flask.IsFreeAt(move)) << "a rod " << rod << " wide: " << placed.ToString();
        EXPECT_GE(placed.x, 432 + rod) << "a rod " << rod << " wide: " << placed.ToString();
    }
}

/// A bench 400 by 200 pixels named by the part of it at its lower left corner where the pointer rests: a label beside
/// that part but hanging below the bench, off its corner, is not read as the bench's; the place chosen is read as that
/// of both the part and the whole bench.
TEST(TooltipPlacementReadingTest, ALabelBesideThePartPointedAtIsReadAsTheWholeThingsToo) {
    TooltipPlacement bench{.Thing = {300, 100, 25, 25},
                           .Label = {300, 400, 200, 60},
                           .Side = {0, 1},
                           .View = {0, 0, 800, 600},
                           .Gap = 10,
                           .Reach = 40};
    // Beyond the part's span, it is read as the part's only while the hands move.
    const Rect belowTheBench{90, 50, 200, 60};
    EXPECT_FALSE(bench.IsReadAsTheThings(belowTheBench));
    bench.AreTheHandsMoving = true;
    EXPECT_TRUE(bench.IsReadAsTheThings(belowTheBench));
    bench.Whole = Rect{300, 100, 400, 200};
    bench.WholeReach = 60;
    EXPECT_FALSE(bench.IsReadAsTheThings(belowTheBench));
    bench.AreTheHandsMoving = false;
    const Rect placed = Placed(bench);
    EXPECT_TRUE(bench.IsReadAsTheThings(placed)) << placed.ToString();
    // Below the bench's foot, over its drawers, beside the part and over a fair part of the whole, a label is read as
    // the drawers' once the learner knows that things stand on it: it stands above the foot.
    const Rect overTheDrawers{220, 40, 200, 50};
    EXPECT_TRUE(bench.IsReadAsTheThings(overTheDrawers));
    bench.IsHoldingOthers = true;
    EXPECT_FALSE(bench.IsReadAsTheThings(overTheDrawers));
    const Rect placedOnTheBench = Placed(bench);
    EXPECT_TRUE(bench.IsReadAsTheThings(placedOnTheBench)) << placedOnTheBench.ToString();
    EXPECT_GE(placedOnTheBench.Center().y, 100.0f) << placedOnTheBench.ToString();
    // Seen whole and small, named by its whole box, the same holds of it.
    bench.Thing = *bench.Whole;
    bench.Whole.reset();
    EXPECT_FALSE(bench.IsReadAsTheThings({420, 40, 200, 50}));
    EXPECT_TRUE(bench.IsReadAsTheThings({420, 310, 200, 50}));
}

/// Things and labels of every size in every place: where one of the sides of the thing is free, the label stands on a
/// free one, read as its thing's; and it is always the template's own place or one beside the thing, a gap or more from
/// it.
TEST(TooltipPlacementFuzzTest, AFreeSideIsAlwaysTaken) {
    std::mt19937 random(57);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const Rect view{0, 0, 800, 600};
    constexpr float Gap = 8;
    for (int round = 0; round < 2000; ++round) {
        const Rect thing{uniform(0, 760), uniform(0, 520), uniform(10, 120), uniform(10, 200)};
        const float width = uniform(40, 400);
        const float height = uniform(15, 90);
        const Vector2 side{std::round(uniform(-1, 1)), std::round(uniform(-1, 1))};
        const Rect label{thing.x + side.x * thing.width + uniform(-60, 60), thing.y + side.y * thing.height, width,
                         height};
        std::vector<Rect> others;
        const int count = static_cast<int>(uniform(0, 6));
        while (static_cast<int>(others.size()) < count) {
            const Rect other{uniform(0, 760), uniform(0, 520), uniform(10, 150), uniform(10, 200)};
            if (!Overlap(other, thing)) {
                others.push_back(other);
            }
        }
        const TooltipPlacement placement{
            .Thing = thing, .Label = label, .Side = side, .View = view, .Others = others, .Gap = Gap, .Reach = 40};
        const auto isFree = [&](const Rect& place) {
            return IsInside(place, view) && placement.IsReadAsTheThings(place) &&
                   std::none_of(others.begin(), others.end(), [&](const Rect& other) { return Overlap(place, other); });
        };
        const Vector2 middle = thing.Center();
        const std::vector<Rect> sides{{middle.x - width / 2, thing.Max().y + Gap, width, height},
                                      {middle.x - width / 2, thing.y - Gap - height, width, height},
                                      {thing.Max().x + Gap, middle.y - height / 2, width, height},
                                      {thing.x - Gap - width, middle.y - height / 2, width, height}};
        const Rect placed = Placed(placement);
        const auto near = [](float a, float b) { return std::abs(a - b) < 0.01f; };
        // On a side of the thing, a gap from it or farther out where that clears what stands beside it, within the
        // pixel by which a label at the picture's edge is brought whole into it, and within reach of it by a fair part
        // of it: where every such place is taken, what stands around may leave it pointing at another thing, but it
        // never floats off.
        constexpr float Pixel = 1;
        const auto isWithinReach = [&](const Rect& place) {
            const auto shared = [](float from, float to, float thingFrom, float thingTo) {
                return std::min(to, thingTo) - std::max(from, thingFrom) >=
                       0.25f * std::min(to - from, thingTo - thingFrom);
            };
            const float across = std::max({0.0f, place.x - thing.Max().x, thing.x - place.Max().x});
            const float up = std::max({0.0f, place.y - thing.Max().y, thing.y - place.Max().y});
            return std::hypot(across, up) <= placement.Reach &&
                   (shared(place.x, place.Max().x, thing.x, thing.Max().x) ||
                    shared(place.y, place.Max().y, thing.y, thing.Max().y));
        };
        const bool isBeside = isWithinReach(placed) &&
                              (placed.y >= thing.Max().y + Gap - Pixel || placed.Max().y <= thing.y - Gap + Pixel ||
                               placed.x >= thing.Max().x + Gap - Pixel || placed.Max().x <= thing.x - Gap + Pixel);
        const bool isTheTemplates = near(placed.x, label.x) && near(placed.y, label.y);
        EXPECT_TRUE(isTheTemplates || (isBeside && IsInside(placed, view)))
            << "round " << round << ": the label came to " << placed.ToString();
        if (std::any_of(sides.begin(), sides.end(), isFree)) {
            EXPECT_TRUE(isFree(placed)) << "round " << round << ": the label at " << placed.ToString()
                                        << " is not free beside the thing at " << thing.ToString();
        }
    }
}

/// Labels of every size slid along every side of their thing, among things of every size: where a label grows out of a
/// point and shrinks into it, at every size on the way it is drawn over, under or by a fair part of its thing, a
/// quarter of the shorter of the two across the side, never off its corner. A label slid to the end of its thing's
/// side, its neighbour nearer to the middle of that edge, as the tile's beside the burette, fades at its whole size.
TEST(TooltipPlacementFuzzTest, ALabelGrowingOrShrinkingNeverHangsOffItsThingsCorner) {
    const auto isBesideAtEveryScale = [](const Rect& label, Vector2 centre, const Rect& thing) {
        const bool isAcross = TooltipPlacement::SideOf(label, thing).x == 0;
        const float from = isAcross ? label.x : label.y;
        const float to = isAcross ? label.Max().x : label.Max().y;
        const float middle = isAcross ? centre.x : centre.y;
        const float thingFrom = isAcross ? thing.x : thing.y;
        const float thingTo = isAcross ? thing.Max().x : thing.Max().y;
        constexpr int Steps = 400;
        for (int step = 1; step <= Steps; ++step) {
            const float scale = static_cast<float>(step) / Steps;
            const float low = middle + (from - middle) * scale;
            const float high = middle + (to - middle) * scale;
            if (std::min(high, thingTo) - std::max(low, thingFrom) <
                0.25f * std::min(high - low, thingTo - thingFrom) - 0.01f) {
                return false;
            }
        }
        return true;
    };
    const Rect tile{705.30f, 153.95f, 68.76f, 126.04f};
    const TooltipPlacement seen{.Thing = tile,
                                .Label = {600.68f, 290.80f, 123.23f, 36.79f},
                                .Side = {0, 1},
                                .View = {0, 0, 1280, 720},
                                .Others = {{726.98f, 303.38f, 34.43f, 263.70f}},
                                .Gap = 10,
                                .Reach = 72};
    if (const std::optional<Vector2> centre = seen.GrowthCentreOf(seen.Label)) {
        EXPECT_TRUE(isBesideAtEveryScale(seen.Label, *centre, tile)) << "it grows out of " << centre->ToString();
    }
    std::mt19937 random(5758);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    int grown = 0;
    for (int round = 0; round < 4000; ++round) {
        const Rect thing{uniform(100, 600), uniform(100, 400), uniform(10, 120), uniform(10, 200)};
        const float width = uniform(20, 300);
        const float height = uniform(10, 80);
        const bool isAcross = uniform(0, 1) < 0.5f;
        const float sign = uniform(0, 1) < 0.5f ? -1.0f : 1.0f;
        // Slid anywhere along the side where it is still read as its thing's at its whole size.
        const Rect label = isAcross ? Rect{thing.x + uniform(-width, thing.width),
                                           sign > 0 ? thing.Max().y + 8 : thing.y - 8 - height, width, height}
                                    : Rect{sign > 0 ? thing.Max().x + 8 : thing.x - 8 - width,
                                           thing.y + uniform(-height, thing.height), width, height};
        std::vector<Rect> others;
        // Most often a neighbour just past the label's end, nearer than the thing to the middle of that edge.
        if (uniform(0, 1) < 0.7f) {
            const float past = uniform(0, 12);
            const float depth = uniform(10, 250);
            others.push_back(isAcross
                                 ? Rect{label.Max().x + past, label.y + uniform(-depth, 20), uniform(10, 60), depth}
                                 : Rect{label.x + uniform(-depth, 20), label.Max().y + past, depth, uniform(10, 60)});
        }
        const int count = static_cast<int>(uniform(0, 4));
        for (int tried = 0; static_cast<int>(others.size()) < count && tried < 50; ++tried) {
            const Rect other{uniform(0, 760), uniform(0, 520), uniform(10, 150), uniform(10, 200)};
            if (!Overlap(other, thing) && !Overlap(other, label)) {
                others.push_back(other);
            }
        }
        std::erase_if(others, [&](const Rect& other) { return Overlap(other, thing) || Overlap(other, label); });
        const TooltipPlacement placement{.Thing = thing,
                                         .Label = label,
                                         .Side = isAcross ? Vector2{0, sign} : Vector2{sign, 0},
                                         .View = {0, 0, 800, 600},
                                         .Others = others,
                                         .Gap = 8,
                                         .Reach = 60};
        if (!placement.IsReadAsTheThings(label)) {
            continue;
        }
        if (const std::optional<Vector2> centre = placement.GrowthCentreOf(label)) {
            ++grown;
            EXPECT_TRUE(isBesideAtEveryScale(label, *centre, thing))
                << "round " << round << ": the label at " << label.ToString() << " of the thing at " << thing.ToString()
                << " grows out of " << centre->ToString();
        }
    }
    EXPECT_GT(grown, 500);
}

/// Cards and buttons of the overlay of every size in every place over the picture, and things around: where a side of
/// the thing is left whole in the picture by the panels, the label lies under none of them, whatever it then covers of
/// the things around; the overlay is drawn over it, and a label under a card is hidden in part.
TEST(TooltipPlacementFuzzTest, NoLabelLiesUnderAPanelWhileASideIsClearOfThem) {
    std::mt19937 random(5757);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const Rect view{0, 0, 800, 600};
    constexpr float Gap = 8;
    int checked = 0;
    for (int round = 0; round < 2000; ++round) {
        const Rect thing{uniform(40, 720), uniform(40, 480), uniform(10, 120), uniform(10, 200)};
        const float width = uniform(40, 300);
        const float height = uniform(15, 90);
        const Vector2 side{std::round(uniform(-1, 1)), std::round(uniform(-1, 1))};
        const Rect label{thing.x + side.x * thing.width + uniform(-60, 60), thing.y + side.y * thing.height, width,
                         height};
        const auto others = [&](int most, float widest) {
            std::vector<Rect> made;
            const int count = static_cast<int>(uniform(0, static_cast<float>(most)));
            while (static_cast<int>(made.size()) < count) {
                const Rect other{uniform(0, 760), uniform(0, 560), uniform(20, widest), uniform(20, 200)};
                if (!Overlap(other, thing)) {
                    made.push_back(other);
                }
            }
            return made;
        };
        TooltipPlacement placement{.Thing = thing,
                                   .Label = label,
                                   .Side = side,
                                   .View = view,
                                   .Others = others(4, 150),
                                   .Panels = others(3, 420),
                                   .Gap = Gap,
                                   .Reach = 40};
        const auto isUnderAPanel = [&](const Rect& place) {
            return std::ranges::any_of(placement.Panels, [&](const Rect& panel) {
                const Rect inner{place.x + 0.5f, place.y + 0.5f, place.width - 1, place.height - 1};
                return Overlap(inner, panel);
            });
        };
        const Vector2 middle = thing.Center();
        const std::vector<Rect> sides{{middle.x - width / 2, thing.Max().y + Gap, width, height},
                                      {middle.x - width / 2, thing.y - Gap - height, width, height},
                                      {thing.Max().x + Gap, middle.y - height / 2, width, height},
                                      {thing.x - Gap - width, middle.y - height / 2, width, height}};
        if (std::ranges::none_of(sides, [&](const Rect& place) {
                return IsInside(place, view) && placement.IsReadAsTheThings(place) && !isUnderAPanel(place);
            })) {
            continue;
        }
        ++checked;
        const Rect placed = Placed(placement);
        EXPECT_FALSE(isUnderAPanel(placed)) << "round " << round << ": the label at " << placed.ToString()
                                            << " beside the thing at " << thing.ToString() << " lies under a panel";
        EXPECT_TRUE(placement.IsInThePicture(placement.Choose())) << "round " << round;
    }
    EXPECT_GT(checked, 1000);
}

/// Above the flask, a label that reaches past one end of it far farther than past the other stands over the beaker
/// beside it, and is read as much as the beaker's, at rest; one balanced over the flask, one that leans where nothing
/// stands, over a beaker beyond reach, or while the hands carry something by, is read as the flask's.
TEST(TooltipPlacementReadingTest, ALabelThatLeansOverItsThingsNeighbourIsNotReadAsItsAtRest) {
    const Rect beaker{300, 240, 50, 100};
    struct Lean {
        const char* Name;
        Rect Label;
        std::vector<Rect> Others;
        bool AreTheHandsMoving;
        bool IsRead;
    };
    const std::vector<Lean> leans{
        {"over the beaker, 40 px off the flask's middle", {260, 370, 200, 30}, {beaker}, false, false},
        {"over the beaker, 20 px off the flask's middle", {280, 370, 200, 30}, {beaker}, false, false},
        {"over the beaker, 15 px off the flask's middle", {285, 370, 200, 30}, {beaker}, false, true},
        {"below the flask, over the beaker's foot", {260, 200, 200, 30}, {{300, 150, 50, 120}}, false, false},
        {"balanced over the beaker and the tile", {300, 370, 200, 30}, {beaker, {440, 240, 60, 20}}, false, true},
        {"toward the beaker's side where none stands", {280, 370, 200, 30}, {}, false, true},
        {"toward a beaker beyond reach", {280, 370, 200, 30}, {{300, 240, 50, 40}}, false, true},
        {"over the beaker while the hands move", {280, 370, 200, 30}, {beaker}, true, true},
    };
    for (const Lean& lean : leans) {
        TooltipPlacement flask = Flask(lean.Label, {0, 1}, lean.Others);
        flask.AreTheHandsMoving = lean.AreTheHandsMoving;
        EXPECT_EQ(flask.IsReadAsTheThings(lean.Label), lean.IsRead) << lean.Name;
    }
    // Centred, the label would cover the tip of what hangs over the flask's right: it stands where it leans over
    // nothing rather than slide over the beaker.
    TooltipPlacement crowded = Flask({300, 370, 200, 30}, {0, 1}, {beaker, {470, 370, 30, 40}});
    const Rect placed = Placed(crowded);
    EXPECT_TRUE(crowded.IsReadAsTheThings(placed)) << placed.ToString();
}

} // namespace

} // namespace Zemra::Zarar::Views
