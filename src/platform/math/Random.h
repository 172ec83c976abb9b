#pragma once

#include "platform/math/Quaternion.h"

/// The scene's one shared generator. A seed gives the same numbers on every machine.
namespace Kelvo::Random {

void InitState(int seed);
/// From 0 to 1.
float NextValue();
float Range(float min, float max);
/// `max` is excluded; `min` when the two are equal.
int Range(int min, int max);
Vector2 InsideUnitCircle();
Vector3 InsideUnitSphere();
Vector3 OnUnitSphere();

} // namespace Kelvo::Random
