#include "views/gui/panels/TooltipPlacement.h"

#include <algorithm>
#include <limits>

namespace Zemra::Zarar::Views {

using Kelvo::Rect;
using Kelvo::Vector2;

namespace {

float OverlapArea(const Rect& a, const Rect& b) {
    const float across = std::min(a.Max().x, b.Max().x) - std::max(a.x, b.x);
    const float up = std::min(a.Max().y, b.Max().y) - std::max(a.y, b.y);
    return across > 0 && up > 0 ? across * up : 0;
}

/// The label's box moved so that its lower left corner lies at that point.
Rect At(const Rect& label, Vector2 corner) {
    return {corner.x, corner.y, label.width, label.height};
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
    const Vector2 middle = Thing.Center();
    const Rect above = At(Label, {middle.x - Label.width / 2, Thing.Max().y + Gap});
    const Rect below = At(Label, {middle.x - Label.width / 2, Thing.y - Gap - Label.height});
    const Rect right = At(Label, {Thing.Max().x + Gap, middle.y - Label.height / 2});
    const Rect left = At(Label, {Thing.x - Gap - Label.width, middle.y - Label.height / 2});
    // The sides in the order that the template's pivot prefers them: its own side first, up or down before across
    // where it names both, and the side opposite it last.
    const Rect& upOrDown = Side.y < 0 ? below : above;
    const Rect& otherUpOrDown = Side.y < 0 ? above : below;
    const Rect& across = Side.x < 0 ? left : right;
    const Rect& otherAcross = Side.x < 0 ? right : left;
    std::vector<Rect> places{Label};
    if (Side.y != 0 || Side.x == 0) {
        places.insert(places.end(), {upOrDown, across, otherAcross, otherUpOrDown});
    } else {
        places.insert(places.end(), {across, upOrDown, otherUpOrDown, otherAcross});
    }
    // The cost of a place: what it covers of the other things, where covering the middle that the learner clicks or
    // the head by which a thing is known, as a pipette's bulb, costs a whole thing, and no less than the label, so
    // that a small thing as a tap is not hidden for being small; and what of it lies outside the view. A place that is
    // not read as the thing's costs as much as covering a thing its own size.
    const auto cost = [&](const Rect& place) {
        const float area = place.width * place.height;
        float covered = area - OverlapArea(place, View);
        for (const Rect& other : Others) {
            const Vector2 head{other.Center().x, other.Max().y - 0.15f * other.height};
            const bool isHidden = place.Contains(other.Center()) || place.Contains(head);
            covered += OverlapArea(place, other) + (isHidden ? std::max(other.width * other.height, area) : 0);
        }
        return covered + (IsReadAsTheThings(place) ? 0 : place.width * place.height);
    };
    const Rect* best = &places.front();
    float least = std::numeric_limits<float>::infinity();
    for (const Rect& place : places) {
        const float each = cost(place);
        if (each < least) {
            least = each;
            best = &place;
        }
        if (each <= 0) {
            break;
        }
    }
    return best->Min() - Label.Min();
}

} // namespace Zemra::Zarar::Views
