#include "views/gui/panels/TooltipPlacement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace Zemra::Zarar::Views {

using Kelvo::Rect;
using Kelvo::Vector2;

namespace {

/// The share of the shorter of a label's and its thing's spans that a label sliding along a side of the thing keeps in
/// common with it: a little more than reading asks, so that a label a little off its place is still read as the
/// thing's.
constexpr float KeptInCommon = 0.27f;
/// Where along each side a label is tried, besides the gaps that the things around leave: centred on the thing first,
/// then ever farther toward either end.
constexpr std::array<float, 9> Slides{0, -0.25f, 0.25f, -0.5f, 0.5f, -0.75f, 0.75f, -1, 1};
/// What leaving the picture or covering the thing weighs against all else, for each pixel.
constexpr double Forbidden = 1e6;
/// What covering another thing weighs, by what it is to the learner: one that takes no click now may be covered where
/// nothing else is free, one that does far less readily, and a reading or the thing the learner is asked to take next
/// least of all.
constexpr double IdleWeight = 1;
constexpr double ClickableWeight = 20;
constexpr double WatchedWeight = 60;
/// What coming within the gap of another thing weighs, for each pixel, against covering it: a label may graze the gap
/// where it must, and stands amid the gap that two things leave.
constexpr double GrazeWeight = 0.25;
/// How many of the places that look best by the label's size at its template's place are measured where they would be
/// drawn: a label that faces the eye is drawn larger toward the edges of the picture.
constexpr size_t Measured = 12;
/// How far a place may miss its wish: the size of a label that faces the eye changes with its place, and it is
/// measured there again until it lies within this of where it was asked for.
constexpr float Slack = 0.5f;

/// In doubles, so that a box whole within another covers no more of it than its own area, whatever the rounding.
double OverlapArea(const Rect& a, const Rect& b) {
    const auto span = [](float from, float length, float otherFrom, float otherLength) {
        return std::min(double{from} + length, double{otherFrom} + otherLength) -
               std::max(double{from}, double{otherFrom});
    };
    const double across = span(a.x, a.width, b.x, b.width);
    const double up = span(a.y, a.height, b.y, b.height);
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

/// Where a box of that length may start along a side and stay beside the thing, all within the picture's span: from
/// `Low` to `High`, centred on the thing's span at `Centred`.
struct Span {
    float Low;
    float High;
    float Centred;

    Span(float length, float thingFrom, float thingTo, float pictureFrom, float pictureTo) {
        const float kept = KeptInCommon * std::min(length, thingTo - thingFrom);
        Low = std::max(thingFrom + kept - length, pictureFrom);
        High = std::max(Low, std::min(thingTo - kept, pictureTo - length));
        Centred = std::clamp((thingFrom + thingTo - length) / 2, Low, High);
    }
};

/// Where along a side a label is asked for: slid by a share of the way toward either end, or with its start or end a
/// gap from another thing's edge, or amid the gap between two things.
struct Along {
    enum class Kind : std::uint8_t { Slide, StartAt, EndAt, Amid } By = Kind::Slide;
    float Value = 0;
    float To = 0;

    float StartOf(float length, const Span& span) const {
        switch (By) {
        case Kind::Slide:
            return Value < 0 ? span.Centred + Value * (span.Centred - span.Low)
                             : span.Centred + Value * (span.High - span.Centred);
        case Kind::StartAt:
            return std::clamp(Value, span.Low, span.High);
        case Kind::EndAt:
            return std::clamp(Value - length, span.Low, span.High);
        case Kind::Amid:
            return std::clamp((Value + To - length) / 2, span.Low, span.High);
        }
        return span.Centred;
    }
};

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
    // The cost of a place: leaving the picture or covering the thing above all; then covering another thing by any
    // part of its drawn rectangle, weighed by what the thing is to the learner, where covering the middle that the
    // learner clicks or the head by which a thing is known, as a pipette's bulb, costs a whole thing, and no less than
    // the label, so that a small thing as a tap is not hidden for being small; then not being read as the thing's,
    // which costs as much as covering an idle thing its own size; then what of it lies in the bands beyond the view and
    // what grazes the gap around other things. Last, the template's preference for a side, for its middle and for
    // standing near.
    const auto cost = [&](const Rect& place, double preference) {
        const double area = static_cast<double>(place.width) * place.height;
        double total = Forbidden * (area - OverlapArea(place, within) + (hasThing ? OverlapArea(place, thing) : 0));
        const auto weigh = [&](const std::vector<Rect>& things, double weight) {
            for (const Rect& other : things) {
                const Vector2 head{other.Center().x, other.Max().y - 0.15f * other.height};
                const bool isHidden = place.Contains(other.Center()) || place.Contains(head);
                const double covered = OverlapArea(place, other);
                if (covered > 0 || isHidden) {
                    total +=
                        weight * (area + covered +
                                  (isHidden ? std::max(static_cast<double>(other.width) * other.height, area) : 0));
                }
                total += GrazeWeight * (OverlapArea(place, Grown(other, Gap)) - covered);
            }
        };
        weigh(Idle, IdleWeight);
        weigh(Others, ClickableWeight);
        weigh(Watched, WatchedWeight);
        total += hasThing && !IsReadAsTheThings(place) ? area : 0;
        total += area - OverlapArea(place, View);
        // As a share of the label, so that a place where it is drawn smaller does not win for that alone.
        return total / std::max(area, 1.0) + preference;
    };

    Place best{{0, 0}, drawnAt({0, 0})};
    double least = cost(best.Drawn, 0);
    if (hasThing && least > 0) {
        // A place asked for: on a side of the thing, so far out from it, and somewhere along it.
        struct Wish {
            Vector2 Side;
            float Out;
            Along Where;
            double Preference;

            Vector2 CornerFor(const Rect& drawn, const TooltipPlacement& placement, const Rect& picture) const {
                const Rect& thing = placement.Thing;
                if (Side.x == 0) {
                    const Span span(drawn.width, thing.x, thing.Max().x, picture.x, picture.Max().x);
                    return {Where.StartOf(drawn.width, span),
                            Side.y > 0 ? thing.Max().y + Out : thing.y - Out - drawn.height};
                }
                const Span span(drawn.height, thing.y, thing.Max().y, picture.y, picture.Max().y);
                return {Side.x > 0 ? thing.Max().x + Out : thing.x - Out - drawn.width,
                        Where.StartOf(drawn.height, span)};
            }
        };
        std::vector<Rect> around = Idle;
        around.insert(around.end(), Others.begin(), Others.end());
        around.insert(around.end(), Watched.begin(), Watched.end());
        // The sides in the order that the template's pivot prefers them: its own side first, up or down before
        // across where it names both, and the side opposite it last.
        const Vector2 upOrDown{0, Side.y < 0 ? -1.0f : 1.0f};
        const Vector2 across{Side.x < 0 ? -1.0f : 1.0f, 0};
        const std::array<Vector2, 4> sides = Side.y != 0 || Side.x == 0
                                                 ? std::array<Vector2, 4>{upOrDown, across, -across, -upOrDown}
                                                 : std::array<Vector2, 4>{across, upOrDown, -upOrDown, -across};
        std::vector<Wish> wishes;
        for (size_t rank = 0; rank < sides.size(); ++rank) {
            const Vector2 side = sides[rank];
            const bool isUpOrDown = side.x == 0;
            // Out from the thing by the gap, or just clear of what stands on that side, as far as it is still read
            // as the thing's.
            std::vector<float> outs{Gap};
            for (const Rect& other : around) {
                const float clear = isUpOrDown ? (side.y > 0 ? other.Max().y - Thing.Max().y : Thing.y - other.y)
                                               : (side.x > 0 ? other.Max().x - Thing.Max().x : Thing.x - other.x);
                for (const float out : {clear + Gap, clear + Gap / 4}) {
                    if (out > Gap && out <= Reach) {
                        outs.push_back(out);
                    }
                }
            }
            std::vector<Along> alongs;
            for (const float slide : Slides) {
                alongs.push_back({Along::Kind::Slide, slide});
            }
            for (const Rect& other : around) {
                const float from = isUpOrDown ? other.x : other.y;
                const float to = isUpOrDown ? other.Max().x : other.Max().y;
                alongs.push_back({Along::Kind::StartAt, to + Gap});
                alongs.push_back({Along::Kind::EndAt, from - Gap});
                for (const Rect& next : around) {
                    const float nextFrom = isUpOrDown ? next.x : next.y;
                    if (nextFrom > to) {
                        alongs.push_back({Along::Kind::Amid, to, nextFrom});
                    }
                }
            }
            const Span span = isUpOrDown ? Span(Label.width, Thing.x, Thing.Max().x, picture.x, picture.Max().x)
                                         : Span(Label.height, Thing.y, Thing.Max().y, picture.y, picture.Max().y);
            const float length = isUpOrDown ? Label.width : Label.height;
            for (const float out : outs) {
                for (const Along& where : alongs) {
                    const float slid =
                        std::abs(where.StartOf(length, span) - span.Centred) / std::max(1.0f, span.High - span.Low);
                    wishes.push_back({side, out, where,
                                      0.01 * static_cast<double>(rank + 1) + 0.1 * slid +
                                          0.1 * (out - Gap) / std::max(1.0f, Reach)});
                }
            }
        }
        // A first look at each place asked for, by the label's size where it is drawn on its side of the thing, and
        // then where that puts it; then the best of those settled where they are drawn. A label that faces the eye
        // turns as it moves, so the box it is drawn in changes with every place.
        std::vector<Rect> sized(sides.size(), Label);
        for (size_t rank = 0; rank < sides.size(); ++rank) {
            const Wish centred{sides[rank], Gap, {}, 0};
            sized[rank] = drawnAt(centred.CornerFor(Label, *this, picture) - Label.Min());
        }
        struct Look {
            double Cost;
            size_t Wish;
            Vector2 Move;
        };
        std::vector<Look> looks;
        std::vector<Vector2> asked;
        for (size_t each = 0; each < wishes.size(); ++each) {
            const Wish& wish = wishes[each];
            const size_t rank = static_cast<size_t>(std::ranges::find(sides, wish.Side) - sides.begin());
            const Vector2 corner = wish.CornerFor(sized[rank], *this, picture);
            // Many wishes ask for one place, as the gap beside a thing that is also the end of a slide.
            if (std::ranges::any_of(asked, [&](Vector2 other) { return (other - corner).Magnitude() < Slack; })) {
                continue;
            }
            asked.push_back(corner);
            const Vector2 move = corner - Label.Min();
            const Rect drawn = drawnAt(move);
            const Vector2 wanted = wish.CornerFor(drawn, *this, picture);
            const Rect there{wanted.x, wanted.y, drawn.width, drawn.height};
            looks.push_back({cost(there, wish.Preference), each, move + (wanted - drawn.Min())});
        }
        std::stable_sort(looks.begin(), looks.end(), [](const Look& a, const Look& b) { return a.Cost < b.Cost; });
        for (size_t look = 0; look < std::min(Measured, looks.size()); ++look) {
            const Wish& wish = wishes[looks[look].Wish];
            const auto wantedCorner = [&](const Rect& drawn) { return wish.CornerFor(drawn, *this, picture); };
            const Place place = settle(looks[look].Move, wantedCorner);
            const double each = cost(place.Drawn, wish.Preference);
            if (each < least) {
                least = each;
                best = place;
            }
        }
    }
    // Whole in the picture, and not only within the slack of a place that is measured where it is drawn.
    const Rect inset = Grown(picture, -Slack);
    if (!IsInside(best.Drawn, inset)) {
        best = settle(best.Move, [&](const Rect& drawn) { return IntoPicture(drawn, inset); });
    }
    return best.Move;
}

} // namespace Zemra::Zarar::Views
