#pragma once

#include <array>

#include "platform/math/Vector.h"

namespace Kelvo {
class GameObject;
}

namespace Testing {

/// Brings the pointer onto a pixel of the window as a learner aims at it: from a pixel beside it where it rests within
/// a pixel of it already, since what came up under a resting pointer takes no click until the pointer has moved onto
/// it.
void AimAt(Kelvo::Vector2 pixel);

/// A click that the learner aims at a pixel of the window: the pointer comes to it, even where it rests there already,
/// since what came up under a resting pointer takes no click until the pointer has moved onto it; then the button is
/// pressed and let go. What the click sets going is left to the caller to wait for.
void ClickAimedAt(Kelvo::Vector2 pixel);

/// The corners in the world of the largest widget under `object`, the middle of which a learner aims at to click it:
/// of its shown widgets, or with `withHidden` of every one. Throws where there is none.
std::array<Kelvo::Vector3, 4> CornersOfTheLargestWidget(const Kelvo::GameObject& object, bool withHidden = false);

} // namespace Testing
