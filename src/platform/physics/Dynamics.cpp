/*
 * Moves dynamic rigid bodies by giving each a twin in a Bullet world, copying state in before the
 * solver runs and out after it. `Step` first drops outdated twins, makes new ones and reads what
 * scripts have set, then gathers the colliders around the bodies as obstacles, then solves and
 * writes back. The order matters, since obstacles are looked for within a reach that depends on
 * the velocities just read. Twins of both kinds are kept by serial, and are made anew when the
 * shape of their source changes.
 */
#include "platform/physics/Dynamics.h"

#include "platform/physics/Bullet.h"
#include "platform/physics/ColliderIndex.h"
#include "platform/scene/Transform.h"

namespace Kelvo {
namespace {

constexpr float Friction = 0.75f;
constexpr float LightestMass = 1e-4f;
/// How far beyond a step's travel colliders are taken in.
constexpr float ReachMargin = 0.25f;
/// Lab things are small: two solver steps to each fixed step keep them from sinking in.
constexpr int FewestSubSteps = 2;
constexpr int MostSubSteps = 32;

/// What a body's shape was made from, to tell when it must be made again.
struct ShapeKey {
    std::uint64_t Serial;
    int Version;
    Vector3 Scale;

    // The tolerance grows with the scale: about 0.0017 at a scale of (1, 1, 1). The small constant
    // lets a scale of zero equal itself, as the comparison is strict.
    bool operator==(const ShapeKey& other) const {
        return Serial == other.Serial && Version == other.Version &&
               Vector3::Distance(Scale, other.Scale) < 1e-3f * Scale.Magnitude() + 1e-6f;
    }
};

ShapeKey KeyOf(const Collider& collider) {
    return {collider.GetSerial(), collider.GetShapeVersion(), collider.GetTransform().GetLossyScale()};
}

btTransform PoseOf(const Collider& collider) {
    return ToBullet(collider.GetWorldCenter(), collider.GetTransform().GetRotation());
}

std::vector<Ptr<Collider>> SolidCollidersOf(const Rigidbody& body) {
    std::vector<Ptr<Collider>> colliders = body.GetColliders();
    std::erase_if(colliders, [](Ptr<Collider> collider) { return collider->IsTrigger(); });
    return colliders;
}

/// The share of speed lost in a second.
float DampingOf(float drag) {
    // Bullet keeps (1 - damping)^t of the speed after t seconds, so this gives a decay of
    // exp(-drag * t). A drag of 1 becomes about 0.63; a negative one counts as 0.
    return 1 - std::exp(-std::max(0.0f, drag));
}

} // namespace

/// The solver's twin of a dynamic rigid body. Its origin is the centre of mass.
class Dynamics::Body {
public:
    // The middle of the colliders' joint bounds serves as centre of mass, and each part is placed
    // relative to it. The keys record what the shape was built from, for `IsCurrent` to compare.
    Body(btDynamicsWorld& world, Rigidbody& source) : _world(world), _source(source), _keys(KeysOf(source)) {
        const Transform& transform = source.GetTransform();
        const Bounds bounds = GetBounds();
        _centerOfMass = transform.InverseTransformDirection(bounds.Center - transform.GetPosition());
        const btTransform toBody = ToBullet(bounds.Center, transform.GetRotation()).inverse();
        for (Ptr<Collider> collider : SolidCollidersOf(source)) {
            // The compound shape holds bare pointers to its children; `_parts` is what keeps them
            // alive.
            if (std::shared_ptr<btCollisionShape> part = collider->CreateShape(true)) {
                _shape.addChildShape(toBody * PoseOf(*collider), _parts.emplace_back(std::move(part)).get());
            }
        }

        _twin.setCollisionShape(_parts.empty() ? static_cast<btCollisionShape*>(&_noShape) : &_shape);
        _twin.setFriction(Friction);
        _twin.setSleepingThresholds(0.05f, 0.3f);
        // Must be set before `addRigidBody`, which otherwise gives the body the world's gravity in
        // place of the one from `ReadSource`.
        _twin.setFlags(BT_DISABLE_WORLD_GRAVITY);
        _thickness = std::max(ThinnestShape, std::min({bounds.Size.x, bounds.Size.y, bounds.Size.z}));
        ReadSource();
        _world.addRigidBody(&_twin);
    }

    ~Body() { _world.removeRigidBody(&_twin); }

    // The lists of keys are compared in order, so a solid collider that is added, removed,
    // rescaled or turned into a trigger also makes the twin outdated.
    bool IsCurrent() const {
        return _source->IsActiveAndEnabled() && _source->IsDynamic() && _keys == KeysOf(*_source);
    }
    void Wake() { _twin.activate(); }

    /// A fast body takes short steps, so that it cannot pass through a bench top between two of them.
    int GetSubSteps(float seconds) const {
        // The step may cover a third of the body's thickness. At 5 m/s over 0.02 s it travels 0.1
        // m; with a thickness of 0.09 m that is 0.1 / 0.03, rounded up to 4. Without parts nothing
        // can collide, so it asks for none.
        return _parts.empty() ? 0 : Mathf::CeilToInt(_twin.getLinearVelocity().length() * seconds / (_thickness / 3));
    }

    Bounds GetReach(float seconds) const {
        Bounds bounds = GetBounds();
        bounds.Expand(2 * (_twin.getLinearVelocity().length() * seconds + ReachMargin));
        return bounds;
    }

    /// Takes over whatever scripts have changed since the last step.
    void ReadSource() {
        const Rigidbody& source = *_source;
        // Bullet takes a mass of zero for a static body, so a floor is needed to keep this one
        // moving.
        const float mass = std::max(LightestMass, source.Mass);
        btVector3 inertia(mass, mass, mass);
        if (!_parts.empty()) {
            _shape.calculateLocalInertia(mass, inertia);
        }
        _twin.setMassProps(mass, inertia);
        _twin.setGravity(ToBullet(source.UseGravity ? Physics::Gravity : Vector3::Zero));
        _twin.setDamping(DampingOf(source.Drag), DampingOf(source.AngularDrag));
        _twin.setLinearFactor(ToBullet(source.FreezePosition ? Vector3::Zero : Vector3::One));
        _twin.setAngularFactor(source.FreezeRotation ? 0.0f : 1.0f);

        const Transform& transform = source.GetTransform();
        // `WriteSource` notes the version it leaves behind, so only a move made by someone else
        // gets in here. Without that, the solver's own result would be read back and wake the body
        // at every step.
        if (transform.GetVersion() != _writtenVersion) {
            const Vector3 center = transform.GetPosition() + transform.TransformDirection(_centerOfMass);
            _twin.setCenterOfMassTransform(ToBullet(center, transform.GetRotation()));
            _writtenVersion = transform.GetVersion();
            Wake();
        }
        // The factors are applied before comparing: a script that keeps setting the velocity of a
        // frozen body then asks for zero, which the twin already has, and does not wake it.
        const btVector3 velocity =
            ToBullet(source.Velocity.IsFinite() ? source.Velocity : Vector3::Zero) * _twin.getLinearFactor();
        const btVector3 spin = ToBullet(source.AngularVelocity.IsFinite() ? source.AngularVelocity : Vector3::Zero) *
                               _twin.getAngularFactor();
        // This is also how `Rigidbody::AddForce` reaches the solver, as it only changes the
        // velocity of the source.
        if (velocity != _twin.getLinearVelocity() || spin != _twin.getAngularVelocity()) {
            _twin.setLinearVelocity(velocity);
            _twin.setAngularVelocity(spin);
            Wake();
        }
    }

    void WriteSource() {
        _source->Velocity = FromBullet(_twin.getLinearVelocity());
        _source->AngularVelocity = FromBullet(_twin.getAngularVelocity());
        // A sleeping body leaves its transform alone, so the version stays the same and nothing
        // that watches it sees a change.
        if (_twin.isActive()) {
            Transform& transform = _source->GetTransform();
            const Quaternion rotation = FromBullet(_twin.getOrientation());
            // Undoes the offset that `ReadSource` adds: the twin's origin is the centre of mass,
            // the transform's is not.
            transform.SetPositionAndRotation(FromBullet(_twin.getCenterOfMassPosition()) - rotation * _centerOfMass,
                                             rotation);
            _writtenVersion = transform.GetVersion();
        }
    }

private:
    static std::vector<ShapeKey> KeysOf(const Rigidbody& body) {
        std::vector<ShapeKey> keys;
        for (Ptr<Collider> collider : SolidCollidersOf(body)) {
            keys.push_back(KeyOf(*collider));
        }
        return keys;
    }

    Bounds GetBounds() const {
        const std::vector<Ptr<Collider>> colliders = SolidCollidersOf(*_source);
        // Starting from the first collider, not from empty bounds, keeps the world's origin out of
        // the box. Without colliders it is a point at the object's position.
        Bounds bounds =
            colliders.empty() ? Bounds{_source->GetTransform().GetPosition()} : colliders.front()->GetBounds();
        for (Ptr<Collider> collider : colliders) {
            bounds.Encapsulate(collider->GetBounds());
        }
        return bounds;
    }

    btDynamicsWorld& _world;
    Ref<Rigidbody> _source;
    std::vector<ShapeKey> _keys;
    std::vector<std::shared_ptr<btCollisionShape>> _parts;
    btCompoundShape _shape;
    btEmptyShape _noShape;
    // Declared after the shapes it points to, so that it is destroyed before them. The mass of 1
    // lasts only until `ReadSource`.
    btRigidBody _twin{1, nullptr, &_noShape};
    /// From the object's origin, along its axes, in metres.
    Vector3 _centerOfMass;
    float _thickness = 0;
    std::uint64_t _writtenVersion = 0;
};

/// The solver's twin of a collider that bodies cannot move.
class Dynamics::Obstacle {
public:
    // A collider without a shape still gets an obstacle, which stays out of the world. Its entry
    // saves asking for the shape again until a version changes.
    Obstacle(btDynamicsWorld& world, const Collider& source)
        : _world(world), _shape(source.CreateShape(false)), _versions(VersionsOf(source)) {
        if (_shape) {
            _twin.setCollisionShape(_shape.get());
            _twin.setWorldTransform(PoseOf(source));
            _twin.setFriction(Friction);
            // Bullet skips pairs in which neither side is active, so a sleeping body on a sleeping
            // obstacle costs no contact work.
            _twin.setActivationState(ISLAND_SLEEPING);
            _world.addCollisionObject(&_twin);
        }
    }

    ~Obstacle() {
        if (_shape) {
            _world.removeCollisionObject(&_twin);
        }
    }

    bool Matches(const Collider& source) const { return _versions == VersionsOf(source); }

private:
    using Versions = std::pair<int, std::uint64_t>;

    static Versions VersionsOf(const Collider& collider) {
        return {collider.GetShapeVersion(), collider.GetTransform().GetVersion()};
    }

    btDynamicsWorld& _world;
    std::shared_ptr<btCollisionShape> _shape;
    Versions _versions;
    btCollisionObject _twin;
};

// Defined here because `Body` and `Obstacle` are incomplete in the header, where the maps of
// unique pointers could not destroy them.
Dynamics::Dynamics() = default;

Dynamics::~Dynamics() = default;

void Dynamics::Step(const std::vector<Ref<Rigidbody>>& bodies, float seconds) {
    UpdateBodies(bodies);
    UpdateObstacles(seconds);
    // Comes after `UpdateObstacles`, which with no bodies finds nothing in reach and so clears the
    // obstacles left over.
    if (_bodies.empty()) {
        return;
    }
    int subSteps = FewestSubSteps;
    for (const auto& [serial, body] : _bodies) {
        // The lower limit is the count so far, which makes this a running maximum: bodies that ask
        // for 0, 5 and 40 lead to 2, 5 and then 32.
        subSteps = std::clamp(body->GetSubSteps(seconds), subSteps, MostSubSteps);
    }
    for (int step = 0; step < subSteps; ++step) {
        // With 0 as the most substeps, Bullet takes the given time as one single step and does not
        // cut it up or save any of it for later.
        _world.stepSimulation(seconds / static_cast<float>(subSteps), 0);
    }
    for (const auto& [serial, body] : _bodies) {
        body->WriteSource();
    }
}

void Dynamics::UpdateBodies(const std::vector<Ref<Rigidbody>>& bodies) {
    // A twin that goes may have held up others. Those may be asleep and would stay hanging in the
    // air, so all are woken below.
    const bool hasLostSupport =
        std::erase_if(_bodies, [](const auto& entry) { return !entry.second->IsCurrent(); }) > 0;
    for (const Ref<Rigidbody>& source : bodies) {
        if (!source->IsDynamic()) {
            continue;
        }
        std::unique_ptr<Body>& body = _bodies[source->GetSerial()];
        if (!body) {
            body = std::make_unique<Body>(_world, *source);
        }
        body->ReadSource();
        if (hasLostSupport) {
            body->Wake();
        }
    }
}

void Dynamics::UpdateObstacles(float seconds) {
    std::map<std::uint64_t, Ptr<Collider>> inReach;
    for (const auto& [serial, body] : _bodies) {
        for (Ptr<Collider> collider : ColliderIndex::Current().FindNear(body->GetReach(seconds))) {
            const Ptr<Rigidbody> owner = collider->GetAttachedRigidbody();
            // A collider whose body has a twin is already in the world as part of it. One on a
            // kinematic body has no such twin and becomes an obstacle.
            if (!collider->IsTrigger() && !(owner && _bodies.contains(owner->GetSerial()))) {
                inReach.emplace(collider->GetSerial(), collider);
            }
        }
    }

    const auto isOutdated = [&](const auto& entry) {
        // The order of the two tests matters: `inReach[...]` would add an empty entry for a serial
        // that is not there.
        return !inReach.contains(entry.first) || !entry.second->Matches(*inReach[entry.first]);
    };
    // Outdated obstacles go first, so that the loop at the end builds them anew. A collider that
    // has moved is thus replaced, and the bodies wake in case they rested on it.
    if (std::erase_if(_obstacles, isOutdated) > 0) {
        for (const auto& [serial, body] : _bodies) {
            body->Wake();
        }
    }
    for (const auto& [serial, collider] : inReach) {
        if (!_obstacles.contains(serial)) {
            _obstacles.emplace(serial, std::make_unique<Obstacle>(_world, *collider));
        }
    }
}

} // namespace Kelvo
