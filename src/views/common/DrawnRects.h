#pragma once

#include <optional>
#include <vector>

#include "platform/math/Geometry.h"

namespace Kelvo {
class Camera;
class GameObject;
} // namespace Kelvo

namespace Zemra::Zarar::Views {

/// Where the camera draws the points, in pixels: the rectangle around them, or none where one lies behind the camera.
std::optional<Kelvo::Rect> ScreenRectOf(const std::vector<Kelvo::Vector3>& points, const Kelvo::Camera& camera);

/// The eight corners of a box.
std::vector<Kelvo::Vector3> CornersOf(const Kelvo::Bounds& box);

/// Where the camera draws the solid that the points span, as pixels whose hull is what is drawn of it: the points
/// before the camera, and where its edges from those to the points behind it are cut by the near plane.
std::vector<Kelvo::Vector2> PixelsBeforeTheEye(const std::vector<Kelvo::Vector3>& points, const Kelvo::Camera& camera);

/// Where the camera draws the solid that the points span, in pixels: what of it lies before the camera, as of an arm
/// that reaches from behind the eye, whose part before it runs out to the picture's edge; none where nothing does.
std::optional<Kelvo::Rect> ScreenRectBeforeTheEye(const std::vector<Kelvo::Vector3>& points,
                                                  const Kelvo::Camera& camera);

/// Where the camera draws what the renderers under an object show, in pixels, leaving out what hangs under `without`
/// and what lies behind the camera: none where nothing of it is left.
std::optional<Kelvo::Rect> ScreenRectOf(const Kelvo::GameObject& object, const Kelvo::Camera& camera,
                                        const Kelvo::GameObject* without = nullptr);

/// Where the overlay draws over the scene now, widget by widget, in pixels: each card, picture and text of it that
/// shows, whether it takes a click or not. The player's own screens, as the tablet, are things of the scene.
std::vector<Kelvo::Rect> OverlaysPanels(const Kelvo::Camera& player);

} // namespace Zemra::Zarar::Views
