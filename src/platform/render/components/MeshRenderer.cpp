/*
 * Links a mesh filter, which holds a mesh, to the renderer on the same object that draws it. The
 * renderer's bounds, outlines, keys and draws all start from FindMesh, so a mesh swapped in the
 * filter shows at the next call. Without a filter or a mesh they fall back to empty results, and
 * nothing is drawn.
 */
#include "platform/render/components/MeshRenderer.h"

#include "platform/scene/Transform.h"

#include <bit>

namespace Kelvo {

void MeshFilter::Describe(TypeBuilder<MeshFilter>& type) {
    type.Field("Mesh", &MeshFilter::_mesh);
}

Mesh& MeshFilter::GetMesh() {
    // The mesh counts as the filter's own only while both links agree. SetSharedMesh changes just
    // one of them, so the next GetMesh copies again, while repeated calls return the same copy.
    if (!_mesh || _ownMesh != _mesh) {
        SetMesh(*(_mesh ? _mesh->Copy() : Make<Mesh>()));
    }
    return *_mesh;
}

void MeshFilter::SetMesh(Mesh& mesh) {
    _mesh = &mesh;
    _ownMesh = &mesh;
}

Bounds MeshRenderer::GetBounds() const {
    const Ptr<Mesh> mesh = FindMesh();
    return (mesh ? mesh->GetBounds() : Bounds{}).Transformed(GetTransform().GetLocalToWorldMatrix());
}

void MeshRenderer::AddOutline(std::vector<Vector3>& points) const {
    if (const Ptr<Mesh> mesh = FindMesh()) {
        AddMeshOutline(*mesh, points);
    }
}

void MeshRenderer::AddOutermostOfOutline(std::vector<Vector3>& points, Ptr<const Transform> space) const {
    if (const Ptr<Mesh> mesh = FindMesh()) {
        AddOutermostOfMeshOutline(*mesh, points, space);
    }
}

Renderer::OutlineMiddle MeshRenderer::GetOutlineMiddle(Ptr<const Transform> space) const {
    const Ptr<Mesh> mesh = FindMesh();
    return mesh ? GetMeshOutlineMiddle(*mesh, space) : OutlineMiddle{};
}

std::optional<Renderer::OutlineKey> MeshRenderer::GetOutlineKey() const {
    const Ptr<Mesh> mesh = FindMesh();
    return OutlineKey{GetTransform().GetVersion(), mesh, mesh ? mesh->GetVersion() : 0};
}

std::optional<Renderer::OutlineKey> MeshRenderer::GetOutlineKeyIn(const Transform& space) const {
    const Ptr<Mesh> mesh = FindMesh();
    // PoseVersion stays 0 here: the world pose may change without changing the outline in this
    // space, and including it would make equal outlines look different.
    OutlineKey key = GetPlacementOutlineKey(GetTransform().GetMatrixInto(space));
    key.Outlined = mesh;
    key.MeshVersion = mesh ? mesh->GetVersion() : 0;
    return key;
}

void MeshRenderer::AddOutlinesOfItsParts(std::vector<std::vector<Vector3>>& parts) const {
    if (const Ptr<Mesh> mesh = FindMesh()) {
        AddMeshPartOutlines(*mesh, parts);
    }
}

void MeshRenderer::Submit(DrawList& list) {
    const Ptr<Mesh> mesh = FindMesh();
    if (!mesh) {
        return;
    }
    // A painter takes over the whole draw, so the materials and the matrix are not passed on to
    // it.
    if (_painter) {
        _painter->Paint(list, *mesh);
    } else {
        SubmitMesh(list, *mesh, GetTransform().GetLocalToWorldMatrix());
    }
}

void MeshRenderer::Prefetch(Reach reach) const {
    if (reach == Reach::Self) {
        PrefetchWhole(*this);
        return;
    }
    Renderer::Prefetch(reach);
    // The filter is unknown until FindMesh has first run; the pass then simply skips this step
    // rather than searching for it.
    if (reach == Reach::LinksOfLinks && _filter) {
        __builtin_prefetch(&_filter->_mesh);
    }
}

Ptr<Mesh> MeshRenderer::FindMesh() const {
    // The link is kept after the first search. While no filter is found, each call searches again,
    // so one added later is picked up.
    if (!_filter) {
        _filter = GetComponent<MeshFilter>();
    }
    return _filter ? _filter->GetSharedMesh() : nullptr;
}

} // namespace Kelvo
