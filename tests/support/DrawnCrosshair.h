#pragma once

#include <functional>
#include <optional>

#include "platform/math/Vector.h"
#include "platform/render/textures/Image.h"

namespace Kelvo {
class GameObject;
}

namespace Testing {

/// Where the learner sees the crosshair's picture, from the window's bottom left: the middle of what a frame drawn with
/// it shows apart from the same moment drawn again without it. None where nothing of it is drawn, as where the camera
/// that draws it is taken over by a film.
std::optional<Kelvo::Vector2> WhereTheCrosshairIsDrawn(Kelvo::GameObject& crosshair,
                                                       const std::function<Kelvo::Image()>& draw);

/// Steers the crosshair as a learner does who sees only what is drawn: looks where its picture is and where the pixel
/// that `target` gives is, moves the desktop's pointer by what is left between them, and looks again, until the
/// middle of the picture rests within 2 pixels of the pixel. `moveBy` moves the pointer by points of the window
/// system, from the top left. Fails where no crosshair is drawn or it does not come there.
void SteerTheDrawnCrosshairOnto(const std::function<Kelvo::Vector2()>& target, Kelvo::GameObject& crosshair,
                                const std::function<Kelvo::Image()>& draw,
                                const std::function<void(Kelvo::Vector2)>& moveBy);

/// Turns the view as a learner does who wants a thing nearer the middle of it: pushes the crosshair against the edge
/// on the side of the pixel that `target` gives, by moves of the desktop's pointer, until the pixel lies in the middle
/// half of the picture across and up. For a thing in the room: what the hands hold up turns with the view. Fails
/// where the view does not come round.
void TurnTheViewTowards(const std::function<Kelvo::Vector2()>& target,
                        const std::function<void(Kelvo::Vector2)>& moveBy);

} // namespace Testing
