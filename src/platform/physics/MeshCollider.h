#pragma once

#include "platform/physics/Collider.h"

namespace Kelvo {

class Mesh;
class TriangleTree;

/// A collider made of a mesh's triangles. Its hits carry the texture coordinate.
/// Without a mesh of its own it takes that of its object's mesh filter when it is created.
class MeshCollider : public Collider {
    OBJECT(MeshCollider, Collider)

public:
    Ptr<Mesh> GetSharedMesh() const { return _mesh; }
    /// Set the mesh again after changing its vertices.
    void SetSharedMesh(Ptr<Mesh> mesh);
    /// Bodies and triggers meet a convex collider at its hull. On a moving body every mesh is convex.
    bool IsConvex() const { return _isConvex; }
    void SetConvex(bool isConvex);

    std::vector<Vector3> GetWorldTriangles() const override;
    std::shared_ptr<btCollisionShape> CreateShape(bool mustBeConvex) const override;

protected:
    void OnCreate() override;
    Bounds ComputeBounds() const override;
    std::optional<RaycastHit> Intersect(const Ray& ray) override;

private:
    const std::shared_ptr<TriangleTree>& GetTriangles() const;

    Ref<Mesh> _mesh;
    bool _isConvex = false;
    mutable std::shared_ptr<TriangleTree> _triangles;
};

} // namespace Kelvo
