#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "platform/math/Geometry.h"

namespace Zemra::Zarar::Views {

/// Where on the screen a hover label stands so that it is read as its thing's: beside the thing, over, under or by a
/// fair part of it rather than off one of its corners, whole in the picture, and off the thing, off what the learner
/// reads and off every other thing that the learner may click now, each by its whole drawn rectangle and a gap. The
/// template's own place comes first; where it hangs off a corner, leaves the picture or covers something, the label
/// goes to the side of the thing that its pivot names, then to the others, sliding along that side and standing
/// farther out as far as it stays beside the thing, into each gap that the things around leave. It is read as its
/// thing's only where it points at it: the thing lies straight out of the middle of its edge toward it, and no other
/// thing lies nearer to that point. Where
/// every place covers something, it covers what takes no click now before what does, the edge of a thing that does
/// before standing where it is read as another's, and that before hiding a thing, a reading or the thing that the
/// learner is asked to take next. A label wider than the picture is read from its start.
/// The overlay's panels, as the task card, are drawn over every label: a label keeps off them as it keeps within the
/// picture, and goes to a free side of its thing where the panel covers the side it would take.
struct TooltipPlacement {
    /// What is drawn of the thing in the picture, in pixels with the origin at the lower left; empty where none is.
    Kelvo::Rect Thing;
    /// Where the label is drawn at the template's place.
    Kelvo::Rect Label;
    /// The side of the thing that the template names: x and y each -1, 0 or 1.
    Kelvo::Vector2 Side;
    /// The picture, which the label never leaves while it fits in it; the view below where it is empty.
    Kelvo::Rect Picture;
    /// The part of the picture where a label is best read: the bands beyond it hold the overlay's cards and buttons.
    Kelvo::Rect View;
    /// The other things on the screen that take a click now.
    std::vector<Kelvo::Rect> Others;
    /// What the learner watches: the readings, and the thing that the learner is asked to take next.
    std::vector<Kelvo::Rect> Watched;
    /// The things on the screen that take no click now.
    std::vector<Kelvo::Rect> Idle;
    /// What the learner's hands carry, as the vessel that pours, the pieces of the hand that carries the thing, and the
    /// pointer of a hint arrow: covered, each weighs as a thing that takes a click, but no label is read as its, since
    /// the learner knows what they hold, and the pointer only points at another thing.
    std::vector<Kelvo::Rect> Held;
    /// What the overlay draws over the scene, widget by widget: its cards, texts and buttons. A label under them is
    /// hidden in part, and what shows of it misleads, so it goes there no more than it leaves the picture.
    std::vector<Kelvo::Rect> Panels;
    /// What is drawn of what the thing stands on, piece by piece, as the tile that a flask goes onto or a rack: none a
    /// label is read as the label of, but each one that it would rather not hide, as an idle thing.
    std::vector<Kelvo::Rect> Pieces;
    /// How far a label keeps from its thing, in pixels.
    float Gap = 0;
    /// How far from its thing a label may stand and still be read as its, in pixels: farther off, it is read as the
    /// label of what it stands over or next to.
    float Reach = std::numeric_limits<float>::infinity();
    /// Where the label names a large thing by the part of it around the pointer, as `Thing`: what is drawn of the whole
    /// thing with all that stands on it, and how far from it the label may stand. Beside the part, it is still read as
    /// the whole thing's: beside a fair part of it, or over it, and pointing at nothing else first.
    std::optional<Kelvo::Rect> Whole;
    float WholeReach = std::numeric_limits<float>::infinity();
    /// Other things stand on the thing, as on a bench: below the foot of what is drawn of it and of them stands what
    /// holds it up, as its drawers, and a label whose middle lies there is read as theirs.
    bool IsHoldingOthers = false;
    /// The side of the thing that the label stood on when it was placed last, while the thing has stayed where it stood
    /// then: the label keeps to it unless another side is plainly better, so that it does not change sides under the
    /// learner's eyes as its text grows or the things around it move a little.
    std::optional<Kelvo::Vector2> KeptSide;
    /// A vessel pours into the thing or out of it: the hands move on and on, and the label keeps its side unless
    /// another covers a whole thing fewer that takes a click, not for the sliver of the pouring vessel that comes over
    /// it.
    bool IsAmidAPour = false;
    /// The hands carry a thing to it or from it: the label keeps to its side as they go by, and may stand off its
    /// thing's span for as long as they take, as amid a pour. At rest, its thing lies straight out of the middle of its
    /// edge toward it.
    bool AreTheHandsMoving = false;
    /// Where the label is drawn when moved that far from the template's place. One that faces the eye is drawn larger
    /// toward the edges of the picture; without this, it keeps its size wherever it goes.
    std::function<Kelvo::Rect(Kelvo::Vector2)> DrawnAt;

    /// Keeps of the things around only what the picture shows of each: one drawn wholly off it, as a bottle on the
    /// bench beyond the window's edge, is nothing that the learner sees, and a label that moved for it would move for
    /// nothing on the screen. The panels are the overlay's own, drawn in the window.
    void KeepToThePicture();

    /// How far the label moves from the template's place.
    Kelvo::Vector2 Choose() const;

    /// How much of the way from `start` to `end`, each a move from the template's place, a label may glide and stay
    /// whole in the picture and off every other thing that it does not cover at `end`, counted back from `end`: 1 for
    /// the whole way, 0 where it goes to `end` at once. A label that glides to its place over another thing or a button
    /// hides it for the length of the glide as surely as one that rests there.
    float ClearShareOfTheWay(Kelvo::Vector2 start, Kelvo::Vector2 end) const;

    /// Whether the label moved so far lies whole in the picture.
    bool IsInThePicture(Kelvo::Vector2 move) const;

    /// What a place is worth to the label, weighed by one measure of where it is drawn there.
    struct Judgement {
        /// It lies whole in the picture, off its thing, every other thing and the pieces of what it stands on, and is
        /// read as its thing's.
        bool IsFree = false;
        /// What it gives up, as a share of its size: what it covers and how it is read there.
        double Cost = 0;
    };
    Judgement JudgeAt(Kelvo::Vector2 move) const;

    bool IsFreeAt(Kelvo::Vector2 move) const { return JudgeAt(move).IsFree; }

    /// Whether a label at that place is read as the thing's: near it, beside a fair part of it rather than off a
    /// corner, the middle of its edge toward the thing near it too, hiding no other thing, and with no other thing as
    /// near to that point; and, at rest, leaning over no neighbour: reaching past one end of the thing much farther
    /// than past the other, to stand straight over another thing within reach.
    bool IsReadAsTheThings(const Kelvo::Rect& label) const;

    /// Whether a label that points from that point at its thing is read as its: the thing lies within reach of it, and
    /// no other thing lies nearer.
    bool IsPointedAtFrom(Kelvo::Vector2 anchor) const;

    /// The point of a label's edge toward its thing that lies nearest the thing's middle, or, where a neighbour lies
    /// nearer to it, the one nearest the middle of that edge that points at the thing, over or beside it: a label that
    /// grows out of it or shrinks into it is read as its thing's all the while. None where no point of the edge is
    /// such: the label then fades in and out at its whole size.
    std::optional<Kelvo::Vector2> GrowthCentreOf(const Kelvo::Rect& label) const;

    /// Whether the label, drawn at every size from none to its whole about that point, stands over, under or by a fair
    /// part of its thing rather than off one of its corners: a point at the end of the thing's span leaves the small
    /// label mostly beyond it.
    bool IsBesideFrom(const Kelvo::Rect& label, Kelvo::Vector2 centre) const;

    /// The point that a label points from at its thing: the middle of its edge toward the thing.
    static Kelvo::Vector2 AnchorOf(const Kelvo::Rect& label, const Kelvo::Rect& thing);

    /// The side of the thing that a label stands on, x and y each -1, 0 or 1 with one of them 0: the one beyond whose
    /// edge it reaches farthest.
    static Kelvo::Vector2 SideOf(const Kelvo::Rect& label, const Kelvo::Rect& thing);

private:
    /// Whether a label there is read as that of the thing drawn at `thing`, standing within `reach` of it.
    bool IsReadAs(const Kelvo::Rect& label, const Kelvo::Rect& thing, float reach) const;
    /// Whether from that point a label points at the thing drawn at `thing`, within `reach` of it, first of all.
    bool IsPointedAt(Kelvo::Vector2 anchor, const Kelvo::Rect& thing, float reach) const;
};

} // namespace Zemra::Zarar::Views
