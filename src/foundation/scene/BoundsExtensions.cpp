/*
 * Measures objects by their renderers and colliders, fits box colliders to them, and finds the
 * point that counts as an object's centre. Fitting first joins the renderer bounds of a whole
 * hierarchy and then divides them by scale to reach the collider's own units. The centre comes
 * from a chain of rules tried in turn, on which the field-of-view test also relies. Several
 * functions change an object for a moment, such as its rotation or a collider's enabled state, and
 * put it back before they return.
 */
#include "foundation/scene/BoundsExtensions.h"

#include "foundation/scene/HierarchyExtensions.h"
#include "foundation/scene/SearchExtensions.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/LODGroup.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/effects/ParticleSystem.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/system/Debug.h"

namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {

using namespace Kelvo;

namespace {

Vector3 Divide(Vector3 value, Vector3 divisor) {
    return {value.x / divisor.x, value.y / divisor.y, value.z / divisor.z};
}

// Tested before any `Divide` by a scale, which does not check its divisor.
bool HasZeroAxis(Vector3 scale) {
    return Mathf::Approximately(scale.x, 0) || Mathf::Approximately(scale.y, 0) || Mathf::Approximately(scale.z, 0);
}

/// `Shape` is a collider or a renderer.
template <class Shape>
std::optional<Vector3> CenterOf(Ptr<Shape> shape) {
    return shape ? std::optional(shape->GetBounds().Center) : std::nullopt;
}

// Only objects that carry the `QuintorElement` component are centred on their collider by this
// rule; the others go on to the next.
std::optional<Vector3> CenterOfElementCollider(const GameObject& object) {
    return object.GetComponent("QuintorElement") ? CenterOf(object.GetComponent<Collider>()) : std::nullopt;
}

std::optional<Vector3> CenterOfFirstRenderer(const GameObject& object) {
    return CenterOf(object.GetComponentInChildren<Renderer>());
}

// Averages the centres of the finest level's renderers, so centres at x 1 and x 3 give x 2.
// Without an enabled group the rule has no answer. With a group whose finest level is empty it
// warns and falls back to the first renderer.
std::optional<Vector3> CenterOfFinestDetail(const GameObject& object) {
    const Ptr<LODGroup> group = object.GetComponentInChildren<LODGroup>();
    if (!group || !group->IsEnabled()) {
        return std::nullopt;
    }
    auto renderers = group->FinestRenderers;
    // Empty slots must go before the loop, which dereferences each entry, and before the size is
    // used as the divisor.
    std::erase(renderers, nullptr);
    if (!renderers.empty()) {
        Vector3 sum;
        for (const Weak<Renderer>& renderer : renderers) {
            sum += renderer->GetBounds().Center;
        }
        return sum / static_cast<float>(renderers.size());
    }
    Debug::LogWarning(Format(
        "GameObject '{0}' has LOD component with no available Renderer.\nPlease assign it to LOD0.", object.GetName()));
    const auto center = CenterOfFirstRenderer(object);
    if (!center) {
        Debug::LogWarning(Format("GameObject '{0}' has no Renderer in its children.", object.GetName()));
    }
    return center;
}

// The names are tried in order, and a child counts only if it is active and has a collider. If the
// first fails on either count, the second still gets its turn.
std::optional<Vector3> CenterOfPointerCollider(const GameObject& object) {
    for (const char* name : {"3DCursorCollider", "3DClickCollider"}) {
        const Ptr<GameObject> child = FindChildRecursively(object, name, true, false, true);
        if (child && child->IsActiveInHierarchy() && child->GetComponent<Collider>()) {
            return CenterOf(child->GetComponent<Collider>());
        }
    }
    return std::nullopt;
}

// An inactive `Mesh` child gives no answer, which leaves the choice to the next rule.
std::optional<Vector3> CenterOfMeshChild(const GameObject& object) {
    const Ptr<Transform> mesh = FindChild(object.GetTransform(), "Mesh");
    const bool isShown = mesh && mesh->GetGameObject().IsActiveInHierarchy();
    return isShown ? CenterOfFirstRenderer(mesh->GetGameObject()) : std::nullopt;
}

// Shifts the vertices until the renderer's centre lies on the transform's position, measuring
// again after each round. It ends after 100 rounds at the latest, even if the tolerance has not
// been reached.
void CenterMeshOnPivot(MeshFilter& filter, const Renderer& renderer) {
    constexpr float Tolerance = 0.0005f;
    constexpr int MaxRounds = 100;
    const Transform& transform = filter.GetTransform();
    for (int round = 0; round < MaxRounds; ++round) {
        const Vector3 offset = renderer.GetBounds().Center - transform.GetPosition();
        // The dot product with `One` adds up the three distances: an offset of (0.0002, -0.0002,
        // 0) gives 0.0004, which is close enough.
        if (Vector3::Dot(offset.Abs(), Vector3::One) <= Tolerance) {
            return;
        }
        // The offset is measured in the world; taken as it is, it would drive an enlarged mesh ever further out.
        const Vector3 localOffset = transform.InverseTransformVector(offset);
        Mesh& mesh = filter.GetMesh();
        for (Vector3& vertex : mesh.Edit().Vertices) {
            vertex -= localOffset;
        }
        mesh.RecalculateNormals();
    }
}

} // namespace

BoxCollider& AddBoxCollider(GameObject& target) {
    // Fitting ignores rotation, so the whole chain is straightened while it runs.
    std::vector<std::pair<Ptr<Transform>, Quaternion>> rotations;
    for (Ptr<Transform> level = target.GetTransform(); level; level = level->GetParent()) {
        // Saved before it is overwritten. These are local rotations, independent of one another,
        // so they can be restored in any order.
        rotations.emplace_back(level, level->GetLocalRotation());
        level->SetLocalRotation(Quaternion::Identity);
    }
    BoxCollider& collider = target.GetOrAddComponent<BoxCollider>();
    FitBoxCollider(collider, target);
    for (const auto& [level, rotation] : rotations) {
        level->SetLocalRotation(rotation);
    }
    return collider;
}

// Turns world bounds into the collider's local centre and size by scale and position alone, so
// rotations have to be out of the way already. With the target at x 8, a scale of 2 and bounds
// centred at x 10 with width 4, the centre becomes 10/2 - 8/2 = 1 and the width 2.
void FitBoxCollider(BoxCollider& collider, const GameObject& target) {
    const Transform& transform = target.GetTransform();
    const Ptr<Renderer> renderer = target.GetComponent<Renderer>();
    // Without a renderer of its own, the target starts as a box of no size at its position.
    Bounds bounds = renderer ? renderer->GetBounds() : Bounds{transform.GetPosition(), Vector3::Zero};
    CombineBounds(transform, bounds);

    const Transform& holder = collider.GetTransform();
    // The collider may sit on another object than the target. That object's local scale and
    // position are then counted once, which fits a holder placed directly below the target.
    const bool isHeldElsewhere = &holder != &transform;
    const Vector3 scale =
        Vector3::Scale(GetGlobalScale(transform), isHeldElsewhere ? holder.GetLocalScale() : Vector3::One);
    // Must come before the divisions below. There is no usable size on a flattened axis, so the
    // collider is destroyed instead of fitted.
    if (HasZeroAxis(scale)) {
        Debug::LogError(Format("Failed to setup collider for {0}, because one of the component of it's scale is 0 {1}, "
                               "please check asset, this shouldn't happen",
                               target.GetName(), scale));
        collider.Destroy();
        return;
    }
    // The holder's position is brought into its own scaled units: a local position of 3 at a local
    // scale of 2 takes 1.5 off the centre.
    const Vector3 offset = isHeldElsewhere ? Divide(holder.GetLocalPosition(), holder.GetLocalScale()) : Vector3::Zero;
    collider.SetCenter(Divide(bounds.Center, scale) - Divide(transform.GetPosition(), scale) - offset);
    collider.SetSize(Divide(bounds.Size, scale));
}

// Adds the renderers below `transform` to `bounds`, but not the one on `transform` itself, which
// callers put in beforehand.
void CombineBounds(const Transform& transform, Bounds& bounds) {
    for (const Ptr<Transform> child : transform.GetChildren()) {
        const Ptr<Renderer> renderer = child->GetComponent<Renderer>();
        if (Is<ParticleSystem>(renderer)) {
            // This skips the recursion as well, so whatever hangs below a particle system is left
            // out too.
            continue;
        }
        // Default bounds stand for "nothing found yet". The first renderer replaces them, as
        // growing them would pull the world origin into the box.
        if (renderer && bounds == Bounds{}) {
            bounds = renderer->GetBounds();
        } else if (renderer) {
            bounds.Encapsulate(renderer->GetBounds());
        }
        CombineBounds(*child, bounds);
    }
}

// Default bounds come back if neither the object nor anything below it has a renderer that counts.
Bounds CombineBounds(const GameObject& object) {
    const Ptr<Renderer> renderer = object.GetComponent<Renderer>();
    Bounds bounds = renderer ? renderer->GetBounds() : Bounds{};
    CombineBounds(object.GetTransform(), bounds);
    return bounds;
}

bool IsEncapsulating(const Collider& outer, const Collider& inner) {
    const Bounds room = outer.GetBounds();
    // For boxes along the axes, two opposite corners are enough to prove that the whole box lies
    // inside.
    return room.Contains(inner.GetBounds().Min()) && room.Contains(inner.GetBounds().Max());
}

bool IsBiggerThan(const GameObject& first, const GameObject& second) {
    const Ptr<Collider> firstCollider = first.GetComponent<Collider>();
    const Ptr<Collider> secondCollider = second.GetComponent<Collider>();
    if (!firstCollider || !secondCollider) {
        throw Exception("Could not compare GameObject sizes. The GameObjects '{0}' and '{1}' both needs to have a "
                        "collider. Please add one.",
                        first.GetName(), second.GetName());
    }
    return IsBiggerThan(*firstCollider, *secondCollider);
}

// Strict, so of two colliders with equal volume neither is bigger.
bool IsBiggerThan(const Collider& first, const Collider& second) {
    return Volume(first) > Volume(second);
}

float Volume(const Collider& collider) {
    const Ptr<BoxCollider> box = Cast<BoxCollider>(collider);
    return GetVolume(box ? box->GetSize() : collider.GetBounds().Size);
}

// The collider is switched on while its bounds are read and then returned to its former state, so
// a disabled one can be measured too. That is why it cannot be `const` here.
Bounds GetBounds(Collider& collider) {
    const bool wasEnabled = collider.IsEnabled();
    collider.SetEnabled(true);
    const Bounds bounds = collider.GetBounds();
    collider.SetEnabled(wasEnabled);
    return bounds;
}

// An empty `counts` lets every collider in. If none is counted the result is empty, which callers
// can tell apart from a box of no size.
std::optional<Bounds> GetCollidersBounds(const GameObject& object, bool includeInactive,
                                         const std::function<bool(const Collider&)>& counts) {
    std::optional<Bounds> box;
    for (const Ptr<Collider>& collider : object.GetComponentsInChildren<Collider>(includeInactive)) {
        if (counts && !counts(*collider)) {
            continue;
        }
        const Bounds bounds = GetBounds(*collider);
        if (box) {
            // Only the first collider starts the box, so the world origin never slips in as a
            // corner.
            box->Encapsulate(bounds);
        } else {
            box = bounds;
        }
    }
    return box;
}

// The radius on the ground plane, with height ignored: extents of (3, 7, 4) give 5.
float Radius(const Bounds& bounds) {
    return bounds.Extents().WithY(0).Magnitude();
}

// Takes sizes in the form in which `TryGetSize` gives them, where spheres and capsules state radii
// and not diameters. A capsule of radius 1 and height 5 reads as (1, 5, 1), and writing that back
// gives the same capsule.
void UpdateCenterAndSize(Ptr<Collider> collider, Vector3 center, Vector3 size) {
    if (!collider) {
        return;
    }
    if (const auto box = Cast<BoxCollider>(collider)) {
        box->SetSize(size);
    } else if (const auto sphere = Cast<SphereCollider>(collider)) {
        // Uneven sizes are averaged: (2, 4, 6) becomes a radius of 4.
        sphere->SetRadius((size.x + size.y + size.z) / 3);
    } else if (const auto capsule = Cast<CapsuleCollider>(collider)) {
        capsule->SetHeight(size.y);
        capsule->SetRadius((size.x + size.z) / 2);
    } else {
        throw Exception("Cannot set the size and center of Collider with type '{0}'. The only supported Colliders are "
                        "BoxCollider, SphereCollider, and CapsuleCollider.",
                        collider->RuntimeType().GetName());
    }
    // Only the three kinds handled above get this far, as any other has thrown by now, so the cast
    // finds its type.
    Cast<PrimitiveCollider>(collider)->SetCenter(center);
}

// On failure `size` is set to zero, so no old value is left in it. Mesh colliders can be read here
// although `UpdateCenterAndSize` refuses them.
bool TryGetSize(Ptr<const Collider> collider, Vector3& size) {
    if (const auto box = Cast<BoxCollider>(collider)) {
        size = box->GetSize();
    } else if (const auto sphere = Cast<SphereCollider>(collider)) {
        size = Vector3::One * sphere->GetRadius();
    } else if (const auto capsule = Cast<CapsuleCollider>(collider)) {
        size = {capsule->GetRadius(), capsule->GetHeight(), capsule->GetRadius()};
    } else if (Is<MeshCollider>(collider)) {
        size = collider->GetBounds().Size;
    } else {
        size = Vector3::Zero;
        return false;
    }
    return true;
}

Vector3 GetSize(const Collider& collider) {
    Vector3 size;
    if (!TryGetSize(collider, size)) {
        throw Exception("Cannot get the size of Collider with type '{0}' from GameObject '{1}'. The only supported "
                        "Colliders are BoxCollider, SphereCollider, CapsuleCollider, and MeshCollider.",
                        collider.RuntimeType().GetName(), collider.GetGameObject().ToString());
    }
    return size;
}

float GetVolume(Vector3 size) {
    return size.x * size.y * size.z;
}

float GetBiggestSurfaceArea(Vector3 size) {
    std::array sides{size.x, size.y, size.z};
    // After sorting, the two longest sides come last, and they span the largest face: (2, 5, 3)
    // gives 3 * 5 = 15.
    std::ranges::sort(sides);
    return sides[1] * sides[2];
}

// A destroyed or null object yields the world origin, and an object for which no rule has an
// answer yields its own position.
Vector3 GetBoundsCenter(Ptr<const GameObject> object) {
    if (!IsAlive(object)) {
        return Vector3::Zero;
    }
    // The first rule with an answer wins, so the order is part of the result. The first renderer
    // comes last because it accepts any renderer and would hide the more exact rules.
    for (const auto rule : {CenterOfElementCollider, CenterOfFinestDetail, CenterOfPointerCollider, CenterOfMeshChild,
                            CenterOfFirstRenderer}) {
        if (const auto center = rule(*object)) {
            return *center;
        }
    }
    return object->GetTransform().GetPosition();
}

bool IsInFieldOfView(const Camera& camera, Ptr<const GameObject> object, float coverage) {
    const Vector3 point = camera.WorldToViewportPoint(GetBoundsCenter(object));
    // `coverage` sets a band around the middle of the view: 0.9 accepts positions between 0.1 and
    // 0.9, and 1 the whole width. At 0.5 or less the band is empty and nothing is accepted.
    const auto isCovered = [coverage](float position) { return 1 - coverage < position && position < coverage; };
    return isCovered(point.x) && isCovered(point.y);
}

// Moves the vertices onto the pivot and the pivot to the old centre. An unrotated, unscaled object
// at x 2 whose centre is at x 5 has its vertices shifted by -3 and its position set to 5. The mesh
// itself is edited.
void SetPivotPointInCenter(GameObject& object) {
    const Ptr<MeshFilter> filter = object.GetComponent<MeshFilter>();
    const Ptr<Renderer> renderer = object.GetComponent<Renderer>();
    if (!filter) {
        Debug::LogError(Format("Trying to set pivot for object without MeshFilter with name {0}", object.GetName()));
        return;
    }
    if (!renderer) {
        Debug::LogError(Format("Trying to set pivot for object without Renderer with name {0}", object.GetName()));
        return;
    }
    Transform& transform = object.GetTransform();
    const Quaternion rotation = transform.GetRotation();
    const Vector3 position = transform.GetPosition();
    transform.SetRotation(Quaternion::Identity);
    // Has to be read before the mesh is centred, because afterwards this distance is close to
    // zero.
    const Vector3 toCenter = renderer->GetBounds().Center - position;
    CenterMeshOnPivot(*filter, *renderer);
    transform.SetPositionAndRotation(position + toCenter, rotation);
}

} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
