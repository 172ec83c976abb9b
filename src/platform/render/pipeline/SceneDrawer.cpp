/*
 * Turns one camera's view into device draws. `Draw` fills the view's uniforms and the list of
 * visible items, picks the sun and fog, and then draws item by item, recording for each a
 * fingerprint and the pixels it may touch. The sun and the feature flags chosen at the start are
 * kept as members and read by every later item, so set-up must come before the first draw. Light
 * lists are scratch memory reused from item to item, while the recorded parts pile up over several
 * calls until the owner clears or takes them.
 */
#include "platform/render/pipeline/SceneDrawer.h"

#include "platform/render/RenderSettings.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Light.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace Kelvo {
namespace {

/// Shader time starts again every hour, before a float gets too coarse for smooth motion.
constexpr float TimePeriod = 3600;

/// The share of a spot's cone that is lit in full.
constexpr float SpotCore = 0.7f;

/// How far past its bounds a draw may reach at the least, and the pixels beside an edge that the rasterizer may touch;
/// an outline reaches as far as it swells its mesh.
constexpr float OutlineReach = 0.01f;
constexpr int EdgePixels = 2;

// Features are left unset here; `DrawItem` adds them, as they depend on the view as well as on the
// item.
Gl::Pass PassOf(const DrawList::Item& item) {
    return {item.Look->GetShader().GetProgram(), item.State, item.Look, item.Overrides};
}

Vector3 ChannelsOf(Color color) {
    return {color.r, color.g, color.b};
}

Vector3 RadianceOf(const Light& light) {
    return ChannelsOf(light.Tint.Linear()) * light.Intensity;
}

bool IsLit(const DrawList::Item& item) {
    const ShaderProgram program = item.Look->GetShader().GetProgram();
    return program == ShaderProgram::Lit || program == ShaderProgram::Liquid;
}

// The most intense directional light that shares a layer with the camera, or null. Of two equally
// intense ones the earlier in the list stays, as only a greater intensity replaces it.
const Light* FindSun(const Camera& camera) {
    const Light* sun = nullptr;
    for (const Ref<Light>& light : Light::GetAll()) {
        const bool applies = light->Kind == LightType::Directional && (light->CullingMask & camera.CullingMask) != 0;
        if (applies && (!sun || light->Intensity > sun->Intensity)) {
            sun = light.Get();
        }
    }
    return sun;
}

/// A directional light is a point light far away that does not fade.
void AppendLight(std::vector<Vector4>& uniforms, const Light& light) {
    constexpr float FarAway = 1e5f;
    const Vector3 axis = light.GetTransform().GetForward();
    // The fourth number is the inverse square of the range, so a range of 10 gives 0.01, and 0
    // stands for no fading. The axis is negated because the light comes from the side opposite to
    // where it points.
    uniforms.push_back(light.Kind == LightType::Directional
                           ? Vector4::FromXYZ(axis * -FarAway, 0)
                           : Vector4::FromXYZ(light.GetTransform().GetPosition(), 1 / (light.Range * light.Range)));
    const float halfAngle = light.SpotAngle * Mathf::Deg2Rad / 2;
    const float outer = std::cos(halfAngle);
    // Scale and offset map the cosine of the angle from the axis to 0 at the cone's edge and 1 at
    // its core. A spot of 60 degrees has its edge at 30 and its core at 21: the cosines 0.866 and
    // 0.934 give a scale of about 14.8 and an offset of about -12.8. Other lights get 0 and 1,
    // which is 1 at any angle. The lower limit keeps a very narrow cone from dividing by zero.
    const float scale = light.Kind == LightType::Spot ? 1 / std::max(std::cos(halfAngle * SpotCore) - outer, 1e-4f) : 0;
    uniforms.push_back(Vector4::FromXYZ(RadianceOf(light), scale));
    uniforms.push_back(Vector4::FromXYZ(axis, light.Kind == LightType::Spot ? -outer * scale : 1));
}

} // namespace

void SceneDrawer::Draw(const Camera& camera, const Gl::Target& target, const Gl::Viewport& viewport) {
    Gl::ViewUniforms view;
    view.ViewProjection = camera.GetViewProjectionMatrix();
    view.InverseViewProjection = view.ViewProjection.Inverse();
    view.Eye = camera.GetTransform().GetPosition();
    view.Time = std::fmod(Time::GetTime(), TimePeriod);
    // The list comes before the sun, which looks through it for lit items. The sun in turn comes
    // before the target is set, because preparing shadows may point the device at the shadow map
    // with a view of its own.
    _list.CollectVisible(camera);
    SetUpSun(camera, view);
    SetUpFog(view);

    _device.SetTarget(target, viewport);
    _device.SetView(view);
    if (camera.ClearFlags != CameraClearFlags::Nothing) {
        // No colour is passed when depth alone is to be cleared. A skybox camera clears to its
        // background colour too, which stays where no sky material is set.
        _device.Clear(camera.ClearFlags == CameraClearFlags::Depth ? std::nullopt
                                                                   : std::optional(camera.BackgroundColor));
    }
    // Each renderer's draw is a part of the frame, so that the frame can tell which of its things changed.
    // Drawn within a box, a thing whose pixels lie outside it is not drawn at all.
    const auto drawPart = [&](const DrawList::Item& item) {
        const Gl::Viewport pixels = PixelsOf(item, camera, viewport);
        _device.BeginPart(pixels);
        DrawItem(item);
        const uint64_t fingerprint = _device.EndPart();
        _device.MixIntoLayout(item.Source ? item.Source->GetSerial() : 0);
        _device.MixIntoLayout(static_cast<uint64_t>(item.SubMesh));
        _parts.push_back({target.GetId(), fingerprint, pixels});
    };
    // Both loops share this place: the first stops at the first item past the opaque queues, and
    // the second goes on from there. This relies on the list being ordered by queue.
    int place = 0;
    for (; place < _list.GetCount() && _list[place].Queue <= RenderQueue::LastOpaque; place++) {
        drawPart(_list[place]);
    }
    // The sky comes after solid things and before transparent ones, so that the latter blend over
    // it.
    if (const Ptr<Material> sky = RenderSettings::Current().Skybox;
        sky && camera.ClearFlags == CameraClearFlags::Skybox) {
        _device.CoverViewport({ShaderProgram::Sky, Shader::Get("Skybox").GetState(), sky.Get()});
    }
    for (; place < _list.GetCount(); place++) {
        drawPart(_list[place]);
    }
}

/// The pixels around the corners of the renderer's bounds as the camera draws them; the whole viewport where a
/// corner lies behind the eye, or where the shader places the vertices wherever it will.
Gl::Viewport SceneDrawer::PixelsOf(const DrawList::Item& item, const Camera& camera, const Gl::Viewport& viewport) {
    if (IsPlacedByShader(*item.Look)) {
        return viewport;
    }
    const Matrix4x4 toClip = camera.GetViewProjectionMatrix();
    // Read through the pass, so that an item's overrides count as well as its material.
    const float reach = std::max(OutlineReach, PassOf(item).GetFloat(ShaderProperties::Push, 0));
    const Vector3 extents = item.WorldBounds.Extents() + Vector3::One * reach;
    // Starting inside out lets the first corner set both ends. For a box wholly past the right
    // edge `low.x` stays 1, which leaves a strip of `EdgePixels` along that edge.
    Vector2 low{1, 1};
    Vector2 high{-1, -1};
    // The three bits of the counter choose the sign on each axis: corner 5 is +x, -y, +z.
    for (int corner = 0; corner < 8; corner++) {
        const Vector3 point =
            item.WorldBounds.Center + Vector3{corner & 1 ? extents.x : -extents.x, corner & 2 ? extents.y : -extents.y,
                                              corner & 4 ? extents.z : -extents.z};
        const Vector4 clip = toClip * Vector4::FromXYZ(point, 1);
        // Dividing by a `w` near or below zero would mirror the corner or throw it far off.
        // Written as a negation, the test catches a NaN as well.
        if (!(clip.w > 1e-4f)) {
            return viewport;
        }
        // Beyond the viewport's edges is as good as on them.
        const Vector2 device =
            Vector2::Min(Vector2::Max(Vector2{clip.x / clip.w, clip.y / clip.w}, -Vector2::One * 2), Vector2::One * 2);
        low = Vector2::Min(low, device);
        high = Vector2::Max(high, device);
    }
    // Maps -1 to the viewport's start and 1 to its end. In a viewport 800 wide from 0, -0.5 and
    // 0.5 become 200 and 600, and with the edge pixels the box runs from 198 to 602.
    const auto toPixel = [](float device, int start, int size) {
        return static_cast<float>(start) + (device * 0.5f + 0.5f) * static_cast<float>(size);
    };
    const int left = std::max(Mathf::FloorToInt(toPixel(low.x, viewport.X, viewport.Width)) - EdgePixels, viewport.X);
    const int bottom =
        std::max(Mathf::FloorToInt(toPixel(low.y, viewport.Y, viewport.Height)) - EdgePixels, viewport.Y);
    const int right = std::min(Mathf::CeilToInt(toPixel(high.x, viewport.X, viewport.Width)) + EdgePixels,
                               viewport.X + viewport.Width);
    const int top = std::min(Mathf::CeilToInt(toPixel(high.y, viewport.Y, viewport.Height)) + EdgePixels,
                             viewport.Y + viewport.Height);
    return {left, bottom, std::max(right - left, 0), std::max(top - bottom, 0)};
}

bool SceneDrawer::HasLitItems() const {
    for (int place = 0; place < _list.GetCount(); place++) {
        if (IsLit(_list[place])) {
            return true;
        }
    }
    return false;
}

// Leaves the chosen light in `_sun`, where `PickLights` finds it to leave it out, and clears the
// last camera's shadow flags before any early return.
void SceneDrawer::SetUpSun(const Camera& camera, Gl::ViewUniforms& view) {
    _sun = FindSun(camera);
    _shadowFeatures = 0;
    if (!_sun) {
        return;
    }
    // Must be set before `Prepare`, which shifts its shadow matrix along this direction.
    view.TowardsSun = -_sun->GetTransform().GetForward();
    view.SunColor = RadianceOf(*_sun);
    const ShadowQuality quality = QualitySettings::Current().Shadows;
    // The cheap tests stand first and `Prepare` last, since it may draw the whole shadow map; a
    // view with nothing lit never gets that far.
    if (quality != ShadowQuality::Disable && _sun->ShadowStrength > 0 && HasLitItems() &&
        _shadows.Prepare(camera, *_sun, view)) {
        _shadowFeatures = Gl::Shadowed | (quality == ShadowQuality::All ? Gl::SoftShadowed : 0);
    }
}

void SceneDrawer::SetUpFog(Gl::ViewUniforms& view) {
    const RenderSettings& settings = RenderSettings::Current();
    _fogFeatures = settings.HasFog ? Gl::Fogged : 0;
    view.FogColor = ChannelsOf(settings.FogColor);
    // Each mode fills its own members of `Fog`. The values are set even with fog off, when the
    // missing feature flag is what keeps it from the items.
    switch (settings.FogKind) {
    case FogMode::Exponential:
        view.Fog.x = settings.FogDensity;
        break;
    case FogMode::ExponentialSquared:
        view.Fog.y = settings.FogDensity * settings.FogDensity;
        break;
    case FogMode::Linear:
        view.Fog.z = settings.FogStartDistance;
        // Stored as an inverse: fog from 10 to 60 gives 0.02. The lower limit covers an end at or
        // before the start.
        view.Fog.w = 1 / std::max(settings.FogEndDistance - settings.FogStartDistance, 1e-3f);
        break;
    }
}

void SceneDrawer::DrawItem(const DrawList::Item& item) {
    Gl::Pass pass = PassOf(item);
    pass.Features = item.State.ReceivesFog ? _fogFeatures : 0;
    // Depth goes down before any colour, so that the item's own nearest surface is already known
    // when it is coloured.
    if (item.State.IsNearestSurfaceOnly) {
        DrawDepthOnly(item, pass);
    }
    // Unlit items end here, without shadows, local lights or an outline. What follows reads
    // `Source` without a check, so a lit item must have one.
    if (!IsLit(item)) {
        _device.DrawMesh(pass, *item.Geometry, item.SubMesh, item.Placement);
        return;
    }
    pass.Features |= item.Source->ReceivesShadows ? _shadowFeatures : 0;
    // The lights in here are a view into `_lightUniforms`, so every draw that uses them must come
    // before the next item's lighting is gathered.
    const Gl::LocalLighting lighting = GetLighting(item);
    if (pass.State.Blend != BlendMode::Opaque && pass.State.Cull == CullMode::Off) {
        // The far wall of a glass must be blended before the near one.
        pass.State.Cull = CullMode::Front;
        _device.DrawMesh(pass, *item.Geometry, item.SubMesh, item.Placement, lighting);
        // The state stays at back culling for the draw below, which then adds the near walls only.
        pass.State.Cull = CullMode::Back;
    }
    _device.DrawMesh(pass, *item.Geometry, item.SubMesh, item.Placement, lighting);
    if (pass.GetFloat(ShaderProperties::Push, 0) > 0) {
        DrawOutline(item, pass);
    }
}

/// Depth alone: white multiplied into what is drawn leaves its colour.
void SceneDrawer::DrawDepthOnly(const DrawList::Item& item, Gl::Pass pass) {
    pass.Features = 0;
    pass.Program = ShaderProgram::Depth;
    pass.State = {.Blend = BlendMode::Multiply, .Cull = pass.State.Cull};
    _device.DrawMesh(pass, *item.Geometry, item.SubMesh, item.Placement);
}

/// The inside of a swollen copy shows around the mesh wherever the mesh's own depth does not hide it.
void SceneDrawer::DrawOutline(const DrawList::Item& item, Gl::Pass pass) {
    pass.Features = 0;
    // A mesh that writes no depth would not hide the shell behind it, and the outline would fill
    // the whole shape. Its depth is therefore laid down first, from both sides.
    if (!pass.State.WritesDepth) {
        pass.Program = ShaderProgram::Depth;
        pass.State = {.Blend = BlendMode::Multiply, .Cull = CullMode::Off};
        _device.DrawMesh(pass, *item.Geometry, item.SubMesh, item.Placement);
    }
    pass.Program = ShaderProgram::Shell;
    pass.State = {.Cull = CullMode::Front};
    _device.DrawMesh(pass, *item.Geometry, item.SubMesh, item.Placement);
}

Gl::LocalLighting SceneDrawer::GetLighting(const DrawList::Item& item) {
    const RenderSettings& settings = RenderSettings::Current();
    const LightmapSettings& baked = LightmapSettings::Current();
    const Renderer& renderer = *item.Source;
    const Vector3 center = item.WorldBounds.Center;

    // Sampled once, at the centre of the bounds, so the whole item shares one ambient colour.
    // Without probes, or where they give nothing, the scene's flat ambient light takes their
    // place; the intensity scales either.
    const auto probed = baked.Probes && renderer.UsesLightProbes ? baked.Probes->Sample(center) : std::nullopt;
    const Vector3 ambient = ChannelsOf(probed.value_or(settings.AmbientLight.Linear())) * settings.AmbientIntensity;
    const float reflections = renderer.UsesReflectionProbes ? ReflectionProbe::GetIntensityAt(center) : 1;
    // An index outside the list, negative ones included, means no lightmap.
    const bool hasLightmap = renderer.LightmapIndex >= 0 && renderer.LightmapIndex < std::ssize(baked.Lightmaps);
    return {
        .Ambient = Vector4::FromXYZ(ambient, reflections),
        .Lights = PickLights(item),
        .Lightmap = hasLightmap ? baked.Lightmaps[renderer.LightmapIndex].Get() : nullptr,
    };
}

/// The lights that reach the item's bounds; the strongest when there are too many.
std::span<const Vector4> SceneDrawer::PickLights(const DrawList::Item& item) {
    _reachingLights.clear();
    for (const Ref<Light>& light : Light::GetAll()) {
        // The sun reaches the shader through the view's uniforms and would count twice here. Other
        // directional lights do pass, and compete with the local ones.
        if (light == _sun || !Layers::IsInMask(item.Source->GetGameObject().GetLayer(), light->CullingMask)) {
            continue;
        }
        const Vector3 position = light->GetTransform().GetPosition();
        const float distance = Vector3::Distance(item.WorldBounds.ClosestPoint(position), position);
        // Falls from 1 at the bounds to 0 at the light's range: with a range of 10 and a distance
        // of 4 it is 0.6, and an intensity of 2 makes that a strength of 1.2. Directional lights
        // reach everything in full.
        const float reach = light->Kind == LightType::Directional ? 1 : 1 - distance / light->Range;
        if (reach > 0 && light->Intensity > 0) {
            _reachingLights.emplace_back(reach * light->Intensity, light.Get());
        }
    }
    // Drops the weakest one at a time, so those that remain keep their order.
    while (_reachingLights.size() > Gl::MaxLocalLights) {
        _reachingLights.erase(std::ranges::min_element(_reachingLights, {}, &std::pair<float, const Light*>::first));
    }
    _lightUniforms.clear();
    for (const auto& [strength, light] : _reachingLights) {
        AppendLight(_lightUniforms, *light);
    }
    // The returned span points into a member that the next call overwrites.
    return _lightUniforms;
}

} // namespace Kelvo
