#pragma once

#include "platform/render/components/Renderer.h"
#include "platform/render/meshes/Mesh.h"

namespace Kelvo {

/// Holds the mesh that its object's mesh renderer draws. It may hold none.
class MeshFilter : public Component {
    OBJECT(MeshFilter, Component)

public:
    Ptr<Mesh> GetSharedMesh() const { return _mesh; }
    void SetSharedMesh(Ptr<Mesh> mesh) { _mesh = mesh; }

    /// The mesh after replacing it by a copy that only this filter uses; a new, empty one when there is none.
    Mesh& GetMesh();

    /// Gives this filter a mesh of its own, which `GetMesh` will not copy.
    void SetMesh(Mesh& mesh);

private:
    friend class MeshRenderer;

    Ref<Mesh> _mesh;
    Weak<Mesh> _ownMesh;
};

/// Draws a mesh renderer's mesh in place of its materials.
class IMeshPainter {
public:
    virtual ~IMeshPainter() = default;
    virtual void Paint(DrawList& list, const Mesh& mesh) = 0;
};

/// Draws the mesh of its object's mesh filter.
class MeshRenderer : public Renderer {
    PLAIN_OBJECT(MeshRenderer, Renderer)

public:
    Bounds GetBounds() const override;
    void AddOutline(std::vector<Vector3>& points) const override;
    void AddOutermostOfOutline(std::vector<Vector3>& points, Ptr<const Transform> space = nullptr) const override;
    OutlineMiddle GetOutlineMiddle(Ptr<const Transform> space = nullptr) const override;
    std::optional<OutlineKey> GetOutlineKey() const override;
    std::optional<OutlineKey> GetOutlineKeyIn(const Transform& space) const override;
    void AddOutlinesOfItsParts(std::vector<std::vector<Vector3>>& parts) const override;
    void Submit(DrawList& list) override;
    void Prefetch(Reach reach) const override;

    void SetPainter(Ptr<IMeshPainter> painter) { _painter = painter; }

private:
    Ptr<Mesh> FindMesh() const;

    mutable Weak<MeshFilter> _filter;
    Weak<IMeshPainter> _painter;
};

} // namespace Kelvo
