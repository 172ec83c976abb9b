#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/render/materials/ShaderValues.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class Mesh;
class MeshFilter;
class MeshRenderer;
} // namespace Kelvo

/// Draws the scene's shadow meshes, those of objects named with "shadow", as one mesh. The meshes are copied
/// once in their own space; each vertex knows its source, and the shader places it by that source's matrix,
/// which carries the source's visibility too. Moving, hiding or showing a shadow needs no rebuild.
class QuintorStandardBatchingShadows : public Kelvo::Component {
    OBJECT(QuintorStandardBatchingShadows, Kelvo::Component)

public:
    static constexpr int TRANSFORM_COUNT = 200;
    static constexpr std::string_view _BATCHED_MATERIAL_NAME = "BatchedShadows";
    static constexpr std::string_view _BATCHED_TRANSFORMS = "_BATCHED_TRANSFORMS";
    static constexpr std::string_view _BATCHED_NORMALS = "_BATCHED_NORMALS";
    static constexpr std::string_view ShaderName = "Quintor/QuintorStandardBatchedShadow";

    /// Builds the combined object from the shadows of the current scene, in place of any earlier one.
    static void SetupShadowBatching();
    static void DestroyObject();
    static Ptr<Kelvo::GameObject> GetCombinedObject();

    Weak<Kelvo::MeshFilter> meshFilter;
    Weak<Kelvo::MeshRenderer> meshRenderer;
    std::vector<Weak<Kelvo::MeshFilter>> batchedObjects;
    bool hasNormals = true;
    bool veryLargeBounds = true;

    void Initialize();
    void RebuildMesh();
    void UpdateMatrixData(bool forceUpdate);

    Ptr<Kelvo::Mesh> GetMesh() const { return mesh; }
    const std::vector<Kelvo::Matrix4x4>& GetTransformData() const { return transformData; }
    const std::vector<float>& GetObjectAlpha() const { return objectAlpha; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    int GetUsedCount() const;
    void SendArrays();

    Ref<Kelvo::Mesh> mesh;
    Kelvo::MaterialPropertyBlock materialPropertyBlock;
    std::vector<Kelvo::Matrix4x4> transformData = std::vector<Kelvo::Matrix4x4>(TRANSFORM_COUNT);
    std::vector<Kelvo::Matrix4x4> normalData = std::vector<Kelvo::Matrix4x4>(TRANSFORM_COUNT);
    std::vector<float> objectAlpha = std::vector<float>(TRANSFORM_COUNT);
    std::optional<Kelvo::ShaderProperty> transformDataId;
    std::optional<Kelvo::ShaderProperty> normalDataId;
};
