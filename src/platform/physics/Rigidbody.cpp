/*
 * Keeps the list of enabled rigid bodies and drives them from the physics phase of the loop.
 * Forces only change `Velocity`, which the solver picks up at its next step.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Dynamics.h"
#include "platform/physics/TriggerTracker.h"
#include "platform/scene/Loop.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace Kelvo {
namespace {

/// It comes into being, and into the loop, with the first rigid body.
struct Simulation {
    Simulation() { Loop::Subscribe(Loop::Phase::Physics, &Simulation::Step); }

    static void Step() {
        Simulation& simulation = Global<Simulation>();
        simulation.Solver.Step(simulation.Bodies, Time::GetFixedDeltaTime());
        // Runs after the solver, so that triggers are checked against the poses of this step.
        simulation.Triggers.Step(simulation.Bodies);
    }

    std::vector<Ref<Rigidbody>> Bodies;
    Dynamics Solver;
    TriggerTracker Triggers;
};

} // namespace

void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
    type.Field("Mass", &Rigidbody::Mass)
        .Field("Drag", &Rigidbody::Drag)
        .Field("AngularDrag", &Rigidbody::AngularDrag)
        .Field("UseGravity", &Rigidbody::UseGravity)
        .Field("IsKinematic", &Rigidbody::IsKinematic)
        .Field("FreezePosition", &Rigidbody::FreezePosition)
        .Field("FreezeRotation", &Rigidbody::FreezeRotation);
}

void Rigidbody::AddForce(Vector3 force) {
    if (IsDynamic() && Mass > 0) {
        // A force acts for one fixed step: 10 on a mass of 2 over 0.02 s adds 0.1 to the velocity.
        Velocity += force * (Time::GetFixedDeltaTime() / Mass);
    }
}

void Rigidbody::AddExplosionForce(float force, Vector3 center, float radius, float upwardsModifier) {
    const std::vector<Ptr<Collider>> colliders = GetColliders();
    Bounds bounds = colliders.empty() ? Bounds{GetTransform().GetPosition()} : colliders.front()->GetBounds();
    for (Ptr<Collider> collider : colliders) {
        bounds.Encapsulate(collider->GetBounds());
    }
    // Measured to the nearest point of the box around all colliders, so a large body feels more
    // than its centre would. At a distance of 1 and a radius of 4 the strength is 0.75; with a
    // radius of 0 or less there is no falloff.
    const float distance = Vector3::Distance(center, bounds.ClosestPoint(center));
    const float strength = radius > 0 ? Mathf::Clamp01(1 - distance / radius) : 1;
    const Vector3 away = (bounds.Center - center + Vector3::Up * upwardsModifier).Normalized();
    // A blast right at the centre has no direction, so it pushes upwards.
    AddForce((away == Vector3::Zero ? Vector3::Up : away) * (force * strength));
}

std::vector<Ptr<Collider>> Rigidbody::GetColliders() const {
    std::vector<Ptr<Collider>> colliders = GetComponentsInChildren<Collider>();
    std::erase_if(colliders, [this](Ptr<Collider> collider) {
        // Colliders below a nested rigid body belong to that one and are left out here.
        return !collider->IsActiveAndEnabled() || collider->GetAttachedRigidbody() != this;
    });
    return colliders;
}

void Rigidbody::OnEnable() {
    Global<Simulation>().Bodies.emplace_back(this);
}

void Rigidbody::OnDisable() {
    std::erase(Global<Simulation>().Bodies, this);
}

} // namespace Kelvo
