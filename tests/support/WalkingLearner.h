#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector.h"

namespace Kelvo {
class Camera;
class GameObject;
class Transform;
} // namespace Kelvo

namespace Testing {

/// Stands a learner who walks on the floor where it stands, `distance` metres from the thing on the level, facing it
/// as the eye faces on the level: as the learner walks up to it. The eye keeps its turn, so that the learner looks at
/// the thing by the crosshair, which turns the view when pushed against the edge of the screen.
void StandOnTheFloorBefore(Kelvo::Transform& player, const Kelvo::Transform& eye, const Kelvo::GameObject& thing,
                           float distance);

/// How high the eye stands above the learner's feet, the player's object, which stand on the floor, in metres.
float HeightOfTheEyeAboveTheFeet(const Kelvo::Transform& eye, const Kelvo::Transform& player);

/// Where the learner sees a thing within the crosshair's reach, the middle of the picture but a tenth of its width at
/// either side and a fortieth of its height above and below: the pixel nearest the middle of its colliders at which
/// the eye's ray meets it first. None where none is.
std::optional<Kelvo::Vector2> SeenPixelOfThing(const Kelvo::Camera& eye, const Kelvo::GameObject& thing);

/// The things held under `handsRoot` that the eye's ray through a point of the middle of the picture meets first,
/// each named once: the middle two fifths of it across and half of it up, where the learner aims at what lies ahead.
std::vector<std::string> HeldThingsInTheMiddleOfTheView(const Kelvo::Camera& eye, const Kelvo::Transform& handsRoot);

/// The things around `thing` that a hint arrow leads to, each named once: a bench or vessel that it stands on or in,
/// where the way shown should lead to the thing itself.
std::vector<std::string> ArrowsLeadingAround(const Kelvo::GameObject& thing);

/// What is wrong with the words that tell a learner how to walk, `text`, as the learner who read them walks by them:
/// each key that walks, W, A, S and D, named in bold, and held for half a second by `hold` as the window hears it,
/// must walk `learner` on the level the way it says, from where the eye looks. Each fault named; none where none is.
std::vector<std::string> WhatTheWalkingKeysNamedDoNot(const std::string& text, const Kelvo::Transform& learner,
                                                      const Kelvo::Transform& eye,
                                                      const std::function<void(Kelvo::KeyCode, bool)>& hold);

} // namespace Testing
