#pragma once

#include <functional>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/render/textures/Image.h"
#include "platform/scene/GameObject.h"

namespace Testing {

/// The box around the pixels where two pictures of one view part by more than `threshold`, the sum of the red, green
/// and blue differences: where what one draws and the other leaves out is drawn, its frame and edges included. An
/// empty box where they agree.
Kelvo::Rect BoxWherePicturesDiffer(const Kelvo::Image& with, const Kelvo::Image& without, int threshold = 24);
/// For each pixel, row by row, whether two pictures of one view part there by more than `threshold`, as above.
std::vector<bool> PixelsWherePicturesDiffer(const Kelvo::Image& with, const Kelvo::Image& without, int threshold);

/// The box where `thing` is drawn, its frame and edges included, with `putAway` put away meanwhile: the picture that
/// `draw` takes with it against the one without it. Both are shown again afterwards.
Kelvo::Rect BoxWhereItIsDrawn(Kelvo::GameObject& thing, Kelvo::GameObject& putAway,
                              const std::function<Kelvo::Image()>& draw);

} // namespace Testing
