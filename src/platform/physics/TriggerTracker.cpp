/*
 * Finds trigger overlaps afresh in each Step and reports only the difference from the step before:
 * first the pairs that are gone, then the new ones. AddOverlapsOf collects the pairs,
 * ReportMissing compares two collections, and Report calls the hook on the objects concerned.
 */
#include "platform/physics/TriggerTracker.h"

#include "platform/physics/ColliderIndex.h"
#include "platform/physics/ShapeTests.h"

namespace Kelvo {
namespace {

/// The collider's object hears it, and so does that of its rigid body.
void Report(Collider& collider, Collider& other, void (Component::*hook)(Collider&)) {
    const auto call = [&](Component& component) { (component.*hook)(other); };
    const Ptr<Rigidbody> body = collider.GetAttachedRigidbody();
    collider.GetGameObject().Notify(call);
    // Without this check, an object that carries both the collider and the body would hear of it
    // twice.
    if (body && &body->GetGameObject() != &collider.GetGameObject()) {
        body->GetGameObject().Notify(call);
    }
}

} // namespace

void TriggerTracker::Step(const std::vector<Ref<Rigidbody>>& bodies) {
    Overlaps present;
    for (const Ref<Rigidbody>& body : bodies) {
        for (Ptr<Collider> collider : body->GetColliders()) {
            AddOverlapsOf(*collider, *body, present);
        }
    }
    // The new state is stored before any hook runs.
    const Overlaps previous = std::exchange(_overlaps, std::move(present));
    ReportMissing(previous, _overlaps, &Component::OnTriggerExit);
    ReportMissing(_overlaps, previous, &Component::OnTriggerEnter);
}

void TriggerTracker::AddOverlapsOf(Collider& collider, const Rigidbody& body, Overlaps& overlaps) {
    for (Ptr<Collider> other : ColliderIndex::Current().FindNear(collider.GetBounds())) {
        const bool involvesTrigger = collider.IsTrigger() || other->IsTrigger();
        // The exact shape test comes last because it costs most. Colliders of one body never
        // trigger each other.
        if (involvesTrigger && other->GetAttachedRigidbody() != &body && ShapeTests::Overlaps(collider, *other)) {
            // Serials 9 and 4 give the key (4, 9) from either side, so a pair of two bodies is
            // stored and reported once.
            overlaps.emplace(std::minmax({collider.GetSerial(), other->GetSerial()}), Pair(collider, other));
        }
    }
}

void TriggerTracker::ReportMissing(const Overlaps& overlaps, const Overlaps& from, void (Component::*hook)(Collider&)) {
    for (const auto& [key, pair] : overlaps) {
        // Asked for each pair just before its report, since an earlier hook may have switched a
        // collider off.
        if (!from.contains(key) && pair.first->IsActiveAndEnabled() && pair.second->IsActiveAndEnabled()) {
            Report(*pair.first, *pair.second, hook);
            Report(*pair.second, *pair.first, hook);
        }
    }
}

} // namespace Kelvo
