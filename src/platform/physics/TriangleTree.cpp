/*
 * Casts rays at a private copy of a mesh's triangles. Bullet's tree picks the candidate faces, and
 * the code here does the exact test. Intersect sends a bounded ray through the tree, NearestFace
 * receives each candidate, and IntersectFace works out the hit, of which the nearest is kept. The
 * Bullet objects point into the copied vertex and index vectors, so those must not change size
 * after construction.
 */
#include "platform/physics/TriangleTree.h"

#include "platform/physics/Bullet.h"
#include "platform/render/meshes/Mesh.h"

namespace Kelvo {
namespace {

/// Keeps a ray from slipping between two triangles that share an edge.
constexpr float EdgeTolerance = 1e-5f;

} // namespace

class TriangleTree::NearestFace : public btTriangleCallback {
public:
    NearestFace(const TriangleTree& tree, Vector3 origin, Vector3 direction)
        : _tree(tree), _origin(origin), _direction(direction) {}

    void processTriangle(btVector3*, int, int face) override {
        const std::optional<RaycastHit> hit = _tree.IntersectFace(face, _origin, _direction);
        if (hit && (!Hit || hit->Distance < Hit->Distance)) {
            Hit = hit;
        }
    }

    std::optional<RaycastHit> Hit;

private:
    const TriangleTree& _tree;
    Vector3 _origin;
    Vector3 _direction;
};

std::shared_ptr<TriangleTree> TriangleTree::From(const Mesh& mesh) {
    // A single NaN or infinite vertex would spoil the boxes of the tree, so such a mesh gets no
    // tree at all.
    const bool isUsable = mesh.IsValid() && mesh.GetTriangles().size() >= 3 &&
                          std::ranges::all_of(mesh.GetVertices(), &Vector3::IsFinite);
    return isUsable ? std::make_shared<TriangleTree>(mesh) : nullptr;
}

// The declaration order in the class matters: _arrays takes pointers into _vertices and _indices,
// and _shape takes a pointer to _arrays.
TriangleTree::TriangleTree(const Mesh& mesh)
    : _vertices(mesh.GetVertices()),
      _indices(mesh.GetTriangles()),
      _uvs(mesh.GetUvs()),
      _arrays(static_cast<int>(_indices.size() / 3), _indices.data(), 3 * sizeof(int),
              static_cast<int>(_vertices.size()), &_vertices.front().x, sizeof(Vector3)),
      _shape(&_arrays, true) {
    // Missing coordinates become zero, so that IntersectFace can look one up for every vertex.
    _uvs.resize(_vertices.size());
}

std::optional<RaycastHit> TriangleTree::Intersect(Vector3 origin, Vector3 direction) {
    const Bounds bounds =
        Bounds::FromMinMax(FromBullet(_shape.getLocalAabbMin()), FromBullet(_shape.getLocalAabbMax()));
    // Far enough to cross the whole box in any direction: from 10 away, with a diagonal of 3, the
    // reach is 13.
    const float reach = Vector3::Distance(origin, bounds.Center) + bounds.Size.Magnitude();
    if (direction.SqrMagnitude() == 0 || !std::isfinite(reach)) {
        return std::nullopt;
    }
    NearestFace nearest(*this, origin, direction);
    // Dividing by the length makes the ray end at the reach for any direction: a direction of
    // length 2 is taken 6.5 times to get to 13.
    _shape.performRaycast(&nearest, ToBullet(origin), ToBullet(origin + direction * (reach / direction.Magnitude())));
    return nearest.Hit;
}

std::optional<RaycastHit> TriangleTree::IntersectFace(int face, Vector3 origin, Vector3 direction) const {
    const int* corners = &_indices[3 * static_cast<std::size_t>(face)];
    const Vector3 first = _vertices[corners[1]] - _vertices[corners[0]];
    const Vector3 second = _vertices[corners[2]] - _vertices[corners[0]];
    const Vector3 normal = Vector3::Cross(first, second);
    // Positive only when the ray runs against the normal. This drops back faces, parallel rays and
    // triangles without area, and keeps the divisions below from dividing by zero.
    const float approach = -Vector3::Dot(direction, normal);
    if (approach <= 0) {
        return std::nullopt;
    }

    const Vector3 offset = origin - _vertices[corners[0]];
    const Vector3 sweep = Vector3::Cross(offset, direction);
    // The shares u and v weigh the second and third corner. For corners (0,0,0), (1,0,0), (0,1,0),
    // a ray from (0.25,0.5,2) along (0,0,-1) gives u 0.25, v 0.5 and distance 2; along (0,0,-2)
    // the distance is 1.
    const float u = Vector3::Dot(second, sweep) / approach;
    const float v = -Vector3::Dot(first, sweep) / approach;
    const float distance = Vector3::Dot(offset, normal) / approach;
    // The condition is negated so that a distance that is NaN fails too.
    if (!(std::min({u, v, 1 - u - v}) >= -EdgeTolerance && distance >= 0)) {
        return std::nullopt;
    }
    const Vector2 uv = _uvs[corners[0]] * (1 - u - v) + _uvs[corners[1]] * u + _uvs[corners[2]] * v;
    return RaycastHit{
        .Normal = normal / normal.Magnitude(), .Distance = distance, .TextureCoord = uv, .TriangleIndex = face};
}

} // namespace Kelvo
