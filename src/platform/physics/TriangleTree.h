#pragma once

#include "platform/physics/Physics.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

namespace Kelvo {

class Mesh;

/// A copy of a mesh's triangles, in its own space, with a tree of boxes over them.
class TriangleTree {
public:
    /// None for a mesh without usable triangles.
    static std::shared_ptr<TriangleTree> From(const Mesh& mesh);

    explicit TriangleTree(const Mesh& mesh);
    TriangleTree(const TriangleTree&) = delete;

    const std::vector<Vector3>& GetVertices() const { return _vertices; }
    const std::vector<int>& GetIndices() const { return _indices; }
    btBvhTriangleMeshShape& GetShape() { return _shape; }

    /// The nearest front face. The distance is in lengths of `direction`, which need not be 1.
    std::optional<RaycastHit> Intersect(Vector3 origin, Vector3 direction);

private:
    class NearestFace;

    std::optional<RaycastHit> IntersectFace(int face, Vector3 origin, Vector3 direction) const;

    std::vector<Vector3> _vertices;
    std::vector<int> _indices;
    std::vector<Vector2> _uvs;
    btTriangleIndexVertexArray _arrays;
    btBvhTriangleMeshShape _shape;
};

} // namespace Kelvo
