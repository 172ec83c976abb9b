/*
 * Carries out passes with OpenGL while folding their inputs into a fingerprint of the frame. Calls
 * that set targets and views, clear, draw or copy between targets mix their arguments first and
 * only then return early in a dry frame, so a dry frame mixes the same words as a drawn one.
 * BeginFrame and EndFrame enclose the work, and BeginPart and EndPart cut out stretches with
 * fingerprints of their own. A limit confines drawing on one target to a box through the scissor,
 * which ApplyLimit must renew whenever target, viewport or limit changes.
 */
#include "platform/render/gl/Device.h"

#include "platform/math/Glm.h"
#include "platform/render/gl/ShaderSources.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/render/textures/Texture.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <bit>

namespace Kelvo::Gl {
namespace {

constexpr GLuint NormalLocation = 1;
constexpr GLuint ColorLocation = 2;

const std::pair<ShaderProperty, ShaderFeature> MapFeatures[] = {
    {"_MainTex", MainMap},           {"_NormalMap", NormalMap},     {"_MetalRoughMap", MetalRoughMap},
    {"_OcclusionMap", OcclusionMap}, {"_EmissionMap", EmissionMap},
};

// Gives null for a missing entry, an entry of another kind and an empty reference alike.
// std::get_if accepts a null pointer, so callers may pass the result of Find unchecked.
const Texture* TextureIn(const ShaderValues::Entry* entry) {
    const auto* texture = std::get_if<Ref<Texture>>(entry);
    return texture && *texture ? &**texture : nullptr;
}

// Derives the shader variant from what the pass holds: a map that is set switches on its feature,
// and a Cutoff of 0 means no cutout. Because it asks through the pass, overrides can switch
// features on as well.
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

// Sets each state in both directions, because GL keeps whatever the previous draw left behind.
void Apply(const DrawState& state) {
    Switch(GL_BLEND, state.Blend != BlendMode::Opaque);
    switch (state.Blend) {
    case BlendMode::Opaque:
        break;
    case BlendMode::Alpha:
        // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
        // 0.5 = 0.75, where the colour's factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        // Adds light without touching the alpha of the target; Multiply below keeps it too.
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
        // A texture that is not a volume fails the cast and is replaced by white, just as a
        // missing one is.
        const auto* volume = dynamic_cast<const Texture3D*>(TextureIn(entry));
        VolumeImage::Bind(volume ? *volume : Texture3D::White(), input.TextureUnit);
        return;
    }
    if (const auto* numbers = std::get_if<std::vector<float>>(entry)) {
        // Sends whole elements only, and no more than the shader's array holds: 40 floats for a
        // matrix array make 2 matrices, and the last 8 are left out.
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
    // A missing value must be written as zero, since a program keeps its uniforms and would
    // otherwise show those of an earlier pass.
    const Vector4 value = given ? *given : Vector4::Zero;
    if (input.Type == GL_FLOAT) {
        glUniform1f(input.Location, value.x);
    } else if (input.Type == GL_FLOAT_VEC4) {
        glUniform4f(input.Location, value.x, value.y, value.z, value.w);
    }
}

/// What a texture shows changes with its version; a texture that cameras or blits draw into changes with those draws.
uint32_t ContentVersionOf(const Texture& texture) {
    if (const auto* picture = dynamic_cast<const Texture2D*>(&texture)) {
        return picture->GetVersion();
    }
    if (const auto* volume = dynamic_cast<const Texture3D*>(&texture)) {
        return volume->GetVersion();
    }
    return 0;
}

// Lets a picture at rest keep its fingerprint while the clock runs. A program that reads time
// without listing speeds counts as moving; one that lists them moves only if at least one of those
// components is set and not zero.
bool MovesWithTime(const Pass& pass) {
    if (!ReadsTime(pass.Program)) {
        return false;
    }
    const std::span<const TimeSpeed> speeds = TimeSpeedsOf(pass.Program);
    return speeds.empty() || std::ranges::any_of(speeds, [&](const TimeSpeed& speed) {
               const auto* value = std::get_if<Vector4>(pass.Find(ShaderProperty(speed.Property)));
               return value && (*value)[speed.Component] != 0;
           });
}

} // namespace

void Fingerprint::Mix(uint64_t word) {
    // Order counts, so the same words in another sequence give another value. The sum at the end
    // makes even a zero word change a value of zero.
    _value = std::rotl((_value ^ word) * 0xFF51AFD7ED558CCDull, 29) + 0xC4CEB9FE1A85EC53ull;
}

void Fingerprint::MixWords(std::span<const uint32_t> words) {
    // The length comes first so that neighbouring lists stay apart: {1}, {2, 3} and {1, 2}, {3}
    // hold the same words in a row.
    Mix(words.size());
    for (const uint32_t word : words) {
        Mix(word);
    }
}

void Fingerprint::Mix(const Texture& texture) {
    Mix(texture.GetSerial());
    Mix(ContentVersionOf(texture));
    // Filter and wrap change what is drawn although the content and its version stay the same.
    Mix((static_cast<uint64_t>(texture.Filter) << 8) | static_cast<uint64_t>(texture.Wrap));
}

void Fingerprint::Mix(const ShaderValues& values) {
    if (const auto* material = dynamic_cast<const Material*>(&values)) {
        Mix(material->GetShader().GetSerial());
    }
    const auto entries = values.GetEntries();
    Mix(entries.size());
    for (const auto& [property, entry] : entries) {
        // The address of the name stands for the property, so fingerprints can only be compared
        // within one run of the program.
        Mix(reinterpret_cast<uintptr_t>(&property.GetName()));
        Mix(&entry);
    }
}

void Fingerprint::Mix(const ShaderValues::Entry* entry) {
    // The added 1 tells an entry of the first kind, which has index 0, from a missing entry.
    Mix(entry ? entry->index() + 1 : 0);
    if (const auto* vector = std::get_if<Vector4>(entry)) {
        MixPlain(*vector);
    } else if (const auto* numbers = std::get_if<std::vector<float>>(entry)) {
        MixWords({reinterpret_cast<const uint32_t*>(numbers->data()), numbers->size()});
    } else if (const Texture* texture = TextureIn(entry)) {
        Mix(*texture);
    }
}

void Fingerprint::Mix(const Pass& pass) {
    Mix(static_cast<uint64_t>(pass.Program));
    const DrawState& state = pass.State;
    // Packs the state into one word without overlap: blend from bit 32, cull from bit 24 and the
    // flags in the lowest five bits. A new flag needs a bit of its own.
    Mix((static_cast<uint64_t>(state.Blend) << 32) | (static_cast<uint64_t>(state.Cull) << 24) |
        (uint64_t{state.TestsDepth} << 4) | (uint64_t{state.WritesDepth} << 3) | (uint64_t{state.ReceivesFog} << 2) |
        (uint64_t{state.IsDecal} << 1) | uint64_t{state.IsNearestSurfaceOnly});
    Mix(pass.Features);
    Mix(*pass.Values);
    // Marks whether overrides follow, so that passes with and without them differ even when the
    // overrides are empty.
    Mix(pass.Overrides != nullptr);
    if (pass.Overrides) {
        Mix(*pass.Overrides);
    }
}

// An override hides the pass's own value as soon as it exists, even if it holds an empty texture.
const ShaderValues::Entry* Pass::Find(ShaderProperty property) const {
    const ShaderValues::Entry* entry = Overrides ? Overrides->Find(property) : nullptr;
    return entry ? entry : Values->Find(property);
}

float Pass::GetFloat(ShaderProperty property, float fallback) const {
    const auto* value = std::get_if<Vector4>(Find(property));
    return value ? value->x : fallback;
}

Device::Device() {
    // A core profile draws only with a vertex array bound, even when the shader reads no
    // attributes, as in CoverViewport.
    glGenVertexArrays(1, &_emptyLayout);
    glGenBuffers(1, &_viewBuffer);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, _viewBuffer);
    SetView({});
    glDepthFunc(GL_LEQUAL);
    // Pulls decals slightly towards the viewer, so that they pass the depth test against the
    // surface they lie on. It takes effect only while Apply enables the offset.
    glPolygonOffset(-1, -1);
    glDisable(GL_DITHER);
}

Device::~Device() {
    ContextObject::AbandonAll();
}

void Device::BeginFrame(bool isDry) {
    _fingerprint = {};
    _total = {};
    _layout = {};
    _isDry = isDry;
    _limit.reset();
    ApplyLimit();
}

uint64_t Device::EndFrame() {
    CloseOutsidePart();
    // Must be cleared before ApplyLimit, which does nothing in a dry frame and would leave the
    // scissor as it was.
    _isDry = false;
    _limit.reset();
    ApplyLimit();
    return _total.GetValue();
}

// Work outside of parts goes into both sums, that of a part into _total alone, so _layout stays
// the same when only the insides of parts change.
void Device::CloseOutsidePart() {
    _total.Mix(_fingerprint.GetValue());
    _layout.Mix(_fingerprint.GetValue());
    _fingerprint = {};
}

void Device::BeginPart(const Viewport& pixels) {
    CloseOutsidePart();
    if (_limit && _limit->first == _drawnTarget && !_isDry) {
        const Viewport& box = _limit->second;
        // Boxes that merely touch count as apart: a part starting at x = 100 lies aside of a box
        // that covers 0 to 100. Its draws are still mixed but not issued.
        _isPartAside = pixels.X >= box.X + box.Width || box.X >= pixels.X + pixels.Width ||
                       pixels.Y >= box.Y + box.Height || box.Y >= pixels.Y + pixels.Height;
    }
}

uint64_t Device::EndPart() {
    _isPartAside = false;
    const uint64_t part = _fingerprint.GetValue();
    _total.Mix(part);
    _fingerprint = {};
    return part;
}

void Device::LimitTo(const Target& target, const Viewport& box) {
    _limit = {target.GetId(), box};
    ApplyLimit();
}

void Device::EndLimit() {
    _limit.reset();
    ApplyLimit();
}

// Cuts the viewport to the box: 100 by 100 at the origin with a box of 60 by 20 at (80, 50) leaves
// 20 by 20 at (80, 50). Without overlap the size becomes 0, as glScissor rejects negative sizes.
Viewport Device::Limited(const Viewport& viewport) const {
    if (!_limit || _limit->first != _drawnTarget) {
        return viewport;
    }
    const Viewport& box = _limit->second;
    const int left = std::max(viewport.X, box.X);
    const int bottom = std::max(viewport.Y, box.Y);
    const int right = std::min(viewport.X + viewport.Width, box.X + box.Width);
    const int top = std::min(viewport.Y + viewport.Height, box.Y + box.Height);
    return {left, bottom, std::max(right - left, 0), std::max(top - bottom, 0)};
}

void Device::ApplyLimit() {
    if (_isDry) {
        return;
    }
    const bool isLimited = _limit && _limit->first == _drawnTarget;
    Switch(GL_SCISSOR_TEST, isLimited);
    if (isLimited) {
        const Viewport box = Limited(_viewport);
        glScissor(box.X, box.Y, box.Width, box.Height);
    }
}

void Device::MixPass(const Pass& pass) {
    _fingerprint.Mix(pass);
    if (MovesWithTime(pass)) {
        _fingerprint.MixPlain(_time);
    }
}

void Device::SetTarget(const Target& target, const Viewport& viewport) {
    _fingerprint.MixPlain(std::array{target.GetId(), static_cast<GLuint>(target.GetWidth()),
                                     static_cast<GLuint>(target.GetHeight()),
                                     static_cast<GLuint>(target.GetSamples())});
    _fingerprint.MixPlain(viewport);
    if (_isDry) {
        return;
    }
    target.BindForDrawing();
    // Has to be set before ApplyLimit, which compares it with the target of the limit.
    _drawnTarget = target.GetId();
    SetViewport(viewport);
    ApplyLimit();
}

void Device::SetTarget(const Target& target) {
    SetTarget(target, {0, 0, target.GetWidth(), target.GetHeight()});
}

void Device::SetTarget(const ShadowMap& map) {
    _fingerprint.MixPlain(std::array{map.GetId(), static_cast<GLuint>(map.GetSize())});
    if (_isDry) {
        return;
    }
    map.BindForDrawing();
    // Keeps a limit set for a target with another id from clipping the shadow map.
    _drawnTarget = 0;
    SetViewport({0, 0, map.GetSize(), map.GetSize()});
    ApplyLimit();
}

void Device::SetViewport(const Viewport& viewport) {
    _viewport = viewport;
    glViewport(viewport.X, viewport.Y, viewport.Width, viewport.Height);
}

void Device::SetView(const ViewUniforms& view) {
    // Time would make each frame's fingerprint new, so it is left out here and mixed by MixPass
    // only for passes that move with it.
    ViewUniforms timeless = view;
    timeless.Time = 0;
    _fingerprint.MixPlain(timeless);
    _time = view.Time;
    if (_isDry) {
        return;
    }
    glBindBuffer(GL_UNIFORM_BUFFER, _viewBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof view, &view, GL_DYNAMIC_DRAW);
}

void Device::SampleShadows(const ShadowMap& map) {
    _fingerprint.Mix(map.GetId());
    if (_isDry) {
        return;
    }
    glActiveTexture(GL_TEXTURE0 + Program::ShadowUnit);
    glBindTexture(GL_TEXTURE_2D, map.GetId());
}

void Device::Clear(std::optional<Color> color) {
    _fingerprint.Mix(color.has_value());
    if (color) {
        _fingerprint.MixPlain(*color);
    }
    if (_isDry) {
        return;
    }
    if (color) {
        glClearColor(color->r, color->g, color->b, color->a);
    }
    // glClear obeys the depth mask and the scissor but ignores the viewport. An earlier pass that
    // does not write depth would otherwise keep the depth from being cleared, and without the
    // scissor the whole target would be wiped.
    glDepthMask(GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    const Viewport cleared = Limited(_viewport);
    glScissor(cleared.X, cleared.Y, cleared.Width, cleared.Height);
    glClear(GL_DEPTH_BUFFER_BIT | (color ? GL_COLOR_BUFFER_BIT : 0));
    ApplyLimit();
}

void Device::DrawMesh(const Pass& pass, const Mesh& mesh, int subMesh, const Matrix4x4& placement,
                      const LocalLighting& lighting) {
    MixPass(pass);
    _fingerprint.Mix(mesh.GetSerial());
    _fingerprint.Mix(mesh.GetVersion());
    _fingerprint.Mix(static_cast<uint64_t>(subMesh));
    _fingerprint.MixPlain(placement);
    _fingerprint.MixPlain(lighting.Ambient);
    // Each light vector is four floats, hence four words.
    _fingerprint.MixWords({reinterpret_cast<const uint32_t*>(lighting.Lights.data()), lighting.Lights.size() * 4});
    _fingerprint.Mix(lighting.Lightmap != nullptr);
    if (lighting.Lightmap) {
        _fingerprint.Mix(*lighting.Lightmap);
    }
    if (_isDry || _isPartAside) {
        return;
    }
    const Program& program =
        Prepare(pass, (lighting.Lights.empty() ? 0 : LocalLights) | (lighting.Lightmap ? Lightmap : 0));

    // Cofactors serve as the inverse transpose, and also exist for a mesh that is scaled flat.
    const glm::mat3 basis(ToGlm(placement));
    // A scale of (2, 1, 1) gives cofactors of length 1, 2 and 2, which divided by the longest are
    // 0.5, 1 and 1, just as in the inverse transpose. A scale of (1, 1, 0) still leaves the normal
    // along z.
    const glm::mat3 cofactors(cross(basis[1], basis[2]), cross(basis[2], basis[0]), cross(basis[0], basis[1]));
    // The sign of the determinant. A mirrored placement reverses the winding, so the front face is
    // switched below, and the negative divisor turns the normals back outwards.
    const bool isMirrored = dot(basis[0], cofactors[0]) < 0;
    // The tiny floor avoids a division by zero when the placement collapses to a line or a point.
    const float size = std::max({length(cofactors[0]), length(cofactors[1]), length(cofactors[2]), 1e-30f});
    const glm::mat3 normalMatrix = cofactors / (isMirrored ? -size : size);
    glFrontFace(isMirrored ? GL_CCW : GL_CW);
    glUniformMatrix4fv(program.Model, 1, GL_FALSE, placement.Data());
    glUniformMatrix3fv(program.NormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));

    glUniform4fv(program.Ambient, 1, &lighting.Ambient.x);
    if (!lighting.Lights.empty()) {
        const auto vectors = static_cast<GLsizei>(lighting.Lights.size());
        // Each light takes three vectors, so six vectors make two lights.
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
    MixPass(pass);
    if (_isDry || _isPartAside) {
        return;
    }
    Prepare(pass, 0);
    // Has to follow Prepare, which applies the pass's culling; the front face left by the last
    // mesh could otherwise discard the triangle.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_emptyLayout);
    // No arrays are bound, so the vertex shader has to make the three corners from the vertex
    // number.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Fills the current viewport, so SetTarget must come first. If the sizes differ, the part is
// stretched by taking the nearest pixel.
void Device::CopyFrom(const Target& source, const Viewport& part) {
    _fingerprint.MixPlain(
        std::array{source.GetId(), static_cast<GLuint>(source.GetWidth()), static_cast<GLuint>(source.GetHeight())});
    _fingerprint.MixPlain(part);
    if (_isDry) {
        return;
    }
    source.BindForReading();
    glBlitFramebuffer(part.X, part.Y, part.X + part.Width, part.Y + part.Height, _viewport.X, _viewport.Y,
                      _viewport.X + _viewport.Width, _viewport.Y + _viewport.Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Leaves the window bound for drawing without changing _drawnTarget, so SetTarget has to come
// before further draws. Blits obey the scissor, so a limit in force cuts this copy as well.
void Device::CopyToWindow(const Target& source, const Viewport& box) const {
    source.BindForReading();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const int right = box.X + box.Width;
    const int top = box.Y + box.Height;
    glBlitFramebuffer(box.X, box.Y, right, top, box.X, box.Y, right, top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

const Program& Device::Prepare(const Pass& pass, uint32_t features) {
    features |= FeaturesOf(pass);
    // Constructs a program only for the first use of a pair of shader and features; later passes
    // with the same pair find it here.
    const Program& program = _programs.try_emplace({pass.Program, features}, pass.Program, features).first->second;
    // Must come before the uploads, because glUniform calls write to the program in use.
    program.Use();
    Apply(pass.State);
    for (const Program::Input& input : program.Inputs) {
        Upload(input, pass.Find(input.Property));
    }
    return program;
}

} // namespace Kelvo::Gl
