#include "platform/render/gl/Device.h"

#include "platform/math/Glm.h"
#include "platform/render/gl/ShaderSources.h"
#include "platform/render/textures/Texture.h"

#include <glm/gtc/type_ptr.hpp>

namespace Kelvo::Gl {
namespace {

constexpr GLuint NormalLocation = 1;
constexpr GLuint ColorLocation = 2;

const std::pair<ShaderProperty, ShaderFeature> MapFeatures[] = {
    {"_MainTex", MainMap},           {"_NormalMap", NormalMap},     {"_MetalRoughMap", MetalRoughMap},
    {"_OcclusionMap", OcclusionMap}, {"_EmissionMap", EmissionMap},
};

const Texture* TextureIn(const ShaderValues::Entry* entry) {
    const auto* texture = std::get_if<Ref<Texture>>(entry);
    return texture && *texture ? &**texture : nullptr;
}

uint32_t FeaturesOf(const Pass& pass) {
    uint32_t features = pass.Features;
    for (const auto& [map, feature] : MapFeatures) {
        features |= TextureIn(pass.Find(map)) ? feature : 0;
    }
    features |= pass.GetFloat(ShaderProperties::Cutoff, 0) > 0 ? Cutout : 0;
    features |= pass.Find(ShaderProperties::ClipRect) ? Clipped : 0;
    features |= pass.State.Blend != BlendMode::Opaque ? Blended : 0;
    return features;
}

void Switch(GLenum capability, bool isOn) {
    (isOn ? glEnable : glDisable)(capability);
}

void Apply(const DrawState& state) {
    Switch(GL_BLEND, state.Blend != BlendMode::Opaque);
    switch (state.Blend) {
    case BlendMode::Opaque:
        break;
    case BlendMode::Alpha:
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    case BlendMode::Multiply:
        glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
        break;
    }
    Switch(GL_CULL_FACE, state.Cull != CullMode::Off);
    glCullFace(state.Cull == CullMode::Front ? GL_FRONT : GL_BACK);
    Switch(GL_DEPTH_TEST, state.TestsDepth);
    glDepthMask(state.WritesDepth);
    Switch(GL_POLYGON_OFFSET_FILL, state.IsDecal);
}

void Upload(const Program::Input& input, const ShaderValues::Entry* entry) {
    if (input.Type == GL_SAMPLER_2D) {
        const Texture* texture = TextureIn(entry);
        TextureImage::Bind(texture ? *texture : Texture2D::White(), input.TextureUnit);
        return;
    }
    if (input.Type == GL_SAMPLER_3D) {
        const auto* volume = dynamic_cast<const Texture3D*>(TextureIn(entry));
        VolumeImage::Bind(volume ? *volume : Texture3D::White(), input.TextureUnit);
        return;
    }
    if (const auto* numbers = std::get_if<std::vector<float>>(entry)) {
        const auto count = static_cast<GLsizei>(numbers->size());
        if (input.Type == GL_FLOAT_MAT4) {
            glUniformMatrix4fv(input.Location, std::min(count / 16, input.Length), GL_FALSE, numbers->data());
        } else if (input.Type == GL_FLOAT_VEC4) {
            glUniform4fv(input.Location, std::min(count / 4, input.Length), numbers->data());
        } else if (input.Type == GL_FLOAT) {
            glUniform1fv(input.Location, std::min(count, input.Length), numbers->data());
        }
        return;
    }
    const auto* given = std::get_if<Vector4>(entry);
    const Vector4 value = given ? *given : Vector4::Zero;
    if (input.Type == GL_FLOAT) {
        glUniform1f(input.Location, value.x);
    } else if (input.Type == GL_FLOAT_VEC4) {
        glUniform4f(input.Location, value.x, value.y, value.z, value.w);
    }
}

} // namespace

const ShaderValues::Entry* Pass::Find(ShaderProperty property) const {
    const ShaderValues::Entry* entry = Overrides ? Overrides->Find(property) : nullptr;
    return entry ? entry : Values->Find(property);
}

float Pass::GetFloat(ShaderProperty property, float fallback) const {
    const auto* value = std::get_if<Vector4>(Find(property));
    return value ? value->x : fallback;
}

Device::Device() {
    glGenVertexArrays(1, &_emptyLayout);
    glGenBuffers(1, &_viewBuffer);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, _viewBuffer);
    SetView({});
    glDepthFunc(GL_LEQUAL);
    glPolygonOffset(-1, -1);
    glDisable(GL_DITHER);
}

Device::~Device() {
    ContextObject::AbandonAll();
}

void Device::SetTarget(const Target& target, const Viewport& viewport) {
    target.BindForDrawing();
    SetViewport(viewport);
}

void Device::SetTarget(const Target& target) {
    SetTarget(target, {0, 0, target.GetWidth(), target.GetHeight()});
}

void Device::SetTarget(const ShadowMap& map) {
    map.BindForDrawing();
    SetViewport({0, 0, map.GetSize(), map.GetSize()});
}

void Device::SetViewport(const Viewport& viewport) {
    _viewport = viewport;
    glViewport(viewport.X, viewport.Y, viewport.Width, viewport.Height);
}

void Device::SetView(const ViewUniforms& view) const {
    glBindBuffer(GL_UNIFORM_BUFFER, _viewBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof view, &view, GL_DYNAMIC_DRAW);
}

void Device::SampleShadows(const ShadowMap& map) const {
    glActiveTexture(GL_TEXTURE0 + Program::ShadowUnit);
    glBindTexture(GL_TEXTURE_2D, map.GetId());
}

void Device::Clear(std::optional<Color> color) const {
    if (color) {
        glClearColor(color->r, color->g, color->b, color->a);
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(_viewport.X, _viewport.Y, _viewport.Width, _viewport.Height);
    glClear(GL_DEPTH_BUFFER_BIT | (color ? GL_COLOR_BUFFER_BIT : 0));
    glDisable(GL_SCISSOR_TEST);
}

void Device::DrawMesh(const Pass& pass, const Mesh& mesh, int subMesh, const Matrix4x4& placement,
                      const LocalLighting& lighting) {
    const Program& program =
        Prepare(pass, (lighting.Lights.empty() ? 0 : LocalLights) | (lighting.Lightmap ? Lightmap : 0));

    // Cofactors serve as the inverse transpose, and also exist for a mesh that is scaled flat.
    const glm::mat3 basis(ToGlm(placement));
    const glm::mat3 cofactors(cross(basis[1], basis[2]), cross(basis[2], basis[0]), cross(basis[0], basis[1]));
    const bool isMirrored = dot(basis[0], cofactors[0]) < 0;
    const float size = std::max({length(cofactors[0]), length(cofactors[1]), length(cofactors[2]), 1e-30f});
    const glm::mat3 normalMatrix = cofactors / (isMirrored ? -size : size);
    glFrontFace(isMirrored ? GL_CCW : GL_CW);
    glUniformMatrix4fv(program.Model, 1, GL_FALSE, placement.Data());
    glUniformMatrix3fv(program.NormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));

    glUniform4fv(program.Ambient, 1, &lighting.Ambient.x);
    if (!lighting.Lights.empty()) {
        const auto vectors = static_cast<GLsizei>(lighting.Lights.size());
        glUniform1i(program.LightCount, vectors / 3);
        glUniform4fv(program.Lights, vectors, &lighting.Lights.front().x);
    }
    if (lighting.Lightmap) {
        TextureImage::Bind(*lighting.Lightmap, Program::LightmapUnit);
    }
    // What a mesh without these arrays gets; a draw that has them leaves the values undefined.
    glVertexAttrib3f(NormalLocation, 0, 1, 0);
    glVertexAttrib4f(ColorLocation, 1, 1, 1, 1);
    MeshBuffers::Of(mesh).Draw(subMesh);
}

void Device::CoverViewport(const Pass& pass) {
    Prepare(pass, 0);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_emptyLayout);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Device::CopyFrom(const Target& source, const Viewport& part) const {
    source.BindForReading();
    glBlitFramebuffer(part.X, part.Y, part.X + part.Width, part.Y + part.Height, _viewport.X, _viewport.Y,
                      _viewport.X + _viewport.Width, _viewport.Y + _viewport.Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void Device::CopyToWindow(const Target& source) const {
    const int width = source.GetWidth();
    const int height = source.GetHeight();
    source.BindForReading();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

const Program& Device::Prepare(const Pass& pass, uint32_t features) {
    features |= FeaturesOf(pass);
    const Program& program = _programs.try_emplace({pass.Program, features}, pass.Program, features).first->second;
    program.Use();
    Apply(pass.State);
    for (const Program::Input& input : program.Inputs) {
        Upload(input, pass.Find(input.Property));
    }
    return program;
}

} // namespace Kelvo::Gl
