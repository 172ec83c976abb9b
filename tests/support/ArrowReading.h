#pragma once

#include <string>
#include <vector>

#include "kit/Kit.h"
#include "platform/math/Geometry.h"
#include "platform/scene/GameObject.h"

namespace Zemra::Zarar::Components {
class HintArrow;
}

namespace Testing {

/// How the learner could misread `arrow` as it stands now, each in a sentence. An arrow drawn must lie on the screen,
/// over nothing that takes clicks but its target, with nothing else on the line from its tip on to the screen's edge,
/// which the eye follows; and it must point where its target lies beyond the edge, or to the side to turn to where the
/// target is behind. A pointer shown must stand where the target's middle is drawn, over nothing else. Empty where
/// neither shows.
std::vector<std::string> WhyTheArrowMisleads(const Zemra::Zarar::Components::HintArrow& arrow);

/// A hint arrow or pointer shown now: where the main camera draws it, in pixels, and what it leads to.
struct ArrowDrawn {
    Kelvo::Rect Drawn;
    Ptr<Kelvo::GameObject> Target;
};
/// Each hint arrow and pointer shown now: the arrow's quad as it stands in this frame of its bounce, and the pointer's
/// pieces.
std::vector<ArrowDrawn> HintArrowsDrawn();

} // namespace Testing
