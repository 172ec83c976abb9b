/*
 * Saves and restores camera settings, writes shader overrides into a renderer's property block,
 * and switches renderers and particle emission in a whole subtree. A camera is copied to another
 * by way of the same snapshot that callers can keep, so both routes carry the same settings. The
 * subtree switches share the component search that leaves out excepted branches.
 */
#include "foundation/scene/RenderingExtensions.h"

#include "platform/render/effects/ParticleSystem.h"

namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {

using namespace Kelvo;

CameraProperties SaveCameraProperties(const Camera& camera) {
    // Filled by position, so the order here must follow the declaration of `CameraProperties`.
    return {camera.CullingMask, camera.ClearFlags, camera.BackgroundColor, camera.NearClipPlane, camera.FarClipPlane};
}

void CopyCameraProperties(Camera& destination, const CameraProperties& source) {
    // A setting added to `CameraProperties` has to be added here and in `SaveCameraProperties`, or
    // it is lost on the way.
    destination.CullingMask = source.cullingMask;
    destination.ClearFlags = source.clearFlags;
    destination.BackgroundColor = source.backgroundColor;
    destination.NearClipPlane = source.nearClipPlane;
    destination.FarClipPlane = source.farClipPlane;
}

void CopyCameraProperties(Camera& destination, const Camera& source) {
    CopyCameraProperties(destination, SaveCameraProperties(source));
}

void SetPropertyBlock(Renderer& renderer, ShaderProperty property, float value) {
    renderer.GetPropertyBlock().SetFloat(property, value);
}

void SetPropertyBlock(Renderer& renderer, ShaderProperty property, const Color& value) {
    renderer.GetPropertyBlock().SetColor(property, value);
}

void SetPropertyBlock(Renderer& renderer, ShaderProperty property, const Vector4& value) {
    renderer.GetPropertyBlock().SetVector(property, value);
}

void SetPropertyBlock(Renderer& renderer, ShaderProperty property, const Matrix4x4& value) {
    // A single matrix is stored as an array of length one, through the same call as the overload
    // for many matrices.
    renderer.GetPropertyBlock().SetMatrixArray(property, std::span(&value, 1));
}

void SetPropertyBlock(Renderer& renderer, ShaderProperty property, Ptr<Texture> value) {
    renderer.GetPropertyBlock().SetTexture(property, value);
}

void SetPropertyBlock(Renderer& renderer, ShaderProperty property, std::span<const float> values) {
    renderer.GetPropertyBlock().SetFloatArray(property, values);
}

void SetPropertyBlock(Renderer& renderer, ShaderProperty property, std::span<const Vector4> values) {
    renderer.GetPropertyBlock().SetVectorArray(property, values);
}

void SetPropertyBlock(Renderer& renderer, ShaderProperty property, std::span<const Matrix4x4> values) {
    renderer.GetPropertyBlock().SetMatrixArray(property, values);
}

void SetRenderersRecursively(const GameObject& object, const TransformList& excepted, bool isEnabled) {
    // The search passes over inactive objects, so their renderers keep the state they had.
    SetBehavioursRecursively<Renderer>(object, excepted, isEnabled);
}

void SetParticlesRecursively(const GameObject& object, const TransformList& excepted, bool isEnabled) {
    for (const Ptr<ParticleSystem> particles : GetComponentsInChildren<ParticleSystem>(object, excepted)) {
        // Only emission is switched; the particle system's other settings are not touched here.
        particles->IsEmissionEnabled = isEnabled;
    }
}

} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
