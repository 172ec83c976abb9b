/*
 * Gives concrete renderers their shared ground: material slots, draws, outlines and visibility. A
 * subclass's Submit goes through SubmitMesh or MakeDraw to fill a draw list. The outline methods
 * fall back on the corners of GetBounds, while the mesh helpers use vertices up to a size limit
 * and box corners above it; points, middles and parts must switch at the same limit to describe
 * the same outline. Enabling and disabling keep the current registry in step.
 */
#include "platform/render/components/Renderer.h"

#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/render/pipeline/DrawList.h"
#include "platform/render/pipeline/RendererRegistry.h"
#include "platform/scene/Transform.h"

#include <bit>

namespace Kelvo {

void Renderer::Describe(TypeBuilder<Renderer>& type) {
    type.Field("Materials", &Renderer::_materials)
        .Field("ShadowCasting", &Renderer::ShadowCasting)
        .Field("ReceivesShadows", &Renderer::ReceivesShadows)
        .Field("UsesLightProbes", &Renderer::UsesLightProbes)
        .Field("UsesReflectionProbes", &Renderer::UsesReflectionProbes)
        .Field("LightmapIndex", &Renderer::LightmapIndex)
        .Field("SortingOrder", &Renderer::SortingOrder);
}

Ptr<Material> Renderer::GetSharedMaterial() const {
    return _materials.empty() ? nullptr : Ptr<Material>(_materials.front());
}

void Renderer::SetSharedMaterial(Ptr<Material> material) {
    // An empty list grows to one slot, since front needs an element; further slots keep their
    // materials.
    _materials.resize(std::max<size_t>(_materials.size(), 1));
    _materials.front() = material;
}

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) {
    // The record of own materials is left alone: MakeOwn compares slot by slot, so an entry that
    // no longer matches just leads to a new copy.
    _materials = std::move(materials);
}

Material& Renderer::GetMaterial() {
    return MakeOwn(0);
}

// Unlike GetMaterial, this adds no slot: an empty list stays empty.
const std::vector<Ref<Material>>& Renderer::GetMaterials() {
    for (size_t slot = 0; slot < _materials.size(); slot++) {
        MakeOwn(slot);
    }
    return _materials;
}

void Renderer::SetMaterial(Material& material) {
    SetSharedMaterial(&material);
    _ownMaterials.resize(_materials.size());
    _ownMaterials.front() = &material;
}

// Makes sure that a slot holds a material recorded as this renderer's own, and copies at most
// once. If slot 0 holds a shared material, the first call replaces it by a copy and records that;
// the second finds the two equal and returns the same copy.
Material& Renderer::MakeOwn(size_t slot) {
    // Both lists must reach the slot before the reference below is taken, as a later resize could
    // leave it dangling.
    _materials.resize(std::max(_materials.size(), slot + 1));
    _ownMaterials.resize(_materials.size());
    Ref<Material>& material = _materials[slot];
    if (!material || _ownMaterials[slot] != material) {
        material = (material ? *material : Primitives::GetDefaultMaterial()).Copy();
        material->SetName(material->GetName() + " (Instance)");
        _ownMaterials[slot] = material;
    }
    return *material;
}

Draw Renderer::MakeDraw(const Mesh& mesh, int subMesh, const Material& material) const {
    return {
        .Geometry = &mesh,
        .SubMesh = subMesh,
        .Look = &material,
        .Overrides = &_propertyBlock,
        .Placement = GetTransform().GetLocalToWorldMatrix(),
        .SortingOrder = SortingOrder,
    };
}

void Renderer::SubmitMesh(DrawList& list, const Mesh& mesh, const Matrix4x4& placement) const {
    // A renderer without materials still draws once, with the default material.
    const int count = std::max(static_cast<int>(_materials.size()), 1);
    for (int slot = 0; slot < count; slot++) {
        const bool isSet = !_materials.empty() && _materials[slot];
        const Material& material = isSet ? *_materials[slot] : Primitives::GetDefaultMaterial();
        // With 3 materials and 2 sub-meshes, slots 0, 1 and 2 draw sub-meshes 0, 1 and 1. With
        // fewer materials than sub-meshes, the remaining sub-meshes are not drawn.
        Draw draw = MakeDraw(mesh, std::min(slot, mesh.GetSubMeshCount() - 1), material);
        draw.Placement = placement;
        list.Add(draw);
    }
}

namespace {

void AddCorners(const Bounds& box, const Matrix4x4& toWorld, std::vector<Vector3>& points) {
    const Vector3 extents = box.Extents();
    // The three bits of the number choose the signs of x, y and z: corner 5 is binary 101, so it
    // lies at +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        points.push_back(toWorld.MultiplyPoint3x4(box.Center + Vector3{corner & 1 ? extents.x : -extents.x,
                                                                       corner & 2 ? extents.y : -extents.y,
                                                                       corner & 4 ? extents.z : -extents.z}));
    }
}

} // namespace

void Renderer::AddOutline(std::vector<Vector3>& points) const {
    // GetBounds is already in world space, hence the identity matrix.
    AddCorners(GetBounds(), Matrix4x4::Identity, points);
}

void Renderer::AddOutermostOfOutline(std::vector<Vector3>& points, Ptr<const Transform> space) const {
    // The list may already hold points of other outlines; only those added from here on are taken
    // into the space.
    const size_t from = points.size();
    AddOutline(points);
    if (space) {
        space->InverseTransformPoints(std::span(points).subspan(from));
    }
}

Renderer::OutlineMiddle Renderer::GetOutlineMiddle(Ptr<const Transform> space) const {
    std::vector<Vector3> points;
    AddOutline(points);
    if (space) {
        space->InverseTransformPoints(points);
    }
    return {MeanOf(points), points.size()};
}

std::optional<Renderer::OutlineKey> Renderer::GetOutlineKey() const {
    return std::nullopt;
}

std::optional<Renderer::OutlineKey> Renderer::GetOutlineKeyIn(const Transform&) const {
    return std::nullopt;
}

Renderer::OutlineKey Renderer::GetBoundsOutlineKey() const {
    const Bounds bounds = GetBounds();
    OutlineKey key;
    // Bits are stored because keys promise equality to the last bit: as floats, 0 and -0 would
    // compare equal, and a NaN would never match itself.
    key.Box = {std::bit_cast<std::uint32_t>(bounds.Center.x), std::bit_cast<std::uint32_t>(bounds.Center.y),
               std::bit_cast<std::uint32_t>(bounds.Center.z), std::bit_cast<std::uint32_t>(bounds.Size.x),
               std::bit_cast<std::uint32_t>(bounds.Size.y),   std::bit_cast<std::uint32_t>(bounds.Size.z)};
    return key;
}

Renderer::OutlineKey Renderer::GetPlacementOutlineKey(const Matrix4x4& into) {
    OutlineKey key;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            // The bottom row is left out, as MultiplyPoint3x4 does not use it. Four columns of
            // three rows fill the 12 entries: row 1 of column 2 goes to entry 7.
            key.Placement[column * 3 + row] = std::bit_cast<std::uint32_t>(into(row, column));
        }
    }
    return key;
}

void Renderer::AddOutlinesOfItsParts(std::vector<std::vector<Vector3>>& parts) const {
    AddOutline(parts.emplace_back());
}

void Renderer::AddMeshPartOutlines(const Mesh& mesh, std::vector<std::vector<Vector3>>& parts) const {
    const std::vector<Vector3>& vertices = mesh.GetVertices();
    // A large mesh becomes a single part of eight box corners, without asking for its islands.
    if (vertices.size() > MostOutlinedVertices) {
        AddMeshOutline(mesh, parts.emplace_back());
        return;
    }
    const Matrix4x4 toWorld = GetTransform().GetLocalToWorldMatrix();
    for (const std::vector<uint32_t>& island : mesh.GetIslands()) {
        std::vector<Vector3>& part = parts.emplace_back();
        part.reserve(island.size());
        for (const uint32_t vertex : island) {
            part.push_back(toWorld.MultiplyPoint3x4(vertices[vertex]));
        }
    }
}

void Renderer::AddMeshOutline(const Mesh& mesh, std::vector<Vector3>& points) const {
    const Matrix4x4 toWorld = GetTransform().GetLocalToWorldMatrix();
    // A mesh of exactly 4096 vertices still gives all of them; one of 4097 gives eight corners.
    if (mesh.GetVertices().size() > MostOutlinedVertices) {
        AddCorners(mesh.GetBounds(), toWorld, points);
        return;
    }
    for (const Vector3 vertex : mesh.GetVertices()) {
        points.push_back(toWorld.MultiplyPoint3x4(vertex));
    }
}

void Renderer::AddOutermostOfMeshOutline(const Mesh& mesh, std::vector<Vector3>& points,
                                         Ptr<const Transform> space) const {
    // One combined matrix, rather than a trip through the world and back, keeps rounding from
    // changing the points when both transforms move together.
    const Matrix4x4 into = space ? GetTransform().GetMatrixInto(*space) : GetTransform().GetLocalToWorldMatrix();
    const std::vector<Vector3>& vertices = mesh.GetVertices();
    if (vertices.size() > MostOutlinedVertices) {
        AddCorners(mesh.GetBounds(), into, points);
        return;
    }
    const std::vector<uint32_t>& outermost = mesh.GetOutermostVertices();
    points.reserve(points.size() + outermost.size());
    for (const uint32_t vertex : outermost) {
        points.push_back(into.MultiplyPoint3x4(vertices[vertex]));
    }
}

Renderer::OutlineMiddle Renderer::GetMeshOutlineMiddle(const Mesh& mesh, Ptr<const Transform> space) const {
    const Matrix4x4 into = space ? GetTransform().GetMatrixInto(*space) : GetTransform().GetLocalToWorldMatrix();
    if (mesh.GetVertices().size() > MostOutlinedVertices) {
        // The centre is the mean of the eight corners that AddMeshOutline would add, and an affine
        // matrix keeps means, so one transformed point is enough. The count of 8 lets a caller
        // weigh this middle against others.
        return {into.MultiplyPoint3x4(mesh.GetBounds().Center), 8};
    }
    return {into.MultiplyPoint3x4(mesh.GetVertexMean()), mesh.GetVertices().size()};
}

// Each case touches only what the previous reach should have brought in; reading further ahead
// would wait for the very memory that this is meant to fetch early.
void Renderer::Prefetch(Reach reach) const {
    switch (reach) {
    case Reach::Self:
        PrefetchWhole(*this);
        break;
    case Reach::Links:
        GetGameObject().PrefetchPlace();
        break;
    case Reach::LinksOfLinks:
        GetTransform().PrefetchMatrix();
        break;
    }
}

void Renderer::OnEnable() {
    RendererRegistry::Current().Add(*this);
}

void Renderer::OnDisable() {
    RendererRegistry::Current().Remove(*this);
    // A renderer that was visible reports that it became invisible as it is disabled; one that was
    // not sends nothing.
    SetVisible(false);
}

void Renderer::SetVisible(bool isVisible) {
    // The new state is stored before the notice goes out, so a listener that asks IsVisible gets
    // the new answer. Setting the same state again sends no notice.
    if (std::exchange(_isVisible, isVisible) != isVisible) {
        GetGameObject().Notify(isVisible ? &Component::OnBecameVisible : &Component::OnBecameInvisible);
    }
}

} // namespace Kelvo
