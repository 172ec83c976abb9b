#pragma once

#include "platform/physics/Collider.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace Kelvo {

/// The enabled colliders in a tree of boxes. Changes are only noted, and worked in before the next question.
class ColliderIndex {
public:
    /// Looks at one collider, and returns how far the ray is still of interest.
    using RayVisitor = std::function<float(Collider&)>;

    static ColliderIndex& Current() { return Global<ColliderIndex>(); }

    /// For a collider that is new, or has moved or changed.
    void Touch(Collider& collider);
    void Remove(Collider& collider);

    /// Visits the colliders whose bounds the ray crosses, roughly the nearest first.
    void Trace(const Ray& ray, float maxDistance, const RayVisitor& visit);
    /// Those whose bounds meet `bounds`, the oldest first.
    std::vector<Ptr<Collider>> FindNear(const Bounds& bounds);

private:
    struct Entry {
        Ref<Collider> Item;
        btDbvtNode* Leaf = nullptr;
        bool IsStale = false;
    };

    void Refresh();
    void ForgetNotesOfTheGone();

    btDbvt _tree;
    std::unordered_map<std::uint64_t, Entry> _entries;
    std::vector<std::uint64_t> _stale;
    std::size_t _insertedSinceRebuild = 0;
};

} // namespace Kelvo
