#pragma once

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Kelvo {

/// Lets an object fall, fly and come to rest, with the colliders on it and below it as its shape.
/// A kinematic or frozen body stays where it is put, and still sets off triggers.
class Rigidbody : public Component {
    OBJECT(Rigidbody, Component)

public:
    float Mass = 1;
    float Drag = 0;
    float AngularDrag = 0.05f;
    bool UseGravity = true;
    bool IsKinematic = false;
    bool FreezePosition = false;
    bool FreezeRotation = false;
    Vector3 Velocity;
    /// In radians a second.
    Vector3 AngularVelocity;

    /// A force in newtons that acts during the next fixed step.
    void AddForce(Vector3 force);
    /// Pushes the body away from `center`, less with distance and not at all beyond `radius` (0 reaches
    /// everywhere). `upwardsModifier` lowers the point that it is pushed from, which lifts it.
    void AddExplosionForce(float force, Vector3 center, float radius, float upwardsModifier = 0);

    /// Whether the simulation moves it.
    bool IsDynamic() const { return !IsKinematic && !(FreezePosition && FreezeRotation); }
    /// The enabled colliders that make up its shape.
    std::vector<Ptr<Collider>> GetColliders() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Kelvo
