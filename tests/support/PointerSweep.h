#pragma once

#include <map>
#include <string>
#include <vector>

#include "kit/Kit.h"
#include "platform/render/textures/Image.h"
#include "platform/scene/GameObject.h"

namespace Kelvo {
class Renderer;
class UIPanel;
} // namespace Kelvo

namespace Zemra::Zarar::ViewModels {
class Element;
}

namespace Testing {

/// The picture of the view as it stands, drawn in a frame in which no time passes: two such pictures part only where
/// what is drawn was changed between them, never where something glides, flashes or fades meanwhile.
Kelvo::Image DrawStill();

/// The pixels where `renderers` and the widgets of `panels` are drawn: a still picture with them against one without
/// them. The shadows that they cast are left out of both, so that what lies in a thing's shadow is not counted as it.
std::vector<bool> WhereDrawn(const std::vector<Ptr<Kelvo::Renderer>>& renderers,
                             const std::vector<Ptr<Kelvo::UIPanel>>& panels = {});

/// A thing of a bench that the pointer may find, and where it is drawn.
struct DrawnThing {
    Ptr<Zemra::Zarar::ViewModels::Element> Element;
    Ptr<Kelvo::GameObject> Object;
    /// Its own meshes, and what its screens show, as a meter's value: the widgets of a screen are drawn by a panel
    /// that stands apart from the thing's object, and count as the thing's all the same. Filled across each row, as the
    /// eye takes a clear glass in whole.
    std::vector<bool> Pixels;
    /// The same as the pictures show it, not filled: where the learner sees the thing itself, or one of its parts.
    std::vector<bool> Seen;
    /// It must be drawn wherever the pointer finds it. Only a shown place that holds nothing and has no mesh of its own
    /// is found where nothing of it is drawn: on the bare bench, where what it takes will stand.
    bool IsFoundOnlyWhereDrawn = true;
    /// The learner can click it, so the pointer must find it wherever it is seen.
    bool IsClickable = false;
};

/// Each element that stands on the bench, whose object lies under `bench` and is active, each with where it is drawn.
/// What its parts draw, as the burette's tap, counts as drawn by it too.
std::vector<DrawnThing> ThingsDrawnOn(const Kelvo::GameObject& bench);

/// For each way in which the pointer found a thing where it is not drawn, or missed one where it is: how many points
/// did so, and the first. Named "finds the Jug where nothing of it is drawn", "finds the Bin over the Pipette" or
/// "misses the Beaker where it is drawn".
using Strays = std::map<std::string, std::pair<int, std::string>>;

/// Moves the pointer off the window, where it finds nothing, and waits until the label that it showed has gone.
void LeadThePointerAway();

/// A finger's slack about what is drawn, in pixels: a few, more in a taller window, for things whose hit shapes reach
/// a few millimetres past them on purpose.
int FingersSlack();
/// The slack for hit shapes that are the drawn meshes themselves, in every size of window: the pixels at the edge of a
/// clear glass seen edge-on, which it tints too little to tell from what lies behind it.
constexpr int EdgeSlack = 2;

/// The pointer, moved over the whole window in a grid of points, finds each thing only where it is drawn, within
/// `slack` pixels: a thing found beyond that is a stray, where nothing of it is drawn, or, for a place found on the
/// bare bench, where another thing is drawn, or `furniture` (pixels that take no click, as a rack beside it) where its
/// own collider is met. And it finds each thing that takes clicks wherever that thing is seen, but at the `EdgeSlack`
/// pixels of its outline: a hit shape smaller than what it stands for, or beside it, misses there, unless another
/// thing seen at the same point, in front of it, is found. A part and the thing it is part of are one. `found` counts
/// the points that found any thing. The pointer is led away from every thing, beside the window.
Strays SweepThePointer(const std::vector<DrawnThing>& things, const std::vector<bool>& furniture, int& found,
                       int slack = FingersSlack());

} // namespace Testing
