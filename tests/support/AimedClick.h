#pragma once

#include "platform/math/Vector.h"

namespace Testing {

/// A click that the learner aims at a pixel of the window: the pointer comes to it, even where it rests there already,
/// since what came up under a resting pointer takes no click until the pointer has moved onto it; then the button is
/// pressed and let go. What the click sets going is left to the caller to wait for.
void ClickAimedAt(Kelvo::Vector2 pixel);

} // namespace Testing
