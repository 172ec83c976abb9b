#include "platform/render/pipeline/ShadowPass.h"

#include "platform/render/RenderSettings.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Light.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/scene/Transform.h"

namespace Kelvo {
namespace {

/// The edges of the map lie on a grid of this many metres, so that small moves leave it where it is.
constexpr float GridStep = 0.5f;

/// How far along the light a caster may stand from the camera, in shadow distances.
constexpr float DepthReach = 8;

/// In texels: how far a surface is lifted along its normal, and towards the light, so as not to shadow itself.
constexpr float NormalOffset = 1.8f;
constexpr float DepthOffset = 0.6f;

Vector3 SnapDown(Vector3 point) {
    return Vector3{std::floor(point.x / GridStep), std::floor(point.y / GridStep), std::floor(point.z / GridStep)} *
           GridStep;
}

Gl::Pass CasterPass(const DrawList::Item& item) {
    return {ShaderProgram::Depth, {.Cull = item.State.Cull}, item.Look, item.Overrides};
}

/// What of a caster's look shapes its shadow, which is what the depth program reads of it: a cut-out caster's texture
/// and cutoff, and the alpha of its colour. Its highlight and the rest of its colour do not, so that a thing that
/// flashes or takes a tint leaves the map as it stands.
void MixCasterLook(Gl::Fingerprint& casters, const DrawList::Item& item) {
    const Gl::Pass pass = CasterPass(item);
    casters.Mix(static_cast<uint64_t>(pass.Program));
    casters.Mix(static_cast<uint64_t>(pass.State.Cull));
    if (item.Look) {
        casters.Mix(item.Look->GetShader().GetSerial());
    }
    static const ShaderProperty Read[] = {ShaderProperties::MainTexture, ShaderProperties::MainTexturePlacement,
                                          ShaderProperties::Cutoff, ShaderProperty("_BATCHED_TRANSFORMS")};
    for (const ShaderProperty& property : Read) {
        casters.Mix(pass.Find(property));
    }
    const auto* color = std::get_if<Vector4>(pass.Find(ShaderProperties::MainColor));
    casters.Mix(color != nullptr);
    if (color) {
        casters.MixPlain(color->w);
    }
}

} // namespace

bool ShadowPass::Prepare(const Camera& camera, const Light& sun, Gl::ViewUniforms& view) {
    const QualitySettings& quality = QualitySettings::Current();
    const Matrix4x4 worldToLight = Matrix4x4::Rotate(sun.GetTransform().GetRotation().Inverse());
    const Bounds region{worldToLight.MultiplyPoint3x4(view.Eye),
                        Vector3{2, 2, 2 * DepthReach} * quality.ShadowDistance};
    _casters.CollectShadowCasters(camera, worldToLight, region);
    if (_casters.GetCount() == 0) {
        return false;
    }
    if (!_map || _map->GetSize() != quality.ShadowMapSize) {
        _map.emplace(quality.ShadowMapSize);
        _drawn.reset();
    }

    const Bounds box = FitToCasters(worldToLight, region);
    const Vector3 min = box.Min();
    const Vector3 max = box.Max();
    if (NoteChanges(Matrix4x4::Ortho(min.x, max.x, min.y, max.y, min.z, max.z) * worldToLight)) {
        DrawCasters();
    }
    _device.SampleShadows(*_map);

    view.ShadowTexel = 1 / static_cast<float>(_map->GetSize());
    const float texelSize = std::max(box.Size.x, box.Size.y) * view.ShadowTexel;
    view.WorldToShadow = Matrix4x4::TRS(Vector3::One / 2, Quaternion::Identity, Vector3::One / 2) * _worldToMap *
                         Matrix4x4::Translate(view.TowardsSun * (DepthOffset * texelSize));
    view.ShadowNormalOffset = NormalOffset * texelSize;
    view.ShadowStrength = Mathf::Clamp01(sun.ShadowStrength);
    return true;
}

Bounds ShadowPass::FitToCasters(const Matrix4x4& worldToLight, const Bounds& region) const {
    Bounds all = _casters[0].WorldBounds.Transformed(worldToLight);
    for (int place = 1; place < _casters.GetCount(); place++) {
        all.Encapsulate(_casters[place].WorldBounds.Transformed(worldToLight));
    }
    all.Expand(GridStep / 10);
    return Bounds::FromMinMax(SnapDown(Vector3::Max(all.Min(), region.Min())),
                              SnapDown(Vector3::Min(all.Max(), region.Max())) + Vector3::One * GridStep);
}

bool ShadowPass::NoteChanges(const Matrix4x4& worldToMap) {
    // What each caster's draw is given, its look included: a cut-out caster's texture and cutoff shape its shadow.
    Gl::Fingerprint casters;
    for (int place = 0; place < _casters.GetCount(); place++) {
        const DrawList::Item& item = _casters[place];
        MixCasterLook(casters, item);
        casters.Mix(item.Geometry->GetSerial());
        casters.Mix((uint64_t{item.Geometry->GetVersion()} << 32) | static_cast<uint32_t>(item.SubMesh));
        casters.MixPlain(item.Placement);
    }
    casters.MixPlain(worldToMap);
    _device.GetFingerprint().Mix(casters.GetValue());
    // A frame that is only fingerprinted leaves the map to the next frame that draws.
    if (_device.IsDry() || _drawn == casters.GetValue()) {
        return false;
    }
    _drawn = casters.GetValue();
    _worldToMap = worldToMap;
    return true;
}

void ShadowPass::DrawCasters() {
    const Gl::Fingerprint fingerprint = _device.GetFingerprint();
    const Finally keepFingerprint([&] { _device.GetFingerprint() = fingerprint; });
    Gl::ViewUniforms view;
    view.ViewProjection = _worldToMap;
    _device.SetTarget(*_map);
    _device.SetView(view);
    _device.Clear(std::nullopt);
    for (int place = 0; place < _casters.GetCount(); place++) {
        const DrawList::Item& item = _casters[place];
        _device.DrawMesh(CasterPass(item), *item.Geometry, item.SubMesh, item.Placement);
    }
}

} // namespace Kelvo
