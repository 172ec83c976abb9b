/*
 * Names the fields of the render settings and light probes for the type system, gives access to
 * the shared settings objects, and blends probe colours. Each Current returns a reference that can
 * be written to, so a change made through it needs no further call.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/materials/Material.h"

namespace Kelvo {

void RenderSettings::Describe(TypeBuilder<RenderSettings>& type) {
    type.Field("HasFog", &RenderSettings::HasFog)
        .Field("FogColor", &RenderSettings::FogColor)
        .Field("FogKind", &RenderSettings::FogKind)
        .Field("FogDensity", &RenderSettings::FogDensity)
        .Field("FogStartDistance", &RenderSettings::FogStartDistance)
        .Field("FogEndDistance", &RenderSettings::FogEndDistance)
        .Field("AmbientLight", &RenderSettings::AmbientLight)
        .Field("AmbientIntensity", &RenderSettings::AmbientIntensity)
        .Field("Skybox", &RenderSettings::Skybox)
        .Field("HaloStrength", &RenderSettings::HaloStrength)
        .Field("FlareStrength", &RenderSettings::FlareStrength);
}

RenderSettings& RenderSettings::Current() {
    return Global<RenderSettings>();
}

QualitySettings& QualitySettings::Current() {
    return Global<QualitySettings>();
}

LightmapSettings& LightmapSettings::Current() {
    return Global<LightmapSettings>();
}

void LightProbes::Describe(TypeBuilder<LightProbes>& type) {
    type.Field("Positions", &LightProbes::Positions).Field("Colors", &LightProbes::Colors);
}

std::optional<Color> LightProbes::Sample(Vector3 point) const {
    Color sum = Color::Clear;
    float total = 0;
    // Entries without a partner in the other list are left out.
    for (size_t i = 0; i < std::min(Positions.size(), Colors.size()); i++) {
        const float squared = (Positions[i] - point).SqrMagnitude();
        // The weight falls with the fourth power of the distance: a probe 1 away counts about 16
        // times as much as one 2 away. The small term limits the weight to 10000 where the point
        // lies on a probe.
        const float weight = 1 / (squared * squared + 1e-4f);
        sum += Colors[i].Linear() * weight;
        total += weight;
    }
    return total > 0 ? std::optional(sum / total) : std::nullopt;
}

} // namespace Kelvo
