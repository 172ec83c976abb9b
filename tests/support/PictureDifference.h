#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/render/textures/Image.h"
#include "platform/scene/GameObject.h"

namespace Testing {

/// Pixels in which two pictures differ in red, green or blue, or all of the larger where their sizes differ.
int CountDiffering(const Kelvo::Image& first, const Kelvo::Image& second);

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

/// Where what stands behind a panel shows through it: the pixels of `with`, drawn with the panel in `panel`, that part
/// from the panel's own colour clear of its words, its buttons and its rounded edge, against `behind`, the same view
/// without the panel, which must hold something to show there. Each fault in a sentence; none for a panel that hides
/// what is behind it.
std::vector<std::string> WhatShowsThrough(const Kelvo::Image& with, const Kelvo::Image& behind, Kelvo::Rect panel);

} // namespace Testing
