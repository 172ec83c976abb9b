#pragma once

#include <optional>

#include "platform/math/Vector.h"

namespace Zemra::Zarar::ViewModels {
class Element;
}

namespace Testing {

/// Where the player's camera shows the middle of what is drawn of the element now, in the view's units (0 to 1 across
/// and up, in front of the eye when z is positive). Parts that are switched off are not drawn and do not count; where
/// nothing of it is drawn, as of a place that shows no outline, its object's position stands for it.
std::optional<Kelvo::Vector3> InTheView(const Zemra::Zarar::ViewModels::Element& element);

/// How far across the view the element stands, from 0 at its left edge to 1 at its right; nothing when it lies behind
/// the eye or has no object.
std::optional<float> AcrossTheView(const Zemra::Zarar::ViewModels::Element& element);

} // namespace Testing

namespace Kelvo {
class GameObject;
}

namespace Testing {

/// In degrees, how far from level the main camera draws a level line that runs across `place`, along its right and
/// through its middle, where it crosses the middle of the picture's width: 0 for a place looked at square on, however
/// far up or down the view looks, and the more, the further the view is turned aside while it looks down on it.
float SlantOfALevelLineAcross(const Kelvo::GameObject& place);

} // namespace Testing
