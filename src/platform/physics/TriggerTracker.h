#pragma once

#include "platform/physics/Rigidbody.h"

namespace Kelvo {

/// Remembers which colliders of rigid bodies overlap triggers, and tells both sides when that changes.
/// Colliders that are switched off or destroyed leave without a word.
class TriggerTracker {
public:
    void Step(const std::vector<Ref<Rigidbody>>& bodies);

private:
    using Pair = std::pair<Ref<Collider>, Ref<Collider>>;
    /// By the serials of the two, the smaller first.
    using Overlaps = std::map<std::pair<std::uint64_t, std::uint64_t>, Pair>;

    static void AddOverlapsOf(Collider& collider, const Rigidbody& body, Overlaps& overlaps);
    static void ReportMissing(const Overlaps& overlaps, const Overlaps& from, void (Component::*hook)(Collider&));

    Overlaps _overlaps;
};

} // namespace Kelvo
