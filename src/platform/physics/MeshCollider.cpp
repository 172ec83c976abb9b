/*
 * Lets rays, bodies and outline queries meet the triangles of a mesh. They share a triangle tree
 * that is built at the first question and dropped when a mesh is set. The tree stays in the mesh's
 * own space and the transform is applied with each question, so moving or scaling the object does
 * not rebuild it.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/physics/Bullet.h"
#include "platform/physics/TriangleTree.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/scene/Transform.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

namespace Kelvo {
namespace {

/// Keeps the triangles alive for as long as the solver uses them.
class ScaledTriangles : public btScaledBvhTriangleMeshShape {
public:
    // The base is initialised before the member, so it reads `triangles` before the move empties
    // it.
    ScaledTriangles(std::shared_ptr<TriangleTree> triangles, Vector3 scale)
        : btScaledBvhTriangleMeshShape(&triangles->GetShape(), ToBullet(scale)), _triangles(std::move(triangles)) {}

private:
    std::shared_ptr<TriangleTree> _triangles;
};

} // namespace

void MeshCollider::Describe(TypeBuilder<MeshCollider>& type) {
    type.Field("Mesh", &MeshCollider::GetSharedMesh, &MeshCollider::SetSharedMesh)
        .Field("Convex", &MeshCollider::IsConvex, &MeshCollider::SetConvex);
}

// Setting the same mesh again is not skipped, because that is how changed vertices get into a new
// tree.
void MeshCollider::SetSharedMesh(Ptr<Mesh> mesh) {
    _mesh = mesh;
    _triangles.reset();
    NotifyShapeChanged();
}

void MeshCollider::SetConvex(bool isConvex) {
    _isConvex = isConvex;
    NotifyShapeChanged();
}

void MeshCollider::OnCreate() {
    if (const Ptr<MeshFilter> filter = GetComponent<MeshFilter>(); filter && !_mesh) {
        SetSharedMesh(filter->GetSharedMesh());
    }
}

// Empty only while there is no mesh. Callers that use `_triangles` directly must have called this
// first.
const std::shared_ptr<TriangleTree>& MeshCollider::GetTriangles() const {
    if (!_triangles && _mesh) {
        _triangles = TriangleTree::From(*_mesh);
    }
    return _triangles;
}

std::vector<Vector3> MeshCollider::GetWorldTriangles() const {
    std::vector<Vector3> corners;
    if (const auto& triangles = GetTriangles()) {
        const Matrix4x4& placement = GetTransform().GetLocalToWorldMatrix();
        for (const int index : triangles->GetIndices()) {
            corners.push_back(placement.MultiplyPoint3x4(triangles->GetVertices()[index]));
        }
        // A mirroring scale turns the triangles inside out. Reversing the whole list turns each
        // one back: a b c, d e f becomes f e d, c b a.
        if (placement.Determinant() < 0) {
            std::ranges::reverse(corners);
        }
    }
    return corners;
}

std::shared_ptr<btCollisionShape> MeshCollider::CreateShape(bool mustBeConvex) const {
    const Vector3 scale = GetTransform().GetLossyScale();
    // With a scale of zero along some axis the mesh is flattened, and there is nothing to collide
    // with.
    if (!GetTriangles() || scale.x * scale.y * scale.z == 0) {
        return nullptr;
    }
    if (!mustBeConvex && !_isConvex) {
        return std::make_shared<ScaledTriangles>(_triangles, scale);
    }
    const auto hull = std::make_shared<btConvexHullShape>();
    for (const Vector3 vertex : _triangles->GetVertices()) {
        // `false` puts off updating the hull's box with each point; `recalcLocalAabb` does it once
        // at the end and must not be left out.
        hull->addPoint(ToBullet(Vector3::Scale(vertex, scale)), false);
    }
    hull->optimizeConvexHull();
    hull->setMargin(ThinnestShape);
    hull->recalcLocalAabb();
    return hull;
}

Bounds MeshCollider::ComputeBounds() const {
    return (_mesh ? _mesh->GetBounds() : Bounds()).Transformed(GetTransform().GetLocalToWorldMatrix());
}

std::optional<RaycastHit> MeshCollider::Intersect(const Ray& ray) {
    if (!GetTriangles()) {
        return std::nullopt;
    }
    const Matrix4x4 toLocal = GetTransform().GetWorldToLocalMatrix();
    // The direction is not normalised after the change of space, so distances along the ray keep
    // their measure. At a scale of 2 a direction of length 1 becomes 0.5, and a surface 4 m away
    // lies 2 units away: 4 directions in both spaces.
    std::optional<RaycastHit> hit =
        _triangles->Intersect(toLocal.MultiplyPoint3x4(ray.Origin), toLocal.MultiplyVector(ray.Direction));
    if (hit) {
        // Normals need the inverse transpose to stay upright on the surface under uneven scale. At
        // a scale of (2, 1, 1) the normal along (1, 1, 0) becomes (0.5, 1, 0), then gets unit
        // length.
        hit->Normal = toLocal.Transpose().MultiplyVector(hit->Normal).Normalized();
    }
    return hit;
}

} // namespace Kelvo
