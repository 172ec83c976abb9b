#pragma once

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Kelvo {

class Mesh;
class WalkableArea;

/// Makes the room under its object navigable. The mesh is built when it is first asked, from the enabled
/// solid colliders on and below the object as they stand then, or from an authored mesh.
/// A room has one surface for those who walk and may have another for those who fly.
class NavMeshSurface : public Component {
    OBJECT(NavMeshSurface, Component)

public:
    /// The areas that this surface counts as.
    int AreaMask = 1;
    /// The ground itself, in the object's space; it replaces the colliders, and is not narrowed by the radius.
    Ref<Mesh> SourceMesh;
    float AgentRadius = 0.25f;
    float AgentHeight = 1.7f;
    float MaxStep = 0.3f;
    /// In degrees.
    float MaxSlope = 45;
    float CellSize = 0.08f;

    /// Drops the mesh, so that the next question builds it from the room as it is by then.
    void Invalidate();
    /// None when nothing is walkable.
    const WalkableArea* GetArea();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<WalkableArea> _area;
    /// The surface's pose when it was built; 0 while it is not.
    std::uint64_t _builtVersion = 0;
};

/// Questions to the enabled surfaces of all scenes.
namespace NavMesh {

inline constexpr int AllAreas = -1;
inline constexpr int Walkable = 1;
inline constexpr int Flyable = 4;

/// The nearest point of the given areas that lies within `maxDistance`.
std::optional<Vector3> SamplePosition(Vector3 position, float maxDistance, int areaMask = AllAreas);

/// The corners of the shortest way, the start included; to the nearest reachable point when the end is cut off.
/// Empty when either end lies further than `maxDistance` from the mesh.
std::vector<Vector3> CalculatePath(Vector3 from, Vector3 to, float maxDistance, int areaMask = AllAreas);

} // namespace NavMesh

} // namespace Kelvo
