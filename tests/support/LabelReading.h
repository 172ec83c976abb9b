#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/scene/GameObject.h"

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
/// toward its thing lies within a finger's breadth of it too, and no thing around lies nearer to that point than the
/// thing itself. One that hangs off a corner is read as the
/// neighbour's it stands over, and one that points at a neighbour as that one's. What else a label lies over is for
/// the checks of covering to weigh.
std::vector<std::string> WhyNotReadAsItsThings(const Kelvo::Rect& label, const std::string& id,
                                               const Kelvo::Rect& thing, const Kelvo::GameObject& object);

/// The hover labels shown now, each where the main camera draws its card, or its widgets where it has none: a label
/// fades in and out as a whole panel, made from its template under a name of its own. With a template's id, only those
/// made from it.
std::vector<Kelvo::Rect> ShownLabelRects(const std::string& templateId = "");

} // namespace Testing
