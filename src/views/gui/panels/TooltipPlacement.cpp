#include "views/gui/panels/TooltipPlacement.h"

#include "views/gui/panels/CornersAsked.h"

#include <algorithm>
#include <array>
#include <cmath>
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
/// What standing where the label is not read as its thing's weighs, for each pixel of it: more than lying over the edge
/// of one thing that takes a click, less than hiding one, or lying over a reading or the thing that the learner is
/// asked to take next. A label read as another thing's misleads for as long as it shows; one over the edge of a thing
/// beside its own leaves that thing known and clicked where it was.
constexpr double NotReadWeight = 30;
/// What a label gives up to keep the side that it stood on while its thing stays put: it changes sides for a place that
/// covers one thing fewer that takes a click, even by the sliver that a vessel carried by brings over it, or is read
/// as its thing's where the kept side is not, and for nothing less.
constexpr double KeptSideWeight = ClickableWeight / 2;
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

/// How far apart two boxes lie, 0 where they touch or overlap.
float GapBetween(const Rect& a, const Rect& b) {
    const float across = std::max({0.0f, a.x - b.Max().x, b.x - a.Max().x});
    const float up = std::max({0.0f, a.y - b.Max().y, b.y - a.Max().y});
    return std::sqrt(across * across + up * up);
}

/// How far a point lies from a box, 0 within it.
float DistanceTo(Vector2 point, const Rect& box) {
    const float across = std::max({0.0f, box.x - point.x, point.x - box.Max().x});
    const float up = std::max({0.0f, box.y - point.y, point.y - box.Max().y});
    return std::sqrt(across * across + up * up);
}

/// Whether a label there hides a thing: over the middle that the learner clicks, over the head by which the thing is
/// known, as a pipette's bulb, or over a third of it.
bool IsHidden(const Rect& label, const Rect& thing) {
    const Vector2 head{thing.Center().x, thing.Max().y - 0.15f * thing.height};
    return label.Contains(thing.Center()) || label.Contains(head) ||
           3 * OverlapArea(label, thing) > static_cast<double>(thing.width) * thing.height;
}

/// What is drawn around a thing, as a burette around its tap or the outline of the place that a bottle stands in, is
/// no neighbour to point at instead.
bool IsAround(const Rect& other, const Rect& thing) {
    return other.x <= thing.x + Slack && other.y <= thing.y + Slack && other.Max().x >= thing.Max().x - Slack &&
           other.Max().y >= thing.Max().y - Slack;
}

/// Whether its thing lies straight out of the middle of a label's edge toward it: from beyond the thing's span, the
/// label points between the thing and its neighbour, or at the neighbour, however near the thing's corner is. One that
/// lies over a part of its thing, as over a bench, is read as the thing's it lies over.
bool IsStraightOutFrom(Vector2 anchor, const Rect& label, const Rect& thing) {
    if (OverlapArea(label, thing) > 0) {
        return true;
    }
    const bool isAcross = TooltipPlacement::SideOf(label, thing).x == 0;
    const float along = isAcross ? anchor.x : anchor.y;
    return along >= (isAcross ? thing.x : thing.y) - Slack &&
           along <= (isAcross ? thing.Max().x : thing.Max().y) + Slack;
}

/// Whether a label leans over a neighbour of its thing: along the side that it stands on, it reaches past one end of
/// the thing farther than past the other, by more than a third of the thing's span and a sixth of its own (its middle
/// lies out of the middle third of the thing's, and more than a twelfth of its length from the thing's middle), or
/// than `least`, and straight out of what it reaches past that end, on the thing's side of it, lies another
/// thing no farther from it than `reach` beyond its own, as the flask's list standing over the beaker beside the flask.
/// Seen at rest, it is read as much as the neighbour's. One that leans where nothing stands beside its thing, or that
/// lies over a part of its thing, is read as its thing's.
bool IsLeaningOverANeighbour(const Rect& label, const Rect& thing, const std::vector<const std::vector<Rect>*>& others,
                             float reach, float least) {
    if (OverlapArea(label, thing) > 0) {
        return false;
    }
    const Vector2 side = TooltipPlacement::SideOf(label, thing);
    const bool isAcross = side.x == 0;
    const float from = isAcross ? label.x : label.y;
    const float to = isAcross ? label.Max().x : label.Max().y;
    const float thingFrom = isAcross ? thing.x : thing.y;
    const float thingTo = isAcross ? thing.Max().x : thing.Max().y;
    const float before = std::max(0.0f, thingFrom - from);
    const float after = std::max(0.0f, to - thingTo);
    if (std::abs(before - after) <= std::max({(thingTo - thingFrom) / 3, (to - from) / 6, least})) {
        return false;
    }
    const float overhangFrom = before > after ? from : thingTo;
    const float overhangTo = before > after ? thingFrom : to;
    const float own = GapBetween(label, thing);
    const auto isLeanedOver = [&](const Rect& other) {
        const float otherFrom = isAcross ? other.x : other.y;
        const float otherTo = isAcross ? other.Max().x : other.Max().y;
        // Below a label above the thing, above one below it, and so on.
        const bool isOnTheThingsSide =
            isAcross ? (side.y > 0 ? other.Max().y <= label.y + Slack : other.y >= label.Max().y - Slack)
                     : (side.x > 0 ? other.Max().x <= label.x + Slack : other.x >= label.Max().x - Slack);
        return !IsAround(other, thing) && isOnTheThingsSide &&
               std::min(overhangTo, otherTo) - std::max(overhangFrom, otherFrom) > Slack &&
               GapBetween(label, other) <= own + reach;
    };
    return std::ranges::any_of(others,
                               [&](const std::vector<Rect>* kind) { return std::ranges::any_of(*kind, isLeanedOver); });
}

/// Whether two boxes lie farther apart than `gap` by a pixel and more than any rounding of their edges could bridge:
/// neither then covers or hides the other, nor comes within the gap of it. In doubles; a box with an edge that is no
/// number, or none, is never clearly apart.
bool AreClearlyApart(const Rect& a, const Rect& b, float gap) {
    const auto apart = [](double from, double length, double otherFrom, double otherLength) {
        return std::max(otherFrom - (from + length), from - (otherFrom + otherLength));
    };
    const double margin =
        std::max(double{gap}, 0.0) + 1 +
        1e-6 * (std::abs(double{a.x}) + std::abs(double{a.y}) + std::abs(double{a.width}) + std::abs(double{a.height}) +
                std::abs(double{b.x}) + std::abs(double{b.y}) + std::abs(double{b.width}) + std::abs(double{b.height}));
    return apart(a.x, a.width, b.x, b.width) > margin || apart(a.y, a.height, b.y, b.height) > margin;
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

/// A place asked for: on a side of the thing, so far out from it, and somewhere along it.
struct Wish {
    Vector2 Side;
    float Out;
    Along Where;
    double Preference;

    /// Where a label drawn in that box has its lower left corner on this wish.
    Vector2 CornerFor(const Rect& drawn, const Rect& thing, const Rect& picture) const {
        if (Side.x == 0) {
            const Span span(drawn.width, thing.x, thing.Max().x, picture.x, picture.Max().x);
            return {Where.StartOf(drawn.width, span), Side.y > 0 ? thing.Max().y + Out : thing.y - Out - drawn.height};
        }
        const Span span(drawn.height, thing.y, thing.Max().y, picture.y, picture.Max().y);
        return {Side.x > 0 ? thing.Max().x + Out : thing.x - Out - drawn.width, Where.StartOf(drawn.height, span)};
    }
};

/// How far the label moves, and the box it is drawn in there.
struct Place {
    Vector2 Move;
    Rect Drawn;
};

/// The steps of a choice, over one placement: what each place costs, where a label settles that is measured where it
/// is drawn, and which places are asked for.
class Placer {
public:
    explicit Placer(const TooltipPlacement& placement)
        : _placement(placement),
          _picture(placement.Picture.width > 0 && placement.Picture.height > 0 ? placement.Picture : placement.View),
          _within(Grown(_picture, Slack)),
          _thing(Grown(placement.Thing, -Slack)),
          _hasThing(placement.Thing.width > 0 && placement.Thing.height > 0) {}

    bool HasThing() const { return _hasThing; }

    Rect DrawnAt(Vector2 move) const {
        const Rect& label = _placement.Label;
        return _placement.DrawnAt ? _placement.DrawnAt(move)
                                  : Rect{label.x + move.x, label.y + move.y, label.width, label.height};
    }

    /// A place is asked for by where the drawn box's lower left corner should lie, given its size. Moving a label that
    /// faces the eye changes its size, toward the picture's edges ever faster, so its corner is found by the secant
    /// rule on each axis, each move scaled by how far the corner ran from its wish at the move before; a move that
    /// would bring it no nearer is halved, so that it never runs off to where the label comes round behind the eye.
    template <typename WantedCorner>
    Place Settle(Vector2 move, const WantedCorner& wantedCorner) const {
        Rect drawn = DrawnAt(move);
        Vector2 miss = wantedCorner(drawn) - drawn.Min();
        Vector2 gain{1, 1};
        for (int round = 0; round < 16 && miss.Magnitude() >= Slack / 2; ++round) {
            Vector2 step{miss.x / gain.x, miss.y / gain.y};
            Rect next = DrawnAt(move + step);
            Vector2 nextMiss = wantedCorner(next) - next.Min();
            for (int halving = 0; halving < 8 && nextMiss.Magnitude() >= miss.Magnitude(); ++halving) {
                step = step / 2;
                next = DrawnAt(move + step);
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
    }

    /// The cost of a place: leaving the picture or covering the thing above all; then covering another thing by any
    /// part of its drawn rectangle, weighed by what the thing is to the learner, where covering the middle that the
    /// learner clicks or the head by which a thing is known, as a pipette's bulb, costs a whole thing, and no less than
    /// the label, so that a small thing as a tap is not hidden for being small; then not being read as the thing's,
    /// which costs more than lying over the edge of one thing that takes a click and less than hiding it; then what of
    /// it lies in the bands beyond the view
    /// and what grazes the gap around other things. Last, the template's preference for a side, for its middle and for
    /// standing near.
    double Cost(const Rect& place, double preference) const {
        const double area = static_cast<double>(place.width) * place.height;
        double total = Forbidden * (area - OverlapArea(place, _within) + (_hasThing ? OverlapArea(place, _thing) : 0) +
                                    UnderThePanels(place));
        AddTheCostOfCovering(place, area, _placement.Idle, IdleWeight, total);
        AddTheCostOfCovering(place, area, _placement.Pieces, IdleWeight, total);
        AddTheCostOfCovering(place, area, _placement.Others, ClickableWeight, total);
        AddTheCostOfCovering(place, area, _placement.Held, ClickableWeight, total);
        AddTheCostOfCovering(place, area, _placement.Watched, WatchedWeight, total);
        total += _hasThing && !_placement.IsReadAsTheThings(place) ? NotReadWeight * area : 0;
        total += area - OverlapArea(place, _placement.View);
        // As a share of the label, so that a place where it is drawn smaller does not win for that alone.
        return total / std::max(area, 1.0) + preference;
    }

    /// The sides in the order that the template's pivot prefers them: its own side first, up or down before across
    /// where it names both, and the side opposite it last.
    std::vector<Vector2> SidesInTheirOrder() const {
        const Vector2 side = _placement.Side;
        const Vector2 upOrDown{0, side.y < 0 ? -1.0f : 1.0f};
        const Vector2 across{side.x < 0 ? -1.0f : 1.0f, 0};
        return side.y != 0 || side.x == 0 ? std::vector<Vector2>{upOrDown, across, -across, -upOrDown}
                                          : std::vector<Vector2>{across, upOrDown, -upOrDown, -across};
    }

    /// Whether a label there leaves the picture, covers its thing or lies under a panel of the overlay, which it
    /// never does while it can help it.
    bool IsForbidden(const Rect& place) const {
        const double area = static_cast<double>(place.width) * place.height;
        return OverlapArea(place, _within) < area - 1 || (_hasThing && OverlapArea(place, _thing) > 0) ||
               UnderThePanels(place) > 0;
    }

    bool IsInThePicture(const Rect& place) const {
        return OverlapArea(place, _within) >= static_cast<double>(place.width) * place.height - 1;
    }

    /// How much of a label there lies under the overlay's panels, counted once where they overlap one another, as a
    /// card's text over the card.
    double UnderThePanels(const Rect& place) const {
        double under = 0;
        for (size_t each = 0; each < _placement.Panels.size(); ++each) {
            const Rect& panel = _placement.Panels[each];
            const bool isWithinAnother = std::ranges::any_of(
                _placement.Panels.begin(), _placement.Panels.begin() + static_cast<std::ptrdiff_t>(each),
                [&](const Rect& before) { return IsInside(panel, before); });
            under += isWithinAnother ? 0 : OverlapArea(place, panel);
        }
        return under;
    }

    /// Every place asked for on the sides, in their order.
    std::vector<Wish> Wishes(const std::vector<Vector2>& sides) const {
        std::vector<Rect> around = _placement.Idle;
        around.insert(around.end(), _placement.Held.begin(), _placement.Held.end());
        around.insert(around.end(), _placement.Others.begin(), _placement.Others.end());
        around.insert(around.end(), _placement.Watched.begin(), _placement.Watched.end());
        // Beside a panel that reaches over the side, the label slides out from under it.
        around.insert(around.end(), _placement.Panels.begin(), _placement.Panels.end());
        std::vector<Wish> wishes;
        for (size_t rank = 0; rank < sides.size(); ++rank) {
            AddTheWishesOnASide(sides[rank], rank, around, wishes);
        }
        return wishes;
    }

    /// The best of the places asked for, each settled where it is drawn, or the one given where none is better.
    void TakeTheBestWish(const std::vector<Vector2>& sides, Place& best, double& least) const {
        const std::vector<Wish> wishes = Wishes(sides);
        const std::vector<Look> looks = FirstLooks(sides, wishes);
        for (size_t look = 0; look < std::min(Measured, looks.size()); ++look) {
            const Wish& wish = wishes[looks[look].Wish];
            const auto wantedCorner = [&](const Rect& drawn) {
                return wish.CornerFor(drawn, _placement.Thing, _picture);
            };
            const Place place = Settle(looks[look].Move, wantedCorner);
            const double each = Cost(place.Drawn, wish.Preference);
            if (each < least) {
                least = each;
                best = place;
            }
        }
    }

    /// Whole in the picture, and not only within the slack of a place that is measured where it is drawn.
    Place WholeInThePicture(const Place& place) const {
        const Rect inset = Grown(_picture, -Slack);
        if (IsInside(place.Drawn, inset)) {
            return place;
        }
        return Settle(place.Move, [&](const Rect& drawn) { return IntoPicture(drawn, inset); });
    }

private:
    /// A wish as it first looks: its cost by the label's size where it is drawn on its side of the thing.
    struct Look {
        double Cost;
        size_t Wish;
        Vector2 Move;
    };

    /// What covering any part of those things costs the label at that place, and what grazing the gap around them,
    /// added thing by thing.
    void AddTheCostOfCovering(const Rect& place, double area, const std::vector<Rect>& things, double weight,
                              double& total) const {
        const float gap = _placement.Gap;
        for (const Rect& other : things) {
            // Clear of the gap around the thing, the label neither covers it nor grazes it: it costs nothing.
            if (AreClearlyApart(place, other, gap)) {
                continue;
            }
            const bool isHidden = IsHidden(place, other);
            const double covered = OverlapArea(place, other);
            if (covered > 0 || isHidden) {
                // A sliver over the edge of what is drawn of it weighs as much as covering the thing at all: the
                // learner sees the label cut into the thing.
                total += weight * (area + covered +
                                   (isHidden ? std::max(static_cast<double>(other.width) * other.height, area) : 0));
            }
            total += GrazeWeight * (OverlapArea(place, Grown(other, gap)) - covered);
        }
    }

    /// On one side: out from the thing by the gap, or just clear of what stands on that side, as far as it is still
    /// read as the thing's; and along the side at each slide, a gap from each thing's edge, and amid each gap between
    /// two things.
    void AddTheWishesOnASide(Vector2 side, size_t rank, const std::vector<Rect>& around,
                             std::vector<Wish>& wishes) const {
        const TooltipPlacement& p = _placement;
        const bool isUpOrDown = side.x == 0;
        std::vector<float> outs{p.Gap};
        const auto addTheOutsClearOf = [&](const Rect& other) {
            const float clear = isUpOrDown ? (side.y > 0 ? other.Max().y - p.Thing.Max().y : p.Thing.y - other.y)
                                           : (side.x > 0 ? other.Max().x - p.Thing.Max().x : p.Thing.x - other.x);
            for (const float out : {clear + p.Gap, clear + p.Gap / 4}) {
                if (out > p.Gap && out <= p.Reach) {
                    outs.push_back(out);
                }
            }
        };
        std::ranges::for_each(around, addTheOutsClearOf);
        // Just clear of a piece of what the thing stands on that reaches out beside it, as the foot of a stand beside
        // a flask on its tile.
        for (const Rect& piece : p.Pieces) {
            const bool isAcross = isUpOrDown ? piece.x < p.Thing.Max().x && p.Thing.x < piece.Max().x
                                             : piece.y < p.Thing.Max().y && p.Thing.y < piece.Max().y;
            if (isAcross) {
                addTheOutsClearOf(piece);
            }
        }
        std::vector<Along> alongs;
        for (const float slide : Slides) {
            alongs.push_back({Along::Kind::Slide, slide});
        }
        // The farthest toward either end that the label's middle stands out from the thing's side.
        for (const float end : {isUpOrDown ? p.Thing.x : p.Thing.y, isUpOrDown ? p.Thing.Max().x : p.Thing.Max().y}) {
            alongs.push_back({Along::Kind::Amid, end, end});
        }
        for (const Rect& other : around) {
            const float from = isUpOrDown ? other.x : other.y;
            const float to = isUpOrDown ? other.Max().x : other.Max().y;
            alongs.push_back({Along::Kind::StartAt, to + p.Gap});
            alongs.push_back({Along::Kind::EndAt, from - p.Gap});
            for (const Rect& next : around) {
                const float nextFrom = isUpOrDown ? next.x : next.y;
                if (nextFrom > to) {
                    alongs.push_back({Along::Kind::Amid, to, nextFrom});
                }
            }
        }
        const Span span = isUpOrDown ? Span(p.Label.width, p.Thing.x, p.Thing.Max().x, _picture.x, _picture.Max().x)
                                     : Span(p.Label.height, p.Thing.y, p.Thing.Max().y, _picture.y, _picture.Max().y);
        const float length = isUpOrDown ? p.Label.width : p.Label.height;
        for (const float out : outs) {
            for (const Along& where : alongs) {
                const float slid =
                    std::abs(where.StartOf(length, span) - span.Centred) / std::max(1.0f, span.High - span.Low);
                wishes.push_back({side, out, where,
                                  0.01 * static_cast<double>(rank + 1) + 0.1 * slid +
                                      0.1 * (out - p.Gap) / std::max(1.0f, p.Reach)});
            }
        }
    }

    /// A first look at each place asked for, by the label's size where it is drawn on its side of the thing, and then
    /// where that puts it; the best first. A label that faces the eye turns as it moves, so the box it is drawn in
    /// changes with every place.
    std::vector<Look> FirstLooks(const std::vector<Vector2>& sides, const std::vector<Wish>& wishes) const {
        const Rect& label = _placement.Label;
        std::vector<Rect> sized(sides.size(), label);
        for (size_t rank = 0; rank < sides.size(); ++rank) {
            const Wish centred{sides[rank], _placement.Gap, {}, 0};
            sized[rank] = DrawnAt(centred.CornerFor(label, _placement.Thing, _picture) - label.Min());
        }
        std::vector<Look> looks;
        CornersAsked asked(Slack);
        for (size_t each = 0; each < wishes.size(); ++each) {
            const Wish& wish = wishes[each];
            const size_t rank = static_cast<size_t>(std::ranges::find(sides, wish.Side) - sides.begin());
            const Vector2 corner = wish.CornerFor(sized[rank], _placement.Thing, _picture);
            // Many wishes ask for one place, as the gap beside a thing that is also the end of a slide.
            if (!asked.Add(corner)) {
                continue;
            }
            const Vector2 move = corner - label.Min();
            const Rect drawn = DrawnAt(move);
            const Vector2 wanted = wish.CornerFor(drawn, _placement.Thing, _picture);
            const Rect there{wanted.x, wanted.y, drawn.width, drawn.height};
            looks.push_back({Cost(there, wish.Preference), each, move + (wanted - drawn.Min())});
        }
        std::stable_sort(looks.begin(), looks.end(), [](const Look& a, const Look& b) { return a.Cost < b.Cost; });
        return looks;
    }

    const TooltipPlacement& _placement;
    const Rect _picture;
    const Rect _within;
    const Rect _thing;
    const bool _hasThing;
};

/// Whether a label's span shares with its thing's, across the side that it stands on, a quarter of the shorter of the
/// two: it stands over, under or by a fair part of the thing rather than off one of its corners.
bool IsBesideAlong(float from, float to, float thingFrom, float thingTo) {
    return std::min(to, thingTo) - std::max(from, thingFrom) >= 0.25f * std::min(to - from, thingTo - thingFrom);
}

} // namespace

bool TooltipPlacement::IsReadAsTheThings(const Rect& label) const {
    const float foot = Whole ? Whole->y : Thing.y;
    // At rest, a label leans over no neighbour of its thing; one named by the part that the pointer rests on, or one
    // of a thing that others stand on, is read by all that it stands over.
    const bool isAtRest = !IsAmidAPour && !AreTheHandsMoving;
    const bool isLeaning = isAtRest && !Whole && !IsHoldingOthers &&
                           IsLeaningOverANeighbour(label, Thing, {&Others, &Watched, &Idle}, Reach, Gap);
    return !isLeaning && IsReadAs(label, Thing, Reach) && (!Whole || IsReadAs(label, *Whole, WholeReach)) &&
           (!IsHoldingOthers || label.Center().y >= foot - Slack);
}

bool TooltipPlacement::IsReadAs(const Rect& label, const Rect& thing, float reach) const {
    // Near the thing, over, under or by a fair part of it, and not off one of its corners.
    if (GapBetween(label, thing) > reach || !(IsBesideAlong(label.x, label.Max().x, thing.x, thing.Max().x) ||
                                              IsBesideAlong(label.y, label.Max().y, thing.y, thing.Max().y))) {
        return false;
    }
    // It points at what lies nearest to the middle of its edge toward its thing: a label that hangs above the top of a
    // taller neighbour, or reaches from beside its thing to stand under the next one, is read as the neighbour's, and
    // so is one that hides the middle or the head of another thing. One that lies over the edge of a thing beside its
    // own still points at its own, and is weighed as covering the other.
    const auto isHiding = [&](const Rect& other) { return !IsAround(other, thing) && IsHidden(label, other); };
    const Vector2 anchor = AnchorOf(label, thing);
    const bool isAtRest = !IsAmidAPour && !AreTheHandsMoving;
    return (!isAtRest || IsStraightOutFrom(anchor, label, thing)) && IsPointedAt(anchor, thing, reach) &&
           std::ranges::none_of(Others, isHiding) && std::ranges::none_of(Watched, isHiding) &&
           std::ranges::none_of(Idle, isHiding);
}

bool TooltipPlacement::IsPointedAtFrom(Vector2 anchor) const {
    return IsPointedAt(anchor, Thing, Reach);
}

bool TooltipPlacement::IsPointedAt(Vector2 anchor, const Rect& thing, float reach) const {
    const float own = DistanceTo(anchor, thing);
    // One that reaches toward its thing by a corner alone, its middle far off, stands off it.
    if (own > reach) {
        return false;
    }
    const float margin = Gap / 3;
    const auto isNearer = [&](const Rect& other) {
        return !IsAround(other, thing) && DistanceTo(anchor, other) < own + margin;
    };
    return std::ranges::none_of(Others, isNearer) && std::ranges::none_of(Watched, isNearer) &&
           std::ranges::none_of(Idle, isNearer);
}

Vector2 TooltipPlacement::AnchorOf(const Rect& label, const Rect& thing) {
    const Vector2 side = SideOf(label, thing);
    const Vector2 middle = label.Center();
    if (side.x == 0) {
        return {middle.x, side.y > 0 ? label.y : label.Max().y};
    }
    return {side.x > 0 ? label.x : label.Max().x, middle.y};
}

std::optional<Vector2> TooltipPlacement::GrowthCentreOf(const Rect& label) const {
    const Vector2 side = SideOf(label, Thing);
    const Vector2 middle = Thing.Center();
    const bool isAcross = side.x == 0;
    const Vector2 nearest =
        isAcross ? Vector2{std::clamp(middle.x, label.x, label.Max().x), side.y > 0 ? label.y : label.Max().y}
                 : Vector2{side.x > 0 ? label.x : label.Max().x, std::clamp(middle.y, label.y, label.Max().y)};
    if (IsPointedAtFrom(nearest) && IsBesideFrom(label, nearest)) {
        return nearest;
    }
    // Where a neighbour lies nearer to that point, the point of the edge nearest its middle that points at the thing;
    // but none beyond the thing's span: drawn small about it, the label would hang off the thing's corner.
    const float from = std::max(isAcross ? label.x : label.y, isAcross ? Thing.x : Thing.y);
    const float to = std::min(isAcross ? label.Max().x : label.Max().y, isAcross ? Thing.Max().x : Thing.Max().y);
    if (from > to) {
        return std::nullopt;
    }
    const Vector2 anchor = AnchorOf(label, Thing);
    const Vector2 within = isAcross ? Vector2{std::clamp(anchor.x, from, to), anchor.y}
                                    : Vector2{anchor.x, std::clamp(anchor.y, from, to)};
    constexpr int Steps = 8;
    for (int step = 0; step <= Steps; ++step) {
        const Vector2 point = within + (nearest - within) * (static_cast<float>(step) / Steps);
        if (IsPointedAtFrom(point) && IsBesideFrom(label, point)) {
            return point;
        }
    }
    return std::nullopt;
}

bool TooltipPlacement::IsBesideFrom(const Rect& label, Vector2 centre) const {
    const bool isAcross = SideOf(label, Thing).x == 0;
    const float from = isAcross ? label.x : label.y;
    const float to = isAcross ? label.Max().x : label.Max().y;
    const float middle = isAcross ? centre.x : centre.y;
    const float thingFrom = isAcross ? Thing.x : Thing.y;
    const float thingTo = isAcross ? Thing.Max().x : Thing.Max().y;
    // What it shares with the thing, less the quarter that it must, goes in straight lines as it grows, bending only
    // where one of its ends passes one of the thing's or it grows as long as the thing: it is least at one of those
    // sizes, at the smallest or at the whole.
    constexpr float Smallest = 1e-3f;
    const std::array<float, 5> sizes{Smallest, 1, (middle - thingFrom) / (middle - from),
                                     (thingTo - middle) / (to - middle), (thingTo - thingFrom) / (to - from)};
    return std::ranges::all_of(sizes, [&](float size) {
        return !std::isfinite(size) || size < Smallest || size > 1 ||
               IsBesideAlong(middle + (from - middle) * size, middle + (to - middle) * size, thingFrom, thingTo);
    });
}

Vector2 TooltipPlacement::SideOf(const Rect& label, const Rect& thing) {
    // By how far the label stands out beyond each edge of the thing; where it stands out as far on two sides, as off a
    // corner, up or down before across.
    const float above = label.y - thing.Max().y;
    const float below = thing.y - label.Max().y;
    const float right = label.x - thing.Max().x;
    const float left = thing.x - label.Max().x;
    const float most = std::max({above, below, right, left});
    if (most == above) {
        return {0, 1};
    }
    if (most == below) {
        return {0, -1};
    }
    return {most == right ? 1.0f : -1.0f, 0};
}

bool TooltipPlacement::IsInThePicture(Vector2 move) const {
    const Placer placer(*this);
    return placer.IsInThePicture(placer.DrawnAt(move));
}

TooltipPlacement::Judgement TooltipPlacement::JudgeAt(Vector2 move) const {
    const Placer placer(*this);
    const Rect place = placer.DrawnAt(move);
    const auto isOver = [&](const Rect& other) { return OverlapArea(place, other) > 0; };
    return {.IsFree = !placer.IsForbidden(place) && IsReadAsTheThings(place) && std::ranges::none_of(Others, isOver) &&
                      std::ranges::none_of(Watched, isOver) && std::ranges::none_of(Idle, isOver) &&
                      std::ranges::none_of(Held, isOver) && std::ranges::none_of(Pieces, isOver),
            .Cost = placer.Cost(place, 0)};
}

float TooltipPlacement::ClearShareOfTheWay(Vector2 start, Vector2 end) const {
    const Placer placer(*this);
    const Rect rest = placer.DrawnAt(end);
    const Vector2 way = start - end;
    // On each axis, the shares of the way at which the label, moved back so far from its rest, overlaps a span: where
    // it does not move along the axis, all of the way or none of it.
    const auto overlapping = [](float from, float length, float by, float spanFrom, float spanTo) {
        if (std::abs(by) < 1e-4f) {
            const bool isOver = from < spanTo && spanFrom < from + length;
            return isOver ? std::pair{-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()}
                          : std::pair{1.0f, 0.0f};
        }
        const float first = (spanFrom - from - length) / by;
        const float second = (spanTo - from) / by;
        return std::pair{std::min(first, second), std::max(first, second)};
    };
    float clear = 1;
    const auto avoid = [&](const Rect& other) {
        if (OverlapArea(rest, other) > 0) {
            return;
        }
        const auto [acrossFrom, acrossTo] = overlapping(rest.x, rest.width, way.x, other.x, other.Max().x);
        const auto [upFrom, upTo] = overlapping(rest.y, rest.height, way.y, other.y, other.Max().y);
        const float from = std::max(acrossFrom, upFrom);
        if (from < std::min(acrossTo, upTo) && from < clear && std::min(acrossTo, upTo) > 0) {
            clear = std::max(0.0f, from);
        }
    };
    for (const std::vector<Rect>* things : {&Others, &Watched, &Idle, &Held, &Pieces, &Panels}) {
        std::ranges::for_each(*things, avoid);
    }
    // Whole in the picture all the way, where it is at its rest.
    const Rect picture = Picture.width > 0 && Picture.height > 0 ? Picture : View;
    const auto within = [&](float from, float length, float by, float low, float high) {
        if (by > 1e-4f) {
            clear = std::min(clear, std::max(0.0f, (high - from - length) / by));
        } else if (by < -1e-4f) {
            clear = std::min(clear, std::max(0.0f, (low - from) / by));
        }
    };
    if (IsInside(rest, picture)) {
        within(rest.x, rest.width, way.x, picture.x - Slack, picture.Max().x + Slack);
        within(rest.y, rest.height, way.y, picture.y - Slack, picture.Max().y + Slack);
    }
    // And read as its thing's all the way, where it is at its rest: looked at every few pixels of the way.
    const bool hasThing = Thing.width > 0 && Thing.height > 0;
    if (hasThing && IsReadAsTheThings(rest)) {
        const std::optional<Vector2> centre = GrowthCentreOf(rest);
        const int steps = std::clamp(static_cast<int>(way.Magnitude() * clear / 4), 1, 64);
        for (int step = 1; step <= steps; ++step) {
            const float share = clear * static_cast<float>(step) / static_cast<float>(steps);
            const Rect there{rest.x + way.x * share, rest.y + way.y * share, rest.width, rest.height};
            // While it fades in or out, it is drawn small about the point that it grows out of, which must stay
            // beside the thing and point at it; without such a point it fades at its whole size.
            const bool isSmallRead =
                !centre || (IsPointedAtFrom(*centre + way * share) && IsBesideFrom(there, *centre + way * share));
            if (!IsReadAsTheThings(there) || !isSmallRead) {
                return clear * static_cast<float>(step - 1) / static_cast<float>(steps);
            }
        }
    }
    return clear;
}

void TooltipPlacement::KeepToThePicture() {
    const Rect picture = Picture.width > 0 && Picture.height > 0 ? Picture : View;
    for (std::vector<Rect>* things : {&Others, &Watched, &Idle, &Held, &Pieces}) {
        std::vector<Rect> seen;
        for (const Rect& thing : *things) {
            const Rect part =
                Rect::FromMinMax(Vector2::Max(thing.Min(), picture.Min()), Vector2::Min(thing.Max(), picture.Max()));
            if (part.width > 0 && part.height > 0) {
                seen.push_back(part);
            }
        }
        *things = std::move(seen);
    }
}

Vector2 TooltipPlacement::Choose() const {
    const Placer placer(*this);
    const Place given{{0, 0}, placer.DrawnAt({0, 0})};
    Place best = given;
    double least = placer.Cost(best.Drawn, 0);
    if (placer.HasThing() && least > 0) {
        placer.TakeTheBestWish(placer.SidesInTheirOrder(), best, least);
    }
    if (placer.HasThing() && KeptSide && SideOf(best.Drawn, Thing) != *KeptSide) {
        Place kept = given;
        double keptCost = SideOf(given.Drawn, Thing) == *KeptSide ? placer.Cost(given.Drawn, 0)
                                                                  : std::numeric_limits<double>::infinity();
        placer.TakeTheBestWish({*KeptSide}, kept, keptCost);
        if (!placer.IsForbidden(kept.Drawn) && keptCost <= least + (IsAmidAPour ? ClickableWeight : KeptSideWeight)) {
            best = kept;
        }
    }
    return placer.WholeInThePicture(best).Move;
}

} // namespace Zemra::Zarar::Views
