/*
 * Answers overlap questions by handing two placed shapes to Bullet's pair test, outside the
 * simulated world. Both Overlaps functions turn their colliders into a PlacedShape and meet in
 * Touch, which reads the answer from a TouchDetector. The Tester behind Touch is shared through
 * Global.
 */
#include "platform/physics/ShapeTests.h"

#include "platform/physics/Bullet.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"

#include <btBulletCollisionCommon.h>

namespace Kelvo::ShapeTests {
namespace {

/// A world that stays empty: it only lends its algorithms.
struct Tester {
    // Bullet keeps pointers to these, so the order matters: members are built from top to bottom,
    // and World needs the three above it.
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btCollisionWorld World{&Dispatcher, &Broadphase, &Configuration};
};

struct TouchDetector : btCollisionWorld::ContactResultCallback {
    bool IsTouching = false;

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports points where the shapes are merely close, with a positive distance.
        // Only 0 (just touching) or less (sunk in) counts, and one such point is enough.
        IsTouching |= point.getDistance() <= 0;
        return 0;
    }
};

struct PlacedShape {
    std::shared_ptr<btCollisionShape> Shape;
    btTransform Pose;
};

PlacedShape ShapeOf(const Collider& collider, bool mustBeConvex) {
    return {collider.CreateShape(mustBeConvex),
            ToBullet(collider.GetWorldCenter(), collider.GetTransform().GetRotation())};
}

bool Touch(const PlacedShape& first, const PlacedShape& second) {
    if (!first.Shape || !second.Shape) {
        return false;
    }
    // The objects borrow the shapes, which the two PlacedShape arguments keep alive during the
    // test.
    btCollisionObject objects[2];
    objects[0].setCollisionShape(first.Shape.get());
    objects[0].setWorldTransform(first.Pose);
    objects[1].setCollisionShape(second.Shape.get());
    objects[1].setWorldTransform(second.Pose);
    TouchDetector detector;
    Global<Tester>().World.contactPairTest(&objects[0], &objects[1], detector);
    return detector.IsTouching;
}

} // namespace

bool Overlaps(const Collider& collider, Vector3 sphereCenter, float radius) {
    const Bounds bounds = collider.GetBounds();
    // A sphere that holds the whole bounding box needs no exact test: with the centres 1 apart and
    // extents of length 2, a radius of 3 is enough.
    if (Vector3::Distance(bounds.Center, sphereCenter) + bounds.Extents().Magnitude() <= radius) {
        return true;
    }
    const PlacedShape sphere{std::make_shared<btSphereShape>(std::max(ThinnestShape, radius)),
                             ToBullet(sphereCenter, Quaternion::Identity)};
    return Touch(sphere, ShapeOf(collider, false));
}

bool Overlaps(const Collider& moving, const Collider& other) {
    // A trigger is made convex and so solid; as a bare surface it would miss a collider that is
    // wholly inside it.
    return Touch(ShapeOf(moving, true), ShapeOf(other, other.IsTrigger()));
}

} // namespace Kelvo::ShapeTests
