/*
 * Works out which rectangles of the screen are covered by points, solids, objects and interface
 * widgets. Everything goes through a camera's projector, whose z is compared with the near plane
 * to tell what lies before the eye. The functions differ in how they treat points behind it: one
 * refuses the whole set, one cuts the solid at the plane, and the one for objects leaves such
 * points out. OverlaysPanels uses the strict one for each widget, with the camera that draws it.
 */
#include "views/common/DrawnRects.h"

#include <array>
#include <limits>

#include "kit/text/Text.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "platform/widgets/graphics/UITexture.h"
#include "views/common/SceneRoots.h"

namespace Zemra::Zarar::Views {

// A single point at or behind the near plane voids the result, as its projection would say nothing
// about where the shape is drawn. It needs at least one point: low and high start at opposite
// extremes and only a point brings them together.
std::optional<Kelvo::Rect> ScreenRectOf(const std::vector<Kelvo::Vector3>& points, const Kelvo::Camera& camera) {
    Kelvo::Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Kelvo::Vector2 high = -low;
    const Kelvo::Camera::Projector toScreen = camera.GetScreenProjector();
    for (const Kelvo::Vector3 point : points) {
        const Kelvo::Vector3 pixel = toScreen(point);
        if (pixel.z <= camera.NearClipPlane) {
            return std::nullopt;
        }
        low = Kelvo::Vector2::Min(low, pixel.XY());
        high = Kelvo::Vector2::Max(high, pixel.XY());
    }
    return Kelvo::Rect::FromMinMax(low, high);
}

std::vector<Kelvo::Vector3> CornersOf(const Kelvo::Bounds& box) {
    std::vector<Kelvo::Vector3> corners;
    const Kelvo::Vector3 extents = box.Extents();
    // The three bits of the counter choose the signs of x, y and z: corner 5, binary 101, is at
    // +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        corners.push_back(box.Center + Kelvo::Vector3{corner & 1 ? extents.x : -extents.x,
                                                      corner & 2 ? extents.y : -extents.y,
                                                      corner & 4 ? extents.z : -extents.z});
    }
    return corners;
}

std::vector<Kelvo::Vector2> PixelsBeforeTheEye(const std::vector<Kelvo::Vector3>& points, const Kelvo::Camera& camera) {
    const Kelvo::Camera::Projector toScreen = camera.GetScreenProjector();
    std::vector<std::pair<Kelvo::Vector3, float>> before;
    std::vector<std::pair<Kelvo::Vector3, float>> behind;
    std::vector<Kelvo::Vector2> pixels;
    // A hair before the near plane, where the solid is cut: there it is drawn at the picture's edge or beyond.
    const float cut = camera.NearClipPlane * 1.001f + 1e-5f;
    for (const Kelvo::Vector3 point : points) {
        const Kelvo::Vector3 pixel = toScreen(point);
        if (pixel.z > cut) {
            before.emplace_back(point, pixel.z);
            pixels.push_back(pixel.XY());
        } else {
            behind.emplace_back(point, pixel.z);
        }
    }
    // With nothing before the cut the list is empty; with nothing behind it there is no edge to
    // cut.
    if (before.empty() || behind.empty()) {
        return pixels;
    }
    // Where the solid is cut, each of its edges that cross the plane runs from a point before it to one behind: all
    // such crossings span the cut. Of a solid with too many points for each pair, its box's corners.
    constexpr size_t MostPairs = 1 << 16;
    // For example, 300 points before and 300 behind make 90000 pairs, above the limit of 65536.
    // The box encloses every point, so the outline may grow but loses nothing, and its 8 corners
    // make at most 16 pairs, so the call does not recurse again.
    if (before.size() * behind.size() > MostPairs) {
        // Starts at one of the points, since a box started at the origin would take in the origin
        // as well.
        Kelvo::Bounds box{points.front(), Kelvo::Vector3::Zero};
        for (const Kelvo::Vector3 point : points) {
            box.Encapsulate(point);
        }
        return PixelsBeforeTheEye(CornersOf(box), camera);
    }
    for (const auto& [front, frontDepth] : before) {
        for (const auto& [back, backDepth] : behind) {
            // The divisor is positive, because the front depth is above the cut and the back depth
            // is not. From depth 2 to depth -1 with the cut near 0.3, the share is 1.7 / 3, about
            // 0.57. The crossing is found in the world and projected afterwards, since distances
            // on the screen are not in proportion to those along the edge.
            const float share = (frontDepth - cut) / (frontDepth - backDepth);
            pixels.push_back(toScreen(front + (back - front) * share).XY());
        }
    }
    return pixels;
}

// Unlike ScreenRectOf, it still answers for a solid that reaches behind the eye, and gives nothing
// only if no point lies before the cut.
std::optional<Kelvo::Rect> ScreenRectBeforeTheEye(const std::vector<Kelvo::Vector3>& points,
                                                  const Kelvo::Camera& camera) {
    const std::vector<Kelvo::Vector2> pixels = PixelsBeforeTheEye(points, camera);
    if (pixels.empty()) {
        return std::nullopt;
    }
    Kelvo::Vector2 low = pixels.front();
    Kelvo::Vector2 high = low;
    for (const Kelvo::Vector2 pixel : pixels) {
        low = Kelvo::Vector2::Min(low, pixel);
        high = Kelvo::Vector2::Max(high, pixel);
    }
    return Kelvo::Rect::FromMinMax(low, high);
}

// Takes in the enabled renderers of the object and its children, apart from `without` and all
// below it. Gives nothing if no outline point lies before the near plane.
std::optional<Kelvo::Rect> ScreenRectOf(const Kelvo::GameObject& object, const Kelvo::Camera& camera,
                                        const Kelvo::GameObject* without) {
    std::vector<Kelvo::Vector3> outline;
    for (const Ptr<Kelvo::Renderer>& renderer : object.GetComponentsInChildren<Kelvo::Renderer>()) {
        const Kelvo::GameObject& drawing = renderer->GetGameObject();
        if (renderer->IsEnabled() && drawing.IsActiveInHierarchy() &&
            !(without && (&drawing == without || drawing.GetTransform().IsChildOf(without->GetTransform())))) {
            renderer->AddOutline(outline);
        }
    }
    // An arm reaches from behind the eye: what is drawn of it is what lies before it.
    const Kelvo::Camera::Projector toScreen = camera.GetScreenProjector();
    // The first visible point makes a rectangle of no size, and each later one widens it.
    std::optional<Kelvo::Rect> drawn;
    for (const Kelvo::Vector3 point : outline) {
        const Kelvo::Vector3 pixel = toScreen(point);
        if (pixel.z > camera.NearClipPlane) {
            drawn = drawn ? Kelvo::Rect::FromMinMax(Kelvo::Vector2::Min(drawn->Min(), pixel.XY()),
                                                    Kelvo::Vector2::Max(drawn->Max(), pixel.XY()))
                          : Kelvo::Rect{pixel.x, pixel.y, 0, 0};
        }
    }
    return drawn;
}

// Gives one rectangle for each visible widget, neither merged nor clipped, so they can overlap.
// Without an interface root the list is empty.
std::vector<Kelvo::Rect> OverlaysPanels(const Kelvo::Camera& player) {
    std::vector<Kelvo::Rect> panels;
    const Ptr<Kelvo::GameObject> root = SceneRoots::Current().GUIRoot.Get();
    if (!root) {
        return panels;
    }
    for (const Ptr<Kelvo::UIWidget>& widget : root->GetComponentsInChildren<Kelvo::UIWidget>()) {
        const Ptr<Kelvo::UILabel> text = Cast<Kelvo::UILabel>(widget);
        // Widgets of other kinds, and labels with only blank text, put nothing on the screen.
        const bool isDrawing = Cast<Kelvo::UISprite>(widget) || Cast<Kelvo::UITexture>(widget) ||
                               (text && !::Kit::Text::TrimView(text->GetText()).empty());
        const Ptr<Kelvo::UIPanel> panel = widget->GetPanel();
        // The two opacities multiply: 0.2 in a panel at 0.2 gives 0.04 and is passed over, while
        // 0.5 in the same panel gives 0.1 and counts.
        if (!isDrawing || !widget->IsEnabled() || widget->GetAlpha() * (panel ? panel->GetFinalAlpha() : 1) < 0.05f) {
            continue;
        }
        const Ptr<Kelvo::UICamera> events = Kelvo::UICamera::FindCameraForLayer(widget->GetGameObject().GetLayer());
        const Ptr<Kelvo::Camera> camera = events ? events->GetCamera() : nullptr;
        // What the player's own camera draws is not an overlay on its picture, and a disabled
        // camera draws nothing.
        if (!camera || camera.Get() == &player || !camera->IsEnabled()) {
            continue;
        }
        const std::array<Kelvo::Vector3, 4> corners = widget->GetWorldCorners();
        // The widget's own camera projects the corners, as the player's would put them elsewhere.
        // A widget with a corner at or behind the near plane is left out.
        if (const std::optional<Kelvo::Rect> drawn =
                ScreenRectOf(std::vector<Kelvo::Vector3>(corners.begin(), corners.end()), *camera)) {
            panels.push_back(*drawn);
        }
    }
    return panels;
}

} // namespace Zemra::Zarar::Views
