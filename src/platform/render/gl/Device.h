#pragma once

#include "platform/math/Math.h"
#include "platform/render/gl/GlObjects.h"
#include "platform/render/materials/Shader.h"

#include <map>

namespace Kelvo::Gl {

/// What stays the same for all draws of one camera. It mirrors the shaders' `View` block.
struct ViewUniforms {
    Matrix4x4 ViewProjection;
    Matrix4x4 InverseViewProjection;
    Matrix4x4 WorldToShadow;
    Vector3 Eye;
    float Time = 0;
    Vector3 TowardsSun = Vector3::Up;
    float ShadowStrength = 0;
    Vector3 SunColor;
    float ShadowNormalOffset = 0;
    Vector3 FogColor;
    float ShadowTexel = 0;
    Vector4 Fog;
};

/// A program with its state and property values.
struct Pass {
    ShaderProgram Program;
    DrawState State;
    const ShaderValues* Values;
    const ShaderValues* Overrides = nullptr;
    /// Features that the values do not tell: shadows and fog.
    uint32_t Features = 0;

    const ShaderValues::Entry* Find(ShaderProperty property) const;
    float GetFloat(ShaderProperty property, float fallback) const;
};

/// The light that reaches one mesh, apart from the main light.
struct LocalLighting {
    /// Linear colour, and the strength of reflections.
    Vector4 Ambient;
    /// Three vectors for each light, as the shaders' `lights` array describes them.
    std::span<const Vector4> Lights;
    const Texture* Lightmap = nullptr;
};

/// A rectangle of whole pixels, from the bottom left.
struct Viewport {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

/// Issues draws to the current OpenGL ES context, which must outlive it.
class Device {
public:
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    void SetTarget(const Target& target, const Viewport& viewport);
    void SetTarget(const Target& target);
    void SetTarget(const ShadowMap& map);
    void SetView(const ViewUniforms& view) const;
    void SampleShadows(const ShadowMap& map) const;

    /// Clears the viewport's depth, and its colour when one is given.
    void Clear(std::optional<Color> color) const;

    void DrawMesh(const Pass& pass, const Mesh& mesh, int subMesh, const Matrix4x4& placement,
                  const LocalLighting& lighting = {});
    void CoverViewport(const Pass& pass);

    /// Stretches a part of `source` over the viewport.
    void CopyFrom(const Target& source, const Viewport& part) const;
    void CopyToWindow(const Target& source) const;

private:
    void SetViewport(const Viewport& viewport);
    const Program& Prepare(const Pass& pass, uint32_t features);

    std::map<std::pair<ShaderProgram, uint32_t>, Program> _programs;
    GLuint _viewBuffer = 0;
    GLuint _emptyLayout = 0;
    Viewport _viewport;
};

} // namespace Kelvo::Gl
