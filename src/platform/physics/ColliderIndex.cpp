#include "platform/physics/ColliderIndex.h"

#include "platform/physics/Bullet.h"

namespace Kelvo {
namespace {

/// Keeps rounding from hiding a flat collider.
constexpr float Padding = 0.001f;
constexpr std::size_t SmallestRebuild = 64;

btDbvtVolume VolumeOf(const Bounds& bounds) {
    return btDbvtVolume::FromCE(ToBullet(bounds.Center), ToBullet(bounds.Extents() + Vector3::One * Padding));
}

class RayWalk {
public:
    RayWalk(const Ray& ray, float maxDistance, const ColliderIndex::RayVisitor& visit)
        : _origin(ToBullet(ray.Origin)), _reach(std::min(maxDistance, Mathf::MaxValue)), _visit(visit) {
        for (int axis = 0; axis < 3; ++axis) {
            _inverseDirection[axis] = ray.Direction[axis] == 0 ? BT_LARGE_FLOAT : 1 / ray.Direction[axis];
        }
    }

    void Walk(const btDbvtNode& node) {
        if (node.isleaf()) {
            _reach = std::min(_reach, _visit(*static_cast<Collider*>(node.data)));
            return;
        }
        const float distances[] = {DistanceTo(*node.childs[0]), DistanceTo(*node.childs[1])};
        const int nearer = distances[1] < distances[0] ? 1 : 0;
        for (const int child : {nearer, 1 - nearer}) {
            if (distances[child] <= _reach) {
                Walk(*node.childs[child]);
            }
        }
    }

private:
    /// Infinite when the ray misses.
    float DistanceTo(const btDbvtNode& node) const {
        const btVector3 toMin = (node.volume.Mins() - _origin) * _inverseDirection;
        const btVector3 toMax = (node.volume.Maxs() - _origin) * _inverseDirection;
        float enter = 0;
        float leave = Mathf::Infinity;
        for (int axis = 0; axis < 3; ++axis) {
            enter = std::max(enter, std::min(toMin[axis], toMax[axis]));
            leave = std::min(leave, std::max(toMin[axis], toMax[axis]));
        }
        return enter <= leave ? enter : Mathf::Infinity;
    }

    btVector3 _origin;
    btVector3 _inverseDirection{0, 0, 0};
    float _reach;
    const ColliderIndex::RayVisitor& _visit;
};

struct Collector : btDbvt::ICollide {
    std::vector<Ptr<Collider>> Found;

    void Process(const btDbvtNode* leaf) override { Found.emplace_back(static_cast<Collider*>(leaf->data)); }
};

} // namespace

void ColliderIndex::Touch(Collider& collider) {
    Entry& entry = _entries[collider.GetSerial()];
    entry.Item = collider;
    if (!std::exchange(entry.IsStale, true)) {
        _stale.push_back(collider.GetSerial());
    }
}

void ColliderIndex::Remove(Collider& collider) {
    const auto removed = _entries.extract(collider.GetSerial());
    if (removed && removed.mapped().Leaf) {
        _tree.remove(removed.mapped().Leaf);
    }
    // Where nobody asks questions, colliders that come and go must not pile up notes.
    if (_stale.size() > 2 * _entries.size() + SmallestRebuild) {
        ForgetNotesOfTheGone();
    }
}

// Working the notes in here would put into the tree what is about to leave it: a panel that hides its buttons
// removes them one by one, and those still to go were noted when the panel last showed.
void ColliderIndex::ForgetNotesOfTheGone() {
    // One note for each stale entry, in the order of noting: a kept entry is unmarked until all are seen.
    std::erase_if(_stale, [&](std::uint64_t serial) {
        const auto found = _entries.find(serial);
        return found == _entries.end() || !std::exchange(found->second.IsStale, false);
    });
    for (const std::uint64_t serial : _stale) {
        _entries.at(serial).IsStale = true;
    }
}

void ColliderIndex::Refresh() {
    for (const std::uint64_t serial : _stale) {
        const auto found = _entries.find(serial);
        if (found == _entries.end() || !std::exchange(found->second.IsStale, false)) {
            continue;
        }
        Entry& entry = found->second;
        btDbvtVolume volume = VolumeOf(entry.Item->GetBounds());
        if (entry.Leaf) {
            _tree.update(entry.Leaf, volume);
        } else {
            entry.Leaf = _tree.insert(volume, entry.Item.Get());
            ++_insertedSinceRebuild;
        }
    }
    _stale.clear();

    // Inserting one by one, as when a room is loaded, leaves a lopsided tree.
    if (_insertedSinceRebuild > std::max(SmallestRebuild, _entries.size() / 2)) {
        _tree.optimizeTopDown(4);
        _insertedSinceRebuild = 0;
    }
}

void ColliderIndex::Trace(const Ray& ray, float maxDistance, const RayVisitor& visit) {
    Refresh();
    if (_tree.m_root) {
        RayWalk(ray, maxDistance, visit).Walk(*_tree.m_root);
    }
}

std::vector<Ptr<Collider>> ColliderIndex::FindNear(const Bounds& bounds) {
    Refresh();
    Collector collector;
    _tree.collideTV(_tree.m_root, VolumeOf(bounds), collector);
    std::ranges::sort(collector.Found, {}, [](Ptr<Collider> collider) { return collider->GetSerial(); });
    return collector.Found;
}

} // namespace Kelvo
