#include "views/player/hands/HeldInView.h"
#include "platform/math/Geometry.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/PanelRenderer.h"

namespace Zemra::Zarar::Helpers::HeldInView {

using Kelvo::Vector3;

namespace {

/// Room kept between the held object and the picture's edges, as a share of the picture.
constexpr float Margin = 0.02f;
/// What must show of the held object's height where it is taller than the room below the middle allows.
constexpr float ShownHeight = 0.6f;
/// The moves are measured again from where the last one led, as the picture's perspective bends them.
constexpr int Steps = 4;

/// Points around which what is drawn of the object lies, in the hand's own space: they go with the hand wherever it
/// rests, and they are the same whichever way the hand and the view face. The corners of the world's boxes around the
/// parts are not: a slanted thing's box grows and shrinks as the view or the hand turns, and where the hand rests would
/// follow the turn.
std::vector<Vector3> CornersInHand(const Kelvo::Transform& hand, const Kelvo::GameObject& held) {
    std::vector<Vector3> corners;
    for (const Ptr<Kelvo::Renderer>& renderer : held.GetComponentsInChildren<Kelvo::Renderer>()) {
        // Shadows lie on the bench below a thing that stands there, and a label beside it is placed on its own; in
        // the hand neither is what is looked at.
        if (!renderer->IsEnabled() || renderer->GetGameObject().GetName() == "Shadow" ||
            Cast<Kelvo::PanelRenderer>(renderer)) {
            continue;
        }
        renderer->AddOutline(corners);
    }
    hand.InverseTransformPoints(corners);
    return corners;
}

/// How far, as shares of the picture, the corners must move across and up to be shown.
Kelvo::Vector2 ShortfallOf(const std::vector<Vector3>& viewport) {
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = left;
    float top = right;
    for (const Vector3 point : viewport) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        bottom = std::min(bottom, point.y);
        top = std::max(top, point.y);
    }
    Kelvo::Vector2 move;
    if (right > 1 - Margin) {
        move.x = (1 - Margin) - right;
    } else if (left < Margin) {
        move.x = Margin - left;
    }
    if (top > 1 - Margin) {
        move.y = (1 - Margin) - top;
    } else if (bottom < 0) {
        // The lower edge of the picture cuts a held thing as it would a thing held low; its upper part shows.
        move.y = std::max(0.0f, Margin + ShownHeight * (top - bottom) - top);
    }
    return move;
}

} // namespace

Vector3 RestPositionShowing(const Kelvo::Camera& eye, const Kelvo::Transform& hand, const Kelvo::GameObject& held,
                            Vector3 restPosition, Kelvo::Quaternion restRotation) {
    const Ptr<Kelvo::Transform> parent = hand.GetParent();
    const std::vector<Vector3> corners = CornersInHand(hand, held);
    if (!parent || corners.empty()) {
        return restPosition;
    }
    // The eye stays where it is while the hand's place is sought: its pose is read once for every corner.
    const Kelvo::Camera::Projector toViewport = eye.GetViewportProjector();
    std::vector<Vector3> viewport(corners.size());
    Vector3 position = restPosition;
    for (int step = 0; step < Steps; ++step) {
        const Kelvo::Matrix4x4 pose =
            parent->GetLocalToWorldMatrix() * Kelvo::Matrix4x4::TRS(position, restRotation, hand.GetLocalScale());
        Vector3 middle;
        for (std::size_t index = 0; index < corners.size(); ++index) {
            const Vector3 world = pose.MultiplyPoint3x4(corners[index]);
            viewport[index] = toViewport(world);
            middle += world / static_cast<float>(corners.size());
        }
        // Behind the eye nothing can be framed.
        if (std::ranges::any_of(viewport, [](Vector3 point) { return point.z <= 0; })) {
            return restPosition;
        }
        const Kelvo::Vector2 move = ShortfallOf(viewport);
        if (move.x == 0 && move.y == 0) {
            break;
        }
        const Vector3 from = toViewport(middle);
        const Vector3 to = eye.ViewportToWorldPoint({from.x + move.x, from.y + move.y, from.z});
        position += parent->InverseTransformVector(to - eye.ViewportToWorldPoint(from));
    }
    return position;
}

} // namespace Zemra::Zarar::Helpers::HeldInView
