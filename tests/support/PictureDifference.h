#pragma once

#include "platform/math/Geometry.h"
#include "platform/render/textures/Image.h"

namespace Testing {

/// The box around the pixels where two pictures of one view part by more than `threshold`, the sum of the red, green
/// and blue differences: where what one draws and the other leaves out is drawn, its frame and edges included. An
/// empty box where they agree.
Kelvo::Rect BoxWherePicturesDiffer(const Kelvo::Image& with, const Kelvo::Image& without, int threshold = 24);

} // namespace Testing
