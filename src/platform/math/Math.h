#pragma once

// Vectors, rotations, matrices, colours and simple shapes in one include.
#include "platform/math/Color.h"
#include "platform/math/Geometry.h"
