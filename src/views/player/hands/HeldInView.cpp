#include "views/player/hands/HeldInView.h"
#include "platform/math/Geometry.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/components/SkinnedMeshRenderer.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/PanelRenderer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace Zemra::Zarar::Helpers::HeldInView {

using Kelvo::Vector3;

namespace {

/// Room kept between the held object and the picture's edges, as a share of the picture.
constexpr float Margin = 0.02f;
/// What must show of the held object's height where it is taller than the room below the middle allows.
constexpr float ShownHeight = 0.6f;
/// The moves are measured again from where the last one led, as the picture's perspective bends them.
constexpr int Steps = 4;
/// Beside a thing that the hand keeps clear of, the share of its height that must show above the picture's lower edge,
/// and how many moves of a fiftieth of the picture at most are made to find where it does.
constexpr float LeastShown = 0.25f;
constexpr int MostMoves = 60;

/// The active renderers below `object`, itself included, in the tree's order: with `kept`, the ones that it found
/// before while the tree's version, which grows with every component attached or torn down and every object made,
/// moved, reordered or switched on or off, is the same and none of them is gone, and a fresh search otherwise.
std::vector<Ptr<Kelvo::Renderer>> RenderersBelow(const Kelvo::GameObject& object, FoundRenderers* kept) {
    if (!kept) {
        return object.GetComponentsInChildren<Kelvo::Renderer>();
    }
    const std::uint64_t version = Kelvo::GameObject::GetHierarchyVersion();
    if (kept->Object.Get() == &object && kept->Version == version) {
        std::vector<Ptr<Kelvo::Renderer>> renderers;
        renderers.reserve(kept->Renderers.size());
        for (const Weak<Kelvo::Renderer>& renderer : kept->Renderers) {
            if (!renderer.Get()) {
                break;
            }
            renderers.emplace_back(renderer.Get());
        }
        if (renderers.size() == kept->Renderers.size()) {
            return renderers;
        }
    }
    std::vector<Ptr<Kelvo::Renderer>> renderers = object.GetComponentsInChildren<Kelvo::Renderer>();
    kept->Object = &object;
    kept->Version = version;
    kept->Renderers.assign(renderers.begin(), renderers.end());
    return renderers;
}

/// The renderers of what is looked at in the hand. Shadows lie on the bench below a thing that stands there, and a
/// label beside it is placed on its own; in the hand neither is what is looked at.
std::vector<Ptr<Kelvo::Renderer>> ShownRenderers(const Kelvo::GameObject& held, FoundRenderers* kept = nullptr) {
    std::vector<Ptr<Kelvo::Renderer>> shown = RenderersBelow(held, kept);
    std::erase_if(shown, [](const Ptr<Kelvo::Renderer>& renderer) {
        return !renderer->IsEnabled() || renderer->GetGameObject().GetName() == "Shadow" ||
               Cast<Kelvo::PanelRenderer>(renderer);
    });
    return shown;
}

/// Points around which what is looked at lies, in the hand's own space, with their middle: they go with the hand
/// wherever it rests, and they are the same whichever way the hand and the view face. The corners of the world's boxes
/// around the parts are not: a slanted thing's box grows and shrinks as the view or the hand turns, and where the hand
/// rests would follow the turn.
struct Outline {
    std::vector<Vector3> Corners;
    Vector3 Middle;
};

/// The outline of what is held: only the outermost points of each part's outline, since the picture cuts the object
/// where it cuts them and every frame of a hold asks again, and the middle of the whole, each part weighed by its
/// number of points. A part held below the hand is taken into its space by the poses between them alone, so that its
/// points do not change as the hand moves (`RestShowing` keeps them while the part stays where it is in the hand).
Outline OutlineOfHeld(const Kelvo::Transform& hand, std::span<const Ptr<Kelvo::Renderer>> shown) {
    Outline outline;
    for (const Ptr<Kelvo::Renderer>& renderer : shown) {
        renderer->AddOutermostOfOutline(outline.Corners, &hand);
    }
    Vector3 sum;
    size_t count = 0;
    for (const Ptr<Kelvo::Renderer>& renderer : shown) {
        const Kelvo::Renderer::OutlineMiddle middle = renderer->GetOutlineMiddle(&hand);
        sum += middle.Point * static_cast<float>(middle.Count);
        count += middle.Count;
    }
    outline.Middle = count ? sum / static_cast<float>(count) : sum;
    return outline;
}

/// A part of the hand that its gestures bend is taken as it is made, the open hand that rests: the rest is the same
/// whatever the hand last gripped, and it is not sought again at every frame of a grip.
Ptr<Kelvo::Mesh> MeshAsMade(const Kelvo::Renderer& renderer) {
    const Ptr<const Kelvo::SkinnedMeshRenderer> skinned = Cast<const Kelvo::SkinnedMeshRenderer>(&renderer);
    return skinned ? skinned->GetSharedMesh() : nullptr;
}

/// A part of the hand that its gestures bend is taken into the hand's space through the poses between, not through the
/// world: where the hand rests is then the same to the last bit wherever it was asked from.
Kelvo::Matrix4x4 MatrixIntoHand(const Kelvo::Renderer& renderer, const Kelvo::Transform& hand) {
    Kelvo::Matrix4x4 toHand = Kelvo::Matrix4x4::Identity;
    for (Ptr<const Kelvo::Transform> part = &renderer.GetTransform(); part && part != &hand; part = part->GetParent()) {
        toHand =
            Kelvo::Matrix4x4::TRS(part->GetLocalPosition(), part->GetLocalRotation(), part->GetLocalScale()) * toHand;
    }
    return toHand;
}

/// The outermost points of a part of the hand in its space: of a mesh as made through `toHand`, of another part
/// through the world.
void AddOutlineOfHandPart(const Kelvo::Transform& hand, const Kelvo::Renderer& renderer, const Kelvo::Mesh* asMade,
                          const Kelvo::Matrix4x4& toHand, std::vector<Vector3>& corners) {
    if (!asMade) {
        const size_t from = corners.size();
        renderer.AddOutermostOfOutline(corners);
        hand.InverseTransformPoints(std::span(corners).subspan(from));
        return;
    }
    const std::vector<Vector3>& vertices = asMade->GetVertices();
    const std::vector<std::uint32_t>& outermost = asMade->GetOutermostVertices();
    corners.reserve(corners.size() + outermost.size());
    for (const std::uint32_t index : outermost) {
        corners.push_back(toHand.MultiplyPoint3x4(vertices[index]));
    }
}

/// The middle of the hand's outline: the mean of its points, summed in their order.
Vector3 MiddleOfHand(std::span<const Vector3> corners) {
    Vector3 sum;
    for (const Vector3 corner : corners) {
        sum += corner;
    }
    return corners.empty() ? sum : sum / static_cast<float>(corners.size());
}

/// The outline of the hand itself: the outermost points of each part, of a part that its gestures bend as it is made.
Outline OutlineOfHand(const Kelvo::Transform& hand, std::span<const Ptr<Kelvo::Renderer>> shown) {
    Outline outline;
    for (const Ptr<Kelvo::Renderer>& renderer : shown) {
        const Ptr<Kelvo::Mesh> mesh = MeshAsMade(*renderer);
        AddOutlineOfHandPart(hand, *renderer, mesh.Get(),
                             mesh ? MatrixIntoHand(*renderer, hand) : Kelvo::Matrix4x4::Identity, outline.Corners);
    }
    outline.Middle = MiddleOfHand(outline.Corners);
    return outline;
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

/// Whether what lies at the points is seen whole from side to side and below the picture's upper edge, all of it beyond
/// what the eye cuts off before it, with some of it above the lower edge.
bool IsInThePicture(const std::vector<Vector3>& viewport, float nearest) {
    return std::ranges::all_of(viewport,
                               [nearest](Vector3 point) {
                                   return point.z > nearest && point.x >= 0 && point.x <= 1 && point.y <= 1;
                               }) &&
           std::ranges::any_of(viewport, [](Vector3 point) { return point.y > 0; });
}

/// The rest position that shows what lies around an outline in the hand's space, with its middle.
Vector3 RestPositionFor(const Kelvo::Camera& eye, const Kelvo::Transform& hand, std::span<const Vector3> corners,
                        Vector3 middle, Vector3 restPosition, Kelvo::Quaternion restRotation) {
    const Ptr<Kelvo::Transform> parent = hand.GetParent();
    if (!parent || corners.empty()) {
        return restPosition;
    }
    // The eye stays where it is while the hand's place is sought: its pose is read once for every corner.
    const Kelvo::Camera::Projector toViewport = eye.GetViewportProjector();
    std::vector<Vector3> viewport(corners.size());
    const auto project = [&](Vector3 position) {
        const Kelvo::Matrix4x4 pose =
            parent->GetLocalToWorldMatrix() * Kelvo::Matrix4x4::TRS(position, restRotation, hand.GetLocalScale());
        toViewport(pose, corners, viewport);
        return pose;
    };
    Vector3 position = restPosition;
    bool isMoved = false;
    for (int step = 0; step < Steps; ++step) {
        const Kelvo::Matrix4x4 pose = project(position);
        // Behind the eye nothing can be framed.
        if (std::ranges::any_of(viewport, [](Vector3 point) { return point.z <= 0; })) {
            return restPosition;
        }
        const Kelvo::Vector2 move = ShortfallOf(viewport);
        if (move.x == 0 && move.y == 0) {
            break;
        }
        const Vector3 from = toViewport(pose.MultiplyPoint3x4(middle));
        const Vector3 to = eye.ViewportToWorldPoint({from.x + move.x, from.y + move.y, from.z});
        position += parent->InverseTransformVector(to - eye.ViewportToWorldPoint(from));
        isMoved = true;
    }
    // Seen from a view turned away from the rest, or too near the eye, the moves can lead anywhere, to places far off
    // across the room: a rest counts only where what is held is seen there.
    if (isMoved) {
        project(position);
        if (!IsInThePicture(viewport, eye.NearClipPlane)) {
            return restPosition;
        }
    }
    return position;
}

/// What of the points' hull lies above the lower edge of the picture, which cuts it there: its least and greatest x,
/// its top, and the share of its height that shows.
struct AboveTheFoot {
    float Left = std::numeric_limits<float>::max();
    float Right = std::numeric_limits<float>::lowest();
    float Top = std::numeric_limits<float>::lowest();
    float Share = 0;
};

/// The corners of the points' hull in the picture, in turn about it.
std::vector<Kelvo::Vector2> HullInThePicture(const std::vector<Vector3>& viewport) {
    std::vector<Kelvo::Vector2> points;
    points.reserve(viewport.size());
    for (const Vector3 point : viewport) {
        points.emplace_back(point.x, point.y);
    }
    std::ranges::sort(points,
                      [](Kelvo::Vector2 a, Kelvo::Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) {
        return points;
    }
    const auto turn = [](Kelvo::Vector2 o, Kelvo::Vector2 a, Kelvo::Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Kelvo::Vector2> hull(2 * points.size());
    size_t count = 0;
    for (const Kelvo::Vector2 point : points) {
        while (count >= 2 && turn(hull[count - 2], hull[count - 1], point) <= 0) {
            --count;
        }
        hull[count++] = point;
    }
    for (size_t index = points.size() - 1, lower = count + 1; index-- > 0;) {
        while (count >= lower && turn(hull[count - 2], hull[count - 1], points[index]) <= 0) {
            --count;
        }
        hull[count++] = points[index];
    }
    hull.resize(count - 1);
    return hull;
}

std::optional<AboveTheFoot> ShownAboveTheFoot(const std::vector<Vector3>& viewport) {
    const std::vector<Kelvo::Vector2> hull = HullInThePicture(viewport);
    AboveTheFoot shown;
    float bottom = std::numeric_limits<float>::max();
    for (size_t index = 0; index < hull.size(); ++index) {
        const Kelvo::Vector2 point = hull[index];
        const Kelvo::Vector2 next = hull[(index + 1) % hull.size()];
        bottom = std::min(bottom, point.y);
        if (point.y >= 0) {
            shown.Left = std::min(shown.Left, point.x);
            shown.Right = std::max(shown.Right, point.x);
            shown.Top = std::max(shown.Top, point.y);
        }
        // Where the lower edge cuts an edge of the hull.
        if ((point.y > 0) != (next.y > 0)) {
            const float x = point.x + (next.x - point.x) * (point.y / (point.y - next.y));
            shown.Left = std::min(shown.Left, x);
            shown.Right = std::max(shown.Right, x);
        }
    }
    if (shown.Top <= 0) {
        return std::nullopt;
    }
    shown.Share = bottom >= 0 ? 1.0f : shown.Top / (shown.Top - bottom);
    return shown;
}

/// The position lowered, where more of the hull around `corners` shows above the picture's lower edge than
/// `mostShown` of its height, until no more does; and out of the picture, where what shows is too little to read as a
/// hand, a strip of it at the foot of the picture.
Vector3 LoweredToShowAtMost(const Kelvo::Camera& eye, const Kelvo::Transform& hand, std::span<const Vector3> corners,
                            Vector3 middle, Vector3 position, Kelvo::Quaternion rotation, float mostShown) {
    const Ptr<Kelvo::Transform> parent = hand.GetParent();
    if (!parent || corners.empty() || mostShown >= 1) {
        return position;
    }
    const Kelvo::Camera::Projector toViewport = eye.GetViewportProjector();
    std::vector<Vector3> viewport(corners.size());
    for (int moves = 0; moves < MostMoves; ++moves) {
        const Kelvo::Matrix4x4 pose =
            parent->GetLocalToWorldMatrix() * Kelvo::Matrix4x4::TRS(position, rotation, hand.GetLocalScale());
        toViewport(pose, corners, viewport);
        if (std::ranges::any_of(viewport, [&eye](Vector3 point) { return point.z <= eye.NearClipPlane; })) {
            return position;
        }
        const std::optional<AboveTheFoot> shown = ShownAboveTheFoot(viewport);
        // Within a thousandth of the picture's height.
        constexpr float Close = 1e-3f;
        // A quarter of it, with a twentieth more, as what the learner sees of it lies within its outline's hull.
        constexpr float LeastSeenAsAHand = LeastShown + 0.05f;
        if (!shown || (shown->Share <= mostShown + Close && shown->Share >= LeastSeenAsAHand)) {
            return position;
        }
        const float height = shown->Top / shown->Share;
        const float down = shown->Share < LeastSeenAsAHand ? shown->Top + Margin : shown->Top - mostShown * height;
        const Vector3 from = toViewport(pose.MultiplyPoint3x4(middle));
        const Vector3 to = eye.ViewportToWorldPoint({from.x, from.y - down, from.z});
        position += parent->InverseTransformVector(to - eye.ViewportToWorldPoint(from));
    }
    return position;
}

/// The rest position at which what lies around an outline in the hand's space shows whole from side to side in the band
/// of the picture between `left` and `right`, its top below the upper edge: as high as that leaves it, lowered as far
/// as it must be for what shows above the lower edge to be no wider than the band, down to a quarter of its height.
std::optional<Vector3> RestPositionInBand(const Kelvo::Camera& eye, const Kelvo::Transform& hand,
                                          std::span<const Vector3> corners, Vector3 middle, Vector3 restPosition,
                                          Kelvo::Quaternion restRotation, float left, float right) {
    const Ptr<Kelvo::Transform> parent = hand.GetParent();
    if (!parent || corners.empty()) {
        return std::nullopt;
    }
    constexpr float Lowering = 0.02f;
    const Kelvo::Camera::Projector toViewport = eye.GetViewportProjector();
    std::vector<Vector3> viewport(corners.size());
    Vector3 position = restPosition;
    for (int moves = 0; moves < MostMoves; ++moves) {
        const Kelvo::Matrix4x4 pose =
            parent->GetLocalToWorldMatrix() * Kelvo::Matrix4x4::TRS(position, restRotation, hand.GetLocalScale());
        toViewport(pose, corners, viewport);
        if (std::ranges::any_of(viewport, [&eye](Vector3 point) { return point.z <= eye.NearClipPlane; })) {
            return std::nullopt;
        }
        const std::optional<AboveTheFoot> shown = ShownAboveTheFoot(viewport);
        if (!shown || shown->Share < LeastShown) {
            return std::nullopt;
        }
        Kelvo::Vector2 move;
        if (shown->Right - shown->Left > right - left - 2 * Margin) {
            move.y = -Lowering;
        } else if (shown->Right > right - Margin) {
            move.x = right - Margin - shown->Right;
        } else if (shown->Left < left + Margin) {
            move.x = left + Margin - shown->Left;
        }
        if (shown->Top > 1 - Margin) {
            move.y = std::min(move.y, 1 - Margin - shown->Top);
        }
        if (move.x == 0 && move.y == 0) {
            return position;
        }
        const Vector3 from = toViewport(pose.MultiplyPoint3x4(middle));
        const Vector3 to = eye.ViewportToWorldPoint({from.x + move.x, from.y + move.y, from.z});
        position += parent->InverseTransformVector(to - eye.ViewportToWorldPoint(from));
    }
    return std::nullopt;
}

Vector3 RestPositionFor(const Kelvo::Camera& eye, const Kelvo::Transform& hand, const Outline& outline,
                        Vector3 restPosition, Kelvo::Quaternion restRotation) {
    return RestPositionFor(eye, hand, outline.Corners, outline.Middle, restPosition, restRotation);
}

/// What is looked at of the hand itself: what it draws but what lies under `leftOut`.
std::vector<Ptr<Kelvo::Renderer>> ShownOfHand(const Kelvo::Transform& hand,
                                              std::span<const Ptr<Kelvo::Transform>> leftOut,
                                              FoundRenderers* kept = nullptr) {
    std::vector<Ptr<Kelvo::Renderer>> shown = ShownRenderers(hand.GetGameObject(), kept);
    std::erase_if(shown, [leftOut](const Ptr<Kelvo::Renderer>& renderer) {
        return std::ranges::any_of(
            leftOut, [&](const Ptr<Kelvo::Transform>& out) { return out && renderer->GetTransform().IsChildOf(*out); });
    });
    return shown;
}

Outline OutlineOf(const Kelvo::Transform& hand, bool isItself, std::span<const Ptr<Kelvo::Renderer>> shown) {
    return isItself ? OutlineOfHand(hand, shown) : OutlineOfHeld(hand, shown);
}

std::array<std::uint32_t, 7> BitsOfRest(Vector3 position, Kelvo::Quaternion rotation) {
    return {std::bit_cast<std::uint32_t>(position.x), std::bit_cast<std::uint32_t>(position.y),
            std::bit_cast<std::uint32_t>(position.z), std::bit_cast<std::uint32_t>(rotation.x),
            std::bit_cast<std::uint32_t>(rotation.y), std::bit_cast<std::uint32_t>(rotation.z),
            std::bit_cast<std::uint32_t>(rotation.w)};
}

/// Keeps the outline of each part of `kept` while the part's key, as `keyOf` gives it, is the one that it was outlined
/// with, and outlines it again by `outline` where its key is another or none. True where any part was outlined again
/// or the parts are fewer or more.
template <typename Kept, typename KeyOf, typename Outline>
bool KeepParts(Kept& kept, std::span<const Ptr<Kelvo::Renderer>> shown, const KeyOf& keyOf, const Outline& outline) {
    bool isChanged = kept.Parts.size() != shown.size();
    kept.Parts.resize(shown.size());
    for (size_t index = 0; index < shown.size(); ++index) {
        const Kelvo::Renderer& renderer = *shown[index];
        auto& part = kept.Parts[index];
        std::optional<Kelvo::Renderer::OutlineKey> key = keyOf(renderer);
        if (!key || part.Renderer != &renderer || part.Key != key) {
            part = {.Renderer = &renderer, .Key = std::move(key)};
            outline(renderer, part);
            isChanged = true;
        }
    }
    return isChanged;
}

/// Whether the two hold the same points to the last bit, where -0 is not 0.
bool IsSameBits(std::span<const Vector3> some, std::span<const Vector3> others) {
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "a point is its three numbers alone");
    return some.size() == others.size() &&
           (some.empty() || std::memcmp(some.data(), others.data(), some.size_bytes()) == 0);
}

} // namespace

Vector3 RestPositionShowing(const Kelvo::Camera& eye, const Kelvo::Transform& hand, const Kelvo::GameObject& held,
                            Vector3 restPosition, Kelvo::Quaternion restRotation) {
    return RestPositionFor(eye, hand, OutlineOfHeld(hand, ShownRenderers(held)), restPosition, restRotation);
}

Vector3 RestPositionShowingItself(const Kelvo::Camera& eye, const Kelvo::Transform& hand,
                                  std::span<const Ptr<Kelvo::Transform>> leftOut, Vector3 restPosition,
                                  Kelvo::Quaternion restRotation) {
    return RestPositionFor(eye, hand, OutlineOfHand(hand, ShownOfHand(hand, leftOut)), restPosition, restRotation);
}

namespace {

/// Where the eye sees the points, as shares of its picture: none where one lies behind it.
std::optional<Kelvo::Rect> RectInThePicture(const Kelvo::Camera::Projector& toViewport,
                                            std::span<const Vector3> world) {
    Kelvo::Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Kelvo::Vector2 high = -low;
    for (const Vector3 point : world) {
        const Vector3 seen = toViewport(point);
        if (seen.z <= 0) {
            return std::nullopt;
        }
        low = Kelvo::Vector2::Min(low, {seen.x, seen.y});
        high = Kelvo::Vector2::Max(high, {seen.x, seen.y});
    }
    return Kelvo::Rect::FromMinMax(low, high);
}

std::vector<Vector3> OutermostPointsOf(const Kelvo::GameObject& object) {
    std::vector<Vector3> points;
    for (const Ptr<Kelvo::Renderer>& renderer : ShownRenderers(object)) {
        renderer->AddOutermostOfOutline(points);
    }
    return points;
}

} // namespace

std::optional<Vector3> RestPositionShowingItselfBeside(const Kelvo::Camera& eye, const Kelvo::Transform& hand,
                                                       std::span<const Ptr<Kelvo::Transform>> leftOut,
                                                       Vector3 restPosition, Kelvo::Quaternion restRotation,
                                                       const Kelvo::GameObject& other, float mostShown) {
    const std::vector<Vector3> points = OutermostPointsOf(other);
    const std::optional<Kelvo::Rect> seen = RectInThePicture(eye.GetViewportProjector(), points);
    if (points.empty() || !seen) {
        return std::nullopt;
    }
    const Outline outline = OutlineOfHand(hand, ShownOfHand(hand, leftOut));
    const Ptr<Kelvo::Transform> parent = hand.GetParent();
    if (!parent || outline.Corners.empty()) {
        return std::nullopt;
    }
    const float right = std::clamp(seen->Max().x, 0.0f, 1.0f);
    const float left = std::clamp(seen->x, 0.0f, 1.0f);
    std::optional<Vector3> nearest;
    for (const Kelvo::Vector2 band : {Kelvo::Vector2{right, 1}, Kelvo::Vector2{0, left}}) {
        const std::optional<Vector3> found = band.y > band.x
                                                 ? RestPositionInBand(eye, hand, outline.Corners, outline.Middle,
                                                                      restPosition, restRotation, band.x, band.y)
                                                 : std::nullopt;
        if (found &&
            (!nearest || Vector3::Distance(*found, restPosition) < Vector3::Distance(*nearest, restPosition))) {
            nearest = found;
        }
    }
    if (nearest) {
        return LoweredToShowAtMost(eye, hand, outline.Corners, outline.Middle, *nearest, restRotation, mostShown);
    }
    // Where neither room holds it, it is lowered out of the picture, as a hand that waits while the tablet is read, and
    // nothing of it is cut by the picture's sides.
    const Kelvo::Camera::Projector toViewport = eye.GetViewportProjector();
    std::vector<Vector3> viewport(outline.Corners.size());
    Vector3 position = restPosition;
    for (int moves = 0; moves < MostMoves; ++moves) {
        const Kelvo::Matrix4x4 pose =
            parent->GetLocalToWorldMatrix() * Kelvo::Matrix4x4::TRS(position, restRotation, hand.GetLocalScale());
        toViewport(pose, outline.Corners, viewport);
        if (std::ranges::any_of(viewport, [&eye](Vector3 point) { return point.z <= eye.NearClipPlane; })) {
            return std::nullopt;
        }
        const std::optional<AboveTheFoot> shown = ShownAboveTheFoot(viewport);
        if (!shown) {
            return position;
        }
        const Vector3 from = toViewport(pose.MultiplyPoint3x4(outline.Middle));
        const Vector3 to = eye.ViewportToWorldPoint({from.x, from.y - shown->Top - Margin, from.z});
        position += parent->InverseTransformVector(to - eye.ViewportToWorldPoint(from));
    }
    return std::nullopt;
}

bool CoversInThePicture(const Kelvo::Camera& eye, const Kelvo::Transform& hand,
                        std::span<const Ptr<Kelvo::Transform>> leftOut, Vector3 position, Kelvo::Quaternion rotation,
                        const Kelvo::GameObject& other) {
    const Ptr<Kelvo::Transform> parent = hand.GetParent();
    const Outline outline = OutlineOfHand(hand, ShownOfHand(hand, leftOut));
    const std::vector<Vector3> points = OutermostPointsOf(other);
    if (!parent || outline.Corners.empty() || points.empty()) {
        return false;
    }
    const Kelvo::Camera::Projector toViewport = eye.GetViewportProjector();
    const auto rectOf = [&](const std::vector<Vector3>& world) { return RectInThePicture(toViewport, world); };
    const Kelvo::Matrix4x4 pose =
        parent->GetLocalToWorldMatrix() * Kelvo::Matrix4x4::TRS(position, rotation, hand.GetLocalScale());
    std::vector<Vector3> handInWorld;
    handInWorld.reserve(outline.Corners.size());
    for (const Vector3 corner : outline.Corners) {
        handInWorld.push_back(pose.MultiplyPoint3x4(corner));
    }
    const std::optional<Kelvo::Rect> a = rectOf(handInWorld);
    const std::optional<Kelvo::Rect> b = rectOf(points);
    return a && b && a->x < b->Max().x && b->x < a->Max().x && a->y < b->Max().y && b->y < a->Max().y;
}

Vector3 RestShowing::Find(const Kelvo::Camera& eye, const Kelvo::Transform& hand, const Kelvo::GameObject& held,
                          Vector3 restPosition, Kelvo::Quaternion restRotation) {
    return Find(eye, hand, false, ShownRenderers(held, &_foundHeld), restPosition, restRotation, 1);
}

Vector3 RestShowing::FindShowingItself(const Kelvo::Camera& eye, const Kelvo::Transform& hand,
                                       std::span<const Ptr<Kelvo::Transform>> leftOut, Vector3 restPosition,
                                       Kelvo::Quaternion restRotation, float mostShown) {
    return Find(eye, hand, true, ShownOfHand(hand, leftOut, &_foundOfHand), restPosition, restRotation, mostShown);
}

Vector3 RestShowing::Find(const Kelvo::Camera& eye, const Kelvo::Transform& hand, bool isItself,
                          const std::vector<Ptr<Kelvo::Renderer>>& shown, Vector3 restPosition,
                          Kelvo::Quaternion restRotation, float mostShown) {
    Inputs inputs{.Seen = Sight::Of(eye),
                  .Hand = &hand,
                  .HandPose = hand.GetVersion(),
                  .Rest = BitsOfRest(restPosition, restRotation),
                  .IsItself = isItself,
                  .MostShown = std::bit_cast<std::uint32_t>(mostShown)};
    inputs.Parts.reserve(shown.size());
    for (const Ptr<Kelvo::Renderer>& renderer : shown) {
        const Ptr<Kelvo::Mesh> asMade = isItself ? MeshAsMade(*renderer) : nullptr;
        const std::optional<Kelvo::Renderer::OutlineKey> outline =
            asMade ? Kelvo::Renderer::OutlineKey{renderer->GetTransform().GetVersion(), asMade, asMade->GetVersion()}
                   : renderer->GetOutlineKey();
        // A part that cannot tell what its outline is found from is outlined again at every asking.
        if (!outline) {
            _last.reset();
            const Outline again = OutlineOf(hand, isItself, shown);
            return LoweredToShowAtMost(eye, hand, again.Corners, again.Middle,
                                       KeptRestFor(eye, hand, again.Corners, again.Middle, restPosition, restRotation),
                                       restRotation, mostShown);
        }
        inputs.Parts.emplace_back(renderer, *outline);
    }
    if (!_last || !(_last->first == inputs)) {
        Vector3 found;
        if (isItself) {
            const HeldOutline& outline = KeptOutlineOfHand(hand, shown);
            found =
                LoweredToShowAtMost(eye, hand, outline.Corners, outline.Middle,
                                    KeptRestFor(eye, hand, outline.Corners, outline.Middle, restPosition, restRotation),
                                    restRotation, mostShown);
        } else {
            const HeldOutline& outline = KeptOutlineOfHeld(hand, shown);
            found = KeptRestFor(eye, hand, outline.Corners, outline.Middle, restPosition, restRotation);
        }
        _last.emplace(std::move(inputs), found);
    }
    return _last->second;
}

Vector3 RestShowing::KeptRestFor(const Kelvo::Camera& eye, const Kelvo::Transform& hand,
                                 std::span<const Vector3> corners, Vector3 middle, Vector3 restPosition,
                                 Kelvo::Quaternion restRotation) {
    // All that `RestPositionFor` reads, but the outline, which is compared where it lies.
    const Ptr<Kelvo::Transform> parent = hand.GetParent();
    const Vector3 scale = hand.GetLocalScale();
    Framing framing{.Seen = Sight::Of(eye),
                    .Parent = parent,
                    .ParentPose = parent ? parent->GetVersion() : 0,
                    .Scale = {std::bit_cast<std::uint32_t>(scale.x), std::bit_cast<std::uint32_t>(scale.y),
                              std::bit_cast<std::uint32_t>(scale.z)},
                    .Rest = BitsOfRest(restPosition, restRotation)};
    if (_rest && _rest->From == framing && IsSameBits(_rest->Corners, corners) &&
        IsSameBits(std::span(&_rest->Middle, 1), std::span(&middle, 1))) {
        return _rest->Found;
    }
    const Vector3 found = RestPositionFor(eye, hand, corners, middle, restPosition, restRotation);
    // The room of the last outline is taken again, so that a hand that moves makes no new one at every frame.
    if (!_rest) {
        _rest = KeptRest{};
    }
    _rest->From = std::move(framing);
    _rest->Corners.assign(corners.begin(), corners.end());
    _rest->Middle = middle;
    _rest->Found = found;
    return found;
}

RestShowing::Sight RestShowing::Sight::Of(const Kelvo::Camera& eye) {
    return {.Eye = &eye,
            .Pose = eye.GetTransform().GetVersion(),
            .Picture = eye.GetViewportProjector(),
            .Nearest = std::bit_cast<std::uint32_t>(eye.NearClipPlane)};
}

const RestShowing::HeldOutline& RestShowing::KeptOutlineOfHeld(const Kelvo::Transform& hand,
                                                               std::span<const Ptr<Kelvo::Renderer>> shown) {
    // Each part's outermost points stay while the part stays where it is in the hand, however the hand moves; a part
    // that cannot tell what they are found from in the hand is outlined afresh at every asking. The parts are put
    // together in the order that `OutlineOfHeld` takes them, so that the middle is summed alike.
    if (_held.Hand != &hand) {
        _held = HeldOutline{.Hand = &hand};
    }
    // Where no part is outlined again, the whole stays as it was put together.
    const bool isChanged = KeepParts(
        _held, shown, [&](const Kelvo::Renderer& renderer) { return renderer.GetOutlineKeyIn(hand); },
        [&](const Kelvo::Renderer& renderer, PartOutline& part) {
            renderer.AddOutermostOfOutline(part.Corners, &hand);
            part.Middle = renderer.GetOutlineMiddle(&hand);
        });
    if (!isChanged) {
        return _held;
    }
    _held.Corners.clear();
    Vector3 sum;
    size_t count = 0;
    for (const PartOutline& part : _held.Parts) {
        _held.Corners.insert(_held.Corners.end(), part.Corners.begin(), part.Corners.end());
        sum += part.Middle.Point * static_cast<float>(part.Middle.Count);
        count += part.Middle.Count;
    }
    _held.Middle = count ? sum / static_cast<float>(count) : sum;
    return _held;
}

const RestShowing::HeldOutline& RestShowing::KeptOutlineOfHand(const Kelvo::Transform& hand,
                                                               std::span<const Ptr<Kelvo::Renderer>> shown) {
    if (_itself.Hand != &hand) {
        _itself = HeldOutline{.Hand = &hand};
    }
    const auto keyOf = [&](const Kelvo::Renderer& renderer) -> std::optional<Kelvo::Renderer::OutlineKey> {
        const Ptr<Kelvo::Mesh> asMade = MeshAsMade(renderer);
        if (!asMade) {
            return std::nullopt;
        }
        Kelvo::Renderer::OutlineKey key = Kelvo::Renderer::GetPlacementOutlineKey(MatrixIntoHand(renderer, hand));
        key.Outlined = asMade;
        key.MeshVersion = asMade->GetVersion();
        return key;
    };
    const bool isChanged = KeepParts(_itself, shown, keyOf, [&](const Kelvo::Renderer& renderer, PartOutline& part) {
        const Ptr<Kelvo::Mesh> asMade = MeshAsMade(renderer);
        AddOutlineOfHandPart(hand, renderer, asMade.Get(),
                             asMade ? MatrixIntoHand(renderer, hand) : Kelvo::Matrix4x4::Identity, part.Corners);
    });
    if (!isChanged) {
        return _itself;
    }
    _itself.Corners.clear();
    for (const PartOutline& part : _itself.Parts) {
        _itself.Corners.insert(_itself.Corners.end(), part.Corners.begin(), part.Corners.end());
    }
    _itself.Middle = MiddleOfHand(_itself.Corners);
    return _itself;
}

} // namespace Zemra::Zarar::Helpers::HeldInView
