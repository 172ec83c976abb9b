#pragma once

#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

namespace Kelvo {

/// Moves the few objects that fall or fly. The solver knows only them and the colliders within their reach,
/// so a room full of colliders costs it nothing.
class Dynamics {
public:
    Dynamics();
    ~Dynamics();

    void Step(const std::vector<Ref<Rigidbody>>& bodies, float seconds);

private:
    class Body;
    class Obstacle;

    void UpdateBodies(const std::vector<Ref<Rigidbody>>& bodies);
    void UpdateObstacles(float seconds);

    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
    // By serial. They leave the world as they are dropped, so they come after it.
    std::map<std::uint64_t, std::unique_ptr<Body>> _bodies;
    std::map<std::uint64_t, std::unique_ptr<Obstacle>> _obstacles;
};

} // namespace Kelvo
