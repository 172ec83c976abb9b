/*
 * Deforms a mesh on the processor and hands the result to drawing, bounds and outline alike. All
 * three go through `GetDeformedMesh`, which reads the present pose, compares it with the pose last
 * used and calls `Deform` only when they differ. `Deform` starts again from the source mesh, adds
 * the blend shapes and then skins. The poses are mutable, so even the const methods write to state
 * that they share.
 */
#include "platform/render/components/SkinnedMeshRenderer.h"

#include "platform/scene/Transform.h"

namespace Kelvo {
namespace {

constexpr float FullWeight = 100;

void AddScaled(std::vector<Vector3>& target, const std::vector<Vector3>& offsets, float share) {
    // A mesh or shape without normals has a list of another length here, and the target then stays
    // as it is.
    if (share == 0 || offsets.size() != target.size()) {
        return;
    }
    for (size_t i = 0; i < target.size(); i++) {
        target[i] += offsets[i] * share;
    }
}

void Skin(MeshData& mesh, const std::vector<BoneWeight>& weights, const std::vector<Matrix4x4>& bones) {
    const bool hasNormals = mesh.Normals.size() == mesh.Vertices.size();
    for (size_t i = 0; i < mesh.Vertices.size(); i++) {
        Vector3 position;
        Vector3 normal;
        for (size_t k = 0; k < weights[i].Bones.size(); k++) {
            const float weight = weights[i].Weights[k];
            // The weights are used as they stand, so those of a vertex must add up to 1, or it
            // shrinks towards the origin or grows away from it.
            if (weight > 0 && weights[i].Bones[k] < bones.size()) {
                const Matrix4x4& bone = bones[weights[i].Bones[k]];
                position += bone.MultiplyPoint3x4(mesh.Vertices[i]) * weight;
                normal += hasNormals ? bone.MultiplyVector(mesh.Normals[i]) * weight : Vector3::Zero;
            }
        }
        // Written only after the inner loop, because each bone must read the undeformed vertex.
        mesh.Vertices[i] = position;
        if (hasNormals) {
            mesh.Normals[i] = normal;
        }
    }
}

} // namespace

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& type) {
    type.Field("Mesh", &SkinnedMeshRenderer::_mesh)
        .Field("Bones", &SkinnedMeshRenderer::Bones)
        .Field("BlendShapeWeights", &SkinnedMeshRenderer::_blendShapeWeights);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    // The list is sized only when a weight is set, so it may be shorter than the mesh's shapes.
    return index >= 0 && index < std::ssize(_blendShapeWeights) ? _blendShapeWeights[index] : 0;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!_mesh || index < 0 || index >= std::ssize(_mesh->GetData().BlendShapes)) {
        return;
    }
    _blendShapeWeights.resize(_mesh->GetData().BlendShapes.size());
    _blendShapeWeights[index] = weight;
}

const Mesh& SkinnedMeshRenderer::GetDeformedMesh() const {
    ReadPose(_presentPose);
    if (_presentPose != _deformedPose) {
        // `Deform` takes its bones from `_deformedPose`, so this must come first.
        _deformedPose = _presentPose;
        Deform();
    }
    return *_deformed;
}

void SkinnedMeshRenderer::AddOutline(std::vector<Vector3>& points) const {
    AddMeshOutline(GetDeformedMesh(), points);
}

Bounds SkinnedMeshRenderer::GetBounds() const {
    return GetDeformedMesh().GetBounds().Transformed(GetTransform().GetLocalToWorldMatrix());
}

void SkinnedMeshRenderer::Submit(DrawList& list) {
    SubmitMesh(list, GetDeformedMesh(), GetTransform().GetLocalToWorldMatrix());
}

void SkinnedMeshRenderer::ReadPose(Pose& pose) const {
    pose.Source = _mesh;
    pose.Version = _mesh ? _mesh->GetVersion() : 0;
    pose.Weights = _blendShapeWeights;
    // The shorter of the two lists decides, so the loop can index both.
    pose.Bones.resize(_mesh ? std::min(Bones.size(), _mesh->GetData().BindPoses.size()) : 0);
    const Matrix4x4 worldToLocal = GetTransform().GetWorldToLocalMatrix();
    for (size_t i = 0; i < pose.Bones.size(); i++) {
        // Read from right to left: mesh space to bone, bone to world, world to this object. A
        // missing bone leaves its vertices where the mesh has them.
        pose.Bones[i] = Bones[i] ? worldToLocal * Bones[i]->GetLocalToWorldMatrix() * _mesh->GetData().BindPoses[i]
                                 : Matrix4x4::Identity;
    }
}

void SkinnedMeshRenderer::Deform() const {
    if (!_mesh) {
        _deformed->Clear();
        return;
    }
    const MeshData& source = _mesh->GetData();
    MeshData& result = _deformed->Edit();
    result.Vertices = source.Vertices;
    result.Normals = source.Normals;
    result.Colors = source.Colors;
    result.Uvs = source.Uvs;
    result.SubMeshes = source.SubMeshes;
    for (int shape = 0; shape < std::ssize(source.BlendShapes); shape++) {
        // A weight of 50 gives 0.5. Nothing clamps it here: 150 gives 1.5.
        const float share = GetBlendShapeWeight(shape) / FullWeight;
        AddScaled(result.Vertices, source.BlendShapes[shape].Positions, share);
        AddScaled(result.Normals, source.BlendShapes[shape].Normals, share);
    }
    // `Skin` indexes the weights by vertex, so there must be one entry for each.
    if (!_deformedPose.Bones.empty() && source.BoneWeights.size() == source.Vertices.size()) {
        Skin(result, source.BoneWeights, _deformedPose.Bones);
    }
}

} // namespace Kelvo
