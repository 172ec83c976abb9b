#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/Kit.h"
#include "platform/math/Geometry.h"
#include "platform/scene/GameObject.h"

namespace Kelvo {
class UIWidget;
} // namespace Kelvo

namespace Zemra::Zarar::ViewModels {
class Element;
}

namespace Testing {

/// Where the main camera draws what the enabled renderers under an object show, the box around their outlines in
/// pixels; none where nothing is drawn or a corner lies behind the camera.
std::optional<Kelvo::Rect> DrawnRectOf(const Kelvo::GameObject& object);

/// A thing of the scene that a label may stand beside, where the learner sees it.
struct ThingDrawn {
    std::string Id;
    Kelvo::Rect Drawn;
};

/// The things drawn in the picture around one: every element but the thing, what holds it and what it holds, what a
/// hand carries with it, and what is drawn over a quarter of the picture or more, as the bench and the room that all
/// stand on.
std::vector<ThingDrawn> ThingsDrawnAround(const Kelvo::GameObject& thing);

/// The side of the thing that a label stands on: "above", "below", "right" or "left", the one beyond whose edge it
/// reaches farthest.
std::string SideOf(const Kelvo::Rect& label, const Kelvo::Rect& thing);

/// How far apart two boxes lie, 0 where they touch or overlap.
float GapBetween(const Kelvo::Rect& a, const Kelvo::Rect& b);

/// Why a label at that place is not read as the thing's drawn at `thing`, each reason told in a sentence; none where it
/// is. It is read as its thing's where it stands beside the thing, no farther from it than a finger's breadth (a tenth
/// of the screen's height), over, under or by a quarter of it or more, and points at it: the middle of the label's edge
/// toward its thing lies within a finger's breadth of it too, straight out from the thing's side rather than beyond its
/// span, and no thing around lies nearer to that point than the thing itself. At rest, it leans over no neighbour: it
/// reaches past one end of its thing no farther than past the other but by a third of the thing's span, a sixth of its
/// own or a gap (a sixtieth of the screen's height), where straight out of what it reaches past that end another thing
/// lies within a finger's breadth beyond its own. One that hangs off a corner is read as
/// the neighbour's it stands over, and one that points at a neighbour as that one's. What else a label lies over is
/// for the checks of covering to weigh.
std::vector<std::string> WhyNotReadAsItsThings(const Kelvo::Rect& label, const std::string& id,
                                               const Kelvo::Rect& thing, const Kelvo::GameObject& object);

/// What a label at that place covers of what the learner sees, each told in a sentence; none where it covers nothing.
/// It covers a thing where it lies over any part of the rectangle around the outline drawn of it: every thing around
/// its own (`ThingsDrawnAround`), and what a hand carries, as the vessel that pours; it covers a button of the
/// overlay where it lies over any part of its widgets; and it lies under a panel of the overlay (`TheOverlaysPanels`),
/// which is drawn over it, where it reaches under any of its widgets.
std::vector<std::string> WhatALabelCovers(const Kelvo::Rect& label, const std::string& id,
                                          const Kelvo::GameObject& object);

/// Where the overlay's widgets that take a click are drawn now: those that a camera of the overlay sees.
std::vector<Kelvo::Rect> TheOverlaysButtons();

/// Where the overlay's panels are drawn now over the scene, widget by widget: each card, picture and text that a camera
/// of the overlay sees and that is not faded out, whether or not it takes a click.
std::vector<Kelvo::Rect> TheOverlaysPanels();

/// How a label's card is turned before the eye, in degrees.
struct LabelTurn {
    /// How far its face is turned from the eye.
    float FromTheEye = 0;
    /// How far its text is rolled off level.
    float OffLevel = 0;
};

/// A hover label shown now: where the main camera draws it, as `ShownLabelRects` gives it, and the thing it belongs to.
struct LabelShown {
    Kelvo::Rect Drawn;
    Ptr<Zemra::Zarar::ViewModels::Element> Thing;
    Ptr<Kelvo::GameObject> Object;
    /// What its texts say, without their colours, one after another.
    std::string Text;
    /// It has grown whole: while it fades in or out, it is drawn small about the point of its edge that it grows out
    /// of.
    bool IsGrownWhole = true;
    /// How high its smallest letters are drawn, in pixels: the size of its font as the picture shows it.
    float LetterSize = 0;
    /// How its card is turned before the eye.
    LabelTurn Turn;
};
std::vector<LabelShown> ShownLabelsWithTheirThings();

/// How widgets turned about one place are turned before an eye: the most that the face of one of them is turned from
/// the eye as seen from that place, and the most that its text is rolled off level, both in degrees. One seen from
/// behind is turned 180 degrees from the eye, one upside down is rolled 180.
LabelTurn TurnOf(const std::vector<Ptr<Kelvo::UIWidget>>& widgets, Kelvo::Vector3 about, Kelvo::Vector3 eye);

/// Looks at each hover label at the end of every frame while it watches: each is whole in the picture, read as its
/// thing's (`WhyNotReadAsItsThings`) and covers nothing else (`WhatALabelCovers`), also while it fades and glides, a
/// vessel's list of what it holds names the vessel as its own label does, and
/// none that was up before a hand took its thing shows while the hand carries it: the label of the hover that took
/// the thing stays unseen until that hover ends, and only one begun afresh shows beside the thing in the hand. A
/// message of the lab's and the boxes of a pour are not hovers. It keeps the first faults, each with the moment it was
/// seen and a picture of that frame; it follows the hovers from the frame it is made in, watching or not.
class EveryLabelAtEveryFrame {
public:
    EveryLabelAtEveryFrame();
    ~EveryLabelAtEveryFrame();
    EveryLabelAtEveryFrame(const EveryLabelAtEveryFrame&) = delete;
    EveryLabelAtEveryFrame& operator=(const EveryLabelAtEveryFrame&) = delete;

    /// From the next frame on, told as `moment`; an empty moment stops the watch.
    void Watch(const std::string& moment) { _moment = moment; }

    /// How many labels it has looked at, frame by frame.
    int Looked() const { return _looked; }
    const std::vector<std::string>& Faults() const { return _faults; }

private:
    /// What it has seen of the hover of a thing while its label was up, hovered or on its thing's screen, shown or
    /// fading: up while the thing lay outside a hand and up still once a hand has it, the label rides into the hand,
    /// until its hover has ended and another has begun.
    struct Hover {
        Weak<Zemra::Zarar::ViewModels::Element> Thing;
        bool WasUpOutsideAHand = false;
        bool IsRiding = false;
        bool HasEnded = false;
    };

    void Look();
    void FollowTheHovers();
    bool IsRiding(const Zemra::Zarar::ViewModels::Element& thing) const;

    Callback _look;
    std::vector<Hover> _hovers;
    std::string _moment;
    int _looked = 0;
    std::vector<std::string> _faults;
};

/// The things that stand on `bench` and that the learner sees now: each element bound to an object under the bench's,
/// shown in the hierarchy, but not the bench itself.
std::vector<Ptr<Zemra::Zarar::ViewModels::Element>> ThingsStandingOn(const Kelvo::GameObject& bench);

/// The pointer comes to rest, from off every thing, on each thing standing on `bench` that takes a click and whose
/// middle (`middleOf`, in pixels) lies in the picture, while `watch` looks at every frame: until its label has faded in
/// and rested, and then away again until the label has gone. Returns how many it rested on.
int RestOnEachThingWatching(const Kelvo::GameObject& bench, EveryLabelAtEveryFrame& watch, const std::string& where,
                            const std::function<Kelvo::Vector3(const Zemra::Zarar::ViewModels::Element&)>& middleOf);

/// The hover labels shown now, each where the main camera draws its card, or its widgets where it has none: a label
/// fades in and out as a whole panel, made from its template under a name of its own. With a template's id, only those
/// made from it.
std::vector<Kelvo::Rect> ShownLabelRects(const std::string& templateId = "");

} // namespace Testing
