#pragma once

#include <limits>
#include <vector>

#include "platform/math/Geometry.h"

namespace Zemra::Zarar::Views {

/// Where on the screen a hover label stands so that it is read as its thing's: beside the thing, over, under or by a
/// fair part of it rather than off one of its corners, inside the view and off the other things that the learner may
/// click. The template's own place comes first; where it hangs off a corner, leaves the view or covers another thing,
/// the label moves to the side of the thing that its pivot names, then to the others. Where every side covers
/// something, it takes the one that covers least, and the middle of a thing, where the learner clicks it, least of all.
struct TooltipPlacement {
    /// Where the thing is drawn, in pixels with the origin at the lower left.
    Kelvo::Rect Thing;
    /// Where the label is drawn at the template's place.
    Kelvo::Rect Label;
    /// The side of the thing that the template names: x and y each -1, 0 or 1.
    Kelvo::Vector2 Side;
    /// The part of the screen that the player's camera draws.
    Kelvo::Rect View;
    /// The other things on the screen.
    std::vector<Kelvo::Rect> Others;
    /// How far a label keeps from its thing, in pixels.
    float Gap = 0;
    /// How far from its thing a label may stand and still be read as its, in pixels: farther off, it is read as the
    /// label of what it stands over or next to.
    float Reach = std::numeric_limits<float>::infinity();

    /// How far the label moves from the template's place.
    Kelvo::Vector2 Choose() const;

    /// Whether a label at that place is read as the thing's.
    bool IsReadAsTheThings(const Kelvo::Rect& label) const;
};

} // namespace Zemra::Zarar::Views
