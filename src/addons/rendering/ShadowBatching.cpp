/*
 * Merges the meshes of scene objects with "shadow" in their name into one mesh that a single
 * renderer draws. Setup picks the objects and creates the combined object, whose component then
 * builds the mesh at its start and refreshes the matrices on each update. An object's index in the
 * batched list ties it all together: it is stored in the vertices and selects the matrix, normal
 * matrix and visibility of that object. A global weak reference to the combined object lets a new
 * setup remove the previous one.
 */
#include "addons/rendering/ShadowBatching.h"

#include "kit/text/Text.h"
#include "platform/assets/Resources.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/materials/Shader.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/system/Debug.h"
#include "views/scene/components/QuintorElement.h"

namespace {

struct BatchedShadowObject {
    Weak<Kelvo::GameObject> Combined;
};

std::string ElementNameOf(const Kelvo::MeshFilter& filter) {
    const Ptr<QuintorElement> element = filter.GetComponentInParent<QuintorElement>(true);
    return element ? element->GetName() : "Unknown Element";
}

void WarnWithContext(Kelvo::LogType type, const Kelvo::Component& context, std::string_view message) {
    Kelvo::Debug::Write(type, message, Format("on {0}", context.GetName()));
}

} // namespace

void QuintorStandardBatchingShadows::Describe(TypeBuilder<QuintorStandardBatchingShadows>& type) {
    type.Field("meshFilter", &QuintorStandardBatchingShadows::meshFilter)
        .Field("meshRenderer", &QuintorStandardBatchingShadows::meshRenderer)
        .Field("batchedObjects", &QuintorStandardBatchingShadows::batchedObjects)
        .Field("hasNormals", &QuintorStandardBatchingShadows::hasNormals)
        .Field("veryLargeBounds", &QuintorStandardBatchingShadows::veryLargeBounds);
}

Ptr<Kelvo::GameObject> QuintorStandardBatchingShadows::GetCombinedObject() {
    return Global<BatchedShadowObject>().Combined;
}

void QuintorStandardBatchingShadows::SetupShadowBatching() {
    // The earlier batch goes first, even if the setup then stops for want of the shader.
    DestroyObject();
    std::vector<Ptr<Kelvo::MeshFilter>> readable;
    for (const Ptr<Kelvo::MeshFilter>& filter : Kelvo::FindObjectsOfType<Kelvo::MeshFilter>()) {
        if (!Kit::Text::ContainsIgnoreCase(filter->GetName(), "shadow")) {
            continue;
        }
        // Merging needs the vertices on the CPU side, so an unreadable mesh is reported and left
        // out. A filter without a mesh is passed over silently.
        if (filter->GetSharedMesh() && !filter->GetSharedMesh()->IsReadable) {
            WarnWithContext(Kelvo::LogType::Warning, *filter,
                            Format("Could not custom batch shadow for element '{0}' for higher performance. Not "
                                   "allowed to access vertices on mesh (isReadable is false; Read/Write must be "
                                   "enabled in import settings)",
                                   ElementNameOf(*filter)));
            continue;
        }
        if (filter->GetSharedMesh()) {
            readable.push_back(filter);
        }
    }
    // Looked up before any material is touched, so a missing shader leaves the objects' materials
    // as they were.
    const Ptr<Kelvo::Shader> shader = Kelvo::Shader::Find(ShaderName);
    if (!shader) {
        Kelvo::Debug::LogError(
            Format("Cannot activate custom batching of shadows, as the shader '{0}' could not be found", ShaderName));
        return;
    }
    for (const Ptr<Kelvo::MeshFilter>& filter : readable) {
        if (const Ptr<Kelvo::Renderer> renderer = filter->GetComponent<Kelvo::Renderer>()) {
            if (const Ptr<Kelvo::Material> material = renderer->GetSharedMaterial()) {
                // This changes the shared material itself, so other renderers that use the same
                // material change with it.
                material->SetShader(*shader);
            }
        }
    }
    Kelvo::GameObject& combined = Kelvo::GameObject::Create(std::string(_BATCHED_MATERIAL_NAME));
    Global<BatchedShadowObject>().Combined = combined;
    // The component's start reads the filter and the list of objects, so both are filled in here,
    // right after it is added.
    auto& batching = combined.AddComponent<QuintorStandardBatchingShadows>();
    batching.meshFilter = combined.AddComponent<Kelvo::MeshFilter>();
    batching.meshRenderer = combined.AddComponent<Kelvo::MeshRenderer>();
    batching.meshRenderer->SetSharedMaterial(
        Kelvo::Resources::Load<Kelvo::Material>(Format("Materials/{0}", _BATCHED_MATERIAL_NAME)));
    for (const Ptr<Kelvo::MeshFilter>& filter : readable) {
        batching.batchedObjects.emplace_back(filter);
    }
}

void QuintorStandardBatchingShadows::DestroyObject() {
    const Ptr<Kelvo::GameObject> combined = GetCombinedObject();
    if (!combined) {
        return;
    }
    combined->Destroy();
    Kelvo::SceneManager::UnloadUnusedAssets();
    Global<BatchedShadowObject>().Combined = nullptr;
}

// The order matters: Initialize looks up the property ids that sending the arrays dereferences,
// and the forced update fills the matrices even for objects that have not moved.
void QuintorStandardBatchingShadows::OnStart() {
    Initialize();
    RebuildMesh();
    UpdateMatrixData(true);
}

void QuintorStandardBatchingShadows::OnUpdate() {
    UpdateMatrixData(false);
}

// Keeps each index below TRANSFORM_COUNT. Objects past the limit are neither merged nor switched
// off, so they go on drawing themselves.
int QuintorStandardBatchingShadows::GetUsedCount() const {
    return std::min(static_cast<int>(batchedObjects.size()), TRANSFORM_COUNT);
}

void QuintorStandardBatchingShadows::Initialize() {
    if (batchedObjects.size() > TRANSFORM_COUNT) {
        Kelvo::Debug::LogError(Format("Too many objects - maximum is set to: {0}", TRANSFORM_COUNT));
    }
    transformDataId = Kelvo::ShaderProperty(_BATCHED_TRANSFORMS);
    normalDataId = Kelvo::ShaderProperty(_BATCHED_NORMALS);
    materialPropertyBlock = {};
    SendArrays();
}

void QuintorStandardBatchingShadows::SendArrays() {
    materialPropertyBlock.SetMatrixArray(*transformDataId, transformData);
    if (hasNormals) {
        materialPropertyBlock.SetMatrixArray(*normalDataId, normalData);
    }
}

void QuintorStandardBatchingShadows::RebuildMesh() {
    if (!mesh) {
        mesh = Make<Kelvo::Mesh>();
        mesh->SetName(std::string(_BATCHED_MATERIAL_NAME));
        meshFilter->SetSharedMesh(mesh);
    }
    std::vector<Kelvo::Vector3> positions;
    std::vector<Kelvo::Vector3> normals;
    std::vector<int> triangles;
    std::vector<Kelvo::Vector2> uv0;
    std::vector<Kelvo::Vector2> uv1;
    std::vector<Kelvo::Vector2> uv3;
    bool hasSecondUvs = true;
    int vertexBase = 0;
    // The index also advances past objects that are gone, so the remaining ones keep the slots
    // that UpdateMatrixData uses.
    for (int index = 0; index < GetUsedCount(); ++index) {
        const Ptr<Kelvo::MeshFilter> filter = batchedObjects[static_cast<size_t>(index)].Get();
        if (!filter) {
            continue;
        }
        const Ptr<Kelvo::Mesh> source = filter->GetSharedMesh();
        if (source && source->IsReadable) {
            const int count = source->GetVertexCount();
            const std::vector<Kelvo::Vector2>& second = source->GetUvs(1);
            // One mesh with too few second UVs is enough to drop that channel for the whole
            // result, since a partly filled one would no longer match the vertices.
            hasSecondUvs = hasSecondUvs && static_cast<int>(second.size()) >= count;
            for (const int corner : source->GetTriangles()) {
                // Corners count from the start of their own mesh, so they are shifted by the
                // vertices already added: after a mesh of 4 vertices, corner 2 of the next becomes
                // 6.
                triangles.push_back(corner + vertexBase);
            }
            // A mesh without normals or first UVs gets neutral ones, so that the channels stay aligned.
            const std::vector<Kelvo::Vector3>& sourceNormals = source->GetNormals();
            const std::vector<Kelvo::Vector2>& first = source->GetUvs(0);
            for (int vertex = 0; vertex < count; ++vertex) {
                const auto at = static_cast<size_t>(vertex);
                positions.push_back(source->GetVertices()[at]);
                normals.push_back(at < sourceNormals.size() ? sourceNormals[at] : Kelvo::Vector3::Up);
                uv0.push_back(at < first.size() ? first[at] : Kelvo::Vector2::Zero);
                if (hasSecondUvs) {
                    uv1.push_back(second[at]);
                }
                // Stores the object's slot in each of its vertices, which is what links a merged
                // vertex to its matrix.
                uv3.emplace_back(static_cast<float>(index), 0.0f);
            }
            vertexBase += count;
        } else {
            WarnWithContext(Kelvo::LogType::Error, *filter,
                            "Could not custom batch shadow element for higher performance. Not allowed to access "
                            "vertices on mesh (isReadable is false; Read/Write must be enabled in import settings)");
        }
        // A merged object would otherwise be drawn twice. Its visibility is judged by whether the
        // game object is active, so switching off the renderer does not hide it in the batch.
        if (const Ptr<Kelvo::MeshRenderer> renderer = filter->GetComponent<Kelvo::MeshRenderer>()) {
            renderer->SetEnabled(false);
        }
    }
    mesh->Clear();
    // The vertices go in before the triangles that index them.
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUvs(0, std::move(uv0));
    mesh->SetUvs(1, hasSecondUvs ? std::move(uv1) : std::vector<Kelvo::Vector2>());
    mesh->SetUvs(3, std::move(uv3));
    mesh->SetTriangles(std::move(triangles), 0);
    // The positions are still in each source mesh's own space, so bounds computed from them would
    // not tell where the objects stand; the huge bounds keep the batch from being culled by
    // mistake.
    if (veryLargeBounds) {
        mesh->SetBounds(Kelvo::Bounds{Kelvo::Vector3::Zero, Kelvo::Vector3::One * 10000});
    }
}

void QuintorStandardBatchingShadows::UpdateMatrixData(bool forceUpdate) {
    bool hasChanged = false;
    for (int index = 0; index < GetUsedCount(); ++index) {
        const auto at = static_cast<size_t>(index);
        const Ptr<Kelvo::MeshFilter> filter = batchedObjects[at].Get();
        const bool isActive = filter && filter->GetGameObject().IsActiveInHierarchy();
        const bool wasMoved = filter && filter->GetTransform().HasChanged();
        const float visibility = isActive ? 1.0f : 0.0f;
        // A change of visibility forces a refresh by itself. Otherwise the slot is skipped unless
        // the object moved or the caller forces the update. An object that has been destroyed
        // counts as invisible.
        if (objectAlpha[at] != visibility) {
            objectAlpha[at] = visibility;
        } else if (!forceUpdate && !wasMoved) {
            continue;
        }
        if (filter) {
            // Without this reset the object would count as moved on every later update.
            filter->GetTransform().SetHasChanged(false);
            transformData[at] = filter->GetTransform().GetLocalToWorldMatrix();
        }
        // The visibility travels in the bottom row of the matrix, in a cell that is 0 in an
        // ordinary transform. It is written after the copy above, which would overwrite it; a
        // destroyed object keeps its last matrix and gets 0 here.
        transformData[at](3, 0) = objectAlpha[at];
        if (hasNormals) {
            normalData[at] = transformData[at].Inverse().Transpose();
        }
        hasChanged = true;
    }
    // One changed slot sends the arrays in full, and an update without changes sends nothing.
    if (hasChanged && meshRenderer) {
        SendArrays();
        meshRenderer->SetPropertyBlock(materialPropertyBlock);
    }
}
