/*
 * Declares a camera snapshot with the functions that take and apply it, a family of overloads that
 * set one shader property on one renderer, and switches for the renderers and particles of a
 * subtree. A snapshot is taken before the camera is changed and copied back afterwards.
 */
#pragma once

#include "foundation/scene/ComponentExtensions.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"

/// Renderers, particles and cameras.
namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {

/// The settings of a camera that fades and loading screens change for a while.
struct CameraProperties {
    // These defaults are placeholders, not a usable camera: fill the struct from a camera before
    // copying it onto one.
    int cullingMask = 0;
    Kelvo::CameraClearFlags clearFlags = Kelvo::CameraClearFlags::Skybox;
    Kelvo::Color backgroundColor;
    float nearClipPlane = 0;
    float farClipPlane = 0;
};

CameraProperties SaveCameraProperties(const Kelvo::Camera& camera);
void CopyCameraProperties(Kelvo::Camera& destination, const CameraProperties& source);
// Copies just the settings that `CameraProperties` holds; the destination's other settings stay.
void CopyCameraProperties(Kelvo::Camera& destination, const Kelvo::Camera& source);

/// Each overrides one shader property for this renderer alone, and keeps its other overrides.
void SetPropertyBlock(Kelvo::Renderer& renderer, Kelvo::ShaderProperty property, float value);
void SetPropertyBlock(Kelvo::Renderer& renderer, Kelvo::ShaderProperty property, const Kelvo::Color& value);
void SetPropertyBlock(Kelvo::Renderer& renderer, Kelvo::ShaderProperty property, const Kelvo::Vector4& value);
void SetPropertyBlock(Kelvo::Renderer& renderer, Kelvo::ShaderProperty property, const Kelvo::Matrix4x4& value);
void SetPropertyBlock(Kelvo::Renderer& renderer, Kelvo::ShaderProperty property, Ptr<Kelvo::Texture> value);
// The span overloads set a whole array under one property.
void SetPropertyBlock(Kelvo::Renderer& renderer, Kelvo::ShaderProperty property, std::span<const float> values);
void SetPropertyBlock(Kelvo::Renderer& renderer, Kelvo::ShaderProperty property,
                      std::span<const Kelvo::Vector4> values);
void SetPropertyBlock(Kelvo::Renderer& renderer, Kelvo::ShaderProperty property,
                      std::span<const Kelvo::Matrix4x4> values);

// Excepted branches are left as they are, not switched the other way. Null entries in the list are
// ignored, and an empty list excepts nothing.
void SetRenderersRecursively(const Kelvo::GameObject& object, const TransformList& excepted, bool isEnabled);
void SetParticlesRecursively(const Kelvo::GameObject& object, const TransformList& excepted, bool isEnabled);

} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
