#pragma once

#include "platform/render/components/Renderer.h"
#include "platform/render/meshes/Mesh.h"

namespace Kelvo {

/// Draws a mesh that bones and blend shapes deform. The processor does the deforming, and only when the pose has
/// changed: there is no limit on bones or shapes, and the bounds are exact.
class SkinnedMeshRenderer : public Renderer {
    OBJECT(SkinnedMeshRenderer, Renderer)

public:
    Ptr<Mesh> GetSharedMesh() const { return _mesh; }
    void SetSharedMesh(Ptr<Mesh> mesh) { _mesh = mesh; }

    /// From 0 to 100. An index that the mesh lacks reads as 0 and is not written.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    /// The mesh as it is drawn now, in the object's own space.
    const Mesh& GetDeformedMesh() const;

    Bounds GetBounds() const override;
    void AddOutline(std::vector<Vector3>& points) const override;
    void Submit(DrawList& list) override;

    /// One for each of the mesh's bind poses.
    std::vector<Weak<Transform>> Bones;

private:
    struct Pose {
        Weak<Mesh> Source;
        uint32_t Version = 0;
        std::vector<Matrix4x4> Bones;
        std::vector<float> Weights;

        bool operator==(const Pose&) const = default;
    };

    void ReadPose(Pose& pose) const;
    void Deform() const;

    Ref<Mesh> _mesh;
    std::vector<float> _blendShapeWeights;
    Ref<Mesh> _deformed = Make<Mesh>();
    mutable Pose _deformedPose;
    mutable Pose _presentPose;
};

} // namespace Kelvo
