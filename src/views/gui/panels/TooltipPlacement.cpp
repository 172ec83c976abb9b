#include "views/gui/panels/TooltipPlacement.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Zemra::Zarar::Views {

using Kelvo::Rect;
using Kelvo::Vector2;

namespace {

/// The share of the shorter of a label's and its thing's spans that a label sliding along a side of the thing keeps in
/// common with it: a little more than reading asks, so that a label a little off its place is still read as the
/// thing's.
constexpr float KeptInCommon = 0.27f;
/// Where along each side a label is tried: centred on the thing first, then ever farther toward either end.
constexpr std::array<float, 9> Slides{0, -0.25f, 0.25f, -0.5f, 0.5f, -0.75f, 0.75f, -1, 1};
/// What leaving the picture or covering the thing weighs against all else, for each pixel.
constexpr float Forbidden = 1000;
/// How far a place may miss its wish: the size of a label that faces the eye changes with its place, and it is
/// measured there again until it lies within this of where it was asked for.
constexpr float Slack = 0.5f;

float OverlapArea(const Rect& a, const Rect& b) {
    const float across = std::min(a.Max().x, b.Max().x) - std::max(a.x, b.x);
    const float up = std::min(a.Max().y, b.Max().y) - std::max(a.y, b.y);
    return across > 0 && up > 0 ? across * up : 0;
}

/// The box grown by so much on every side, or shrunk where that is negative.
Rect Grown(const Rect& box, float by) {
    return {box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by};
}

bool IsInside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - Slack && inner.y >= outer.y - Slack && inner.Max().x <= outer.Max().x + Slack &&
           inner.Max().y <= outer.Max().y + Slack;
}

/// Where a box of that length starts along a side: centred on the thing's span at 0, and at -1 or 1 as far to either
/// end as it may slide and stay beside the thing, all within the picture's span.
float Along(float length, float thingFrom, float thingTo, float pictureFrom, float pictureTo, float slide) {
    const float kept = KeptInCommon * std::min(length, thingTo - thingFrom);
    const float low = std::max(thingFrom + kept - length, pictureFrom);
    const float high = std::max(low, std::min(thingTo - kept, pictureTo - length));
    const float centred = std::clamp((thingFrom + thingTo - length) / 2, low, high);
    return slide < 0 ? centred + slide * (centred - low) : centred + slide * (high - centred);
}

/// Where the least move brings the label whole into the picture; one too wide or too tall for it keeps its start in
/// view, its left edge and its top.
Vector2 IntoPicture(const Rect& label, const Rect& picture) {
    const float x =
        label.width > picture.width ? picture.x : std::clamp(label.x, picture.x, picture.Max().x - label.width);
    const float y = label.height > picture.height ? picture.Max().y - label.height
                                                  : std::clamp(label.y, picture.y, picture.Max().y - label.height);
    return {x, y};
}

} // namespace

bool TooltipPlacement::IsReadAsTheThings(const Rect& label) const {
    // Near the thing, over, under or by a fair part of it, and not off one of its corners.
    const auto isBeside = [](float from, float to, float thingFrom, float thingTo) {
        return std::min(to, thingTo) - std::max(from, thingFrom) >= 0.25f * std::min(to - from, thingTo - thingFrom);
    };
    const float across = std::max({0.0f, label.x - Thing.Max().x, Thing.x - label.Max().x});
    const float up = std::max({0.0f, label.y - Thing.Max().y, Thing.y - label.Max().y});
    return across * across + up * up <= Reach * Reach && (isBeside(label.x, label.Max().x, Thing.x, Thing.Max().x) ||
                                                          isBeside(label.y, label.Max().y, Thing.y, Thing.Max().y));
}

Vector2 TooltipPlacement::Choose() const {
    const Rect picture = Picture.width > 0 && Picture.height > 0 ? Picture : View;
    const Rect within = Grown(picture, Slack);
    const Rect thing = Grown(Thing, -Slack);
    const bool hasThing = Thing.width > 0 && Thing.height > 0;
    const auto drawnAt = [&](Vector2 move) {
        return DrawnAt ? DrawnAt(move) : Rect{Label.x + move.x, Label.y + move.y, Label.width, Label.height};
    };
    struct Place {
        Vector2 Move;
        Rect Drawn;
    };
    // A place is asked for by where the drawn box's lower left corner should lie, given its size. Moving a label that
    // faces the eye changes its size, toward the picture's edges ever faster, so its corner is found by the secant
    // rule on each axis, each move scaled by how far the corner ran from its wish at the move before; a move that
    // would bring it no nearer is halved, so that it never runs off to where the label comes round behind the eye.
    const auto settle = [&](Vector2 move, const auto& wantedCorner) {
        Rect drawn = drawnAt(move);
        Vector2 miss = wantedCorner(drawn) - drawn.Min();
        Vector2 gain{1, 1};
        for (int round = 0; round < 16 && miss.Magnitude() >= Slack / 2; ++round) {
            Vector2 step{miss.x / gain.x, miss.y / gain.y};
            Rect next = drawnAt(move + step);
            Vector2 nextMiss = wantedCorner(next) - next.Min();
            for (int halving = 0; halving < 8 && nextMiss.Magnitude() >= miss.Magnitude(); ++halving) {
                step = step / 2;
                next = drawnAt(move + step);
                nextMiss = wantedCorner(next) - next.Min();
            }
            if (nextMiss.Magnitude() >= miss.Magnitude()) {
                break;
            }
            const auto rate = [](float before, float after, float moved, float last) {
                return std::clamp(std::abs(moved) > 1e-3f ? (before - after) / moved : last, 0.05f, 50.0f);
            };
            gain = {rate(miss.x, nextMiss.x, step.x, gain.x), rate(miss.y, nextMiss.y, step.y, gain.y)};
            move += step;
            drawn = next;
            miss = nextMiss;
        }
        return Place{move, drawn};
    };
    // The cost of a place: leaving the picture or covering the thing above all; then what it covers of the other
    // things, where covering the middle that the learner clicks or the head by which a thing is known, as a pipette's
    // bulb, costs a whole thing, and no less than the label, so that a small thing as a tap is not hidden for being
    // small; then not being read as the thing's, which costs as much as covering a thing its own size; then what of it
    // lies in the bands beyond the view. Last, the template's preference for a side and for its middle.
    const auto cost = [&](const Rect& place, float preference) {
        const float area = place.width * place.height;
        float total = Forbidden * (area - OverlapArea(place, within) + (hasThing ? OverlapArea(place, thing) : 0));
        float covered = 0;
        for (const Rect& other : Others) {
            const Vector2 head{other.Center().x, other.Max().y - 0.15f * other.height};
            const bool isHidden = place.Contains(other.Center()) || place.Contains(head);
            // A label keeps its gap from other things too, so that it does not touch their edges.
            covered +=
                OverlapArea(place, Grown(other, Gap)) + (isHidden ? std::max(other.width * other.height, area) : 0);
        }
        // Covering any of another thing weighs more than the least preferred free place.
        total += covered > 0 ? covered + 0.25f * area : 0;
        total += hasThing && !IsReadAsTheThings(place) ? area : 0;
        total += area - OverlapArea(place, View);
        return total + preference * area;
    };

    Place best{{0, 0}, drawnAt({0, 0})};
    float least = cost(best.Drawn, 0);
    if (hasThing && least > 0) {
        // The sides in the order that the template's pivot prefers them: its own side first, up or down before
        // across where it names both, and the side opposite it last.
        const Vector2 upOrDown{0, Side.y < 0 ? -1.0f : 1.0f};
        const Vector2 across{Side.x < 0 ? -1.0f : 1.0f, 0};
        const std::array<Vector2, 4> sides = Side.y != 0 || Side.x == 0
                                                 ? std::array<Vector2, 4>{upOrDown, across, -across, -upOrDown}
                                                 : std::array<Vector2, 4>{across, upOrDown, -upOrDown, -across};
        for (size_t rank = 0; rank < sides.size(); ++rank) {
            const Vector2 side = sides[rank];
            for (const float slide : Slides) {
                const auto wantedCorner = [&](const Rect& drawn) -> Vector2 {
                    if (side.x == 0) {
                        return {Along(drawn.width, Thing.x, Thing.Max().x, picture.x, picture.Max().x, slide),
                                side.y > 0 ? Thing.Max().y + Gap : Thing.y - Gap - drawn.height};
                    }
                    return {side.x > 0 ? Thing.Max().x + Gap : Thing.x - Gap - drawn.width,
                            Along(drawn.height, Thing.y, Thing.Max().y, picture.y, picture.Max().y, slide)};
                };
                const Place place = settle(wantedCorner(Label) - Label.Min(), wantedCorner);
                const float each = cost(place.Drawn, 0.01f * static_cast<float>(rank + 1) + 0.1f * std::abs(slide));
                if (each < least) {
                    least = each;
                    best = place;
                }
            }
        }
    }
    if (!IsInside(best.Drawn, picture)) {
        best = settle(best.Move, [&](const Rect& drawn) { return IntoPicture(drawn, picture); });
    }
    return best.Move;
}

} // namespace Zemra::Zarar::Views
