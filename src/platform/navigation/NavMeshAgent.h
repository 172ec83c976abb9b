#pragma once

#include "platform/navigation/NavMesh.h"

namespace Kelvo {

/// Walks its object over the navigation mesh to a destination, turning it the way it goes.
class NavMeshAgent : public Component {
    OBJECT(NavMeshAgent, Component)

public:
    float Speed = 3.5f;
    /// In degrees a second.
    float AngularSpeed = 120;
    /// A taller agent reaches further for the mesh, when it or its destination lies off it.
    float Height = 2;
    /// How far the object stays above the mesh.
    float BaseOffset = 0;
    float StoppingDistance = 0;
    int AreaMask = NavMesh::AllAreas;

    bool IsOnNavMesh() const;
    /// False, and no change, when the agent or the destination is off the mesh.
    bool SetDestination(Vector3 destination);
    void ResetPath() { _corners.clear(); }

    /// A path is worked out at once.
    bool IsPathPending() const { return false; }
    /// The path is dropped on arrival.
    bool HasPath() const { return !_corners.empty(); }
    float GetRemainingDistance() const;

protected:
    void OnDisable() override { ResetPath(); }
    void OnAnimate() override;

private:
    float GetReach() const { return std::max(1.0f, Height); }
    Vector3 GetFootPosition() const;

    /// The corners still ahead.
    std::deque<Vector3> _corners;
};

} // namespace Kelvo
