/*
 * Checks hint arrows and pointers against what the main camera shows of them in the current frame.
 * `WhyTheArrowMisleads` projects one arrow to pixels, probes the clickable things under it and
 * ahead of it, and compares its direction with the target's. `HintArrowsDrawn` gathers the pixel
 * boxes of the hints on show. Both describe the arrow's quad by the same local measures, with the
 * tip at the origin, the tail at x -0.75 and the sides at y 0.375 either way, so a change to the
 * quad's shape has to reach both.
 */
#include "support/ArrowReading.h"

#include "addons/hints/HintArrow.h"
#include "kit/text/Text.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/events/UICamera.h"

#include <limits>
#include <set>

namespace Testing {

using Kelvo::Vector2;
using Kelvo::Vector3;

namespace {

/// The names of what a click reaches at the points, but the target and its parts.
std::set<std::string> OthersReachedAt(const std::vector<Vector2>& points, const Kelvo::GameObject& target) {
    // A set, so that a thing reached at hundreds of points is named once, and in a stable order.
    std::set<std::string> others;
    for (const Vector2 point : points) {
        const Ptr<Kelvo::Collider> found = Kelvo::UICamera::FindReachableAt(point);
        if (found && !found->GetTransform().IsChildOf(target.GetTransform())) {
            others.insert(found->GetGameObject().GetName());
        }
    }
    return others;
}

std::string Listed(const std::set<std::string>& names) {
    return Text::Join(", ", names);
}

} // namespace

// Faults add up, so one arrow can yield several sentences. Without a target or a main camera
// nothing can be measured, and that is the single fault returned.
std::vector<std::string> WhyTheArrowMisleads(const Zemra::Zarar::Components::HintArrow& arrow) {
    std::vector<std::string> faults;
    const Ptr<Kelvo::GameObject> target = arrow.Target.Get();
    const Ptr<Kelvo::Camera> camera = Kelvo::Camera::GetMain();
    if (!target || !camera) {
        return {"an arrow without a target or a camera"};
    }
    const Kelvo::Rect screen = camera->GetPixelRect();
    const Vector3 aim = camera->WorldToScreenPoint(arrow.GetAimPoint());
    // The camera's own axes tell what the projected point cannot: z is positive in front of the
    // camera, and x and y give the side on which the target lies.
    const Vector3 local = camera->GetTransform().InverseTransformPoint(arrow.GetAimPoint());
    const std::string name = target->GetName();

    if (const Ptr<Kelvo::GameObject> pointer = arrow.GetPointer(); pointer && pointer->IsActiveInHierarchy()) {
        const Vector2 at = camera->WorldToScreenPoint(pointer->GetTransform().GetPosition()).XY();
        if (!screen.Contains(at)) {
            faults.push_back(Format("the pointer for the {0} stands off the screen, at {1}, {2}", name, at.x, at.y));
        } else if (local.z <= 0 || Vector2::Distance(at, aim.XY()) > 3) {
            // Up to three pixels of difference are accepted. A target level with the camera or
            // behind it fails whatever the distance, because its projected point means nothing.
            faults.push_back(
                Format("the pointer for the {0} stands at {1}, {2}, not where its middle is drawn", name, at.x, at.y));
        }
        if (const auto others = OthersReachedAt({at}, *target); !others.empty()) {
            faults.push_back(Format("the pointer for the {0} stands over the {1}", name, Listed(others)));
        }
    }

    const Ptr<Kelvo::GameObject> quad = arrow.GetArrow();
    const Ptr<Kelvo::Renderer> drawn = quad ? quad->GetComponent<Kelvo::Renderer>() : nullptr;
    // No arrow is drawn, so only what was found about the pointer counts.
    if (!drawn || !drawn->IsActiveAndEnabled()) {
        return faults;
    }
    const Kelvo::Transform& transform = quad->GetTransform();
    // Measures taken through this are in pixels as drawn, with the quad's present scale, turn and
    // perspective in them.
    const auto onScreen = [&](Vector3 point) {
        return camera->WorldToScreenPoint(transform.TransformPoint(point)).XY();
    };
    const Vector2 tip = onScreen({0, 0, 0});
    const float length = Vector2::Distance(tip, onScreen({-0.75f, 0, 0}));
    const float halfWidth = Vector2::Distance(tip, onScreen({0, 0.375f, 0}));
    // The unit direction from tail to tip, which is where the arrow points on the screen.
    const Vector2 way = (tip - onScreen({-0.75f, 0, 0})).Normalized();
    // `way` turned by a quarter: (1, 0) gives (0, 1). Together they span the strip that is probed
    // below.
    const Vector2 across{-way.y, way.x};
    const std::string arrowAt = Format("the arrow for the {0} with its tip at {1}, {2}", name, tip.x, tip.y);
    for (const Vector3 corner :
         {Vector3{-0.75f, -0.375f, 0}, Vector3{-0.75f, 0.375f, 0}, Vector3{0, -0.375f, 0}, Vector3{0, 0.375f, 0}}) {
        if (!screen.Contains(onScreen(corner))) {
            faults.push_back(Format("{0} leaves the screen", arrowAt));
            // One corner outside is enough; going on would repeat the same sentence for the
            // others.
            break;
        }
    }
    // Its body, and the line on from its tip to the edge, two pixels apart.
    std::vector<Vector2> points;
    // Runs from the tail at -length through the tip at 0 and on to the edge. The second condition
    // carries it through a body whose tail is off the screen; without it the loop would stop at
    // its first step and probe nothing.
    for (float along = -length; screen.Contains(tip + way * along) || along < 0; along += 2) {
        for (float side = -halfWidth; side <= halfWidth; side += 2) {
            // The loop follows the middle line only, so points to the side of it can fall outside
            // the screen and are dropped here.
            if (const Vector2 point = tip + way * along + across * side; screen.Contains(point)) {
                points.push_back(point);
            }
        }
    }
    // The target itself may lie under the strip, as the arrow is meant to lead to it; it is left
    // out of the names.
    if (const auto others = OthersReachedAt(points, *target); !others.empty()) {
        faults.push_back(Format("{0} stands over the {1}, or points at it", arrowAt, Listed(others)));
    }
    // Ahead means within about 87 degrees of the camera's direction. Closer to sideways, the
    // projected point runs off towards infinity and gives no usable direction.
    const bool isAhead = local.z > 0.05f * local.Magnitude();
    // Straight behind, every way to turn is as short.
    const Vector2 side{local.x, local.y};
    const bool isStraightBehind = !isAhead && side.Magnitude() < 1e-3f * local.Magnitude();
    // A target ahead is compared on the screen, from the tip to its projected point. Otherwise the
    // side to turn to counts: a target at (3, 0, -4) from the camera asks for an arrow to the
    // right, (1, 0), where a perspective projection would mirror it to the left.
    const Vector2 towards = isAhead ? (aim.XY() - tip).Normalized() : side.Normalized();
    // A product of 0.95 allows about 18 degrees between the two directions.
    if (!isStraightBehind && Vector2::Dot(way, towards) < 0.95f) {
        faults.push_back(Format("{0} points at {1}, {2} where the target is at {3}, {4}", arrowAt, way.x, way.y,
                                towards.x, towards.y));
    }
    return faults;
}

std::vector<ArrowDrawn> HintArrowsDrawn() {
    std::vector<ArrowDrawn> drawn;
    const Ptr<Kelvo::Camera> camera = Kelvo::Camera::GetMain();
    if (!camera) {
        return drawn;
    }
    // Gives the upright box around the projected corners, so for a tilted arrow it also covers
    // pixels that the arrow leaves free.
    const auto rectOf = [&](const std::vector<Vector3>& corners) {
        // The limits start reversed, so the first corner sets both of them.
        Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vector2 high = -low;
        for (const Vector3 corner : corners) {
            const Vector2 pixel = camera->WorldToScreenPoint(corner).XY();
            low = Vector2::Min(low, pixel);
            high = Vector2::Max(high, pixel);
        }
        return Kelvo::Rect::FromMinMax(low, high);
    };
    // The arrow is sizeless until it has been put where it leads: in its first frame it draws nothing to be covered.
    const auto keep = [&](const Kelvo::Rect& box, const Ptr<Kelvo::GameObject>& target) {
        if (box.width > 0 && box.height > 0) {
            drawn.push_back({box, target});
        }
    };
    for (const Ptr<Zemra::Zarar::Components::HintArrow>& arrow :
         Kelvo::FindObjectsOfType<Zemra::Zarar::Components::HintArrow>()) {
        const Ptr<Kelvo::GameObject> quad = arrow->GetArrow();
        const Ptr<Kelvo::Renderer> renderer = quad ? quad->GetComponent<Kelvo::Renderer>() : nullptr;
        // A hidden quad is skipped, but the pointer of the same hint is still looked at below, as
        // either can show without the other.
        if (renderer && renderer->IsActiveAndEnabled()) {
            const Kelvo::Transform& transform = quad->GetTransform();
            std::vector<Vector3> corners;
            for (const Vector3 corner : {Vector3{-0.75f, -0.375f, 0}, Vector3{-0.75f, 0.375f, 0},
                                         Vector3{0, -0.375f, 0}, Vector3{0, 0.375f, 0}}) {
                corners.push_back(transform.TransformPoint(corner));
            }
            keep(rectOf(corners), arrow->Target.Get());
        }
        const Ptr<Kelvo::GameObject> pointer = arrow->GetPointer();
        if (pointer && pointer->IsActiveInHierarchy()) {
            // Each piece gets a box of its own with the same target, so one pointer can give
            // several entries. One box around them all would also cover the gaps between them.
            for (const Ptr<Kelvo::Renderer>& piece : pointer->GetComponentsInChildren<Kelvo::Renderer>()) {
                // Made anew for each piece, since `AddOutline` adds to the list it is given and
                // the box would otherwise take in the pieces before.
                std::vector<Vector3> outline;
                piece->AddOutline(outline);
                // Without points the limits in `rectOf` would stay reversed and describe no box.
                if (!outline.empty()) {
                    keep(rectOf(outline), arrow->Target.Get());
                }
            }
        }
    }
    return drawn;
}

} // namespace Testing
