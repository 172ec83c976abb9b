/*
 * Answers nearest-point and path questions from the enabled navigation surfaces. A surface is in a
 * global list while it is enabled, and builds its walkable area only when a question reaches it,
 * from the colliders of its room or from an authored mesh. It keeps that area until its transform
 * changes or Invalidate is called. Both questions gather candidates through FindPlaces and leave
 * the search itself to WalkableArea.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/WalkableArea.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/scene/Transform.h"

namespace Kelvo {
namespace {

struct Surfaces {
    std::vector<Ref<NavMeshSurface>> Enabled;
};

// What belongs to a rigidbody or an agent may move later, while the built area stays as it is, so
// it must leave no mark there.
bool IsPartOfRoom(const Collider& collider) {
    return collider.IsEnabled() && !collider.IsTrigger() && !collider.GetAttachedRigidbody() &&
           !collider.GetComponentInParent<NavMeshAgent>();
}

WalkableArea::Source ReadRoom(const Transform& root) {
    WalkableArea::Source source;
    for (Ptr<Collider> collider : root.GetComponentsInChildren<Collider>()) {
        if (!IsPartOfRoom(*collider)) {
            continue;
        }
        const std::vector<Vector3> corners = collider->GetWorldTriangles();
        source.Triangles.insert(source.Triangles.end(), corners.begin(), corners.end());
        const Ptr<BoxCollider> box = Cast<BoxCollider>(collider);
        // Only a box within about 2.6 degrees of upright, either way up, becomes a block, because
        // blocks are cut out as vertical prisms. A tilted box still adds its triangles.
        if (box && std::abs(box->GetTransform().GetUp().y) > 0.999f) {
            source.Blocks.push_back(box->GetTransform().GetLocalToWorldMatrix() *
                                    Matrix4x4::TRS(box->GetCenter(), Quaternion::Identity, box->GetSize()));
        }
    }
    return source;
}

WalkableArea::Source ReadMesh(const Mesh& mesh, const Transform& placement) {
    WalkableArea::Source source;
    if (mesh.IsValid()) {
        for (const int index : mesh.GetTriangles()) {
            source.Triangles.push_back(placement.TransformPoint(mesh.GetVertices()[index]));
        }
    }
    return source;
}

struct Place {
    // Borrowed from the surface, which replaces it on a rebuild, so a Place must not be kept
    // beyond the question.
    const WalkableArea* Area;
    Vector3 Position;
};

/// The nearest point of each surface that is close enough, the nearest first.
std::vector<Place> FindPlaces(Vector3 position, float maxDistance, int areaMask) {
    std::vector<Place> places;
    for (const Ref<NavMeshSurface>& surface : Global<Surfaces>().Enabled) {
        // The mask is tested first, so a surface that cannot match is not built for the question:
        // 1 & 4 is 0, while -1 matches whatever bit is set.
        const WalkableArea* area = (surface->AreaMask & areaMask) != 0 ? surface->GetArea() : nullptr;
        if (const auto nearest = area ? area->FindNearest(position, maxDistance) : std::nullopt) {
            places.push_back({area, *nearest});
        }
    }
    std::ranges::stable_sort(places, {},
                             [&](const Place& place) { return Vector3::Distance(place.Position, position); });
    return places;
}

} // namespace

void NavMeshSurface::Describe(TypeBuilder<NavMeshSurface>& type) {
    type.Field("AreaMask", &NavMeshSurface::AreaMask)
        .Field("SourceMesh", &NavMeshSurface::SourceMesh)
        .Field("AgentRadius", &NavMeshSurface::AgentRadius)
        .Field("AgentHeight", &NavMeshSurface::AgentHeight)
        .Field("MaxStep", &NavMeshSurface::MaxStep)
        .Field("MaxSlope", &NavMeshSurface::MaxSlope)
        .Field("CellSize", &NavMeshSurface::CellSize);
}

void NavMeshSurface::Invalidate() {
    _builtVersion = 0;
}

const WalkableArea* NavMeshSurface::GetArea() {
    const Transform& transform = GetTransform();
    // The version is stored even when the build yields nothing, so a room without walkable ground
    // is not built again for each question.
    if (std::exchange(_builtVersion, transform.GetVersion()) != transform.GetVersion()) {
        const WalkableArea::Settings settings{SourceMesh ? 0 : AgentRadius, AgentHeight, MaxStep, MaxSlope, CellSize};
        _area = WalkableArea::Build(SourceMesh ? ReadMesh(*SourceMesh, transform) : ReadRoom(transform), settings);
    }
    return _area.get();
}

void NavMeshSurface::OnEnable() {
    Global<Surfaces>().Enabled.emplace_back(this);
}

void NavMeshSurface::OnDisable() {
    std::erase(Global<Surfaces>().Enabled, this);
}

std::optional<Vector3> NavMesh::SamplePosition(Vector3 position, float maxDistance, int areaMask) {
    const std::vector<Place> places = FindPlaces(position, maxDistance, areaMask);
    return places.empty() ? std::nullopt : std::optional(places.front().Position);
}

std::vector<Vector3> NavMesh::CalculatePath(Vector3 from, Vector3 to, float maxDistance, int areaMask) {
    // A path stays on one surface. If the nearest start lies on a surface with no point near the
    // end, the next one gets its turn; the first with both ends decides, even if its path comes
    // out empty.
    for (const Place& start : FindPlaces(from, maxDistance, areaMask)) {
        if (const std::optional<Vector3> end = start.Area->FindNearest(to, maxDistance)) {
            return start.Area->FindPath(start.Position, *end);
        }
    }
    return {};
}

} // namespace Kelvo
