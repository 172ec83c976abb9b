/*
 * Answers ray and overlap questions in two stages: the collider index finds candidates by their
 * bounds, then layer and exact shape decide. What the visitor returns to the index sets how much
 * further the ray is followed.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/ColliderIndex.h"
#include "platform/physics/ShapeTests.h"

namespace Kelvo::Physics {
namespace {

bool IsOnLayers(const Collider& collider, int layerMask) {
    return Layers::IsInMask(collider.GetGameObject().GetLayer(), layerMask);
}

// The serial breaks ties, so the result does not depend on the order in which the tree is walked.
bool ComesBefore(const RaycastHit& a, const RaycastHit& b) {
    return std::pair(a.Distance, a.Collider->GetSerial()) < std::pair(b.Distance, b.Collider->GetSerial());
}

} // namespace

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask) {
    std::optional<RaycastHit> nearest;
    ColliderIndex::Current().Trace(ray, maxDistance, [&](Collider& collider) {
        const auto hit = IsOnLayers(collider, layerMask) ? collider.Raycast(ray, maxDistance) : std::nullopt;
        if (hit && (!nearest || ComesBefore(*hit, *nearest))) {
            nearest = hit;
        }
        // Each hit shortens the ray for the rest of the walk. Boxes at exactly this distance are
        // still visited, so an older collider can win a tie.
        return nearest ? nearest->Distance : maxDistance;
    });
    return nearest;
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    ColliderIndex::Current().Trace(ray, maxDistance, [&](Collider& collider) {
        if (const auto hit = IsOnLayers(collider, layerMask) ? collider.Raycast(ray, maxDistance) : std::nullopt) {
            hits.push_back(*hit);
        }
        // The reach stays at its full length, since farther hits count too.
        return maxDistance;
    });
    std::ranges::sort(hits, ComesBefore);
    return hits;
}

std::optional<RaycastHit> Linecast(Vector3 from, Vector3 to, int layerMask) {
    return Raycast({from, to - from}, Vector3::Distance(from, to), layerMask);
}

std::vector<Ptr<Collider>> OverlapSphere(Vector3 center, float radius, int layerMask) {
    // The search box is the cube around the sphere, so colliders near its corners are still to be
    // sorted out.
    std::vector<Ptr<Collider>> colliders = ColliderIndex::Current().FindNear({center, Vector3::One * (2 * radius)});
    std::erase_if(colliders, [&](Ptr<Collider> collider) {
        return !IsOnLayers(*collider, layerMask) || !ShapeTests::Overlaps(*collider, center, radius);
    });
    return colliders;
}

} // namespace Kelvo::Physics
